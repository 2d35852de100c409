// Scroll views: a clip view that shows part of one document view, and a vertical and a horizontal
// scroller beside it. With autohiding, a scroller shows only while the document is larger than the
// clip view along its axis. The clip view's bounds origin is the document point at its corner; it stays
// inside the document, starts at the document's origin when a document is set, and moves by the line
// scroll per wheel line. The scroll view lays itself out again whenever it, its clip view's document or
// a setting changes. The clip view fills what it shows with its background colour (white unless
// set), as the platform's does by default, so that a document smaller than it sits on that colour.
#include "StandIn/AppKit/AppKitState.h"
#include "StandIn/AppKit/ControlLook.h"
#include "StandIn/CoreGraphics/CGDrawing.h"

#include <algorithm>
#include <cmath>

namespace StandIn
{
namespace AppKit
{

namespace
{
// Thickness of each scroller, taken from the clip view's width or height whenever that scroller
// shows.
constexpr double kScrollerWidth = 15.0;

// Per scroll view state, created on first access by ScrollState and deleted in ScrollDealloc.
struct CScrollViewState
{
	// Subviews of the scroll view (held by it as subviews, not retained here).
	id m_ClipView = nullptr;
	id m_VerticalScroller = nullptr;
	id m_HorizontalScroller = nullptr;
	// Set by the setHas…Scroller: and setAutohidesScrollers: methods; every setter lays the view
	// out again.
	bool m_HasVertical = false;
	bool m_HasHorizontal = false;
	bool m_Autohides = false;
	// Points moved per wheel line on each axis; the setters keep only finite values.
	double m_VerticalLine = 10.0;
	double m_HorizontalLine = 10.0;
	// Set while it lays itself out: the frame changes it makes do not start another layout.
	bool m_Tiling = false;
};

// Per clip view state, created on first access by ClipState and freed with its colour in
// ClipDealloc.
struct CClipViewState
{
	// When false, drawRect: fills nothing and the document sits on whatever lies behind.
	bool m_DrawsBackground = true;
	// Retained; nil draws white.
	id m_BackgroundColor = nullptr;
};

// Set by InstallScrollClasses; the state accessors read the instance variables at these offsets,
// so nothing here works before it runs.
Class s_ScrollClass = nullptr;
Class s_ClipClass = nullptr;
Class s_ScrollerClass = nullptr;
size_t s_ScrollOffset = 0;
size_t s_ClipOffset = 0;

// Reads the state pointer from the instance; on first use it creates default state and stores it,
// so callers never get null.
CScrollViewState& ScrollState(id view)
{
	auto* state = static_cast<CScrollViewState*>(ReadPointer(view, s_ScrollOffset));
	if (state == nullptr)
	{
		state = new CScrollViewState();
		WritePointer(view, s_ScrollOffset, state);
	}
	return *state;
}

CClipViewState& ClipState(id view)
{
	auto* state = static_cast<CClipViewState*>(ReadPointer(view, s_ClipOffset));
	if (state == nullptr)
	{
		state = new CClipViewState();
		WritePointer(view, s_ClipOffset, state);
	}
	return *state;
}

bool IsScrollView(id object)
{
	return IsKindOf(object, s_ScrollClass);
}

bool IsClipView(id object)
{
	return IsKindOf(object, s_ClipClass);
}

// The result still carries the alloc reference, which the caller must release.
id NewView(Class cls, const NSRect& frame)
{
	return msg<id>(msg<id>(cls, Sel().alloc), sel_registerName("initWithFrame:"), frame);
}

// The document view is taken to be the clip view's first subview; null when it has none.
id DocumentOf(id clip)
{
	const std::vector<id>& subviews = ViewState(clip).m_Subviews;
	return subviews.empty() ? nullptr : subviews.front();
}

void SetHidden(id view, bool hidden)
{
	msg<void>(view, sel_registerName("setHidden:"), hidden ? YES : NO);
}

// The knobs show where the clip view is: both scrollers draw again.
void RedrawScrollers(id scroll)
{
	// Constrain passes the clip view's superview, which need not be a scroll view.
	if (!IsScrollView(scroll))
		return;
	const CScrollViewState& state = ScrollState(scroll);
	for (id scroller : {state.m_VerticalScroller, state.m_HorizontalScroller})
	{
		if (scroller != nullptr)
			Look::Redraw(scroller);
	}
}

// Keeps the clip view's bounds origin inside the document: a document smaller than the clip view
// shows from its origin.
void Constrain(id clip, NSPoint origin)
{
	CViewState& state = ViewState(clip);
	id document = DocumentOf(clip);
	// With no document the rect is empty at zero, so the origin is pinned to (0, 0).
	const NSRect doc = document != nullptr ? ViewState(document).m_Frame : NSRect{};
	const NSSize size = state.m_Frame.size;
	const auto limit = [](double value, double start, double length, double shown)
	{
		// Example: a document 500 high from y 0 in a clip view 200 high gives last 300, so 350
		// becomes 300 and -20 becomes 0; a document 100 high gives last 0, pinning it at its
		// origin. NaN goes to the start.
		const double last = start + std::max(0.0, length - shown);
		return std::isnan(value) ? start : std::max(start, std::min(last, value));
	};
	const NSPoint constrained{limit(origin.x, doc.origin.x, doc.size.width, size.width),
	                          limit(origin.y, doc.origin.y, doc.size.height, size.height)};
	// An unchanged origin returns here, skipping invalidation and the scroller redraw.
	if (constrained.x == state.m_BoundsOrigin.x && constrained.y == state.m_BoundsOrigin.y)
		return;
	state.m_BoundsOrigin = constrained;
	if (state.m_Window != nullptr)
		InvalidateWindow(state.m_Window, VisibleRectInBase(clip));
	RedrawScrollers(state.m_Superview);
}

void Tile(id scroll)
{
	// The frame changes below can lead back here; the flag makes those nested calls return at
	// once. Without a clip view there is nothing to lay out.
	CScrollViewState& state = ScrollState(scroll);
	if (state.m_Tiling || state.m_ClipView == nullptr)
		return;
	state.m_Tiling = true;
	const NSSize size = ViewState(scroll).m_Frame.size;
	id document = DocumentOf(state.m_ClipView);
	const NSSize doc = document != nullptr ? ViewState(document).m_Frame.size : NSSize{};
	// Without autohiding each scroller shows exactly when it is enabled, whatever the document's
	// size.
	bool vertical = state.m_HasVertical && !state.m_Autohides;
	bool horizontal = state.m_HasHorizontal && !state.m_Autohides;
	// One scroller takes room from the other axis: two rounds settle both.
	for (int round = 0; round < 2 && state.m_Autohides; ++round)
	{
		vertical = state.m_HasVertical && doc.height > size.height - (horizontal ? kScrollerWidth : 0.0);
		// Example: frame 300×200, document 310×190, both enabled: round one gives vertical false
		// (190 ≤ 200) and horizontal true (310 > 300); round two gives vertical true (190 > 185)
		// and horizontal true (310 > 285).
		horizontal = state.m_HasHorizontal && doc.width > size.width - (vertical ? kScrollerWidth : 0.0);
	}
	const double clipWidth = std::max(0.0, size.width - (vertical ? kScrollerWidth : 0.0));
	const double clipHeight = std::max(0.0, size.height - (horizontal ? kScrollerWidth : 0.0));
	const bool flipped = msg<BOOL>(scroll, Sel().isFlipped) != NO;
	// The horizontal scroller runs along the bottom edge.
	const double clipY = flipped || !horizontal ? 0.0 : kScrollerWidth;
	msg<void>(state.m_ClipView, sel_registerName("setFrame:"), NSMakeRect(0.0, clipY, clipWidth, clipHeight));
	// Both scrollers are framed whether or not they show; the vertical one sits to the right of
	// the clip view with the same height.
	msg<void>(state.m_VerticalScroller, sel_registerName("setFrame:"),
	          NSMakeRect(clipWidth, clipY, kScrollerWidth, clipHeight));
	msg<void>(state.m_HorizontalScroller, sel_registerName("setFrame:"),
	          NSMakeRect(0.0, flipped ? clipHeight : 0.0, clipWidth, kScrollerWidth));
	SetHidden(state.m_VerticalScroller, !vertical);
	SetHidden(state.m_HorizontalScroller, !horizontal);
	// Clamps the current origin again for the new clip size: a clip view that grew may need a
	// smaller origin.
	Constrain(state.m_ClipView, ViewState(state.m_ClipView).m_BoundsOrigin);
	// The document's size may have changed with nothing else: the knobs follow it.
	RedrawScrollers(scroll);
	// Cleared only here; nothing between setting and clearing returns early.
	state.m_Tiling = false;
}

// ---- the scrollers

// The track, and a knob whose length is the part of the document that shows and whose place is where
// it shows from. No knob while the whole document shows.
void ScrollerDrawRect(id self, SEL cmd, NSRect)
{
	CheckGUIThread(cmd);
	Look::CPainter painter(self, true);
	if (!painter.IsValid())
		return;
	const double width = painter.GetWidth(), height = painter.GetHeight();
	// The track fills the whole scroller even when no knob follows.
	painter.Fill(CGDRectMake(0.0, 0.0, width, height), Look::kTrack);
	id scroll = ViewState(self).m_Superview;
	// A scroller outside a scroll view draws only its track.
	if (!IsScrollView(scroll))
		return;
	const CScrollViewState& state = ScrollState(scroll);
	id clip = state.m_ClipView;
	id document = clip != nullptr ? DocumentOf(clip) : nullptr;
	if (document == nullptr)
		return;
	// The axis is chosen by identity: any scroller other than the vertical one draws as
	// horizontal.
	const bool vertical = self == state.m_VerticalScroller;
	const NSRect doc = ViewState(document).m_Frame;
	const CViewState& clipState = ViewState(clip);
	const double total = vertical ? doc.size.height : doc.size.width;
	const double shown = vertical ? clipState.m_Frame.size.height : clipState.m_Frame.size.width;
	const double track = vertical ? height : width;
	// The negated comparisons also reject NaN sizes; no knob while the document fits.
	if (!(total > shown) || !(track > 0.0))
		return;
	double at = vertical ? (clipState.m_BoundsOrigin.y - doc.origin.y) : (clipState.m_BoundsOrigin.x - doc.origin.x);
	// The fraction of the scroll range, 0 at the document's origin and 1 at the last origin
	// Constrain allows.
	at = std::max(0.0, std::min(1.0, at / (total - shown)));
	// A clip view that is not flipped shows the document's top at its largest origin.
	if (vertical && msg<BOOL>(clip, Sel().isFlipped) == NO)
		at = 1.0 - at;
	// Example: track 200, shown 100, total 400 gives 50, raised to at least kScrollerMinKnob and
	// kept within the track.
	const double length = std::min(track, std::max(Look::kScrollerMinKnob, std::round(track * shown / total)));
	// Continuing the example, at 0.5 the knob starts at round(150 × 0.5) = 75.
	const double start = std::round((track - length) * at);
	const double inset = Look::kScrollerKnobInset;
	// The knob is inset by 1 at both ends along the track and by kScrollerKnobInset across it.
	painter.Fill(vertical ? CGDRectMake(inset, start + 1.0, width - 2.0 * inset, length - 2.0)
	                      : CGDRectMake(start + 1.0, inset, length - 2.0, height - 2.0 * inset),
	             Look::kKnob);
}

// ---- the clip view

id ClipDocumentView(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return DocumentOf(self);
}

void ClipSetDocumentView(id self, SEL cmd, id document)
{
	CheckGUIThread(cmd);
	// Arguments that are not views are ignored; nil removes the current document.
	if (document != nullptr && !IsView(document))
		return;
	id old = DocumentOf(self);
	// Setting the same document again does nothing and keeps the scroll position.
	if (old == document)
		return;
	if (old != nullptr)
		msg<void>(old, sel_registerName("removeFromSuperview"));
	if (document != nullptr)
		msg<void>(self, sel_registerName("addSubview:"), document);
	// The scroll origin resets to the new document's frame origin, or to zero with none.
	Constrain(self, document != nullptr ? ViewState(document).m_Frame.origin : NSPoint{});
	// Lays the scroll view out again, so autohiding scrollers follow the new document's size.
	if (IsScrollView(ViewState(self).m_Superview))
		Tile(ViewState(self).m_Superview);
}

void ScrollToPoint(id self, SEL cmd, NSPoint point)
{
	CheckGUIThread(cmd);
	// The point is clamped, so the clip view may end up at another origin than the one asked for.
	Constrain(self, point);
}

NSRect DocumentVisibleRect(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	const CViewState& state = ViewState(self);
	// The bounds origin with the clip view's frame size: the rect it shows, in its bounds
	// coordinates.
	return NSRect{state.m_BoundsOrigin, state.m_Frame.size};
}

void ClipDealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// State is freed only if it was ever created; the superclass dealloc runs in every case.
	if (auto* state = static_cast<CClipViewState*>(ReadPointer(self, s_ClipOffset)))
	{
		CFRelease(state->m_BackgroundColor);
		delete state;
		WritePointer(self, s_ClipOffset, nullptr);
	}
	objc_super super{self, Classes().m_View};
	msgSuper<void>(&super, cmd);
}

BOOL ClipDrawsBackground(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ClipState(self).m_DrawsBackground ? YES : NO;
}

void ClipSetDrawsBackground(id self, SEL cmd, BOOL draws)
{
	CheckGUIThread(cmd);
	ClipState(self).m_DrawsBackground = draws != NO;
	Look::Redraw(self);
}

id ClipBackgroundColor(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	id color = ClipState(self).m_BackgroundColor;
	// With no colour set the getter answers the colour class's textBackgroundColor, while the
	// stored slot stays nil.
	return color != nullptr ? color : msg<id>(Classes().m_Color, sel_registerName("textBackgroundColor"));
}

void ClipSetBackgroundColor(id self, SEL cmd, id color)
{
	CheckGUIThread(cmd);
	id& slot = ClipState(self).m_BackgroundColor;
	// Anything that is not a colour, nil included, clears the slot. The new colour is retained
	// before the old is released, so setting the same colour again keeps it alive.
	id kept = IsKindOf(color, Classes().m_Color) ? CFRetain(color) : nullptr;
	CFRelease(slot);
	slot = kept;
	Look::Redraw(self);
}

// The rectangle is in the clip view's bounds, where the focus has put the port.
void ClipDrawRect(id self, SEL cmd, NSRect rect)
{
	CheckGUIThread(cmd);
	const CClipViewState& state = ClipState(self);
	if (!state.m_DrawsBackground)
		return;
	id context = msg<id>(Classes().m_GraphicsContext, sel_registerName("currentContext"));
	CGContextHandle port =
	    context != nullptr ? msg<CGContextHandle>(context, sel_registerName("graphicsPort")) : nullptr;
	// With no current context or no port nothing is drawn.
	if (port == nullptr)
		return;
	// Starts as opaque white and goes to ColorComponents with the stored colour, which may be nil.
	double rgba[4] = {1.0, 1.0, 1.0, 1.0};
	ColorComponents(state.m_BackgroundColor, rgba);
	CGContextSetRGBFillColor(port, rgba[0], rgba[1], rgba[2], rgba[3]);
	CGContextFillRect(port, CGDRectMake(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
}

// ---- the scroll view

id ScrollInitWithFrame(id self, SEL cmd, NSRect frame)
{
	objc_super super{self, Classes().m_View};
	msgSuper<id>(&super, cmd, frame);
	CScrollViewState& state = ScrollState(self);
	// The frame is read from the view state that the superclass initialiser has set.
	const NSSize size = ViewState(self).m_Frame.size;
	// The clip view first fills the whole scroll view; the scrollers start with empty frames until
	// Tile places them.
	id clip = NewView(s_ClipClass, NSMakeRect(0.0, 0.0, size.width, size.height));
	id vertical = NewView(s_ScrollerClass, NSRect{});
	id horizontal = NewView(s_ScrollerClass, NSRect{});
	for (id view : {clip, vertical, horizontal})
	{
		msg<void>(self, sel_registerName("addSubview:"), view);
		// Drops the alloc reference once the view is a subview, leaving the scroll view's subview
		// list as its only holder.
		CFRelease(view);
	}
	state.m_ClipView = clip;
	state.m_VerticalScroller = vertical;
	state.m_HorizontalScroller = horizontal;
	// First layout; with the defaults both scrollers are hidden and the clip view fills the frame.
	Tile(self);
	return self;
}

void ScrollDealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// Deleting a state that was never created does nothing.
	delete static_cast<CScrollViewState*>(ReadPointer(self, s_ScrollOffset));
	WritePointer(self, s_ScrollOffset, nullptr);
	objc_super super{self, Classes().m_View};
	msgSuper<void>(&super, cmd);
}

id ContentView(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ScrollState(self).m_ClipView;
}

// The new clip view takes over the document view and the place of the old one.
void SetContentView(id self, SEL cmd, id clip)
{
	CheckGUIThread(cmd);
	CScrollViewState& state = ScrollState(self);
	// Arguments that are not views, and the current clip view, are ignored.
	if (!IsView(clip) || clip == state.m_ClipView)
		return;
	// Clip view and document are held across the removals so that leaving their superviews cannot
	// free them.
	CFRetain(clip);
	id old = state.m_ClipView;
	id document = old != nullptr ? DocumentOf(old) : nullptr;
	CFRetain(document);
	if (old != nullptr)
	{
		// The document leaves the old clip view before that clip view leaves the scroll view.
		if (document != nullptr)
			msg<void>(document, sel_registerName("removeFromSuperview"));
		msg<void>(old, sel_registerName("removeFromSuperview"));
	}
	state.m_ClipView = clip;
	// Placed below its siblings, behind the scrollers.
	msg<void>(self, sel_registerName("addSubview:positioned:relativeTo:"), clip, NSWindowBelow,
	          static_cast<id>(nullptr));
	if (document != nullptr)
		ClipSetDocumentView(clip, cmd, document);
	CFRelease(document);
	CFRelease(clip);
	Tile(self);
}

id DocumentView(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	id clip = ScrollState(self).m_ClipView;
	return clip != nullptr ? DocumentOf(clip) : nullptr;
}

void SetDocumentView(id self, SEL cmd, id document)
{
	CheckGUIThread(cmd);
	// With no clip view the call does nothing.
	if (id clip = ScrollState(self).m_ClipView)
		ClipSetDocumentView(clip, cmd, document);
}

// Makes a getter and a setter per flag; each setter lays the view out again, even when the value
// does not change.
#define PELLIX_SCROLL_FLAG(Getter, Setter, Member)                                                              \
	BOOL Getter(id self, SEL cmd)                                                                                \
	{                                                                                                            \
		CheckGUIThread(cmd);                                                                                     \
		return ScrollState(self).Member ? YES : NO;                                                              \
	}                                                                                                            \
	void Setter(id self, SEL cmd, BOOL value)                                                                    \
	{                                                                                                            \
		CheckGUIThread(cmd);                                                                                     \
		ScrollState(self).Member = value != NO;                                                                  \
		Tile(self);                                                                                              \
	}
PELLIX_SCROLL_FLAG(HasVertical, SetHasVertical, m_HasVertical)
PELLIX_SCROLL_FLAG(HasHorizontal, SetHasHorizontal, m_HasHorizontal)
PELLIX_SCROLL_FLAG(Autohides, SetAutohides, m_Autohides)
#undef PELLIX_SCROLL_FLAG

double VerticalLine(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ScrollState(self).m_VerticalLine;
}

void SetVerticalLine(id self, SEL cmd, double value)
{
	CheckGUIThread(cmd);
	// NaN and infinities are ignored, keeping the old line scroll.
	if (std::isfinite(value))
		ScrollState(self).m_VerticalLine = value;
}

double HorizontalLine(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ScrollState(self).m_HorizontalLine;
}

void SetHorizontalLine(id self, SEL cmd, double value)
{
	CheckGUIThread(cmd);
	if (std::isfinite(value))
		ScrollState(self).m_HorizontalLine = value;
}

id VerticalScroller(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ScrollState(self).m_VerticalScroller;
}

id HorizontalScroller(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ScrollState(self).m_HorizontalScroller;
}

void TileMethod(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	Tile(self);
}

// A wheel line up shows what lies above: towards the document's top in a flipped clip view.
void ScrollWheel(id self, SEL cmd, id event)
{
	CheckGUIThread(cmd);
	const CScrollViewState& state = ScrollState(self);
	// Arguments that are not events, and scroll views without a clip view, are ignored.
	if (state.m_ClipView == nullptr || !IsKindOf(event, Classes().m_Event))
		return;
	const CEventState& fields = EventState(event);
	NSPoint origin = ViewState(state.m_ClipView).m_BoundsOrigin;
	const bool flipped = msg<BOOL>(state.m_ClipView, Sel().isFlipped) != NO;
	// Example: deltaY 1 with 10 per line raises an unflipped origin by 10 and lowers a flipped one
	// by 10; Constrain then clamps it.
	origin.y += (flipped ? -1.0 : 1.0) * fields.m_DeltaY * state.m_VerticalLine;
	// A positive deltaX moves the origin left.
	origin.x -= fields.m_DeltaX * state.m_HorizontalLine;
	Constrain(state.m_ClipView, origin);
}

NSRect ScrollDocumentVisibleRect(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	id clip = ScrollState(self).m_ClipView;
	// An empty rect when there is no clip view.
	return clip != nullptr ? DocumentVisibleRect(clip, cmd) : NSRect{};
}
} // namespace

void SubviewFrameChanged(id view)
{
	// Lays a scroll view out again when its own frame or the frame of a document directly inside
	// its clip view changes; other views are ignored.
	if (IsScrollView(view))
	{
		Tile(view);
		return;
	}
	id clip = ViewState(view).m_Superview;
	if (IsClipView(clip) && IsScrollView(ViewState(clip).m_Superview))
		Tile(ViewState(clip).m_Superview);
}

void InstallScrollClasses()
{
	// The third argument names the state variable; scrollers keep no state of their own and get
	// none.
	s_ScrollClass = MakeClass("NSScrollView", Classes().m_View, "_scrollViewState");
	s_ClipClass = MakeClass("NSClipView", Classes().m_View, "_clipViewState");
	s_ScrollerClass = MakeClass("NSScroller", Classes().m_View, nullptr);
	// The offsets must be known before any state accessor runs.
	s_ScrollOffset = GetStateOffset(s_ScrollClass, "_scrollViewState");
	s_ClipOffset = GetStateOffset(s_ClipClass, "_clipViewState");
	const char* rect = "{CGRect={CGPoint=dd}{CGSize=dd}}";
	const std::string rectResult = std::string(rect) + "@:";

	const Class c = s_ClipClass;
	AddMethod(c, "documentView", reinterpret_cast<IMP>(&ClipDocumentView), "@@:");
	AddMethod(c, "setDocumentView:", reinterpret_cast<IMP>(&ClipSetDocumentView), "v@:@");
	AddMethod(c, "scrollToPoint:", reinterpret_cast<IMP>(&ScrollToPoint), "v@:{CGPoint=dd}");
	AddMethod(c, "documentVisibleRect", reinterpret_cast<IMP>(&DocumentVisibleRect), rectResult.c_str());
	AddMethod(c, "dealloc", reinterpret_cast<IMP>(&ClipDealloc), "v@:");
	AddMethod(c, "drawsBackground", reinterpret_cast<IMP>(&ClipDrawsBackground), "c@:");
	AddMethod(c, "setDrawsBackground:", reinterpret_cast<IMP>(&ClipSetDrawsBackground), "v@:c");
	AddMethod(c, "backgroundColor", reinterpret_cast<IMP>(&ClipBackgroundColor), "@@:");
	AddMethod(c, "setBackgroundColor:", reinterpret_cast<IMP>(&ClipSetBackgroundColor), "v@:@");
	AddMethod(c, "drawRect:", reinterpret_cast<IMP>(&ClipDrawRect), "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");

	AddMethod(s_ScrollerClass, "drawRect:", reinterpret_cast<IMP>(&ScrollerDrawRect), "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");

	const Class s = s_ScrollClass;
	AddMethod(s, "initWithFrame:", reinterpret_cast<IMP>(&ScrollInitWithFrame), "@@:{CGRect={CGPoint=dd}{CGSize=dd}}");
	AddMethod(s, "dealloc", reinterpret_cast<IMP>(&ScrollDealloc), "v@:");
	AddMethod(s, "contentView", reinterpret_cast<IMP>(&ContentView), "@@:");
	AddMethod(s, "setContentView:", reinterpret_cast<IMP>(&SetContentView), "v@:@");
	AddMethod(s, "documentView", reinterpret_cast<IMP>(&DocumentView), "@@:");
	AddMethod(s, "setDocumentView:", reinterpret_cast<IMP>(&SetDocumentView), "v@:@");
	AddMethod(s, "hasVerticalScroller", reinterpret_cast<IMP>(&HasVertical), "c@:");
	AddMethod(s, "setHasVerticalScroller:", reinterpret_cast<IMP>(&SetHasVertical), "v@:c");
	AddMethod(s, "hasHorizontalScroller", reinterpret_cast<IMP>(&HasHorizontal), "c@:");
	AddMethod(s, "setHasHorizontalScroller:", reinterpret_cast<IMP>(&SetHasHorizontal), "v@:c");
	AddMethod(s, "autohidesScrollers", reinterpret_cast<IMP>(&Autohides), "c@:");
	AddMethod(s, "setAutohidesScrollers:", reinterpret_cast<IMP>(&SetAutohides), "v@:c");
	AddMethod(s, "verticalLineScroll", reinterpret_cast<IMP>(&VerticalLine), "d@:");
	AddMethod(s, "setVerticalLineScroll:", reinterpret_cast<IMP>(&SetVerticalLine), "v@:d");
	AddMethod(s, "horizontalLineScroll", reinterpret_cast<IMP>(&HorizontalLine), "d@:");
	AddMethod(s, "setHorizontalLineScroll:", reinterpret_cast<IMP>(&SetHorizontalLine), "v@:d");
	AddMethod(s, "verticalScroller", reinterpret_cast<IMP>(&VerticalScroller), "@@:");
	AddMethod(s, "horizontalScroller", reinterpret_cast<IMP>(&HorizontalScroller), "@@:");
	AddMethod(s, "tile", reinterpret_cast<IMP>(&TileMethod), "v@:");
	AddMethod(s, "scrollWheel:", reinterpret_cast<IMP>(&ScrollWheel), "v@:@");
	AddMethod(s, "documentVisibleRect", reinterpret_cast<IMP>(&ScrollDocumentVisibleRect), rectResult.c_str());
}

} // namespace AppKit
} // namespace StandIn
