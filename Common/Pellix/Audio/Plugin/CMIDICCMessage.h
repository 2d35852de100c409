// The last control change received: set on the thread on which the host delivers MIDI, whose plain
// event notifies there; the editor watches it through a CConstMIDICCMessageTimerProxy.
#pragma once

#include "Pellix/Audio/Plugin/IMIDICCMessage.h"
#include "Pellix/Core/CEventProvider.h"

#include <atomic>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// The values are atomics because the editor's timer reads them while the MIDI thread sets them.
// The event takes no lock, so that delivering MIDI never waits: its listeners are added and removed
// while no message is being set.
class CMIDICCMessage : public virtual IMIDICCMessage
{
public:
	CMIDICCMessage() : m_Channel(0), m_CC(0), m_Value(0) {}
	CMIDICCMessage(const CMIDICCMessage&) = delete;
	CMIDICCMessage& operator=(const CMIDICCMessage&) = delete;
	~CMIDICCMessage() override = default;

	int GetChannel() const override { return m_Channel.load(); }
	int GetCC() const override { return m_CC.load(); }
	int GetValue() const override { return m_Value.load(); }
	Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }

	void SetChannel(int channel) override;
	void SetCC(int cc) override;
	void SetValue(int value) override;
	void Set(const IConstMIDICCMessage& other, bool force) override;

private:
	std::atomic<int> m_Channel;
	std::atomic<int> m_CC;
	std::atomic<int> m_Value;
	mutable Core::CEventProvider m_ChangedEvent;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
