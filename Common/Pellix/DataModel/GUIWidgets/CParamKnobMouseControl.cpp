#include "Pellix/DataModel/GUIWidgets/CParamKnobMouseControl.h"

#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/DataModel/GUIWidgets/ParamStepFunctions.h"
#include "Pellix/GUI/CLightWidget.h"

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget* inner, GUI::CLightWidget& widget,
                                               CPushableWidgetState& state, Controls::IParamControl& control)
    : GUI::CMouseTarget(inner), m_Widget(&widget), m_Control(&control), m_State(&state), m_Dragging(false),
      m_FineAtLastEvent(false), m_AnchorPoint(0, 0), m_LastPoint(0, 0), m_AnchorPosition(0.0f),
      m_PixelRange(60.0f), m_Horizontal(false)
{
}

void CParamKnobMouseControl::BeginDragGesture()
{
	m_DragGesture.Begin(*m_Control);
}

bool CParamKnobMouseControl::FollowShift(bool shift)
{
	m_Control->SetFineMode(shift);
	return m_Control->IsFineMode();
}

void CParamKnobMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
	FollowShift(event.IsModifierDown(GUI::kModifierShift));
	if (event.IsModifierDown(GUI::kModifierOption))
	{
		CEditGesture reset;
		reset.Begin(*m_Control);
		m_Control->ResetToDefault();
		reset.End();
	}
	else
	{
		m_Dragging = true;
		m_AnchorPosition = m_Control->GetPosition();
		m_AnchorPoint = m_LastPoint = event.GetPosition();
		m_FineAtLastEvent = m_Control->IsFineMode();
		m_DragGesture.Begin(*m_Control);
		m_State->SetPushed(true);
	}
	GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CParamKnobMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
	if (m_Dragging)
	{
		const bool fine = FollowShift(event.IsModifierDown(GUI::kModifierShift));
		// Switching fine mode re-anchors where the previous event left the drag, so the value never
		// jumps; otherwise every position comes from the anchor, and a drag beyond an end and back
		// leaves the value at the end until the pointer is back where the end was reached.
		if (fine != m_FineAtLastEvent)
		{
			m_AnchorPoint = m_LastPoint;
			m_AnchorPosition = m_Control->GetPosition();
		}
		const Core::C2DPoint point = event.GetPosition();
		if (m_PixelRange != 0.0f)
		{
			// In 64 bits: points far apart would overflow an int difference.
			const int64_t delta =
			    m_Horizontal ? int64_t{point.x} - m_AnchorPoint.x : int64_t{m_AnchorPoint.y} - point.y;
			// Scaled in fine mode only, which FollowShift has just read back: elsewhere the scale is 1.
			float moved = static_cast<float>(delta);
			if (fine)
				moved *= GetFineScale(*m_Control);
			// The position the control shows already is not set again: its value need not come back
			// from it exactly (one between two steps, or on a logarithmic scale), and a press whose
			// pointer stays on its row must change nothing.
			const float position = m_AnchorPosition + moved / m_PixelRange;
			if (position != m_Control->GetPosition())
			{
				// In a gesture even when the keys' gesture that this drag joined has ended.
				m_DragGesture.Begin(*m_Control);
				m_Control->SetPosition(position);
			}
		}
		m_LastPoint = point;
		m_FineAtLastEvent = fine;
	}
	GUI::CMouseTarget::OnMouseMove(event);
}

void CParamKnobMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
	FollowShift(event.IsModifierDown(GUI::kModifierShift));
	m_Dragging = false;
	m_DragGesture.End();
	m_State->SetPushed(false);
	GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CParamKnobMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
	FollowShift(event.IsModifierDown(GUI::kModifierShift));
	const float increment = static_cast<float>(event.GetDelta()) * GetPositionStep(*m_Control, m_PixelRange);
	CEditGesture wheel;
	wheel.Begin(*m_Control);
	// A control without a step keeps its value: setting its own position again could still move a
	// value that lies between positions.
	if (increment != 0.0f)
		m_Control->SetPosition(m_Control->GetPosition() + increment);
	wheel.End();
	m_Control->SetFineMode(false);
	GUI::CMouseTarget::OnMouseWheel(event);
}

void CParamKnobMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
	Core::C2DPoint at = event.GetPosition();
	m_Widget->ConvertToScreen(at);
	m_Dialog.Open(*m_Widget, *m_Control, at);
	GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CParamKnobMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
	m_ResetGesture.Begin(*m_Control);
	m_Control->ResetToDefault();
	GUI::CMouseTarget::OnRightButtonDown(event);
}

void CParamKnobMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
	m_ResetGesture.End();
	GUI::CMouseTarget::OnRightButtonUp(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
