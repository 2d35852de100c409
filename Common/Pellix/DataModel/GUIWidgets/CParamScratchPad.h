// The XYZ scratch pad of a skin: an undrawn rectangle on which two or three parameters are edited at
// once, x and y by dragging like two knobs under one pointer or by the arrow keys, z by the wheel and
// the "+" and "-" keys. Each axis has its own pixel range.
#pragma once

#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CScratchPadKeyboardControl.h"
#include "Pellix/DataModel/GUIWidgets/CScratchPadMouseControl.h"
#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/Graphics/C2DEmptyGraphics.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CParamScratchPad : public GUI::CLightWidget
{
public:
	// The parameters are edited until the controls are connected to others; they must outlive that.
	// Size 0 × 0 until the skin or the layout gives it one; pixel ranges of 40.
	CParamScratchPad(ICaptureParam& xParam, ICaptureParam& yParam, ICaptureParam& zParam);

	Graphics::C2DEmptyGraphics* GetGraphics() override { return &m_Painter; }
	const Graphics::C2DEmptyGraphics* GetGraphics() const override { return &m_Painter; }
	GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_MouseControl; }
	GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_KeyboardControl; }

	Controls::CParamControl& GetXControl() { return m_XControl; }
	Controls::CParamControl& GetYControl() { return m_YControl; }
	Controls::CParamControl& GetZControl() { return m_ZControl; }

	// The pixels of drag (z: of wheel) for the whole range of an axis, in both input controls.
	void SetXPixelRange(int pixels);
	void SetYPixelRange(int pixels);
	void SetZPixelRange(int pixels);
	// As set, also for ranges beyond what a float holds exactly (2147483647 is kept as 2^31).
	int GetXPixelRange() const;
	int GetYPixelRange() const;
	int GetZPixelRange() const;
	// Off when z has no parameter of its own: its fine-edit dialog is then not offered.
	void SetZEnabled(bool enabled);

private:
	Controls::CParamControl m_XControl;
	Controls::CParamControl m_YControl;
	Controls::CParamControl m_ZControl;
	// Never changes by itself, so the widget does not listen to it.
	Graphics::C2DEmptyGraphics m_Painter;
	CScratchPadMouseControl m_MouseControl;
	CScratchPadKeyboardControl m_KeyboardControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
