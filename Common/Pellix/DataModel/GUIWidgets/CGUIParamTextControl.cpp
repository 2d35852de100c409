#include "Pellix/DataModel/GUIWidgets/CGUIParamTextControl.h"

#include "Pellix/GUI/PlatformServices.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CTextControlGraphics::CTextControlGraphics(const Core::TIConstValue<const char*>& text,
                                           const Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_Drawer(text),
      m_InvalidateRelay(&GetInvalidateNotify(), &Core::TIArgNotify<const Core::C2DRectangle&>::Notify),
      m_StateCommand(this, &CTextControlGraphics::OnStateChanged),
      m_SizeCommand(this, &CTextControlGraphics::OnDrawerSizeChanged), m_State(&state)
{
	m_Drawer.GetInvalidateEvent().AddListener(&m_InvalidateRelay);
	m_Drawer.GetSizeChangedEvent().AddListener(&m_SizeCommand);
	m_State->GetValueChangedEvent().AddListener(&m_StateCommand);
	SetSize(m_Drawer.GetSize());
	OnStateChanged();
}

CTextControlGraphics::~CTextControlGraphics()
{
	m_Drawer.GetInvalidateEvent().RemoveListener(&m_InvalidateRelay);
	m_Drawer.GetSizeChangedEvent().RemoveListener(&m_SizeCommand);
	m_State->GetValueChangedEvent().RemoveListener(&m_StateCommand);
}

void CTextControlGraphics::OnStateChanged()
{
	const int look = m_State->GetValue();
	if (look >= 0 && look < kLooks)
		m_Drawer.SetTextColor(m_Colors[look]);
}

void CTextControlGraphics::SetStateTextColor(int state, const Graphics::CColor& color)
{
	// The index comes from the skin's attribute names, but nothing outside the five looks is stored.
	if (state < 0 || state >= kLooks || m_Colors[state] == color)
		return;
	m_Colors[state] = color;
	OnStateChanged();
}

void CTextControlGraphics::SetSize(const Core::C2DPoint& size)
{
	// Compared once the sides are held, so that a negative side asked for twice fires once.
	const Core::C2DPoint held(size.x < 0 ? 0 : size.x, size.y < 0 ? 0 : size.y);
	// The drawer's event comes back here through OnDrawerSizeChanged, which then finds the drawer
	// at the new size and only resizes the painter; this call then has nothing left to do.
	if (m_Drawer.GetSize() != held)
		m_Drawer.SetSize(held);
	if (GetSize() != held)
		C2DGraphicsBase::SetSize(held);
}

void CTextControlGraphics::OnDrawerSizeChanged()
{
	SetSize(m_Drawer.GetSize());
}

void CTextControlGraphics::Draw(Graphics::IDrawSurface& surface,
                                const Graphics::ISimple2DRegion* region) const
{
	m_Drawer.Draw(surface, region);
}

bool CTextControlGraphics::HitTest(const Core::C2DPoint& point) const
{
	// Not beyond it: a drag that leaves the rectangle must take the hover look away.
	const Core::C2DPoint size = GetSize();
	return point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y;
}

bool CTextControlGraphics::IsTransparent() const
{
	return m_Drawer.IsTransparent();
}

CGUIParamTextControl::CGUIParamTextControl(ICaptureParam& param, bool transparentBackground)
    : m_Control(param), m_Viewer(param), m_State(*this), m_Painter(m_Viewer, m_State),
      m_MouseControl(CLightWidget::GetCustomMouseTarget(), *this, m_State, m_Control),
      m_KeyboardControl(CLightWidget::GetCustomKeyboardTarget(), *this, m_Control)
{
	// The wheel and the keys go to the focus, which the control takes when the pointer enters it.
	SetAutoFocus(true);
	SetMouseSensitive(true);
	ConnectGraphics();
	Graphics::CTextDrawer& drawer = m_Painter.GetDrawer();
	drawer.SetTransparentBackground(transparentBackground);
	drawer.SetBackgroundColor(GUI::GetSystemColorRGB(2));
	// Until the first change of look or the first new colour of a look.
	drawer.SetTextColor(GUI::GetSystemColorRGB(0));
}

CGUIParamTextControl::~CGUIParamTextControl()
{
	DisconnectGraphics();
}

void CGUIParamTextControl::SetPixelRange(int pixels)
{
	m_MouseControl.SetPixelRange(pixels);
	m_KeyboardControl.SetPixelRange(pixels);
}

void CGUIParamTextControl::SetHorizontal(bool horizontal)
{
	m_MouseControl.SetHorizontal(horizontal);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
