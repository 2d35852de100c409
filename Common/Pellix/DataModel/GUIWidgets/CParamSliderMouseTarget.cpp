/*
 * Adds jump-to-point to the knob's mouse handling for a slider. A left press is turned into thumb
 * coordinates; when it misses the thumb and Option is up, the position is set from the point's
 * place along the painter's course, inside the drag gesture. The knob's own press then runs and
 * anchors the drag at that new position.
 */
#include "Pellix/DataModel/GUIWidgets/CParamSliderMouseTarget.h"

#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/TGUISkinParamLinearMeterGraphics.h"
#include "Pellix/GUI/IEvent.h"
#include "Pellix/Layout/LayoutArithmetic.h"

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CParamSliderMouseTarget::CParamSliderMouseTarget(GUI::IMouseTarget* inner, GUI::CLightWidget& widget,
                                                 CPushableWidgetState& state,
                                                 Controls::IParamControl& control,
                                                 const CSkinParamLinearSliderGraphics& painter)
    : CParamKnobMouseControl(inner, widget, state, control), m_Painter(&painter), m_Control(&control)
{
}

float CParamSliderMouseTarget::GetPressedPosition(const Core::C2DPoint& point) const
{
	const CMultiBitmapLinearDrawer& course = m_Painter->GetCourse();
	const Core::C2DPoint origin = m_Painter->GetCoursePosition();
	const int64_t length = course.GetCourseLength();
	// A course with no length has no positions; returning 0 also avoids a division by zero.
	if (length <= 0)
		return 0.0f;
	// The offsets in integers (64 bits: margins come from skins), the division in single precision.
	if (course.IsHorizontal())
		return static_cast<float>(int64_t{point.x} - course.GetMarginBefore() - origin.x) /
		       static_cast<float>(length);
	// Vertical courses count from the bottom: length 100, margin after 5, origin y 0, a press at y
	// 30 gives 1 - 25/100 = 0.75.
	return 1.0f - static_cast<float>(int64_t{point.y} - course.GetMarginAfter() - origin.y) /
	                  static_cast<float>(length);
}

void CParamSliderMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
	const Core::C2DPoint point = event.GetPosition();
	const Core::C2DPoint thumb = m_Painter->GetThumbPosition();
	// Saturated, since the difference of two ints may not fit in one.
	const Core::C2DPoint onThumb(Layout::SaturateToInt(int64_t{point.x} - thumb.x),
	                             Layout::SaturateToInt(int64_t{point.y} - thumb.y));
	if (!m_Painter->GetThumb().HitTest(onThumb) && !event.IsModifierDown(GUI::kModifierOption))
	{
		// The gesture opens before the jump, so the jump and the drag that follows form one edit.
		BeginDragGesture();
		m_Control->SetPosition(GetPressedPosition(point));
	}
	// Called after the jump so the base reads the already moved position as the drag's anchor.
	CParamKnobMouseControl::OnLeftButtonDown(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
