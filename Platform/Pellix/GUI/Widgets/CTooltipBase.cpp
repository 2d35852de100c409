/*
 * Attaches a tooltip area to a widget's own view, or to the host view of a light widget, and
 * answers AppKit's requests for its text. Each tooltip holds an instance of a runtime-built owner
 * class whose ivar points back to it; that instance is passed as the owner of the area, and the
 * tooltip itself is passed as its user data. When AppKit asks, StringForToolTip checks the user
 * data and calls GetTooltipText, which hit-tests the point and returns the current text. The area
 * is registered on attach and re-registered on every size change, and its tag is kept for removal.
 */
#include "Platform/Pellix/GUI/Widgets/CTooltipBase.h"

#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/IWidget.h"
#include "Pellix/Graphics/CFont.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{
namespace Widgets
{

using Core::C2DPoint;
using Core::C2DRectangle;

namespace
{
const char* const kTooltipIvar = "m_CallbackDataMember";

id ViewOf(const IWidget* widget)
{
	return widget != nullptr ? OSXGUIUtils::CastToClass(static_cast<id>(widget->GetNativeHandle()),
	                                                     objc_getClass("NSView"))
	                         : nullptr;
}

// userData is the tooltip pointer that RegisterArea passed with the area.
id StringForToolTip(id self, SEL, id view, NSToolTipTag, NSPoint point, void* userData)
{
	auto* tooltip = static_cast<const CTooltipBase*>(OSXGUIUtils::GetPointerIvar(self, kTooltipIvar));
	// An area registered by another tooltip, or by one that went, answers nothing.
	if (tooltip == nullptr || userData != tooltip)
		return nullptr;
	return tooltip->GetTooltipText(view, point);
}

void BuildOwner(Class cls)
{
	class_addMethod(cls, sel_registerName("view:stringForToolTip:point:userData:"),
	                reinterpret_cast<IMP>(&StringForToolTip), "@@:@q{CGPoint=dd}^v");
	OSXGUIUtils::AddPointerIvar(cls, kTooltipIvar, "^{CTooltipBase=^^?}");
}

Class OwnerClass()
{
	return OSXGUIUtils::FindOrBuildClass("CTooltipBase_COSXTooltipOwner", nullptr, false, &BuildOwner);
}

// The light widget's rectangle in its host: what its ancestors leave visible, for the framework's own
// light widgets; its extent at its absolute position for any other.
C2DRectangle RectInHost(const ILightWidget& light)
{
	// A framework light widget can report the part its ancestors clip away; any other light widget
	// falls back to its full extent.
	if (const auto* own = dynamic_cast<const CLightWidget*>(&light))
		return own->GetVisibleRectInHost();
	const C2DPoint position = light.GetAbsolutePosition();
	const C2DPoint size = light.GetSize();
	return C2DRectangle(position.x, position.y, size.x, size.y);
}
} // namespace

// The second parameter is accepted and ignored.
CTooltipBase::CTooltipBase(Core::TIConstValue<const char*>* text, bool)
    : m_Text(text), m_Font(new Graphics::CFont()), m_TextListener(this, &CTooltipBase::OnTextChanged),
      m_SizeListener(this, &CTooltipBase::OnSizeChanged)
{
	m_Owner = class_createInstance(OwnerClass(), 0);
	OSXGUIUtils::SetPointerIvar(m_Owner, kTooltipIvar, this);
	if (m_Text != nullptr)
		m_Text->GetValueChangedEvent().AddListener(&m_TextListener);
}

CTooltipBase::~CTooltipBase()
{
	// The source is detached first, so no text change reaches a tooltip that is partway destroyed.
	if (m_Text != nullptr)
		m_Text->GetValueChangedEvent().RemoveListener(&m_TextListener);
	RemoveTooltip();
	OSXGUIUtils::SetPointerIvar(m_Owner, kTooltipIvar, nullptr);
	CFRelease(m_Owner);
}

bool CTooltipBase::Create(IWidget* widget)
{
	// Any earlier attachment, widget or light widget, is removed first, so a tooltip covers one
	// place at a time.
	RemoveTooltip();
	m_Widget = widget;
	// A null widget leaves the tooltip detached and still reports success.
	if (widget == nullptr)
		return true;
	RegisterArea();
	widget->GetSizeChangedEvent().AddListener(&m_SizeListener);
	return true;
}

bool CTooltipBase::CreateInLightWidget(ILightWidget* light)
{
	RemoveTooltip();
	m_Light = light;
	if (light == nullptr)
		return false;
	// The result only tells whether a host exists. Without one, RegisterArea finds no view and
	// registers nothing, but the size listener is still added, and it registers the area on a
	// later size change.
	const bool hosted = light->GetHostWidget() != nullptr;
	RegisterArea();
	light->GetSizeChangedEvent().AddListener(&m_SizeListener);
	return hosted;
}

bool CTooltipBase::CreateInWindow(IWindow* window)
{
	IWidget* content = window != nullptr ? window->GetContentWidget() : nullptr;
	return content != nullptr && Create(content);
}

void CTooltipBase::RemoveTooltip()
{
	// Done before the pointers are cleared, because RemoveArea finds its view through m_Widget or
	// m_Light.
	RemoveArea();
	if (m_Widget != nullptr)
		m_Widget->GetSizeChangedEvent().RemoveListener(&m_SizeListener);
	if (m_Light != nullptr)
		m_Light->GetSizeChangedEvent().RemoveListener(&m_SizeListener);
	m_Widget = nullptr;
	m_Light = nullptr;
}

void CTooltipBase::SetTextSource(Core::TIConstValue<const char*>* text)
{
	// The same source is left as is, so its listener is neither removed nor added twice.
	if (text == m_Text)
		return;
	if (m_Text != nullptr)
		m_Text->GetValueChangedEvent().RemoveListener(&m_TextListener);
	m_Text = text;
	if (m_Text != nullptr)
		m_Text->GetValueChangedEvent().AddListener(&m_TextListener);
}

void CTooltipBase::SetFont(const Graphics::IFont& font)
{
	m_Font.reset(font.Clone());
}

void CTooltipBase::OnSizeChanged()
{
	// The old rectangle is dropped and the new size is registered, which also yields a new tag.
	RemoveArea();
	RegisterArea();
}

id CTooltipBase::GetAttachedView() const
{
	if (m_Widget != nullptr)
		return ViewOf(m_Widget);
	if (m_Light != nullptr)
		return ViewOf(m_Light->GetHostWidget());
	return nullptr;
}

void CTooltipBase::RegisterArea()
{
	id view = GetAttachedView();
	if (view == nullptr)
		return;
	C2DRectangle rect(0, 0, 0, 0);
	if (m_Widget != nullptr)
	{
		const C2DPoint size = m_Widget->GetSize();
		rect = C2DRectangle(0, 0, size.x, size.y);
	}
	else
		rect = RectInHost(*m_Light);
	static const SEL s_Add = sel_registerName("addToolTipRect:owner:userData:");
	// FlipRectInView converts the framework's top-left rectangle into the view's coordinates. The
	// returned tag is what RemoveArea later hands back.
	m_Tag = msg<NSToolTipTag>(view, s_Add, OSXGUIUtils::FlipRectInView(view, rect), m_Owner, static_cast<void*>(this));
}

void CTooltipBase::RemoveArea()
{
	// Tags are unique in the process: a tag kept after its area went could only name nothing, but it
	// is never kept.
	if (m_Tag != -1)
		msg<void>(GetAttachedView(), sel_registerName("removeToolTip:"), m_Tag);
	// -1 marks that no area is registered.
	m_Tag = -1;
}

id CTooltipBase::GetTooltipText(id view, const NSPoint& point) const
{
	// Converted back to top-left coordinates, matching what the widgets' hit tests take.
	const C2DPoint p = OSXGUIUtils::FlipPointFromView(view, point);
	bool hit = m_Widget != nullptr && m_Widget->HitTest(p);
	if (m_Light != nullptr)
	{
		const C2DPoint position = m_Light->GetAbsolutePosition();
		const C2DPoint size = m_Light->GetSize();
		if (C2DRectangle(position.x, position.y, size.x, size.y).Contains(p))
			hit = m_Light->HitTest(C2DPoint(p.x - position.x, p.y - position.y));
	}
	// A nil answer makes AppKit show no tooltip at that point.
	if (!hit || m_Text == nullptr)
		return nullptr;
	id text = OSXGUIUtils::CreateNSString(m_Text->GetValue());
	// Returned autoreleased, since the caller takes no ownership of the string.
	return text != nullptr ? StandIn::Foundation::Autorelease(text) : nullptr;
}

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
