// Multiple links: any number of sources and destinations of one value type. When a source changes,
// the values of all sources are combined into one that is written into the destinations, and the
// sources' edit gestures are mirrored onto the destinations. An object may be a source and a
// destination of the same link, which couples a group of controls among themselves.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IEnable.h"
#include "Pellix/DataModel/CLinkUpdateScope.h"
#include "Pellix/DataModel/IDisconnectAndPause.h"

#include <cstddef>
#include <vector>

namespace Pellix
{
namespace DataModel
{

// Src is a read-only capture object and Dst an editable one of the same value type; neither kind
// is owned. A derived link implements Update.
template <class Src, class Dst>
class TMultipleCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
	TMultipleCaptureObjectLink()
	    : m_TriggerOnModify(false), m_Active(false), m_Paused(false), m_Updating(false), m_ForwardingStart(false),
	      m_ForwardingEnd(false)
	{
	}
	TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
	TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;
	// A derived link is gone by now: only this template's empty hook runs.
	~TMultipleCaptureObjectLink() override
	{
		Enable(false);
		ForgetAll();
	}

	bool IsEnabled() const override { return m_Active; }
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }

	// Switching off leaves the gestures started on destinations open. Switching on mirrors a
	// gesture under way and writes the combined value (unless trigger on modify or paused).
	void Enable(bool enable) override
	{
		if (!enable)
		{
			const bool wasActive = m_Active;
			m_Active = false;
			if (wasActive)
				m_EnabledChangedEvent.Notify();
			return;
		}
		if (m_Active)
			return;
		m_Active = true;
		if (!m_Paused && !m_ForwardingStart && AnySourceCapturing())
		{
			m_ForwardingStart = true;
			for (std::size_t i = 0; i < m_Destinations.size(); ++i)
			{
				if (!m_Destinations[i]->IsCapturing())
					m_Destinations[i]->StartCapture();
			}
			m_ForwardingStart = false;
		}
		if (!m_TriggerOnModify && !m_Paused && !m_Updating)
			UpdateGuarded(nullptr);
		m_EnabledChangedEvent.Notify();
	}

	// Resuming an active link switches it off and on: the enabled-changed event fires twice and
	// the combined value is written again.
	void Pause(bool pause) override
	{
		if (pause == m_Paused)
			return;
		m_Paused = pause;
		if (!pause && m_Active)
		{
			Enable(false);
			Enable(true);
		}
	}

	// Lets go of every source and destination; the active flag and open gestures stay.
	void Disconnect() override
	{
		ForgetAll();
		OnDisconnected();
	}

	// Null is ignored; an object added twice counts twice. A gesture under way on the new source
	// is not forwarded.
	void AddSource(Src* source)
	{
		if (source == nullptr)
			return;
		SItem item;
		item.source = source;
		item.captureStarted = new CSourceCommand(this, &TMultipleCaptureObjectLink::OnSourceCaptureStarted, source);
		source->GetCaptureStartedEvent().AddListener(item.captureStarted);
		item.captureEnded = new CSourceCommand(this, &TMultipleCaptureObjectLink::OnSourceCaptureEnded, source);
		source->GetCaptureEndedEvent().AddListener(item.captureEnded);
		item.valueChanged = new CSourceCommand(this, &TMultipleCaptureObjectLink::OnSourceValueChanged, source);
		source->GetValueChangedEvent().AddListener(item.valueChanged);
		m_Sources.push_back(item);
		OnSourceAdded();
		if (m_Active && !m_TriggerOnModify && !m_Paused && !m_Updating)
			UpdateGuarded(source);
	}

	// Null is ignored. A gesture under way is not started on the new destination.
	void AddDestination(Dst* destination)
	{
		if (destination == nullptr)
			return;
		m_Destinations.push_back(destination);
		if (m_Active && !m_TriggerOnModify && !m_Paused && !m_Updating)
			UpdateGuarded(nullptr);
	}

	// Set by the creator: the destinations are then written only in answer to a source's change.
	bool m_TriggerOnModify;

protected:
	struct SItem
	{
		Src* source;
		Core::ICommand* captureStarted;
		Core::ICommand* captureEnded;
		Core::ICommand* valueChanged;
	};

	// Writes the combined value; changed is the source that changed, or null.
	virtual void Update(Src* changed) = 0;
	virtual void OnSourceAdded() {}
	virtual void OnDisconnected() {}

	// For the setters of derived links, which re-apply at once whatever the paused flag says. The
	// updating flag is held meanwhile, so that a destination that is also a source does not start
	// a second update in the middle of this one.
	void UpdateGuarded(Src* changed)
	{
		const CLinkUpdateScope scope(changed != nullptr ? &changed->GetValueChangedEvent() : nullptr);
		if (!scope.IsAllowed())
			return;
		const bool wasUpdating = m_Updating;
		m_Updating = true;
		Update(changed);
		m_Updating = wasUpdating;
	}

	static bool IsSameObject(const Dst* destination, const Src* source)
	{
		return static_cast<const Src*>(destination) == source;
	}

	bool IsPaused() const { return m_Paused; }

	std::vector<SItem> m_Sources;
	std::vector<Dst*> m_Destinations;

private:
	typedef Core::TArgCommandWrapper<Core::TArgCommand<TMultipleCaptureObjectLink, Src*>> CSourceCommand;

	bool AnySourceCapturing() const
	{
		for (const SItem& item : m_Sources)
		{
			if (item.source->IsCapturing())
				return true;
		}
		return false;
	}

	void ForgetAll()
	{
		m_Destinations.clear();
		std::vector<SItem> sources;
		sources.swap(m_Sources);
		// The sources' events delete the commands.
		for (SItem& item : sources)
		{
			item.source->GetCaptureStartedEvent().RemoveListener(item.captureStarted, true);
			item.source->GetCaptureEndedEvent().RemoveListener(item.captureEnded, true);
			item.source->GetValueChangedEvent().RemoveListener(item.valueChanged, true);
		}
	}

	void OnSourceCaptureStarted(Src* source)
	{
		if (m_Paused || !m_Active || m_ForwardingStart)
			return;
		m_ForwardingStart = true;
		for (std::size_t i = 0; i < m_Destinations.size(); ++i)
		{
			Dst* destination = m_Destinations[i];
			if (!IsSameObject(destination, source) && !destination->IsCapturing())
				destination->StartCapture();
		}
		m_ForwardingStart = false;
	}

	void OnSourceCaptureEnded(Src* source)
	{
		if (m_Paused || !m_Active || m_ForwardingEnd)
			return;
		m_ForwardingEnd = true;
		for (std::size_t i = 0; i < m_Destinations.size(); ++i)
		{
			Dst* destination = m_Destinations[i];
			if (!IsSameObject(destination, source) && destination->IsCapturing())
				destination->StopCapture();
		}
		m_ForwardingEnd = false;
	}

	void OnSourceValueChanged(Src* source)
	{
		if (m_Paused || !m_Active || m_Updating)
			return;
		UpdateGuarded(source);
	}

	bool m_Active;
	bool m_Paused;
	bool m_Updating;
	bool m_ForwardingStart;
	bool m_ForwardingEnd;
	mutable Core::CEventProvider m_EnabledChangedEvent;
};

} // namespace DataModel
} // namespace Pellix
