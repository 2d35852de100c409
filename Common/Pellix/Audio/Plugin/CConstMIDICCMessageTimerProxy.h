// Carries changes of a MIDI CC message made on the audio side to a timer thread: each tick compares
// the source's values with those it saw last and notifies once for any number of changes.
#pragma once

#include "Pellix/Audio/Plugin/IMIDICCMessage.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/IRefreshTime.h"
#include "Pellix/System/ITimerProvider.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// Reads the source's current values (no copy); the source and the timer provider outlive the proxy.
// It listens to nothing on the source: the source's event fires on the MIDI thread, where adding or
// removing a listener would race with the delivery, so only the atomic values are read, on the tick.
class CConstMIDICCMessageTimerProxy : public virtual IConstMIDICCMessage, public virtual Core::IRefreshTime
{
public:
	CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage& source, System::ITimerProvider& timerProvider);
	CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
	CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;
	// Removes its timer before its own event goes.
	~CConstMIDICCMessageTimerProxy() override;

	int GetChannel() const override { return m_Source.GetChannel(); }
	int GetCC() const override { return m_Source.GetCC(); }
	int GetValue() const override { return m_Source.GetValue(); }
	// Notified on the timer's thread.
	Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }

	// Periods below 1 ms count as 1 ms.
	void SetRefreshTime(int milliseconds) override;
	int GetRefreshTime() const override { return m_RefreshTime; }

	void OnTimer();

private:
	mutable Core::CEventProvider m_ChangedEvent;
	const IConstMIDICCMessage& m_Source;
	System::ITimerProvider& m_TimerProvider;
	Core::ICommand* m_TimerCommand;
	// The values of the last tick, read on the timer's thread only.
	int m_SeenChannel;
	int m_SeenCC;
	int m_SeenValue;
	int m_RefreshTime;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
