// Carries changes of a MIDI CC message made on the audio side to a timer thread: the source's
// listener only sets a flag, and the next tick notifies once for any number of changes.
#pragma once

#include "Pellix/Audio/Plugin/IMIDICCMessage.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/IRefreshTime.h"
#include "Pellix/System/ITimerProvider.h"

#include <atomic>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// Reads the source's current values (no copy); the source and the timer provider outlive the proxy.
class CConstMIDICCMessageTimerProxy : public virtual IConstMIDICCMessage, public virtual Core::IRefreshTime
{
public:
	CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage& source, System::ITimerProvider& timerProvider);
	CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
	CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;
	// Removes its listener and its timer before its own event goes.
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
	void OnSourceChanged();

	mutable Core::CEventProvider m_ChangedEvent;
	std::atomic<bool> m_Dirty;
	const IConstMIDICCMessage& m_Source;
	System::ITimerProvider& m_TimerProvider;
	Core::ICommand* m_SourceListener;
	Core::ICommand* m_TimerCommand;
	int m_RefreshTime;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
