// Forwards each report of a native widget to an inner target; dialogs, panes, the skin window and the
// light-widget host mix it in.
#pragma once

#include "Pellix/GUI/IWidgetEventsTarget.h"

namespace Pellix
{
namespace GUI
{

class CWidgetEventsTarget : public virtual IWidgetEventsTarget
{
public:
	// The inner target is not owned and must not be null.
	explicit CWidgetEventsTarget(IWidgetEventsTarget& inner) : m_Inner(&inner) {}

	void OnSize(const ISizeEvent& event) override;
	void OnMove(const IPositionEvent& event) override;
	void OnEnable(const IEnableEvent& event) override;
	void OnUnused(const IEvent& event) override;
	bool OnCreate(const IWindowCreateEvent& event) override;
	void OnDestroy(const IEvent& event) override;
	void OnWindowChanged(const IEvent& event) override;

private:
	IWidgetEventsTarget* m_Inner;
};

} // namespace GUI
} // namespace Pellix
