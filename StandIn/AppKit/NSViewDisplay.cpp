// Drawing: areas of a window marked for drawing, and a display pass that fills them with the window's
// background and lets every view that shows there draw, parents before children, each between
// lockFocus and unlockFocus (messages, so that classes may override them) with the rectangles being
// drawn. The backing store is the window's context (CGWindowContext.h); graphics contexts hand it to
// the drawing code.
#include "StandIn/AppKit/AppKitState.h"

#include "StandIn/CoreGraphics/CGDrawing.h"
#include "StandIn/CoreGraphics/CGWindowContext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace StandIn
{
namespace AppKit
{

namespace
{
// A window's list of marked areas is bounded: beyond it the areas merge into their bounding box.
constexpr size_t kMaxDirtyRects = 32;

// Offset of "_contextWindow" in a graphics context, set by InstallGraphicsContext. It holds the
// window that graphicsPort draws to, and DetachGraphicsContext clears it.
size_t s_ContextWindowOffset = 0;

// One entry per lockFocus. m_Context is null when the view had no window or the window had no
// backing. unlockFocus makes m_PreviousGraphicsContext current again.
struct SFocus
{
	id m_View;
	// Retained while focused.
	CGContextHandle m_Context;
	id m_PreviousGraphicsContext;
};

// The views focused now, innermost last, and the clip (base coordinates) of the view that the
// display pass is drawing, if any.
std::vector<SFocus> s_Focus;
// True only while DrawTree has a view between lockFocus and drawRect: and unlockFocus. LockFocus
// then clips to s_DrawClip instead of the visible rect.
bool s_Drawing = false;
NSRect s_DrawClip{};

CGDRect ToCG(const NSRect& rect)
{
	return CGDRectMake(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

// Parts of the marked areas: never more than a window keeps marked, so they live on the stack and a
// display pass allocates nothing for them.
struct SRects
{
	// Add silently drops rectangles past the limit. The callers feed it pieces of the window's
	// marked list, and Bound keeps that list within the limit. begin and end let range loops walk
	// only the filled entries.
	std::array<NSRect, kMaxDirtyRects> m_Rects;
	size_t m_Count = 0;

	void Add(const NSRect& rect)
	{
		if (m_Count < m_Rects.size())
			m_Rects[m_Count++] = rect;
	}
	const NSRect* begin() const { return m_Rects.data(); }
	const NSRect* end() const { return m_Rects.data() + m_Count; }
	bool empty() const { return m_Count == 0; }
};

template <typename R> NSRect BoundingBox(const R& rects)
{
	// Starts from the zero rectangle, which NSUnionRect ignores as empty, so no rectangles give
	// the zero rectangle.
	NSRect box{};
	for (const NSRect& rect : rects)
		box = NSUnionRect(box, rect);
	return box;
}

// The parts of the rectangle outside the area: up to four bands.
void AddOutside(const NSRect& rect, const NSRect& area, std::vector<NSRect>& out)
{
	// A rectangle that does not meet the area is kept whole.
	const NSRect inside = NSIntersectionRect(rect, area);
	if (NSIsEmptyRect(inside))
	{
		out.push_back(rect);
		return;
	}
	const double left = rect.origin.x, right = rect.origin.x + rect.size.width;
	const double bottom = rect.origin.y, top = rect.origin.y + rect.size.height;
	const double innerLeft = inside.origin.x, innerRight = inside.origin.x + inside.size.width;
	const double innerBottom = inside.origin.y, innerTop = inside.origin.y + inside.size.height;
	// Top and bottom bands span the full width, and the left and right bands fill only the middle
	// rows, so no two bands overlap. Example: rect (0, 0, 10, 10) and area (2, 2, 4, 4) give (0,
	// 6, 10, 4), (0, 0, 10, 2), (0, 2, 2, 4) and (6, 2, 4, 4).
	const NSRect bands[] = {NSMakeRect(left, innerTop, right - left, top - innerTop),
	                        NSMakeRect(left, bottom, right - left, innerBottom - bottom),
	                        NSMakeRect(left, innerBottom, innerLeft - left, innerTop - innerBottom),
	                        NSMakeRect(innerRight, innerBottom, right - innerRight, innerTop - innerBottom)};
	for (const NSRect& band : bands)
	{
		if (!NSIsEmptyRect(band))
			out.push_back(band);
	}
}

void Bound(std::vector<NSRect>& dirty)
{
	if (dirty.size() <= kMaxDirtyRects)
		return;
	// Merging can mark more area than before but never less, so nothing needing drawing is lost.
	const NSRect box = BoundingBox(dirty);
	dirty.assign(1, box);
}

void SubtractDirty(CWindowState& window, const NSRect& area)
{
	// The two lists trade places: after the first passes neither allocates.
	std::vector<NSRect>& kept = window.m_DirtyScratch;
	kept.clear();
	for (const NSRect& rect : window.m_Dirty)
		AddOutside(rect, area, kept);
	window.m_Dirty.swap(kept);
	Bound(window.m_Dirty);
}

void FillBackground(CGContextHandle context, const SRects& region)
{
	CGContextSaveGState(context);
	CoreGraphics::SCGState& state = context->GetState();
	// An identity transform and a clip covering the whole context let the base-coordinate
	// rectangles fill directly. The saved state is restored afterwards, so views keep their own
	// state.
	state.ctm = CGDTransform();
	state.clip = CGDRectMake(0.0, 0.0, context->GetWidth(), context->GetHeight());
	state.alpha = 1.0;
	// The red, green and blue channels come from the constant's third, second and lowest bytes.
	CGContextSetRGBFillColor(context, ((kWindowBackground >> 16) & 0xFF) / 255.0,
	                         ((kWindowBackground >> 8) & 0xFF) / 255.0, (kWindowBackground & 0xFF) / 255.0, 1.0);
	for (const NSRect& rect : region)
		CGContextFillRect(context, ToCG(rect));
	CGContextRestoreGState(context);
}

// The backing pixels under a base rectangle of a window, kept while a translucent view and its
// subviews draw, then blended with what they drew by the view's alpha: the group shows through as a
// whole, as a view's alpha value makes it.
class CTranslucentGroup
{
public:
	CTranslucentGroup(id window, const NSRect& box, double alpha) : m_Alpha(alpha)
	{
		// With no window or no backing, m_Pixels stays null, and both the constructor and the
		// destructor do nothing.
		CGContextHandle context = window != nullptr ? EnsureBacking(window) : nullptr;
		size_t bytesPerRow = 0;
		// The window context's pixels are its own memory, written here as its drawing writes them.
		m_Pixels = const_cast<uint32_t*>(CGWindowContextGetPixels(context, &bytesPerRow));
		if (m_Pixels == nullptr)
			return;
		const int width = context->GetWidth();
		const int height = context->GetHeight();
		// The stride is counted in pixels, not bytes.
		m_Stride = bytesPerRow / sizeof(uint32_t);
		// Base coordinates grow upwards, rows run top down.
		m_Left = std::max(0, static_cast<int>(std::floor(box.origin.x)));
		m_Right = std::min(width, static_cast<int>(std::ceil(box.origin.x + box.size.width)));
		// Rows are flipped and clamped to the context. Example: with height 100 and a box at y 10
		// of height 20, rows 70 to 89 are kept.
		m_Top = std::max(0, height - static_cast<int>(std::ceil(box.origin.y + box.size.height)));
		m_Bottom = std::min(height, height - static_cast<int>(std::floor(box.origin.y)));
		for (int y = m_Top; y < m_Bottom; ++y)
			m_Beneath.insert(m_Beneath.end(), m_Pixels + y * m_Stride + m_Left,
			                 m_Pixels + y * m_Stride + std::max(m_Left, m_Right));
	}
	CTranslucentGroup(const CTranslucentGroup&) = delete;
	CTranslucentGroup& operator=(const CTranslucentGroup&) = delete;

	~CTranslucentGroup()
	{
		if (m_Pixels == nullptr)
			return;
		size_t i = 0;
		// Walks the rows in the same order as the constructor, so i pairs each pixel with the copy
		// taken from it.
		for (int y = m_Top; y < m_Bottom; ++y)
		{
			for (int x = m_Left; x < m_Right; ++x, ++i)
				m_Pixels[y * m_Stride + x] = Blend(m_Beneath[i], m_Pixels[y * m_Stride + x]);
		}
	}

private:
	// Premultiplied channels, each from what lay beneath towards what was drawn.
	uint32_t Blend(uint32_t beneath, uint32_t drawn) const
	{
		uint32_t out = 0;
		for (int shift = 0; shift < 32; shift += 8)
		{
			const double b = (beneath >> shift) & 0xFF;
			const double d = (drawn >> shift) & 0xFF;
			// Example: alpha 0.5, beneath 200 and drawn 100 give 150. With alpha in [0, 1], each
			// result stays within 0 to 255.
			out |= static_cast<uint32_t>(std::lround(b + m_Alpha * (d - b))) << shift;
		}
		return out;
	}

	double m_Alpha;
	uint32_t* m_Pixels = nullptr;
	size_t m_Stride = 0;
	int m_Left = 0, m_Right = 0, m_Top = 0, m_Bottom = 0;
	std::vector<uint32_t> m_Beneath;
};

void DrawTree(id view, const SRects& region, const NSRect& clip)
{
	CViewState& state = ViewState(view);
	if (state.m_Hidden)
		return;
	const SViewMap map = MapToBase(view);
	// The view's bounds in base, cut by the parent's shown area. A child therefore never draws
	// outside its ancestors.
	const NSRect shown = NSIntersectionRect(map.ToBase(NSRect{state.m_BoundsOrigin, state.m_Frame.size}), clip);
	if (NSIsEmptyRect(shown))
		return;
	SRects parts;
	// Parts never outnumber the region's rectangles, so Add drops none.
	for (const NSRect& rect : region)
	{
		const NSRect part = NSIntersectionRect(rect, shown);
		if (!NSIsEmptyRect(part))
			parts.Add(part);
	}
	if (parts.empty())
		return;
	// Drawing code may remove views from the tree: each is kept until it has drawn.
	CFRetain(view);
	// Kept in the view's own coordinates for getRectsBeingDrawn:count:.
	state.m_RectsBeingDrawn.clear();
	for (const NSRect& part : parts)
		state.m_RectsBeingDrawn.push_back(map.FromBase(part));
	const NSRect box = BoundingBox(parts);
	std::unique_ptr<CTranslucentGroup> group;
	// The group is made before drawRect:, so it holds the pixels from before the view drew. It is
	// reset only after the subviews, so they fade together with the view.
	if (state.m_Alpha < 1.0)
		group.reset(new CTranslucentGroup(state.m_Window, box, state.m_Alpha));
	// A display started from inside drawRect: leaves the outer pass as it found it.
	const bool wasDrawing = s_Drawing;
	const NSRect outerClip = s_DrawClip;
	s_Drawing = true;
	s_DrawClip = box;
	msg<void>(view, Sel().lockFocus);
	// drawRect: gets the bounding box of the parts, in the view's coordinates.
	msg<void>(view, Sel().drawRect, map.FromBase(box));
	msg<void>(view, Sel().unlockFocus);
	s_Drawing = wasDrawing;
	s_DrawClip = outerClip;
	ViewState(view).m_RectsBeingDrawn.clear();
	// The list is copied after drawRect: and each entry is retained, so later changes to the tree
	// do not disturb the walk. Subviews draw from index 0 up, so later ones cover earlier ones.
	// Each draws only within the parts and the shown area.
	std::vector<id> subviews = ViewState(view).m_Subviews;
	for (id sub : subviews)
		CFRetain(sub);
	for (id sub : subviews)
	{
		DrawTree(sub, parts, shown);
		CFRelease(sub);
	}
	group.reset();
	CFRelease(view);
}

id WindowGraphicsContext(id window)
{
	CWindowState& state = WindowState(window);
	// One context per window, made on first use and told its window through the instance variable.
	if (state.m_GraphicsContext == nullptr)
	{
		state.m_GraphicsContext = class_createInstance(Classes().m_GraphicsContext, 0);
		WritePointer(state.m_GraphicsContext, s_ContextWindowOffset, window);
	}
	return state.m_GraphicsContext;
}

// ---- view methods

void LockFocus(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	id window = ViewState(self).m_Window;
	CGContextHandle context = window != nullptr ? EnsureBacking(window) : nullptr;
	// Pushed even without a context, so that unlockFocus still pops a matching entry.
	SFocus focus{self, context, App().m_CurrentGraphicsContext};
	if (context != nullptr)
	{
		CGContextRetain(context);
		CGContextSaveGState(context);
		const SViewMap map = MapToBase(self);
		CoreGraphics::SCGState& state = context->GetState();
		// The view's map to base becomes the transform: y is scaled by sy, and the origin moves to
		// tx and ty.
		state.ctm = CGDTransform();
		state.ctm.d = map.sy;
		state.ctm.tx = map.tx;
		state.ctm.ty = map.ty;
		// The clip is cut to the context's size.
		const NSRect clip = s_Drawing ? s_DrawClip : VisibleRectInBase(self);
		const NSRect device = NSIntersectionRect(clip, NSMakeRect(0.0, 0.0, context->GetWidth(), context->GetHeight()));
		state.clip = ToCG(device);
		App().m_CurrentGraphicsContext = WindowGraphicsContext(window);
	}
	s_Focus.push_back(focus);
}

void UnlockFocus(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// Unbalanced calls are ignored.
	if (s_Focus.empty() || s_Focus.back().m_View != self)
		return;
	// Only the innermost focus is undone. It restores the previous current context, restores the
	// state saved in LockFocus and releases its retain.
	const SFocus focus = s_Focus.back();
	s_Focus.pop_back();
	App().m_CurrentGraphicsContext = focus.m_PreviousGraphicsContext;
	if (focus.m_Context != nullptr)
	{
		CGContextRestoreGState(focus.m_Context);
		CGContextRelease(focus.m_Context);
	}
}

void DrawRect(id, SEL cmd, NSRect)
{
	CheckGUIThread(cmd);
}

void GetRectsBeingDrawn(id self, SEL cmd, const NSRect** rects, NSInteger* count)
{
	CheckGUIThread(cmd);
	const std::vector<NSRect>& drawn = ViewState(self).m_RectsBeingDrawn;
	// Outside a display pass the list is empty, giving null and 0. The pointer stays valid only
	// until the list changes.
	if (rects != nullptr)
		*rects = drawn.empty() ? nullptr : drawn.data();
	if (count != nullptr)
		*count = static_cast<NSInteger>(drawn.size());
}

void SetNeedsDisplayInRect(id self, SEL cmd, NSRect rect)
{
	CheckGUIThread(cmd);
	id window = ViewState(self).m_Window;
	if (window == nullptr)
		return;
	// Only the part of the rectangle that the view shows is marked.
	InvalidateWindow(window, NSIntersectionRect(MapToBase(self).ToBase(rect), VisibleRectInBase(self)));
}

void SetNeedsDisplay(id self, SEL cmd, BOOL needed)
{
	CheckGUIThread(cmd);
	const CViewState& state = ViewState(self);
	if (needed != NO)
		msg<void>(self, Sel().setNeedsDisplayInRect, NSRect{state.m_BoundsOrigin, state.m_Frame.size});
	else if (state.m_Window != nullptr)
		SubtractDirty(WindowState(state.m_Window), VisibleRectInBase(self));
}

BOOL NeedsDisplay(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	id window = ViewState(self).m_Window;
	if (window == nullptr)
		return NO;
	const NSRect visible = VisibleRectInBase(self);
	// YES when any marked rectangle meets the view's visible area.
	for (const NSRect& rect : WindowState(window).m_Dirty)
	{
		if (!NSIsEmptyRect(NSIntersectionRect(rect, visible)))
			return YES;
	}
	return NO;
}

void DisplayIfNeeded(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// Draws only the marked parts inside the view's visible area.
	if (id window = ViewState(self).m_Window)
		DisplayWindowArea(window, VisibleRectInBase(self));
}

void Display(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	if (id window = ViewState(self).m_Window)
	{
		const NSRect visible = VisibleRectInBase(self);
		// The whole visible area is marked first, so all of it is drawn.
		InvalidateWindow(window, visible);
		DisplayWindowArea(window, visible);
	}
}

// ---- graphics contexts

id CurrentContext(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return App().m_CurrentGraphicsContext;
}

void SetCurrentContext(id, SEL cmd, id context)
{
	CheckGUIThread(cmd);
	// An object that is not a graphics context makes the current context nil.
	App().m_CurrentGraphicsContext = IsKindOf(context, Classes().m_GraphicsContext) ? context : nullptr;
}

id ContextWithWindow(id, SEL cmd, id window)
{
	CheckGUIThread(cmd);
	return IsWindow(window) ? WindowGraphicsContext(window) : nullptr;
}

void* GraphicsPort(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	id window = static_cast<id>(ReadPointer(self, s_ContextWindowOffset));
	// Makes the backing on demand. A detached context gives null.
	return window != nullptr ? EnsureBacking(window) : nullptr;
}

BOOL ContextIsFlipped(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// Only the current context answers, and only while a view is focused. It answers with the
	// innermost focused view's isFlipped.
	if (s_Focus.empty() || App().m_CurrentGraphicsContext != self)
		return NO;
	return msg<BOOL>(s_Focus.back().m_View, Sel().isFlipped);
}

void SaveGraphicsState(id self, SEL cmd)
{
	CGContextSaveGState(static_cast<CGContextHandle>(GraphicsPort(self, cmd)));
}

void RestoreGraphicsState(id self, SEL cmd)
{
	CGContextRestoreGState(static_cast<CGContextHandle>(GraphicsPort(self, cmd)));
}

void FlushGraphics(id, SEL cmd)
{
	CheckGUIThread(cmd);
}
} // namespace

void InvalidateWindow(id window, const NSRect& rect)
{
	CWindowState& state = WindowState(window);
	// Marks are kept inside the content rectangle.
	const NSRect area = NSIntersectionRect(rect, ContentRectInBase(state));
	if (NSIsEmptyRect(area))
		return;
	std::vector<NSRect>& dirty = state.m_Dirty;
	// An area already covered by a mark adds nothing. Marks that lie inside the new area are
	// removed, so the new one replaces them.
	for (const NSRect& marked : dirty)
	{
		if (NSContainsRect(marked, area))
			return;
	}
	dirty.erase(std::remove_if(dirty.begin(), dirty.end(),
	                           [&area](const NSRect& marked) { return NSContainsRect(area, marked); }),
	            dirty.end());
	dirty.push_back(area);
	Bound(dirty);
}

CGContextHandle EnsureBacking(id window)
{
	CWindowState& state = WindowState(window);
	// The backing is made once. If creation fails, the next call tries again.
	if (state.m_Backing != nullptr)
		return state.m_Backing;
	const NSRect content = ContentRectInBase(state);
	// Sides beyond the largest a backing store may have are cut: the window shows that part.
	const double limit = kCGWindowContextMaxSide;
	// Sides are rounded up and capped at the largest side a backing may have.
	const int width = static_cast<int>(std::ceil(std::min(content.size.width, limit)));
	const int height = static_cast<int>(std::ceil(std::min(content.size.height, limit)));
	state.m_Backing = CGWindowContextCreate(width, height, kWindowBackground);
	if (state.m_Backing != nullptr)
		InvalidateWindow(window, content);
	return state.m_Backing;
}

void DropBacking(id window)
{
	CWindowState& state = WindowState(window);
	CGContextRelease(state.m_Backing);
	// The next EnsureBacking makes a fresh backing, which marks the whole content.
	state.m_Backing = nullptr;
}

void DisplayWindowArea(id window, const NSRect& area)
{
	CWindowState& state = WindowState(window);
	// The backing is ensured before the marks are read, so the marks of a newly made backing are
	// included.
	CGContextHandle context = EnsureBacking(window);
	SRects region;
	for (const NSRect& rect : state.m_Dirty)
	{
		const NSRect part = NSIntersectionRect(rect, area);
		if (!NSIsEmptyRect(part))
			region.Add(part);
	}
	// The area's marks are removed even when the region is empty or there is no context.
	SubtractDirty(state, area);
	if (region.empty() || context == nullptr)
		return;
	// The retains keep the window, the context and the content view alive while drawing code runs.
	CFRetain(window);
	CGContextRetain(context);
	id content = state.m_ContentView;
	CFRetain(content);
	// An opaque content view covers the region itself, so the background fill is skipped.
	if (content == nullptr || msg<BOOL>(content, Sel().isOpaque) == NO)
		FillBackground(context, region);
	if (content != nullptr)
		DrawTree(content, region, ContentRectInBase(state));
	// The tool tip draws last, over the views, and only when the region meets its rectangle.
	if (!NSIsEmptyRect(NSIntersectionRect(BoundingBox(region), WindowState(window).m_ToolTipRect)))
		DrawToolTip(window, context);
	CFRelease(content);
	CGContextRelease(context);
	CFRelease(window);
}

void DetachGraphicsContext(id context)
{
	// Afterwards graphicsPort returns null for this context.
	WritePointer(context, s_ContextWindowOffset, nullptr);
}

void InstallViewDisplay(Class view)
{
	AddMethod(view, "lockFocus", reinterpret_cast<IMP>(&LockFocus), "v@:");
	AddMethod(view, "unlockFocus", reinterpret_cast<IMP>(&UnlockFocus), "v@:");
	AddMethod(view, "drawRect:", reinterpret_cast<IMP>(&DrawRect), "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");
	AddMethod(view, "getRectsBeingDrawn:count:", reinterpret_cast<IMP>(&GetRectsBeingDrawn), "v@:^^{CGRect}^q");
	AddMethod(view, "setNeedsDisplayInRect:", reinterpret_cast<IMP>(&SetNeedsDisplayInRect),
	          "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");
	AddMethod(view, "setNeedsDisplay:", reinterpret_cast<IMP>(&SetNeedsDisplay), "v@:c");
	AddMethod(view, "needsDisplay", reinterpret_cast<IMP>(&NeedsDisplay), "c@:");
	AddMethod(view, "displayIfNeeded", reinterpret_cast<IMP>(&DisplayIfNeeded), "v@:");
	AddMethod(view, "display", reinterpret_cast<IMP>(&Display), "v@:");
}

void InstallGraphicsContext(Class context)
{
	// Must come before any graphics context is created, since WindowGraphicsContext writes at this
	// offset.
	s_ContextWindowOffset = GetStateOffset(context, "_contextWindow");
	AddClassMethod(context, "currentContext", reinterpret_cast<IMP>(&CurrentContext), "@@:");
	AddClassMethod(context, "setCurrentContext:", reinterpret_cast<IMP>(&SetCurrentContext), "v@:@");
	AddClassMethod(context, "graphicsContextWithWindow:", reinterpret_cast<IMP>(&ContextWithWindow), "@@:@");
	AddMethod(context, "graphicsPort", reinterpret_cast<IMP>(&GraphicsPort), "^v@:");
	AddMethod(context, "isFlipped", reinterpret_cast<IMP>(&ContextIsFlipped), "c@:");
	AddMethod(context, "saveGraphicsState", reinterpret_cast<IMP>(&SaveGraphicsState), "v@:");
	AddMethod(context, "restoreGraphicsState", reinterpret_cast<IMP>(&RestoreGraphicsState), "v@:");
	AddMethod(context, "flushGraphics", reinterpret_cast<IMP>(&FlushGraphics), "v@:");
}

} // namespace AppKit
} // namespace StandIn
