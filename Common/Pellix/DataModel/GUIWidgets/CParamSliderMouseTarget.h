// The mouse side of the slider: the knob's drag, wheel, reset and fine-edit handling, with one thing
// added: a press on the course outside the thumb first moves the parameter to the pressed point, so
// that the drag continues from there.
#pragma once

#include "Pellix/DataModel/GUIWidgets/CParamKnobMouseControl.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CSkinParamLinearSliderGraphics;

class CParamSliderMouseTarget : public CParamKnobMouseControl
{
public:
	// Nothing is owned; the painter, like the other arguments, must outlive the mouse target.
	CParamSliderMouseTarget(GUI::IMouseTarget* inner, GUI::CLightWidget& widget, CPushableWidgetState& state,
	                        Controls::IParamControl& control, const CSkinParamLinearSliderGraphics& painter);

	// A press on the thumb, or with Option held, is the knob's press alone.
	void OnLeftButtonDown(const GUI::IMouseEvent& event) override;

private:
	// The position of a point of the widget along the course between its margins; 0 when the margins
	// leave no course.
	float GetPressedPosition(const Core::C2DPoint& point) const;

	const CSkinParamLinearSliderGraphics* m_Painter;
	Controls::IParamControl* m_Control;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
