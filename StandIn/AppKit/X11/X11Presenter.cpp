#include "StandIn/AppKit/X11/X11Presenter.h"

#include "StandIn/AppKit/AppKitState.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/AppKit/X11/X11EventMapping.h"
#include "StandIn/CoreGraphics/CGWindowContext.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace StandIn
{
namespace AppKit
{
namespace X11
{

namespace
{
struct SXWindow
{
	Window m_Window = 0;
	int m_Width = 0;
	int m_Height = 0;
};

struct SLive
{
	Display* m_Display = nullptr;
	// The window manager's close request, answered like the close box.
	Atom m_DeleteWindow = 0;
	// By the stand-in's window (not retained: an entry goes as soon as its window is no longer visible).
	std::map<id, SXWindow> m_Windows;
	// Why the display is not used although the switch is on; null otherwise.
	const char* m_Problem = nullptr;
};

int ReportError(Display* display, XErrorEvent* error)
{
	char text[128];
	XGetErrorText(display, error->error_code, text, sizeof text);
	std::fprintf(stderr, "live view: X error: %s\n", text);
	return 0;
}

SLive& Live()
{
	static SLive s_Live;
	static const bool s_Opened = []
	{
		const char* value = std::getenv("PELLIX_LIVE_X11");
		if (value == nullptr || std::strcmp(value, "1") != 0)
			return false;
		// The program says why in its own words (GetLiveProblem): a line of the library's too would
		// say it twice.
		s_Live.m_Display = XOpenDisplay(nullptr);
		if (s_Live.m_Display == nullptr)
			s_Live.m_Problem = "the X display cannot be opened";
		else if (DefaultDepth(s_Live.m_Display, DefaultScreen(s_Live.m_Display)) < 24)
		{
			s_Live.m_Problem = "the X screen needs a depth of 24 bits";
			XCloseDisplay(s_Live.m_Display);
			s_Live.m_Display = nullptr;
		}
		if (s_Live.m_Display != nullptr)
		{
			// A window that went on the server's side is no reason to end the program watched.
			XSetErrorHandler(&ReportError);
			s_Live.m_DeleteWindow = XInternAtom(s_Live.m_Display, "WM_DELETE_WINDOW", False);
		}
		return s_Live.m_Display != nullptr;
	}();
	(void)s_Opened;
	return s_Live;
}

void Forget(SLive& live, std::map<id, SXWindow>::iterator entry)
{
	XDestroyWindow(live.m_Display, entry->second.m_Window);
	live.m_Windows.erase(entry);
}

// The X window of the stand-in's window at the content's size, made again when the size changed.
SXWindow& XWindowOf(SLive& live, id window, int width, int height)
{
	SXWindow& shown = live.m_Windows[window];
	if (shown.m_Window != 0 && shown.m_Width == width && shown.m_Height == height)
		return shown;
	if (shown.m_Window != 0)
		XDestroyWindow(live.m_Display, shown.m_Window);
	Display* display = live.m_Display;
	const int screen = DefaultScreen(display);
	const CWindowState& state = WindowState(window);
	// Cocoa's screen coordinates grow upwards from the bottom of the screen, X's downwards from the top.
	const double top = state.m_Frame.origin.y + ContentRectInBase(state).size.height;
	const int x = static_cast<int>(std::max(0.0, std::min(state.m_Frame.origin.x, 1e5)));
	const int y = static_cast<int>(std::max(0.0, std::min(DisplayHeight(display, screen) - top, 1e5)));
	shown.m_Window =
	    XCreateSimpleWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
	                        static_cast<unsigned>(height), 0, 0, 0);
	shown.m_Width = width;
	shown.m_Height = height;
	XSelectInput(display, shown.m_Window,
	             ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask |
	                 ExposureMask);
	const std::string title = StringText(state.m_Title);
	XStoreName(display, shown.m_Window, title.empty() ? "Pellix" : title.c_str());
	XSetWMProtocols(display, shown.m_Window, &live.m_DeleteWindow, 1);
	XMapWindow(display, shown.m_Window);
	return shown;
}

void Show(SLive& live, id window)
{
	DisplayWindowArea(window, ContentRectInBase(WindowState(window)));
	CGContextHandle context = EnsureBacking(window);
	size_t bytesPerRow = 0;
	const uint32_t* pixels = CGWindowContextGetPixels(context, &bytesPerRow);
	if (pixels == nullptr)
		return;
	const int width = context->GetWidth();
	const int height = context->GetHeight();
	const SXWindow& shown = XWindowOf(live, window, width, height);
	Display* display = live.m_Display;
	const int screen = DefaultScreen(display);
	// Words 0xAARRGGBB: a 24-bit TrueColor image of 32 bits a pixel, least significant byte first. The
	// image only borrows the pixels.
	XImage* image =
	    XCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap, 0,
	                 reinterpret_cast<char*>(const_cast<uint32_t*>(pixels)), static_cast<unsigned>(width),
	                 static_cast<unsigned>(height), 32, static_cast<int>(bytesPerRow));
	if (image == nullptr)
		return;
	image->byte_order = LSBFirst;
	XPutImage(display, shown.m_Window, DefaultGC(display, screen), image, 0, 0, 0, 0,
	          static_cast<unsigned>(width), static_cast<unsigned>(height));
	image->data = nullptr;
	XDestroyImage(image);
}

// The stand-in's window shown in the X window; nil for none.
id WindowOf(const SLive& live, Window xWindow)
{
	for (const auto& entry : live.m_Windows)
	{
		if (entry.second.m_Window == xWindow)
			return entry.first;
	}
	return nullptr;
}

void Deliver(SLive& live)
{
	while (XPending(live.m_Display) > 0)
	{
		XEvent event;
		XNextEvent(live.m_Display, &event);
		id window = WindowOf(live, event.xany.window);
		// What an earlier event led to may have closed the window.
		const std::vector<id>& visible = App().m_Order;
		if (window == nullptr || std::find(visible.begin(), visible.end(), window) == visible.end())
			continue;
		if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == live.m_DeleteWindow)
		{
			msg<void>(window, sel_registerName("performClose:"), static_cast<id>(nullptr));
			continue;
		}
		KeySym keysym = NoSymbol;
		if (event.type == KeyPress || event.type == KeyRelease)
		{
			char text[16];
			XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
		}
		const SMappedEvent mapped = MapEvent(event, keysym);
		const double height = ContentRectInBase(WindowState(window)).size.height;
		// The middle of the pixel, in base coordinates.
		const NSPoint location{mapped.m_X + 0.5, height - mapped.m_Y - 0.5};
		switch (mapped.m_Kind)
		{
		case SMappedEvent::kMouse:
			Testing::InjectMouse(window, mapped.m_Type, location, mapped.m_Flags);
			break;
		case SMappedEvent::kScroll:
			Testing::InjectScroll(window, location, mapped.m_DeltaY, mapped.m_Flags);
			break;
		case SMappedEvent::kKey:
			Testing::InjectKey(mapped.m_Characters.c_str(), mapped.m_Characters.c_str(), mapped.m_Flags,
			                   mapped.m_Type == NSKeyDown);
			break;
		case SMappedEvent::kFlags:
			Testing::InjectFlags(mapped.m_Flags);
			break;
		case SMappedEvent::kNone:
			break;
		}
	}
}
} // namespace

bool IsLive()
{
	return Live().m_Display != nullptr;
}

const char* GetLiveProblem()
{
	return Live().m_Problem;
}

void Present()
{
	CheckGUIThread(sel_registerName("Present"));
	SLive& live = Live();
	if (live.m_Display == nullptr)
		return;
	const std::vector<id> visible = App().m_Order;
	for (auto entry = live.m_Windows.begin(); entry != live.m_Windows.end();)
	{
		const auto next = std::next(entry);
		if (std::find(visible.begin(), visible.end(), entry->first) == visible.end())
			Forget(live, entry);
		entry = next;
	}
	for (id window : visible)
		Show(live, window);
	XFlush(live.m_Display);
}

bool RunLive(double seconds)
{
	SLive& live = Live();
	if (live.m_Display == nullptr)
		return false;
	const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, seconds));
	while (std::chrono::steady_clock::now() < end && !App().m_Order.empty())
	{
		Deliver(live);
		Testing::RunUntilIdle();
		Present();
		pollfd connection{ConnectionNumber(live.m_Display), POLLIN, 0};
		poll(&connection, 1, 20);
	}
	return true;
}

} // namespace X11
} // namespace AppKit
} // namespace StandIn
