// The parameter text control of a skin: a parameter's value as text, in a colour per look of the
// pushable state, edited exactly like a knob (drag, wheel, keys, default reset) through the knob's own
// mouse and keyboard controls.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/Controls/CBaseParamTextViewer.h"
#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CParamKnobKeyboardControl.h"
#include "Pellix/DataModel/GUIWidgets/CParamKnobMouseControl.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CTextDrawer.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// The drawer and the painter keep one size: the drawer sizing itself to its text resizes the painter,
// and the painter's SetSize resizes the drawer.
class CTextControlGraphics : public Graphics::C2DGraphicsBase
{
public:
	static const int kLooks = 5;

	// Neither is owned; both must outlive the painter. All five colours start black.
	CTextControlGraphics(const Core::TIConstValue<const char*>& text,
	                     const Core::TIConstValue<PushableWidget::EStateValue>& state);
	~CTextControlGraphics() override;

	// The colour of a look (0 to 4; other indexes are ignored). A new colour is stored and the text
	// takes the colour of the current look; a colour equal to the stored one changes nothing.
	void SetStateTextColor(int state, const Graphics::CColor& color);
	// The colour stored for a look; black for an index outside the five.
	Graphics::CColor GetStateTextColor(int state) const
	{
		return state >= 0 && state < kLooks ? m_Colors[state] : Graphics::CColor();
	}
	// Where the skin sets the font, format and background.
	Graphics::CTextDrawer& GetDrawer() { return m_Drawer; }
	const Graphics::CTextDrawer& GetDrawer() const { return m_Drawer; }

	// Negative sides become 0; each size event fires once per real change.
	void SetSize(const Core::C2DPoint& size) override;
	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	// Everywhere in the rectangle, the blank around the text included, and nowhere outside it.
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override;

private:

	void OnStateChanged();
	void OnDrawerSizeChanged();

	Graphics::CTextDrawer m_Drawer;
	Graphics::CColor m_Colors[kLooks];
	CInvalidateRelay m_InvalidateRelay;
	Core::TCommand<CTextControlGraphics> m_StateCommand;
	Core::TCommand<CTextControlGraphics> m_SizeCommand;
	const Core::TIConstValue<PushableWidget::EStateValue>* m_State;
};

class CGUIParamTextControl : public GUI::CLightWidget
{
public:
	// The parameter is shown and edited until the viewer and the control are connected to another one;
	// it must outlive that. The text is drawn in the platform's text colour, over its text background
	// colour unless the background is transparent.
	CGUIParamTextControl(ICaptureParam& param, bool transparentBackground);
	~CGUIParamTextControl() override;

	CTextControlGraphics* GetGraphics() override { return &m_Painter; }
	const CTextControlGraphics* GetGraphics() const override { return &m_Painter; }
	GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_MouseControl; }
	GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_KeyboardControl; }

	// What the connect commands bind to a model parameter, both to the same one.
	Controls::CParamControl& GetControl() { return m_Control; }
	Controls::CParamTextViewer& GetViewer() { return m_Viewer; }

	// Pixels of drag for the whole range, and one step of the keys of a continuous parameter.
	void SetPixelRange(int pixels);
	void SetHorizontal(bool horizontal);

private:
	// In this order: the painter draws the viewer's text in the state's colour, and the input controls
	// use the widget, the state and the control.
	Controls::CParamControl m_Control;
	Controls::CParamTextViewer m_Viewer;
	CPushableWidgetState m_State;
	CTextControlGraphics m_Painter;
	CParamKnobMouseControl m_MouseControl;
	CParamKnobKeyboardControl m_KeyboardControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
