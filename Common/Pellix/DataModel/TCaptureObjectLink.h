// One-way links: a link watches a source object and writes a destination object whenever the
// source's value changes, and mirrors the source's edit gestures onto the destination. Neither
// object is owned; whoever connects a link disconnects it before either object dies.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IEnable.h"
#include "Pellix/DataModel/CLinkUpdateScope.h"
#include "Pellix/DataModel/IDisconnectAndPause.h"

namespace Pellix
{
namespace DataModel
{

// Src is a read-only capture object, Dst an editable one; their value types may differ. A derived
// link implements Update and may override the hooks and the three source handlers.
template <class Src, class Dst>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
	// Either object may be null. The link starts inactive: nothing is written before Enable.
	TBaseCaptureObjectLink(Src* source, Dst* destination)
	    : m_TriggerOnModify(false), m_Source(nullptr), m_Destination(nullptr), m_CaptureForwarded(false),
	      m_ValueChangedCommand(this, &TBaseCaptureObjectLink::PushGuarded),
	      m_CaptureStartedCommand(this, &TBaseCaptureObjectLink::OnSourceCaptureStarted),
	      m_CaptureEndedCommand(this, &TBaseCaptureObjectLink::OnSourceCaptureEnded), m_Active(false),
	      m_Paused(false)
	{
		SetSource(source);
		SetDestination(destination);
	}
	TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
	TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;

	// A derived link is gone by now, so the calls below reach this template's own versions.
	~TBaseCaptureObjectLink() override
	{
		SetSource(nullptr);
		SetActive(false);
	}

	bool IsEnabled() const override { return m_Active; }
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }

	// Notifies only on a change.
	void Enable(bool enable) override
	{
		if (enable == m_Active)
			return;
		SetActive(enable);
		m_EnabledChangedEvent.Notify();
	}

	// While paused the link neither writes nor forwards gestures. Resuming an active link ends a
	// forwarded gesture, starts it again if the source still captures and pushes the source's
	// value (unless trigger on modify); no enabled-changed notification.
	void Pause(bool pause) override
	{
		if (pause == m_Paused)
			return;
		m_Paused = pause;
		if (!pause && m_Active)
		{
			SetActive(false);
			SetActive(true);
		}
	}

	// Leaves the link without objects; the active flag stays, so reconnecting resumes the work.
	void Disconnect() override
	{
		SetDestination(nullptr);
		SetSource(nullptr);
	}

	// On an active link the enabled-changed event fires twice (off, then on), a forwarded gesture is
	// ended and started again on the new source's state, and its value is pushed.
	void SetSource(Src* source)
	{
		const bool wasActive = m_Active;
		Enable(false);
		if (m_Source != nullptr)
		{
			m_Source->GetValueChangedEvent().RemoveListener(&m_ValueChangedCommand);
			m_Source->GetCaptureStartedEvent().RemoveListener(&m_CaptureStartedCommand);
			m_Source->GetCaptureEndedEvent().RemoveListener(&m_CaptureEndedCommand);
		}
		m_Source = source;
		if (m_Source != nullptr)
		{
			m_Source->GetValueChangedEvent().AddListener(&m_ValueChangedCommand);
			m_Source->GetCaptureStartedEvent().AddListener(&m_CaptureStartedCommand);
			m_Source->GetCaptureEndedEvent().AddListener(&m_CaptureEndedCommand);
		}
		OnSourceChanged();
		Enable(wasActive);
	}

	// A gesture forwarded to the previous destination is not ended, and one under way is not
	// started on the new destination.
	void SetDestination(Dst* destination)
	{
		m_Destination = destination;
		OnDestinationChanged();
		if (!m_TriggerOnModify && m_Destination != nullptr)
			PushGuarded();
	}

	Src* GetSource() const { return m_Source; }
	Dst* GetDestination() const { return m_Destination; }

	// Set by the creator before it connects and enables the link: the destination is then written
	// only in answer to a change of the source's value.
	bool m_TriggerOnModify;

protected:
	// Pushes the source's value to the destination.
	virtual void Update() = 0;
	virtual void OnActivate() {}
	virtual void OnDeactivate() {}
	virtual void OnSourceChanged() {}
	virtual void OnDestinationChanged() {}

	virtual void OnSourceCaptureStarted()
	{
		if (m_Paused || !m_Active || m_Destination == nullptr)
			return;
		m_CaptureForwarded = true;
		m_Destination->StartCapture();
	}

	virtual void OnSourceValueChanged()
	{
		if (!m_Paused && m_Active)
			Update();
	}

	virtual void OnSourceCaptureEnded()
	{
		if (m_Paused || !m_Active || m_Destination == nullptr)
			return;
		m_CaptureForwarded = false;
		m_Destination->StopCapture();
	}

	bool IsPaused() const { return m_Paused; }

	Src* m_Source;
	Dst* m_Destination;
	bool m_CaptureForwarded;

private:
	// The activation step; notifies nothing. The order is observable: the forwarded gesture first,
	// then OnActivate, then the push.
	void SetActive(bool on)
	{
		if (on)
		{
			if (m_Source == nullptr)
			{
				m_Active = true;
				return;
			}
			if (m_Active)
				return;
			m_Active = true;
			if (m_Source->IsCapturing())
				OnSourceCaptureStarted();
			OnActivate();
			if (!m_TriggerOnModify)
				PushGuarded();
			return;
		}
		// Still active here, so the gesture the link started on the destination is ended.
		if (m_CaptureForwarded)
			OnSourceCaptureEnded();
		m_Active = false;
		OnDeactivate();
	}

	// Every push of the source's value goes through here, so that links feeding one another stop.
	void PushGuarded()
	{
		const CLinkUpdateScope scope(m_Source != nullptr ? &m_Source->GetValueChangedEvent() : nullptr);
		if (scope.IsAllowed())
			OnSourceValueChanged();
	}

	Core::TCommand<TBaseCaptureObjectLink> m_ValueChangedCommand;
	Core::TCommand<TBaseCaptureObjectLink> m_CaptureStartedCommand;
	Core::TCommand<TBaseCaptureObjectLink> m_CaptureEndedCommand;
	bool m_Active;
	bool m_Paused;
	mutable Core::CEventProvider m_EnabledChangedEvent;
};

// Copies the source's value unchanged; both sides carry the same value type.
template <class Src, class Dst> class TCaptureObjectLink : public TBaseCaptureObjectLink<Src, Dst>
{
public:
	TCaptureObjectLink(Src* source, Dst* destination) : TBaseCaptureObjectLink<Src, Dst>(source, destination) {}

protected:
	void Update() override
	{
		if (this->m_Source != nullptr && this->m_Destination != nullptr)
			this->m_Destination->SetValue(this->m_Source->GetValue());
	}
};

} // namespace DataModel
} // namespace Pellix
