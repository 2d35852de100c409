// How a native widget reports its creation, destruction, size, position and enabling.
#pragma once

#include "Pellix/GUI/IEvent.h"

namespace Pellix
{
namespace GUI
{

class IWidgetBaseEventsTarget
{
public:
	virtual void OnSize(const ISizeEvent& event) = 0;
	virtual void OnMove(const IPositionEvent& event) = 0;
	virtual void OnEnable(const IEnableEvent& event) = 0;
	// Kept in the interface for its order; no part of the system sends it.
	virtual void OnUnused(const IEvent& event) = 0;
	virtual ~IWidgetBaseEventsTarget() = default;
};

class IWidgetEventsTarget : public virtual IWidgetBaseEventsTarget
{
public:
	// False makes the platform give up the creation.
	virtual bool OnCreate(const IWindowCreateEvent& event) = 0;
	virtual void OnDestroy(const IEvent& event) = 0;
	// The view moved to another window.
	virtual void OnWindowChanged(const IEvent& event) = 0;
};

} // namespace GUI
} // namespace Pellix
