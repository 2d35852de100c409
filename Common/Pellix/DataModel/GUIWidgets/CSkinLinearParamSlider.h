// The image slider of a skin: a course filled up to a parameter's normalised position with a thumb on
// it, edited like the knob (drag, wheel, keys, default reset, fine-edit dialog) and, in addition, by a
// press on the course, which moves the parameter to the pressed point before the drag starts. The
// drag covers the whole range over the course length between the margins.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CParamKnobKeyboardControl.h"
#include "Pellix/DataModel/GUIWidgets/CParamSliderMouseTarget.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/DataModel/GUIWidgets/TGUISkinParamLinearMeterGraphics.h"
#include "Pellix/GUI/CLightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CSkinLinearParamSlider : public GUI::CLightWidget
{
public:
	// The parameter is edited until the control is connected to another one; it must outlive that.
	// The course starts vertical.
	explicit CSkinLinearParamSlider(ICaptureParam& param);
	~CSkinLinearParamSlider() override;

	CSkinParamLinearSliderGraphics* GetGraphics() override { return &m_Painter; }
	const CSkinParamLinearSliderGraphics* GetGraphics() const override { return &m_Painter; }
	GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_MouseTarget; }
	GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_KeyboardTarget; }

	// What the connect commands bind to a model parameter, and what the skin's fine ratio and viewer
	// settings reach.
	Controls::CParamControl& GetControl() { return m_Control; }
	const CPushableWidgetState& GetState() const { return m_State; }
	float GetPixelRange() const { return m_MouseTarget.GetPixelRange(); }

	// Pixels of drag for the whole range, and one step of the keys of a continuous parameter. Held
	// until the course's size next changes.
	void SetPixelRange(int pixels);
	// The course and the drag run left to right instead of bottom to top.
	void SetHorizontal(bool horizontal);
	// The pixel range becomes the course length between its margins (0 when they do not fit); runs
	// on every change of the course's size.
	virtual void UpdatePixelRange();

private:
	// In this order: the state follows the widget, the painter follows the control and the widget,
	// and the input targets use all of them.
	Controls::CParamControl m_Control;
	CPushableWidgetState m_State;
	CSkinParamLinearSliderGraphics m_Painter;
	CParamSliderMouseTarget m_MouseTarget;
	CParamKnobKeyboardControl m_KeyboardTarget;
	Core::TCommand<CSkinLinearParamSlider> m_PixelRangeCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
