// Pixel formats and OpenGL contexts over OSMesa (see NSOpenGL.h).
#include "StandIn/AppKit/OpenGL/NSOpenGL.h"

#include "StandIn/AppKit/AppKitState.h"
#include "StandIn/AppKit/OpenGL/Testing.h"
#include "StandIn/CoreGraphics/CGWindowContext.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace StandIn
{
namespace AppKit
{

namespace
{
struct SSettings
{
	int m_SupportedSamples = 4;
	bool m_Available = true;
	std::vector<std::vector<uint32_t>> m_Lists;
};

SSettings& Settings()
{
	static SSettings s_Settings;
	return s_Settings;
}

// A bounded log: a test that loops over creations keeps only the latest lists.
constexpr size_t kMaxRecordedLists = 256;

struct CPixelFormatState
{
	int m_DepthSize = 0;
	int m_Samples = 0;
};

struct CContextState
{
	OSMesaContext m_Mesa = nullptr;
	// BGRA bytes, rows bottom up, m_Width × m_Height: an opaque pixel reads as the backing store's word.
	std::unique_ptr<uint32_t[]> m_Pixels;
	int m_Width = 0;
	int m_Height = 0;
	// Retained.
	id m_View = nullptr;
};

Class s_PixelFormatClass = nullptr;
Class s_ContextClass = nullptr;
size_t s_FormatOffset = 0;
size_t s_ContextOffset = 0;
// The context made current last (not retained; forgotten by its dealloc). Everything here runs on the
// GUI thread, where OSMesa's current context lives too.
id s_Current = nullptr;

CPixelFormatState* FormatState(id format)
{
	return IsKindOf(format, s_PixelFormatClass)
	           ? static_cast<CPixelFormatState*>(ReadPointer(format, s_FormatOffset))
	           : nullptr;
}

CContextState* ContextState(id context)
{
	return IsKindOf(context, s_ContextClass)
	           ? static_cast<CContextState*>(ReadPointer(context, s_ContextOffset))
	           : nullptr;
}

bool TakesValue(NSOpenGLPixelFormatAttribute attribute)
{
	switch (attribute)
	{
	case 7: // auxiliary buffers
	case NSOpenGLPFAColorSize:
	case NSOpenGLPFAAlphaSize:
	case NSOpenGLPFADepthSize:
	case NSOpenGLPFAStencilSize:
	case NSOpenGLPFAAccumSize:
	case NSOpenGLPFASampleBuffers:
	case NSOpenGLPFASamples:
	case 70: // renderer id
	case 84: // screen mask
	case 99: // profile
		return true;
	default:
		return false;
	}
}

// ---- pixel formats

id InitWithAttributes(id self, SEL cmd, const NSOpenGLPixelFormatAttribute* attributes)
{
	CheckGUIThread(cmd);
	SSettings& settings = Settings();
	std::vector<uint32_t> list;
	bool terminated = false;
	if (attributes != nullptr)
	{
		for (int i = 0; i < kNSOpenGLMaxAttributes; ++i)
		{
			list.push_back(attributes[i]);
			if (attributes[i] == 0)
			{
				terminated = true;
				break;
			}
		}
	}
	if (settings.m_Lists.size() >= kMaxRecordedLists)
		settings.m_Lists.erase(settings.m_Lists.begin());
	settings.m_Lists.push_back(list);
	CPixelFormatState state;
	bool valid = terminated && settings.m_Available;
	for (size_t i = 0; valid && i + 1 < list.size(); ++i)
	{
		if (!TakesValue(list[i]))
			continue;
		// A value attribute with its 0 terminator read as the value is cut short.
		if (i + 2 >= list.size())
		{
			valid = false;
			break;
		}
		const uint32_t value = list[++i];
		if (list[i - 1] == NSOpenGLPFADepthSize)
			state.m_DepthSize = static_cast<int>(std::min<uint32_t>(value, 32));
		else if (list[i - 1] == NSOpenGLPFASamples)
			state.m_Samples = static_cast<int>(std::min<uint32_t>(value, 1024));
	}
	if (!valid || state.m_Samples > settings.m_SupportedSamples)
	{
		CFRelease(self);
		return nullptr;
	}
	// A format initialised twice keeps the last attributes.
	delete static_cast<CPixelFormatState*>(ReadPointer(self, s_FormatOffset));
	WritePointer(self, s_FormatOffset, new CPixelFormatState(state));
	return self;
}

void FormatDealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	delete static_cast<CPixelFormatState*>(ReadPointer(self, s_FormatOffset));
	WritePointer(self, s_FormatOffset, nullptr);
	object_dispose(self);
}

// ---- contexts

void ClearCurrent()
{
	OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
}

bool IsCurrent(const CContextState& state)
{
	return state.m_Mesa != nullptr && OSMesaGetCurrentContext() == state.m_Mesa;
}

// The buffer of the size, at least 1 × 1 and at most the largest side; the context stays bound to its
// old buffer (and keeps it) when the new one cannot be made or bound. False then.
bool ResizeBuffer(CContextState& state, int width, int height)
{
	width = std::max(1, std::min(width, kNSOpenGLMaxBufferSide));
	height = std::max(1, std::min(height, kNSOpenGLMaxBufferSide));
	if (state.m_Pixels && width == state.m_Width && height == state.m_Height)
		return true;
	std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[static_cast<size_t>(width) * height]());
	if (!pixels)
		return false;
	if (IsCurrent(state) &&
	    OSMesaMakeCurrent(state.m_Mesa, pixels.get(), GL_UNSIGNED_BYTE, width, height) != GL_TRUE)
	{
		OSMesaMakeCurrent(state.m_Mesa, state.m_Pixels.get(), GL_UNSIGNED_BYTE, state.m_Width,
		                  state.m_Height);
		return false;
	}
	state.m_Pixels = std::move(pixels);
	state.m_Width = width;
	state.m_Height = height;
	return true;
}

// The size of the view's bounds, rounded up.
void ViewSize(id view, int& width, int& height)
{
	const NSSize size = SaneFrame(ViewState(view).m_Frame).size;
	const double limit = kNSOpenGLMaxBufferSide;
	width = static_cast<int>(std::ceil(std::min(size.width, limit)));
	height = static_cast<int>(std::ceil(std::min(size.height, limit)));
}

id InitWithFormat(id self, SEL cmd, id format, id)
{
	CheckGUIThread(cmd);
	// Initialised already: it keeps its renderer.
	if (ReadPointer(self, s_ContextOffset) != nullptr)
		return self;
	const CPixelFormatState* pixelFormat = FormatState(format);
	OSMesaContext mesa = nullptr;
	if (pixelFormat != nullptr && Settings().m_Available)
		mesa = OSMesaCreateContextExt(
		    OSMESA_BGRA, pixelFormat->m_DepthSize > 16 ? 24 : pixelFormat->m_DepthSize, 0, 0, nullptr);
	if (mesa == nullptr)
	{
		CFRelease(self);
		return nullptr;
	}
	std::unique_ptr<CContextState> state(new CContextState());
	state->m_Mesa = mesa;
	if (!ResizeBuffer(*state, 1, 1))
	{
		OSMesaDestroyContext(mesa);
		CFRelease(self);
		return nullptr;
	}
	WritePointer(self, s_ContextOffset, state.release());
	return self;
}

void ContextDealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	if (CContextState* state = static_cast<CContextState*>(ReadPointer(self, s_ContextOffset)))
	{
		if (IsCurrent(*state))
			ClearCurrent();
		if (s_Current == self)
			s_Current = nullptr;
		OSMesaDestroyContext(state->m_Mesa);
		CFRelease(state->m_View);
		delete state;
		WritePointer(self, s_ContextOffset, nullptr);
	}
	object_dispose(self);
}

void MakeCurrentContext(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	CContextState* state = ContextState(self);
	if (state == nullptr)
		return;
	if (OSMesaMakeCurrent(state->m_Mesa, state->m_Pixels.get(), GL_UNSIGNED_BYTE, state->m_Width,
	                      state->m_Height) == GL_TRUE)
		s_Current = self;
	else
		ClearCurrent();
}

void ClearCurrentContext(id, SEL cmd)
{
	CheckGUIThread(cmd);
	ClearCurrent();
}

id CurrentContext(id, SEL cmd)
{
	CheckGUIThread(cmd);
	// OSMesa's current context may also have been made current without this class.
	const CContextState* state = ContextState(s_Current);
	return state != nullptr && IsCurrent(*state) ? s_Current : nullptr;
}

void Update(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	CContextState* state = ContextState(self);
	if (state == nullptr || state->m_View == nullptr)
		return;
	int width = 1, height = 1;
	ViewSize(state->m_View, width, height);
	ResizeBuffer(*state, width, height);
}

void ClearDrawable(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	CContextState* state = ContextState(self);
	if (state == nullptr)
		return;
	CFRelease(state->m_View);
	state->m_View = nullptr;
	ResizeBuffer(*state, 1, 1);
}

void SetView(id self, SEL cmd, id view)
{
	CheckGUIThread(cmd);
	CContextState* state = ContextState(self);
	if (state == nullptr)
		return;
	if (!IsView(view))
	{
		ClearDrawable(self, cmd);
		return;
	}
	CFRetain(view);
	CFRelease(state->m_View);
	state->m_View = view;
	Update(self, cmd);
}

id View(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	const CContextState* state = ContextState(self);
	return state != nullptr ? state->m_View : nullptr;
}

// 0xAARRGGBB with each colour channel c as round(c · a / 255): (t + (t >> 8)) >> 8 with t = c · a + 128
// is that rounding exactly; red and blue go side by side in one word, each within 16 bits.
inline uint32_t Premultiply(uint32_t word)
{
	const uint32_t a = word >> 24;
	uint32_t redBlue = (word & 0x00FF00FFu) * a + 0x00800080u;
	redBlue = ((redBlue + ((redBlue >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
	uint32_t green = ((word >> 8) & 0xFFu) * a + 0x80u;
	green = ((green + (green >> 8)) >> 8) & 0xFFu;
	return (a << 24) | redBlue | (green << 8);
}

// Copies the buffer pixels that fall in the base rectangle (integer bounds) into the backing store: the
// buffer's bottom-left pixel sits at the view's bottom-left corner.
void CopyInto(const CContextState& state, const NSRect& viewInBase, const NSRect& area, uint32_t* backing,
              size_t stride, int backingWidth, int backingHeight)
{
	const int left = std::max(0, static_cast<int>(std::floor(area.origin.x)));
	const int right = std::min(backingWidth, static_cast<int>(std::ceil(area.origin.x + area.size.width)));
	const int bottom = std::max(0, static_cast<int>(std::floor(area.origin.y)));
	const int top = std::min(backingHeight, static_cast<int>(std::ceil(area.origin.y + area.size.height)));
	const int originX = static_cast<int>(std::floor(viewInBase.origin.x));
	const int originY = static_cast<int>(std::floor(viewInBase.origin.y));
	// The columns that are both in the area and in the buffer.
	const int first = std::max(left, originX);
	const int last = std::min(right, originX + state.m_Width);
	if (first >= last)
		return;
	const size_t count = static_cast<size_t>(last - first);
	for (int y = bottom; y < top; ++y)
	{
		const int row = y - originY;
		if (row < 0 || row >= state.m_Height)
			continue;
		const uint32_t* source =
		    state.m_Pixels.get() + static_cast<size_t>(row) * state.m_Width + (first - originX);
		// Base coordinates grow upwards, the backing store's rows run top down.
		uint32_t* target = backing + static_cast<size_t>(backingHeight - 1 - y) * stride + first;
		// Little-endian BGRA bytes are the word 0xAARRGGBB: a row of opaque pixels copies as it is.
		uint32_t opaque = 0xFF000000u;
		for (size_t x = 0; x < count; ++x)
			opaque &= source[x];
		if (opaque == 0xFF000000u)
		{
			std::memcpy(target, source, count * sizeof(uint32_t));
			continue;
		}
		for (size_t x = 0; x < count; ++x)
			target[x] = Premultiply(source[x]);
	}
}

void FlushBuffer(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	CContextState* state = ContextState(self);
	if (state == nullptr || state->m_View == nullptr)
		return;
	// The renderer may still hold work back: the buffer is complete only after glFinish.
	if (IsCurrent(*state))
		glFinish();
	id view = state->m_View;
	CViewState& viewState = ViewState(view);
	id window = viewState.m_Window;
	CGContextHandle backing = window != nullptr ? EnsureBacking(window) : nullptr;
	size_t bytesPerRow = 0;
	// The window context's pixels are its own memory, written here as its drawing writes them.
	uint32_t* pixels = const_cast<uint32_t*>(CGWindowContextGetPixels(backing, &bytesPerRow));
	if (pixels == nullptr)
		return;
	const SViewMap map = MapToBase(view);
	const NSRect viewInBase = map.ToBase(NSRect{viewState.m_BoundsOrigin, viewState.m_Frame.size});
	const NSRect visible = NSIntersectionRect(viewInBase, VisibleRectInBase(view));
	const size_t stride = bytesPerRow / sizeof(uint32_t);
	const int width = backing->GetWidth();
	const int height = backing->GetHeight();
	// Inside a display pass only the rectangles being drawn change: views above keep the rest.
	if (viewState.m_RectsBeingDrawn.empty())
		CopyInto(*state, viewInBase, visible, pixels, stride, width, height);
	for (const NSRect& rect : viewState.m_RectsBeingDrawn)
		CopyInto(*state, viewInBase, NSIntersectionRect(map.ToBase(rect), visible), pixels, stride, width,
		         height);
}

void Install()
{
	EnsureAppKitClasses();
	const Class object = Classes().m_Object;
	s_PixelFormatClass = MakeClass("NSOpenGLPixelFormat", object, "_pixelFormatState");
	s_ContextClass = MakeClass("NSOpenGLContext", object, "_contextState");
	s_FormatOffset = GetStateOffset(s_PixelFormatClass, "_pixelFormatState");
	s_ContextOffset = GetStateOffset(s_ContextClass, "_contextState");
	AddMethod(s_PixelFormatClass, "initWithAttributes:", reinterpret_cast<IMP>(&InitWithAttributes), "@@:^I");
	AddMethod(s_PixelFormatClass, "dealloc", reinterpret_cast<IMP>(&FormatDealloc), "v@:");
	AddMethod(s_ContextClass, "initWithFormat:shareContext:", reinterpret_cast<IMP>(&InitWithFormat),
	          "@@:@@");
	AddMethod(s_ContextClass, "dealloc", reinterpret_cast<IMP>(&ContextDealloc), "v@:");
	AddMethod(s_ContextClass, "makeCurrentContext", reinterpret_cast<IMP>(&MakeCurrentContext), "v@:");
	AddClassMethod(s_ContextClass, "clearCurrentContext", reinterpret_cast<IMP>(&ClearCurrentContext), "v@:");
	AddClassMethod(s_ContextClass, "currentContext", reinterpret_cast<IMP>(&CurrentContext), "@@:");
	AddMethod(s_ContextClass, "setView:", reinterpret_cast<IMP>(&SetView), "v@:@");
	AddMethod(s_ContextClass, "view", reinterpret_cast<IMP>(&View), "@@:");
	AddMethod(s_ContextClass, "update", reinterpret_cast<IMP>(&Update), "v@:");
	AddMethod(s_ContextClass, "clearDrawable", reinterpret_cast<IMP>(&ClearDrawable), "v@:");
	AddMethod(s_ContextClass, "flushBuffer", reinterpret_cast<IMP>(&FlushBuffer), "v@:");
}

// The classes exist before any code of another module runs.
const bool s_Installed = (Install(), true);
} // namespace

namespace Testing
{
namespace GL
{

void SetSupportedSamples(int samples)
{
	Settings().m_SupportedSamples = samples;
}

void SetAvailable(bool available)
{
	Settings().m_Available = available;
}

std::vector<std::vector<uint32_t>> AttributeLists()
{
	return Settings().m_Lists;
}

void Reset()
{
	(void)s_Installed;
	Settings() = SSettings();
}

} // namespace GL
} // namespace Testing

} // namespace AppKit
} // namespace StandIn
