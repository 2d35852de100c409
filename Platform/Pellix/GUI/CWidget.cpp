/*
 * Creates and drives the NSView of a native widget. CreateNativeView makes an instance of a
 * run-time class, stores pointers back to the widget in two ivars, adds the view to its parent and
 * fires the create event. InstallViewMethods adds drawRect:, isOpaque, viewDidMoveToWindow and
 * acceptsFirstMouse:, and these find the widget through FromWidgetView. OnNativeEvent and
 * OnMouseTracking turn AppKit events into calls on the mouse, keyboard and events targets, keeping
 * button, modifier and hover state across messages. OnDraw sets up top-left coordinates and lets
 * the painter draw the dirty region, either directly or through a budgeted buffer bitmap.
 */
#include "Platform/Pellix/GUI/CWidget.h"

#include "Pellix/Graphics/CPixelBudget.h"

#include "Pellix/GUI/CCursor.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Pellix/GUI/Private/CEvent.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CSimple2DRegion.h"
#include "Pellix/Graphics/I2DGraphics.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "Platform/Pellix/GUI/Private/COSXInputEvent.h"
#include "Platform/Pellix/GUI/Private/COSXWidgetEvent.h"
#include "Platform/Pellix/Graphics/CDrawSurface.h"
#include "StandIn/CoreGraphics/CGContext.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{

using Core::C2DPoint;
using Core::C2DRectangle;
using Private::COSXNativeBoolEvent;
using Private::COSXNativeBoolReturnEvent;
using Private::COSXNativeDrawEvent;
using Private::COSXNativeEvent;
using Private::COSXNativeHitTestEvent;
using Private::COSXNativeNSEvent;

namespace
{
// The adapter code detects widget views by this same base ivar name.
const char* const kWidgetBaseIvar = "m_GUIWidgetBaseMember";
const char* const kWidgetIvar = "m_GUIWidgetMember";
// These Cocoa modifier masks are the only modifier flags that NSFlagsChanged turns into key
// events.
const NSUInteger kOptionFlag = NSAlternateKeyMask;
const NSUInteger kShiftFlag = NSShiftKeyMask;

struct SSelectors
{
	SEL alloc = sel_registerName("alloc");
	SEL initWithFrame = sel_registerName("initWithFrame:");
	SEL addSubview = sel_registerName("addSubview:");
	SEL currentThread = sel_registerName("currentThread");
	SEL type = sel_registerName("type");
	SEL clickCount = sel_registerName("clickCount");
	SEL modifierFlags = sel_registerName("modifierFlags");
	SEL isFlipped = sel_registerName("isFlipped");
	SEL isOpaque = sel_registerName("isOpaque");
	SEL bounds = sel_registerName("bounds");
	SEL frame = sel_registerName("frame");
	SEL superview = sel_registerName("superview");
	SEL convertPointToView = sel_registerName("convertPoint:toView:");
	SEL convertPointFromView = sel_registerName("convertPoint:fromView:");
	SEL currentContext = sel_registerName("currentContext");
	SEL saveGraphicsState = sel_registerName("saveGraphicsState");
	SEL restoreGraphicsState = sel_registerName("restoreGraphicsState");
	SEL graphicsPort = sel_registerName("graphicsPort");
	SEL getRectsBeingDrawn = sel_registerName("getRectsBeingDrawn:count:");
};

const SSelectors& Sel()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}

} // namespace

// The methods only widget views have; they read the widget from the view's own link.
struct SWidgetMethods
{
	static void DrawRect(id self, SEL cmd, NSRect rect)
	{
		// A view whose widget has let go of it draws nothing.
		if (CWidget* widget = CWidget::FromWidgetView(self))
		{
			COSXNativeDrawEvent event(self, cmd, rect);
			widget->OnDraw(event);
		}
	}

	static BOOL IsOpaque(id self, SEL cmd)
	{
		if (CWidget* widget = CWidget::FromWidgetView(self))
			return widget->IsTransparent() ? NO : YES;
		COSXNativeBoolReturnEvent event(self, cmd);
		// Without a widget, the answer comes from the superclass above the class that installed
		// IsOpaque.
		event.CallSuper(OSXGUIUtils::GetSuperclassAbove(self, cmd, &IsOpaque));
		return event.GetAnswer();
	}

	static void ViewDidMoveToWindow(id self, SEL cmd)
	{
		COSXNativeEvent event(self, cmd);
		if (CWidget* widget = CWidget::FromWidgetView(self))
			widget->OnWindowChanged(event);
		else
			event.CallSuper(OSXGUIUtils::GetSuperclassAbove(self, cmd, &ViewDidMoveToWindow));
	}

	static BOOL AcceptsFirstMouse(id self, SEL, id)
	{
		// YES lets a click in an inactive window reach any view that has a widget object.
		return OSXGUIUtils::GetWidgetObject(self) != nullptr ? YES : NO;
	}
};

CWidget::CWidget() : m_EventsHandler(*this), m_MouseTarget(*this), m_KeyboardTarget(*this)
{
	AddViewLink(kWidgetIvar);
	CCursor arrow(OSXGUIUtils::CreateCursor(0));
	SetCursor(&arrow);
}

CWidget::~CWidget()
{
	ReleaseBufferBitmap();
}

void CWidget::ReleaseBufferBitmap()
{
	m_BufferBitmap.reset();
	// Give returns exactly what Take granted. Zeroing it means a second release returns nothing.
	Graphics::CDrawingCacheBudget::Give(m_BufferBytes);
	m_BufferBytes = 0;
}

// Only views of the widget classes (and their subclasses) ask: the variable is looked up once per class
// (the classes live until the module unloads), not by name at every drawing pass.
CWidget* CWidget::FromWidgetView(id view)
{
	// Each thread caches the last class it saw and that class's ivar. A different class replaces
	// both, so views alternating between two classes look the ivar up each time.
	thread_local Class t_Class = nullptr;
	thread_local Ivar t_Ivar = nullptr;
	const Class cls = object_getClass(view);
	if (cls == nullptr)
		return nullptr;
	if (cls != t_Class)
	{
		// A class without the ivar caches null, so its views yield no widget.
		t_Ivar = class_getInstanceVariable(cls, kWidgetIvar);
		t_Class = cls;
	}
	return t_Ivar != nullptr ? reinterpret_cast<CWidget*>(object_getIvar(view, t_Ivar)) : nullptr;
}

bool CWidget::OnCreateInLightWidget(ILightWidget* parent)
{
	IWidget* host = parent != nullptr ? parent->GetHostWidget() : nullptr;
	if (host == nullptr)
		return false;
	// The cached position is shifted by the light widget's absolute position, since the view lives
	// in the host.
	MoveBy(parent->GetAbsolutePosition());
	return Create(host);
}

bool CWidget::OnCreateInWindow(IWindow* parent)
{
	if (parent == nullptr)
		return false;
	IWidget* content = parent->GetContentWidget();
	const bool created = content != nullptr && Create(content);
	// The widget becomes the window's content widget even when Create failed or there was no
	// content view.
	parent->SetContentWidget(this, 0);
	return created;
}

bool CWidget::HitTest(const C2DPoint& point) const
{
	// A widget that ignores the mouse never hits, and an opaque one always does. A transparent one
	// asks the painter, and with no painter it counts as hit.
	if (!IsMouseSensitive())
		return false;
	if (!IsTransparent())
		return true;
	const Graphics::I2DGraphics* painter = GetGraphics();
	return painter == nullptr || painter->HitTest(point);
}

bool CWidget::FireCreate(const IWindowCreateEvent& event)
{
	return GetEventsTarget()->OnCreate(event);
}

bool CWidget::CreateNativeView(id parent, Class superclass, const char* baseName)
{
	// Any earlier view goes first, so one widget never holds two views.
	Destroy();
	const C2DPoint position = GetPositionInParent();
	const C2DPoint size = GetSize();
	const C2DRectangle rect(position.x, position.y, size.x, size.y);
	const Class cls = GetViewClass(superclass, baseName);
	id view = class_createInstance(cls, 0);
	// The cached top-left rectangle is flipped into the parent's AppKit coordinates.
	view = msg<id>(view, Sel().initWithFrame, OSXGUIUtils::FlipRectInView(parent, rect));
	OSXGUIUtils::SetPointerIvar(view, kWidgetBaseIvar, static_cast<IWidget*>(this));
	// FromWidgetView reads this second link; the first holds the IWidget interface pointer.
	OSXGUIUtils::SetPointerIvar(view, kWidgetIvar, this);
	OSXGUIUtils::ShowView(view, IsVisible());
	OSXGUIUtils::EnableView(view, IsEnabled());
	if (view != nullptr)
	{
		// A parent that is not a view cannot take the view. The links are cleared first so that
		// the release does not reach back into the widget.
		if (id parentView = static_cast<id>(OSXGUIUtils::CastToView(parent)))
			msg<void>(parentView, Sel().addSubview, view);
		else
		{
			// Never shown: the view goes without telling the widget, which keeps its cached state.
			ClearViewLinks(view);
			CFRelease(view);
			view = nullptr;
		}
	}
	// A superclass is recorded only when a view exists.
	AttachView(view, view != nullptr ? superclass : nullptr);
	// The cached opacity is applied again so the new view gets it.
	SetOpacity(GetOpacity());
	SetThreadInvokerTarget(OSXGUIUtils::GetCurrentThread());
	// A creation that never had a view is not reported.
	Private::COSXOpenEvent event(rect);
	// When the events target refuses, the view is destroyed and forgotten, so m_View is null and
	// the next block is skipped.
	if (m_View != nullptr && !FireCreate(event))
	{
		Destroy();
		ForgetView();
	}
	if (m_View != nullptr)
	{
		InstallObservers();
		// The current size is cached so the next change is measured against it.
		m_LastSize = GetSize();
		OnFrameChanged();
		m_SizeChangedEvent.Notify();
	}
	// The superview keeps the view alive from here on.
	CFRelease(view);
	return m_View != nullptr;
}

bool CWidget::CreateInView(id parent)
{
	return CreateNativeView(parent, objc_getClass("NSView"), "CWidget");
}

bool CWidget::CreateInWidget(IWidget* parent)
{
	return CreateInView(parent != nullptr ? static_cast<id>(parent->GetNativeHandle()) : nullptr);
}

void CWidget::SetBufferingMode(int mode)
{
	if (mode == m_BufferingMode)
		return;
	m_BufferingMode = mode;
	// Only mode 2 keeps the bitmap. Switching from 2 to any other mode frees it and returns its
	// budget.
	if (mode != 2)
		ReleaseBufferBitmap();
}

void CWidget::SetSize(const C2DPoint& size)
{
	if (m_View == nullptr)
	{
		// With no view, no frame change reaches the painter, so it is given the size here.
		if (Graphics::I2DGraphics* painter = GetGraphics())
			painter->SetSize(size);
	}
	CWidgetRoot::SetSize(size);
}

bool CWidget::IsTransparent() const
{
	// The checks run in order: opacity below 1, then the painter's answer, then the view class's
	// own isOpaque.
	if (GetOpacity() < 1.0f)
		return true;
	if (const Graphics::I2DGraphics* painter = GetGraphics())
		return painter->IsTransparent();
	COSXNativeBoolReturnEvent event(GetView(), Sel().isOpaque);
	// Calling the superclass skips SWidgetMethods::IsOpaque, which would only call IsTransparent
	// again.
	event.CallSuper(GetViewSuperclass());
	return event.GetAnswer() == NO;
}

Graphics::IBitmap* CWidget::GetBufferBitmap()
{
	const C2DPoint size = GetSize();
	// After a resize, the old buffer and its budget are released before a new one is made.
	if (m_BufferBitmap && !(m_BufferBitmap->GetSize() == size))
		ReleaseBufferBitmap();
	if (!m_BufferBitmap && size.x > 0 && size.y > 0)
	{
		// A skin sizes its views: their buffers share the drawing caches' budget. A 24-bit bitmap
		// keeps 4 bytes a pixel, as a 32-bit one does.
		const size_t bytes = static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4;
		// A 200 x 100 widget asks for 80,000 bytes. If the budget refuses, there is no buffer and
		// OnDraw draws straight to the view.
		if (!Graphics::CDrawingCacheBudget::Take(bytes))
			return nullptr;
		m_BufferBitmap.reset(new Graphics::CDIBBitmap(size, 24));
		m_BufferBytes = bytes;
	}
	return m_BufferBitmap.get();
}

Class CWidget::InstallViewMethods(Class superclass, const char* fullName)
{
	// The base class makes the class; a null result means no class, and nothing is added.
	const Class cls = CWidgetBase::InstallViewMethods(superclass, fullName);
	if (cls == nullptr)
		return nullptr;
	OSXGUIUtils::AddRectMethod(cls, sel_registerName("drawRect:"),
	                           reinterpret_cast<IMP>(&SWidgetMethods::DrawRect));
	OSXGUIUtils::AddMethod(cls, sel_registerName("isOpaque"),
	                       reinterpret_cast<IMP>(&SWidgetMethods::IsOpaque));
	OSXGUIUtils::AddVoidMethod(cls, sel_registerName("viewDidMoveToWindow"),
	                           reinterpret_cast<IMP>(&SWidgetMethods::ViewDidMoveToWindow));
	OSXGUIUtils::AddBoolQueryMethod(cls, sel_registerName("acceptsFirstMouse:"),
	                                reinterpret_cast<IMP>(&SWidgetMethods::AcceptsFirstMouse));
	OSXGUIUtils::AddPointerIvar(cls, kWidgetBaseIvar, "^{CWidgetBase=^^?}");
	OSXGUIUtils::AddPointerIvar(cls, kWidgetIvar, "^{CWidget=^^?}");
	return cls;
}

void CWidget::MouseEvent(COSXNativeNSEvent& event, NSEventType type, NSInteger clickCount)
{
	IMouseTarget& target = *GetMouseTarget();
	switch (type)
	{
	case NSLeftMouseDown:
	{
		// The flag follows the button even when a repeated press is not passed on.
		m_LeftButtonDown = true;
		// For a left press the event reports the button as down, unlike a right press.
		const Private::COSXMouseEvent mouse(event, m_LeftButtonDown, m_RightButtonDown, m_MiddleButtonDown);
		// A second or later press of a multi-click sets the flag but is not forwarded.
		if (clickCount <= 1)
			target.OnLeftButtonDown(mouse);
		break;
	}
	case NSLeftMouseUp:
	{
		const bool was = m_LeftButtonDown;
		m_LeftButtonDown = false;
		const Private::COSXMouseEvent mouse(event, m_LeftButtonDown, m_RightButtonDown, m_MiddleButtonDown);
		target.OnLeftButtonUp(mouse);
		// A click needs a press seen by this widget. A click count of 1 gives a click, 2 a double
		// click, and 3 or more neither.
		if (was && clickCount <= 1)
			target.OnLeftClick(mouse);
		else if (was && clickCount == 2)
			target.OnLeftDoubleClick(mouse);
		break;
	}
	case NSRightMouseDown:
	{
		// The event carries the state before this press.
		const Private::COSXMouseEvent mouse(event, m_LeftButtonDown, m_RightButtonDown, m_MiddleButtonDown);
		m_RightButtonDown = true;
		if (clickCount <= 1)
			target.OnRightButtonDown(mouse);
		break;
	}
	case NSRightMouseUp:
	{
		const bool was = m_RightButtonDown;
		m_RightButtonDown = false;
		const Private::COSXMouseEvent mouse(event, m_LeftButtonDown, m_RightButtonDown, m_MiddleButtonDown);
		target.OnRightButtonUp(mouse);
		if (was && clickCount <= 1)
			target.OnRightClick(mouse);
		else if (was && clickCount == 2)
			target.OnRightDoubleClick(mouse);
		break;
	}
	default:
	{
		// This branch receives the three drag types that OnNativeEvent passes in.
		const Private::COSXMouseEvent mouse(event, m_LeftButtonDown, m_RightButtonDown, m_MiddleButtonDown);
		target.OnMouseDrag(mouse);
		break;
	}
	}
}

void CWidget::OnNativeEvent(COSXNativeNSEvent& event)
{
	id ev = event.GetEvent();
	const NSEventType type = msg<NSEventType>(ev, Sel().type);
	switch (type)
	{
	case NSLeftMouseDown:
	case NSLeftMouseUp:
	case NSRightMouseDown:
	case NSRightMouseUp:
	case NSLeftMouseDragged:
	case NSRightMouseDragged:
	case NSOtherMouseDragged:
		// The click count is read only for mouse events.
		MouseEvent(event, type, msg<NSInteger>(ev, Sel().clickCount));
		break;
	case NSKeyDown:
	case NSKeyUp:
	{
		const Private::COSXKeyEvent key(event);
		IKeyboardTarget& target = *GetKeyboardTarget();
		// A key the target refuses goes to AppKit's default handling.
		if (!target.AcceptsKey(key))
			DefaultProc(event);
		else if (type == NSKeyDown)
			target.OnKeyDown(key);
		else
			target.OnKeyUp(key);
		break;
	}
	case NSFlagsChanged:
	{
		const NSUInteger flags = msg<NSUInteger>(ev, Sel().modifierFlags);
		IKeyboardTarget& target = *GetKeyboardTarget();
		// Option before Shift, as the keys' codes are handed on in that order.
		const struct
		{
			NSUInteger flag;
			int code;
		} keys[] = {{kOptionFlag, kKeyOption}, {kShiftFlag, kKeyShift}};
		for (const auto& key : keys)
		{
			// The XOR keeps only the bits that changed. For example, with no previous flags and
			// Shift now set, only the Shift entry fires OnKeyDown.
			if (((flags ^ m_ModifierFlags) & key.flag) == 0)
				continue;
			const Private::COSXModifierKeyEvent change(event, key.code);
			if (!target.AcceptsKey(change))
				continue;
			if ((flags & key.flag) != 0)
				target.OnKeyDown(change);
			else
				target.OnKeyUp(change);
		}
		// The flags are stored even for refused keys, so the next change is measured against the
		// current state.
		m_ModifierFlags = flags;
		// Modifier changes are always passed on to AppKit as well.
		DefaultProc(event);
		break;
	}
	case NSScrollWheel:
		GetMouseTarget()->OnMouseWheel(Private::COSXMouseWheelEvent(event));
		break;
	default:
		// Other events go to default handling only while a view exists.
		if (m_View != nullptr)
			DefaultProc(event);
		break;
	}
}

void CWidget::OnMouseTracking(COSXNativeNSEvent& event)
{
	const NSEventType type = msg<NSEventType>(event.GetEvent(), Sel().type);
	IMouseTarget& target = *GetMouseTarget();
	if (type == NSMouseMoved)
	{
		const Private::COSXMouseEvent mouse(event, m_LeftButtonDown, m_RightButtonDown, m_MiddleButtonDown);
		// Hover follows the hit test, so moving onto a transparent part of the view counts as
		// leaving.
		if (HitTest(mouse.GetPosition()))
		{
			if (!m_MouseOver)
			{
				m_MouseOver = true;
				target.OnMouseEnter(mouse);
				m_MouseOverChangedEvent.Notify();
			}
			target.OnMouseMove(mouse);
		}
		else if (m_MouseOver)
		{
			m_MouseOver = false;
			target.OnMouseLeave(mouse);
			m_MouseOverChangedEvent.Notify();
		}
	}
	else if (type == NSMouseExited && m_MouseOver)
	{
		m_MouseOver = false;
		// An exit message carries no position used here, so the target gets a plain event.
		target.OnMouseLeave(Private::CEvent(event));
		m_MouseOverChangedEvent.Notify();
	}
}

void CWidget::DetachThread(INativeEvent& event)
{
	// The events target hears of the destruction before the base class detaches the thread.
	GetEventsTarget()->OnDestroy(Private::CEvent(event));
	CWidgetBase::DetachThread(event);
}

void CWidget::OnSizeChanged()
{
	IWidgetEventsTarget& target = *GetEventsTarget();
	target.OnSize(Private::COSXSizeEvent(GetSize()));
	const NSRect frame = msg<NSRect>(static_cast<id>(OSXGUIUtils::CastToView(m_View)), Sel().frame);
	target.OnMove(Private::COSXPositionEvent(frame.origin.x, frame.origin.y));
}

void CWidget::OnHitTest(COSXNativeHitTestEvent& event)
{
	// The base class's hit test runs first. Only when it picked this view is the point checked
	// against the widget's own shape.
	CWidgetBase::OnHitTest(event);
	id view = GetView();
	if (view == nullptr || event.GetResult() != view)
		return;
	// The point is in the superview's coordinates (the window's for a view without one).
	id superview = msg<id>(view, Sel().superview);
	const NSPoint local =
	    superview != nullptr
	        ? msg<NSPoint>(superview, Sel().convertPointToView, event.GetPoint(), view)
	        : msg<NSPoint>(view, Sel().convertPointFromView, event.GetPoint(), static_cast<id>(nullptr));
	// A miss clears the result, so the view does not take the point.
	if (!HitTest(OSXGUIUtils::FlipPointFromView(view, local)))
		event.SetResult(nullptr);
}

bool CWidget::HasCustomTarget()
{
	// The check compares the targets' addresses with the widget's own members.
	return GetKeyboardTarget() != &m_KeyboardTarget || GetMouseTarget() != &m_MouseTarget;
}

void CWidget::OnAcceptsFirstResponder(COSXNativeBoolReturnEvent& event)
{
	// With a custom target the view accepts first responder; otherwise AppKit decides.
	if (HasCustomTarget())
		event.SetAnswer(YES);
	else
		DefaultProc(event);
}

void CWidget::OnBecomeFirstResponder(COSXNativeBoolReturnEvent& event)
{
	// The focus call always comes first. The answer is forced to YES only with a custom target,
	// and is otherwise left as it is.
	GetKeyboardTarget()->OnFocusGained(event);
	if (HasCustomTarget())
		event.SetAnswer(YES);
}

void CWidget::OnResignFirstResponder(COSXNativeBoolReturnEvent& event)
{
	GetKeyboardTarget()->OnFocusLost(event);
	if (HasCustomTarget())
		event.SetAnswer(YES);
}

void CWidget::OnSetEnabled(COSXNativeBoolEvent& event)
{
	GetEventsTarget()->OnEnable(Private::COSXEnableEvent(event));
}

void CWidget::OnWindowChanged(COSXNativeEvent& event)
{
	GetEventsTarget()->OnWindowChanged(Private::CEvent(event));
}

void CWidget::OnDraw(COSXNativeDrawEvent& event)
{
	Graphics::I2DGraphics* painter = GetGraphics();
	id view = GetView();
	if (painter == nullptr || view == nullptr)
	{
		DefaultProc(event);
		return;
	}
	// The NSGraphicsContext class is looked up once and kept.
	static OSXGUIUtils::CSystemClass s_Context("NSGraphicsContext");
	id context = msg<id>(s_Context.Get(), Sel().currentContext);
	// The graphics state saved here is restored on both return paths below.
	msg<void>(context, Sel().saveGraphicsState);
	CGContextHandle port = msg<CGContextHandle>(context, Sel().graphicsPort);
	const bool flipped = msg<BOOL>(view, Sel().isFlipped) != NO;
	// The height is used only for unflipped views.
	const double height = flipped ? 0.0 : msg<NSRect>(view, Sel().bounds).size.height;
	if (port != nullptr && !flipped)
	{
		// Top-left coordinates, y downwards, as in a flipped view.
		CGDTransform text;
		// The CTM flip would turn glyphs upside down, so the text matrix is mirrored too. With a
		// height of 100, y = 0 maps to the top edge.
		text.d = -1.0;
		CGContextSetTextMatrix(port, text);
		CGContextTranslateCTM(port, 0.0, height);
		CGContextScaleCTM(port, 1.0, -1.0);
	}
	// The surface takes over a reference of its own.
	std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(
	    Graphics::CreateDrawSurface(CGContextRetain(port)));
	if (!surface)
	{
		msg<void>(context, Sel().restoreGraphicsState);
		return;
	}
	// The rectangles being drawn, in top-left widget coordinates.
	const NSRect* rects = nullptr;
	NSInteger count = 0;
	msg<void>(view, Sel().getRectsBeingDrawn, &rects, &count);
	// Null rectangles mean a count of zero, which leaves the region as one empty rectangle.
	if (rects == nullptr)
		count = 0;
	const auto toWidget = [flipped, height](const NSRect& rect)
	{
		return flipped ? OSXGUIUtils::FlipRectFromView(nullptr, rect)
		               : OSXGUIUtils::FlipRectWithHeight(height, rect);
	};
	const C2DRectangle first = count > 0 ? toWidget(rects[0]) : C2DRectangle(0, 0, 0, 0);
	// m_SpareRegion is null for the whole pass, so a nested pass builds its own region.
	std::unique_ptr<Graphics::CSimple2DRegion> reused(std::move(m_SpareRegion));
	if (reused)
		reused->SetRectangle(first);
	else
		reused.reset(new Graphics::CSimple2DRegion(first));
	Graphics::CSimple2DRegion& region = *reused;
	for (NSInteger i = 1; i < count; ++i)
		region.UnionWithRectangle(toWidget(rects[i]));
	// Without room for a buffer the view is drawn straight.
	Graphics::IBitmap* bitmap = m_BufferingMode == 2 ? GetBufferBitmap() : nullptr;
	if (bitmap != nullptr)
	{
		if (IsTransparent())
			bitmap->Clear();
		{
			// The offscreen surface is scoped so it is gone before the bitmap is copied out.
			std::unique_ptr<Graphics::IDrawSurface> offscreen(bitmap->CreateDrawSurface());
			if (offscreen)
				painter->Draw(*offscreen, &region);
		}
		for (NSInteger i = 0; i < count; ++i)
		{
			const C2DRectangle dirty = toWidget(rects[i]);
			const C2DPoint at(dirty.x, dirty.y);
			// Only the dirty rectangles are copied, at the same point in the buffer and the view,
			// fully opaque.
			surface->DrawBitmapWithAlpha(*bitmap, at, at, C2DPoint(dirty.width, dirty.height), 255);
		}
	}
	else
		painter->Draw(*surface, &region);
	// This drops the reference retained for the surface above.
	CGContextRelease(surface->DetachNativeContext());
	surface.reset();
	// The region is kept for reuse by the next pass.
	m_SpareRegion = std::move(reused);
	msg<void>(context, Sel().restoreGraphicsState);
}

} // namespace GUI
} // namespace Pellix
