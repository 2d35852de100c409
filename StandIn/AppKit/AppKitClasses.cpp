// The windowing classes, built once when the library is loaded, and what all of them share: the GUI
// thread check, the record variables, the selectors, rectangle helpers and the constant names.
#include "StandIn/AppKit/AppKitState.h"

#include "StandIn/CoreFoundation/CFArray.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/Foundation/FoundationClasses.h"
#include "StandIn/Foundation/NSThread.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace StandIn
{
namespace AppKit
{

// Each adds the methods of one class; Install calls them only after every class exists.
void InstallResponder(Class responder);
void InstallView(Class view);
void InstallWindow(Class window);
void InstallApplication(Class application);
void InstallEvent(Class event, Class trackingArea);
void InstallCursor(Class cursor);
void InstallColor(Class color);
void InstallGraphicsContext(Class context);
void InstallAlert(Class alert);
void InstallScreen(Class screen);

namespace
{
// The tables returned by Classes() and Sel(), filled once by Install.
SClasses s_Classes{};
SSelectors s_Selectors{};

SEL Intern(const char* name)
{
	// The same name always gives the same selector, so these can be compared by value.
	return sel_registerName(name);
}

// Runs before any class is installed, because methods send themselves these selectors through
// Sel().
void InternSelectors()
{
	SSelectors& s = s_Selectors;
	s.alloc = Intern("alloc");
	s.init = Intern("init");
	s.retain = Intern("retain");
	s.release = Intern("release");
	s.autorelease = Intern("autorelease");
	s.dealloc = Intern("dealloc");
	s.hitTest = Intern("hitTest:");
	s.isFlipped = Intern("isFlipped");
	s.isOpaque = Intern("isOpaque");
	s.drawRect = Intern("drawRect:");
	s.lockFocus = Intern("lockFocus");
	s.unlockFocus = Intern("unlockFocus");
	s.setNeedsDisplayInRect = Intern("setNeedsDisplayInRect:");
	s.viewWillMoveToWindow = Intern("viewWillMoveToWindow:");
	s.viewDidMoveToWindow = Intern("viewDidMoveToWindow");
	s.viewDidHide = Intern("viewDidHide");
	s.viewDidUnhide = Intern("viewDidUnhide");
	s.setFrameSize = Intern("setFrameSize:");
	s.mouseDown = Intern("mouseDown:");
	s.mouseUp = Intern("mouseUp:");
	s.mouseDragged = Intern("mouseDragged:");
	s.rightMouseDown = Intern("rightMouseDown:");
	s.rightMouseUp = Intern("rightMouseUp:");
	s.rightMouseDragged = Intern("rightMouseDragged:");
	s.otherMouseDown = Intern("otherMouseDown:");
	s.otherMouseUp = Intern("otherMouseUp:");
	s.otherMouseDragged = Intern("otherMouseDragged:");
	s.mouseMoved = Intern("mouseMoved:");
	s.mouseEntered = Intern("mouseEntered:");
	s.mouseExited = Intern("mouseExited:");
	s.scrollWheel = Intern("scrollWheel:");
	s.keyDown = Intern("keyDown:");
	s.keyUp = Intern("keyUp:");
	s.flagsChanged = Intern("flagsChanged:");
	s.performKeyEquivalent = Intern("performKeyEquivalent:");
	s.acceptsFirstResponder = Intern("acceptsFirstResponder");
	s.becomeFirstResponder = Intern("becomeFirstResponder");
	s.resignFirstResponder = Intern("resignFirstResponder");
	s.nextResponder = Intern("nextResponder");
	s.sendEvent = Intern("sendEvent:");
	s.makeFirstResponder = Intern("makeFirstResponder:");
	s.becomeKeyWindow = Intern("becomeKeyWindow");
	s.resignKeyWindow = Intern("resignKeyWindow");
	s.canBecomeKeyWindow = Intern("canBecomeKeyWindow");
	s.makeKeyAndOrderFront = Intern("makeKeyAndOrderFront:");
	s.respondsToSelector = Intern("respondsToSelector:");
	s.postNotificationNameObject = Intern("postNotificationName:object:");
	s.defaultCenter = Intern("defaultCenter");
}

void Install()
{
	// NSObject and NSString come from Foundation, so its classes must exist before they are looked
	// up.
	Foundation::EnsureFoundationClasses();
	InternSelectors();
	SClasses& c = s_Classes;
	c.m_Object = objc_getClass("NSObject");
	c.m_String = objc_getClass("NSString");
	// Superclasses are made before their subclasses, since MakeClass takes the superclass.
	// NSPanel, NSApplication and NSScreen get no record variable.
	c.m_Responder = MakeClass("NSResponder", c.m_Object, "_nextResponder");
	c.m_View = MakeClass("NSView", c.m_Responder, "_viewState");
	c.m_Window = MakeClass("NSWindow", c.m_Responder, "_windowState");
	c.m_Panel = MakeClass("NSPanel", c.m_Window, nullptr);
	c.m_Application = MakeClass("NSApplication", c.m_Responder, nullptr);
	c.m_Event = MakeClass("NSEvent", c.m_Object, "_eventState");
	c.m_TrackingArea = MakeClass("NSTrackingArea", c.m_Object, "_trackingAreaState");
	c.m_Cursor = MakeClass("NSCursor", c.m_Object, "_cursorName");
	c.m_Color = MakeClass("NSColor", c.m_Object, "_colorState");
	c.m_GraphicsContext = MakeClass("NSGraphicsContext", c.m_Object, "_contextWindow");
	c.m_Alert = MakeClass("NSAlert", c.m_Object, "_alertState");
	c.m_Screen = MakeClass("NSScreen", c.m_Object, nullptr);
	// Every class is made before any methods are added, so one class's methods can refer to
	// another class, as the event and tracking area do.
	InstallResponder(c.m_Responder);
	InstallView(c.m_View);
	InstallWindow(c.m_Window);
	InstallApplication(c.m_Application);
	InstallEvent(c.m_Event, c.m_TrackingArea);
	InstallCursor(c.m_Cursor);
	InstallColor(c.m_Color);
	InstallGraphicsContext(c.m_GraphicsContext);
	InstallAlert(c.m_Alert);
	InstallScreen(c.m_Screen);
	// The text, scroll and tab classes come last; they build on the view and window classes.
	InstallTextClasses();
	InstallScrollClasses();
	InstallTabClasses();
}

// The classes exist before any code of another module runs.
const bool s_Installed = (EnsureAppKitClasses(), true);
} // namespace

void EnsureAppKitClasses()
{
	// A function-local static runs Install exactly once, even when the load-time initializer and
	// another module call this concurrently. Later calls just return.
	static const bool s_Done = (Install(), true);
	(void)s_Done;
	(void)s_Installed;
}

const SClasses& Classes()
{
	return s_Classes;
}

const SSelectors& Sel()
{
	return s_Selectors;
}

bool IsGUIThread()
{
	// CheckGUIThread caches this answer per thread.
	return Foundation::IsMainThread();
}

void FailOffGUIThread(SEL selector)
{
	// Prints the offending selector's name, then flushes so the message is out before abort.
	std::fprintf(stderr, "%s: a windowing call made off the GUI thread\n", sel_getName(selector));
	std::fflush(stderr);
	std::abort();
}

Class MakeClass(const char* name, Class superclass, const char* stateIvar)
{
	return Foundation::MakeSystemClass(name, superclass, stateIvar);
}

void AddMethod(Class cls, const char* selector, IMP implementation, const char* types)
{
	// Adds an instance method.
	class_addMethod(cls, sel_registerName(selector), implementation, types);
}

void AddClassMethod(Class cls, const char* selector, IMP implementation, const char* types)
{
	// A class method goes on the metaclass, which object_getClass returns for a class.
	class_addMethod(object_getClass(cls), sel_registerName(selector), implementation, types);
}

size_t GetStateOffset(Class cls, const char* stateIvar)
{
	// ReadPointer and WritePointer add this offset to the object's instance-variable storage.
	return static_cast<size_t>(ivar_getOffset(class_getInstanceVariable(cls, stateIvar)));
}

bool IsKindOf(id object, Class cls)
{
	// The liveness check comes before object_getClass, so a stale or non-object value is never
	// read as an object.
	if (object == nullptr || !CFIsLiveValue(object))
		return false;
	// Walks up the superclass chain. For example, a panel is kind of NSPanel, NSWindow,
	// NSResponder and NSObject.
	for (Class current = object_getClass(object); current != nullptr; current = class_getSuperclass(current))
	{
		if (current == cls)
			return true;
	}
	return false;
}

std::string StringText(id string)
{
	// Nil or a non-string gives "".
	return CFAsString(string) != nullptr ? std::string(CFStringGetUTF8(CFAsString(string))) : std::string();
}

namespace
{
double Sane(double value)
{
	// Not-a-number becomes 0. Infinities are clamped too: +inf becomes 1e15.
	if (std::isnan(value))
		return 0.0;
	return std::max(-1e15, std::min(1e15, value));
}
} // namespace

NSRect SaneFrame(const NSRect& frame)
{
	// Negative sizes become 0 after clamping. For example, a width of -5 gives 0, and a width of
	// NaN gives 0.
	return NSMakeRect(Sane(frame.origin.x), Sane(frame.origin.y), std::max(0.0, Sane(frame.size.width)),
	                  std::max(0.0, Sane(frame.size.height)));
}

void PostNotification(id name, id object)
{
	// The default center is looked up once and reused for every post.
	static const id s_Center = msg<id>(objc_getClass("NSNotificationCenter"), Sel().defaultCenter);
	msg<void>(s_Center, Sel().postNotificationNameObject, name, object);
}

id NewAutoreleasedArray(const std::vector<id>& objects)
{
	// The array retains each object appended, and it is autoreleased so the caller does not own
	// it.
	CFArrayHandle array = CFArrayCreateMutable(0, CoreFoundation::ECFArrayValues::Retained);
	for (id object : objects)
		CFArrayAppendValue(array, object);
	return Foundation::Autorelease(array);
}

} // namespace AppKit
} // namespace StandIn

namespace
{
// Each string's text is the same as the public name it backs.
StandIn::CoreFoundation::CCFConstantString s_ViewFrameDidChange("NSViewFrameDidChangeNotification");
StandIn::CoreFoundation::CCFConstantString s_WindowDidResize("NSWindowDidResizeNotification");
StandIn::CoreFoundation::CCFConstantString s_WindowWillClose("NSWindowWillCloseNotification");
StandIn::CoreFoundation::CCFConstantString s_WindowDidBecomeKey("NSWindowDidBecomeKeyNotification");
StandIn::CoreFoundation::CCFConstantString s_WindowDidResignKey("NSWindowDidResignKeyNotification");
StandIn::CoreFoundation::CCFConstantString s_Calibrated("NSCalibratedRGBColorSpace");
StandIn::CoreFoundation::CCFConstantString s_Device("NSDeviceRGBColorSpace");
StandIn::CoreFoundation::CCFConstantString s_Named("NSNamedColorSpace");
} // namespace

// The strings above are defined earlier in this file, so they are constructed before these globals
// read them.
const id NSViewFrameDidChangeNotification = s_ViewFrameDidChange.Get();
const id NSWindowDidResizeNotification = s_WindowDidResize.Get();
const id NSWindowWillCloseNotification = s_WindowWillClose.Get();
const id NSWindowDidBecomeKeyNotification = s_WindowDidBecomeKey.Get();
const id NSWindowDidResignKeyNotification = s_WindowDidResignKey.Get();
const id NSCalibratedRGBColorSpace = s_Calibrated.Get();
const id NSDeviceRGBColorSpace = s_Device.Get();
const id NSNamedColorSpace = s_Named.Get();

NSInteger CGWindowLevelForKey(int key)
{
	// Key 13 gives the screen-saver level (1000), 8 gives 8, 5 gives 3, and any other key gives
	// the normal level 0.
	switch (key)
	{
	case 13:
		return NSScreenSaverWindowLevel;
	case 8:
		return NSModalPanelWindowLevel;
	case 5:
		return NSFloatingWindowLevel;
	default:
		return NSNormalWindowLevel;
	}
}

