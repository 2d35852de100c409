#include "Pellix/DataModel/GUIWidgets/CScratchPadMouseControl.h"

#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/ParamStepFunctions.h"
#include "Pellix/GUI/CLightWidget.h"

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget* inner, GUI::CLightWidget& widget,
                                                 Controls::IParamControl& xControl,
                                                 Controls::IParamControl& yControl,
                                                 Controls::IParamControl& zControl)
    : GUI::CMouseTarget(inner), m_Widget(&widget), m_XControl(&xControl), m_YControl(&yControl),
      m_ZControl(&zControl), m_Dragging(false), m_FineAtLastEvent(false), m_AnchorPoint(0, 0),
      m_LastPoint(0, 0), m_AnchorXPosition(0.0f), m_AnchorYPosition(0.0f), m_XPixelRange(40.0f),
      m_YPixelRange(40.0f), m_ZPixelRange(40.0f), m_ZEnabled(true)
{
}

Controls::IParamControl& CScratchPadMouseControl::GetControl(int axis) const
{
	return axis == 0 ? *m_XControl : axis == 1 ? *m_YControl : *m_ZControl;
}

bool CScratchPadMouseControl::FollowShift(bool shift)
{
	m_XControl->SetFineMode(shift);
	m_YControl->SetFineMode(shift);
	return m_XControl->IsFineMode() || m_YControl->IsFineMode();
}

void CScratchPadMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
	if (event.IsModifierDown(GUI::kModifierOption))
	{
		// z too, with or without a parameter of its own; every gesture is open before any reset.
		CEditGesture resets[3];
		for (int axis = 0; axis < 3; ++axis)
			resets[axis].Begin(GetControl(axis));
		for (int axis = 0; axis < 3; ++axis)
			GetControl(axis).ResetToDefault();
		for (CEditGesture& reset : resets)
			reset.End();
	}
	else
	{
		m_Dragging = true;
		m_AnchorXPosition = m_XControl->GetPosition();
		m_AnchorYPosition = m_YControl->GetPosition();
		m_AnchorPoint = m_LastPoint = event.GetPosition();
		m_FineAtLastEvent = FollowShift(event.IsModifierDown(GUI::kModifierShift));
		m_DragGestures[0].Begin(*m_XControl);
		m_DragGestures[1].Begin(*m_YControl);
	}
	GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CScratchPadMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
	if (m_Dragging)
	{
		const bool fine = FollowShift(event.IsModifierDown(GUI::kModifierShift));
		// Switching fine mode re-anchors where the previous event left the drag, so the values never
		// jump; otherwise every position comes from the anchor, and a drag beyond an end and back
		// leaves the value at the end until the pointer is back where the end was reached.
		if (fine != m_FineAtLastEvent)
		{
			m_AnchorPoint = m_LastPoint;
			m_AnchorXPosition = m_XControl->GetPosition();
			m_AnchorYPosition = m_YControl->GetPosition();
		}
		const float fx = fine ? 1.0f / static_cast<float>(m_XControl->GetFineFactor()) : 1.0f;
		const float fy = fine ? 1.0f / static_cast<float>(m_YControl->GetFineFactor()) : 1.0f;
		const Core::C2DPoint point = event.GetPosition();
		// In a gesture even when the keys' gesture that this drag joined has ended.
		m_DragGestures[0].Begin(*m_XControl);
		m_DragGestures[1].Begin(*m_YControl);
		// In 64 bits: points far apart would overflow an int difference.
		if (m_XPixelRange != 0.0f)
			m_XControl->SetPosition(m_AnchorXPosition +
			                        static_cast<float>(int64_t{point.x} - m_AnchorPoint.x) * fx /
			                            m_XPixelRange);
		// Moving up raises y.
		if (m_YPixelRange != 0.0f)
			m_YControl->SetPosition(m_AnchorYPosition +
			                        static_cast<float>(int64_t{m_AnchorPoint.y} - point.y) * fy /
			                            m_YPixelRange);
		m_LastPoint = point;
		m_FineAtLastEvent = fine;
	}
	GUI::CMouseTarget::OnMouseMove(event);
}

void CScratchPadMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
	if (m_Dragging)
	{
		m_Dragging = false;
		for (CEditGesture& drag : m_DragGestures)
			drag.End();
	}
	FollowShift(event.IsModifierDown(GUI::kModifierShift));
	GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CScratchPadMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
	for (int axis = 0; axis < 3; ++axis)
	{
		m_ResetGestures[axis].Begin(GetControl(axis));
		GetControl(axis).ResetToDefault();
	}
	GUI::CMouseTarget::OnRightButtonDown(event);
}

void CScratchPadMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
	for (CEditGesture& reset : m_ResetGestures)
		reset.End();
	GUI::CMouseTarget::OnRightButtonUp(event);
}

void CScratchPadMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
	// z, whether it has a parameter of its own or not.
	CEditGesture wheel;
	wheel.Begin(*m_ZControl);
	m_ZControl->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
	const float increment =
	    static_cast<float>(event.GetDelta()) * GetPositionStep(*m_ZControl, m_ZPixelRange);
	// A control without a step keeps its value: setting its own position again could still move a
	// value that lies between positions.
	if (increment != 0.0f)
		m_ZControl->SetPosition(m_ZControl->GetPosition() + increment);
	m_ZControl->SetFineMode(false);
	wheel.End();
	GUI::CMouseTarget::OnMouseWheel(event);
}

void CScratchPadMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
	if (m_ZEnabled)
	{
		Core::C2DPoint at = event.GetPosition();
		m_Widget->ConvertToScreen(at);
		m_Dialog.Open(*m_Widget, *m_ZControl, at);
	}
	GUI::CMouseTarget::OnLeftDoubleClick(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
