// Views: the frame in the superview's coordinates, the subviews back to front, flipped or y-up
// coordinates, hit testing, conversions, hiding, tracking areas and tool-tip rectangles. Drawing is in
// NSViewDisplay.cpp.
#include "StandIn/AppKit/AppKitState.h"


#include <algorithm>
#include <cmath>
#include <limits>

namespace StandIn
{
namespace AppKit
{

// Declared here so that InstallView can add the drawing methods to the same class as its last
// step.
void InstallViewDisplay(Class view);

namespace
{
// Offset of the "_viewState" instance variable, set by InstallView. ViewState and Dealloc read the
// state pointer there, so InstallView must run before any view is used.
size_t s_StateOffset = 0;

NSRect BoxOf(const CViewState& state)
{
	// A hidden view's box is all NaN. Every comparison in FindBoxBelow is then false, so a hidden
	// subview never holds a point, and the search needs no separate check for hidden.
	const double none = std::numeric_limits<double>::quiet_NaN();
	return state.m_Hidden ? NSMakeRect(none, none, none, none) : state.m_Frame;
}

// The topmost box below the index that holds the point (edges included); the index itself when none
// does. A plain loop over the boxes: nothing in it is called.
size_t FindBoxBelow(const NSRect* boxes, size_t below, const NSPoint& point)
{
	// Counts down from below - 1 to 0. The "i-- > 0" form stops without wrapping the unsigned
	// index, so a below of 0 returns 0 at once.
	for (size_t i = below; i-- > 0;)
	{
		const NSRect& box = boxes[i];
		// Both edges count: a box at (10, 10) of size (5, 5) holds (15, 15).
		if (point.x >= box.origin.x && point.x <= box.origin.x + box.size.width && point.y >= box.origin.y &&
		    point.y <= box.origin.y + box.size.height)
			return i;
	}
	return below;
}

// Keeps the superview's copy of the view's frame.
void UpdateBox(id view)
{
	// m_SubviewBoxes runs parallel to m_Subviews, index for index. This must follow every change
	// to a frame or a hidden flag, or hit testing uses a stale box.
	const CViewState& state = ViewState(view);
	if (state.m_Superview == nullptr)
		return;
	CViewState& parent = ViewState(state.m_Superview);
	const auto found = std::find(parent.m_Subviews.begin(), parent.m_Subviews.end(), view);
	// A view that is not in its superview's list leaves the boxes as they are.
	if (found != parent.m_Subviews.end())
		parent.m_SubviewBoxes[static_cast<size_t>(found - parent.m_Subviews.begin())] = BoxOf(state);
}

bool Flipped(id view)
{
	// Sent as a message so that subclasses overriding isFlipped are seen. The base class answers
	// NO.
	return msg<BOOL>(view, Sel().isFlipped) != NO;
}

NSRect Bounds(const CViewState& state)
{
	// The bounds take the frame's size and have only their own origin, so a view's coordinates are
	// never scaled.
	return NSRect{state.m_BoundsOrigin, state.m_Frame.size};
}

void PostFrameChanged(id view)
{
	// Only views that asked through setPostsFrameChangedNotifications: post.
	if (ViewState(view).m_PostsFrameChanged)
		PostNotification(NSViewFrameDidChangeNotification, view);
}

// The views passed, each retained for the time of a loop that sends them messages.
class CRetainedViews
{
public:
	// Retains each entry at construction and releases each at destruction. A view that a message
	// removes or releases during the loop therefore stays alive until the loop ends. A duplicate
	// is retained and released once per entry.
	explicit CRetainedViews(std::vector<id> views) : m_Views(std::move(views))
	{
		for (id view : m_Views)
			CFRetain(view);
	}
	~CRetainedViews()
	{
		for (id view : m_Views)
			CFRelease(view);
	}
	CRetainedViews(const CRetainedViews&) = delete;
	CRetainedViews& operator=(const CRetainedViews&) = delete;
	const std::vector<id>& Get() const { return m_Views; }

private:
	std::vector<id> m_Views;
};

void ChangeFrame(id self, const NSRect& frame)
{
	CViewState& state = ViewState(self);
	// The frame is passed through SaneFrame first. If the result equals the current frame, nothing
	// is drawn again and no notification is posted.
	const NSRect sane = SaneFrame(frame);
	if (NSEqualRects(sane, state.m_Frame))
		return;
	// The area the view leaves and the one it takes are drawn again.
	if (state.m_Window != nullptr)
		InvalidateWindow(state.m_Window, VisibleRectInBase(self));
	// The order matters: the old area is marked while the old frame is still set, and the
	// superview's box is updated before the new area is marked.
	state.m_Frame = sane;
	UpdateBox(self);
	if (state.m_Window != nullptr)
		InvalidateWindow(state.m_Window, VisibleRectInBase(self));
	SubviewFrameChanged(self);
	PostFrameChanged(self);
}

// Sends the selector to the view and to every descendant that is not hidden itself.
void SendToShown(id view, SEL selector)
{
	// Every view is collected before any message is sent, so receivers that change the tree do not
	// change who is told. The stack gives a preorder walk with each parent before its children.
	// Children are visited from index 0 up, back to front. A hidden descendant's whole subtree is
	// skipped.
	std::vector<id> views;
	std::vector<id> pending{view};
	while (!pending.empty())
	{
		id current = pending.back();
		pending.pop_back();
		views.push_back(current);
		const std::vector<id>& subviews = ViewState(current).m_Subviews;
		for (auto sub = subviews.rbegin(); sub != subviews.rend(); ++sub)
		{
			if (!ViewState(*sub).m_Hidden)
				pending.push_back(*sub);
		}
	}
	CRetainedViews retained(std::move(views));
	for (id current : retained.Get())
		msg<void>(current, selector);
}

// ---- methods

id InitWithFrame(id self, SEL cmd, NSRect frame)
{
	CheckGUIThread(cmd);
	// The frame goes through SaneFrame, as in ChangeFrame. Unlike ChangeFrame, this marks nothing
	// and posts nothing.
	ViewState(self).m_Frame = SaneFrame(frame);
	UpdateBox(self);
	return self;
}

id Init(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// Called only for its side effect: the state is created on first use.
	ViewState(self);
	return self;
}

void Dealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// Reads the pointer directly instead of calling ViewState, so a view whose state was never
	// made does not allocate one just to free it.
	CViewState* state = static_cast<CViewState*>(ReadPointer(self, s_StateOffset));
	if (state != nullptr)
	{
		// A view goes only once nothing holds it: no superview, no window.
		for (id sub : state->m_Subviews)
		{
			// The subtree's window pointers are cleared as plain data. No viewWillMoveToWindow: or
			// viewDidMoveToWindow messages are sent here.
			std::vector<id> views;
			CollectViews(sub, views);
			for (id view : views)
				ViewState(view).m_Window = nullptr;
			ViewState(sub).m_Superview = nullptr;
			msg<void>(sub, sel_registerName("setNextResponder:"), static_cast<id>(nullptr));
			// Releases the retain that AddSubviewPositioned took.
			CFRelease(sub);
		}
		for (id area : state->m_TrackingAreas)
		{
			// Clears the area's back pointer so that it no longer names this view, then releases
			// the retain from AddTrackingArea.
			TrackingAreaState(area).m_View = nullptr;
			CFRelease(area);
		}
		delete state;
		WritePointer(self, s_StateOffset, nullptr);
	}
	// The object itself is freed only after its state.
	object_dispose(self);
}

NSRect Frame(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ViewState(self).m_Frame;
}

NSRect GetBounds(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return Bounds(ViewState(self));
}

void SetFrame(id self, SEL cmd, NSRect frame)
{
	CheckGUIThread(cmd);
	ChangeFrame(self, frame);
}

void SetFrameOrigin(id self, SEL cmd, NSPoint origin)
{
	CheckGUIThread(cmd);
	// Keeps the size. ChangeFrame does the rest, including its early return when nothing changes.
	const NSRect frame = ViewState(self).m_Frame;
	ChangeFrame(self, NSRect{origin, frame.size});
}

void SetFrameSize(id self, SEL cmd, NSSize size)
{
	CheckGUIThread(cmd);
	const NSRect frame = ViewState(self).m_Frame;
	ChangeFrame(self, NSRect{frame.origin, size});
}

// Shared by isFlipped and isOpaque, so a base view is y-up and not opaque.
BOOL No(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return NO;
}

id Superview(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ViewState(self).m_Superview;
}

id Subviews(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return NewAutoreleasedArray(ViewState(self).m_Subviews);
}

id Window(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ViewState(self).m_Window;
}

void RemoveFromSuperview(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	CViewState& state = ViewState(self);
	id superview = state.m_Superview;
	if (superview == nullptr)
		return;
	// The area is marked while the view is still attached, because after the move its window is
	// gone. MoveViewToWindow then sends the will-move and did-move messages to the whole subtree.
	if (state.m_Window != nullptr)
	{
		InvalidateWindow(state.m_Window, VisibleRectInBase(self));
		MoveViewToWindow(self, nullptr);
	}
	// The messages above may have removed it already.
	CViewState& parent = ViewState(superview);
	const auto found = std::find(parent.m_Subviews.begin(), parent.m_Subviews.end(), self);
	if (found == parent.m_Subviews.end())
		return;
	// The box is erased at the same index before the subview entry, since the index comes from
	// found and must be read before found is invalidated.
	parent.m_SubviewBoxes.erase(parent.m_SubviewBoxes.begin() + (found - parent.m_Subviews.begin()));
	parent.m_Subviews.erase(found);
	state.m_Superview = nullptr;
	msg<void>(self, sel_registerName("setNextResponder:"), static_cast<id>(nullptr));
	// Releases the superview's retain. This may free the view, so nothing touches self or state
	// after it.
	CFRelease(self);
}

void AddSubviewPositioned(id self, SEL cmd, id view, NSInteger place, id other)
{
	CheckGUIThread(cmd);
	// A nil, a non-view or the view itself is ignored.
	if (!IsView(view) || view == self)
		return;
	// A view cannot become a subview of its own descendant.
	for (id ancestor = self; ancestor != nullptr; ancestor = ViewState(ancestor).m_Superview)
	{
		if (ancestor == view)
			return;
	}
	// Taken before removeFromSuperview, whose release could otherwise free the view. This retain
	// becomes the new superview's own.
	CFRetain(view);
	if (ViewState(view).m_Superview != nullptr)
		msg<void>(view, sel_registerName("removeFromSuperview"));
	CViewState& parent = ViewState(self);
	std::vector<id>& subviews = parent.m_Subviews;
	// If other is nil or not a subview, NSWindowBelow puts the view at index 0 (backmost) and any
	// other place puts it at the end (topmost). If other is found, the view goes just before it or
	// just after it. Example: with [a, b, c], other b and NSWindowAbove, the view lands at index
	// 2, giving [a, b, v, c].
	auto at = std::find(subviews.begin(), subviews.end(), other);
	if (at == subviews.end())
		at = place == NSWindowBelow ? subviews.begin() : subviews.end();
	else if (place != NSWindowBelow)
		++at;
	// The box is inserted first, because inserting into subviews would invalidate at.
	parent.m_SubviewBoxes.insert(parent.m_SubviewBoxes.begin() + (at - subviews.begin()), BoxOf(ViewState(view)));
	subviews.insert(at, view);
	ViewState(view).m_Superview = self;
	// The superview becomes the next responder.
	msg<void>(view, sel_registerName("setNextResponder:"), self);
	id window = ViewState(self).m_Window;
	// MoveViewToWindow marks the area itself at its end. Only a view that stays in the same window
	// is marked here.
	if (ViewState(view).m_Window != window)
		MoveViewToWindow(view, window);
	else if (window != nullptr)
		InvalidateWindow(window, VisibleRectInBase(view));
}

void AddSubview(id self, SEL cmd, id view)
{
	AddSubviewPositioned(self, cmd, view, NSWindowAbove, nullptr);
}

// The point is in the superview's coordinates. It is tested in the view's own coordinates, where
// the view covers [0, width) × [0, height) whichever way its y axis runs. Only the subviews whose frame
// (edges included) holds the point are asked, topmost first: a hit test of a subclass narrows what its
// superclass's finds, so a view never answers for a point beyond its frame.
id HitTest(id self, SEL cmd, NSPoint point)
{
	CheckGUIThread(cmd);
	const CViewState& state = ViewState(self);
	if (state.m_Hidden)
		return nullptr;
	const id superview = state.m_Superview;
	// Having no superview counts as y-up, like a window's base coordinates.
	const bool sameDirection = Flipped(self) == (superview != nullptr && Flipped(superview));
	// Example: a y-up view with frame origin (10, 20), size (100, 50) and bounds origin 0, in a
	// flipped superview. The point (15, 30) becomes x 15 - 10 = 5 and y 20 + 50 - 30 = 40.
	const NSPoint local{point.x - state.m_Frame.origin.x + state.m_BoundsOrigin.x,
	                    sameDirection
	                        ? point.y - state.m_Frame.origin.y + state.m_BoundsOrigin.y
	                        : state.m_Frame.origin.y + state.m_Frame.size.height - point.y + state.m_BoundsOrigin.y};
	// NSPointInRect leaves out the top and right edges, which is where the half-open range in the
	// comment above comes from.
	if (!NSPointInRect(local, Bounds(state)))
		return nullptr;
	// below starts past the topmost subview. Each round searches only the subviews under the last
	// one asked.
	for (size_t below = state.m_Subviews.size();;)
	{
		const size_t i = FindBoxBelow(state.m_SubviewBoxes.data(), below, local);
		if (i == below)
			return self;
		if (id hit = msg<id>(state.m_Subviews[i], Sel().hitTest, local))
			return hit;
		// A subview's own hit test may have changed the list: the search goes on with what is left.
		below = std::min(i, state.m_Subviews.size());
	}
}

NSPoint ConvertPointFromView(id self, SEL cmd, NSPoint point, id view)
{
	CheckGUIThread(cmd);
	// A nil or non-view means base coordinates. The point goes to base through the other view's
	// map, then into this view's coordinates.
	const NSPoint base = IsView(view) ? MapToBase(view).ToBase(point) : point;
	return MapToBase(self).FromBase(base);
}

NSPoint ConvertPointToView(id self, SEL cmd, NSPoint point, id view)
{
	CheckGUIThread(cmd);
	const NSPoint base = MapToBase(self).ToBase(point);
	return IsView(view) ? MapToBase(view).FromBase(base) : base;
}

NSRect ConvertRectFromView(id self, SEL cmd, NSRect rect, id view)
{
	CheckGUIThread(cmd);
	const NSRect base = IsView(view) ? MapToBase(view).ToBase(rect) : rect;
	return MapToBase(self).FromBase(base);
}

NSRect ConvertRectToView(id self, SEL cmd, NSRect rect, id view)
{
	CheckGUIThread(cmd);
	const NSRect base = MapToBase(self).ToBase(rect);
	return IsView(view) ? MapToBase(view).FromBase(base) : base;
}

NSRect VisibleRect(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	const NSRect visible = VisibleRectInBase(self);
	// An empty visible area gives the zero rectangle instead of mapping an empty one.
	return NSIsEmptyRect(visible) ? NSRect{} : MapToBase(self).FromBase(visible);
}

BOOL IsHidden(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ViewState(self).m_Hidden ? YES : NO;
}

BOOL IsHiddenOrHasHiddenAncestorMethod(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return IsHiddenOrHasHiddenAncestor(self) ? YES : NO;
}

void SetHidden(id self, SEL cmd, BOOL hidden)
{
	CheckGUIThread(cmd);
	CViewState& state = ViewState(self);
	if (state.m_Hidden == (hidden != NO))
		return;
	// Read before the flag changes. When an ancestor is hidden, the view shows in neither state,
	// so no viewDidHide or viewDidUnhide is sent.
	const bool ancestorHidden = state.m_Superview != nullptr && IsHiddenOrHasHiddenAncestor(state.m_Superview);
	// On hiding, the area is marked while it is still visible. On showing, it is marked after the
	// flag clears, because VisibleRectInBase is empty for hidden views.
	if (hidden != NO && state.m_Window != nullptr)
		InvalidateWindow(state.m_Window, VisibleRectInBase(self));
	state.m_Hidden = hidden != NO;
	// Swaps the superview's box between the frame and the NaN box.
	UpdateBox(self);
	if (!hidden && state.m_Window != nullptr)
		InvalidateWindow(state.m_Window, VisibleRectInBase(self));
	if (!ancestorHidden)
		SendToShown(self, hidden != NO ? Sel().viewDidHide : Sel().viewDidUnhide);
}

void Nothing(id, SEL cmd)
{
	CheckGUIThread(cmd);
}

void NothingWithObject(id, SEL cmd, id)
{
	CheckGUIThread(cmd);
}

// Only a view that takes the first responder and shows joins the key-view loop.
BOOL CanBecomeKeyView(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	const bool takes = msg<BOOL>(self, Sel().acceptsFirstResponder) != NO;
	return takes && !IsHiddenOrHasHiddenAncestor(self) ? YES : NO;
}

double AlphaValue(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ViewState(self).m_Alpha;
}

void SetAlphaValue(id self, SEL cmd, double alpha)
{
	CheckGUIThread(cmd);
	CViewState& state = ViewState(self);
	// NaN becomes 1. Other values are clamped to [0, 1], so 1.5 gives 1 and -0.2 gives 0. The area
	// is marked only on a real change.
	const double sane = std::isnan(alpha) ? 1.0 : std::max(0.0, std::min(1.0, alpha));
	if (sane == state.m_Alpha)
		return;
	state.m_Alpha = sane;
	if (state.m_Window != nullptr)
		InvalidateWindow(state.m_Window, VisibleRectInBase(self));
}

BOOL PostsFrameChanged(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ViewState(self).m_PostsFrameChanged ? YES : NO;
}

void SetPostsFrameChanged(id self, SEL cmd, BOOL posts)
{
	CheckGUIThread(cmd);
	ViewState(self).m_PostsFrameChanged = posts != NO;
}

BOOL PerformKeyEquivalent(id self, SEL cmd, id event)
{
	CheckGUIThread(cmd);
	// Subviews are asked from index 0 up with the same selector, and the first YES ends the
	// search. The retained copy keeps a subview alive even if an answer removes it.
	CRetainedViews subviews(ViewState(self).m_Subviews);
	for (id sub : subviews.Get())
	{
		if (msg<BOOL>(sub, cmd, event) != NO)
			return YES;
	}
	return NO;
}

BOOL AcceptsFirstMouse(id, SEL cmd, id)
{
	CheckGUIThread(cmd);
	return NO;
}

void AddTrackingArea(id self, SEL cmd, id area)
{
	CheckGUIThread(cmd);
	// An object that is not a tracking area, or one already attached to any view, is ignored.
	if (!IsKindOf(area, Classes().m_TrackingArea))
		return;
	CTrackingAreaState& tracking = TrackingAreaState(area);
	if (tracking.m_View != nullptr)
		return;
	tracking.m_View = self;
	// The inside state starts from the NSTrackingAssumeInside option.
	tracking.m_Inside = (tracking.m_Options & NSTrackingAssumeInside) != 0;
	ViewState(self).m_TrackingAreas.push_back(CFRetain(area));
}

void RemoveTrackingArea(id self, SEL cmd, id area)
{
	CheckGUIThread(cmd);
	std::vector<id>& areas = ViewState(self).m_TrackingAreas;
	const auto found = std::find(areas.begin(), areas.end(), area);
	// An area that is not in this view's list is ignored, so an area attached to another view
	// stays attached there.
	if (found == areas.end())
		return;
	areas.erase(found);
	TrackingAreaState(area).m_View = nullptr;
	CFRelease(area);
}

id TrackingAreas(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return NewAutoreleasedArray(ViewState(self).m_TrackingAreas);
}

// Tags are unique in the process, so that a stale tag never names another owner's rectangle.
NSToolTipTag AddToolTipRect(id self, SEL cmd, NSRect rect, id owner, void* userData)
{
	CheckGUIThread(cmd);
	// The counter lives in the shared App() state and is read, then incremented.
	const NSToolTipTag tag = App().m_NextToolTipTag++;
	ViewState(self).m_ToolTips.push_back(SToolTipRect{tag, rect, owner, userData});
	return tag;
}

void RemoveToolTip(id self, SEL cmd, NSToolTipTag tag)
{
	CheckGUIThread(cmd);
	std::vector<SToolTipRect>& tips = ViewState(self).m_ToolTips;
	// Removes every entry with the tag. An unknown tag changes nothing.
	tips.erase(std::remove_if(tips.begin(), tips.end(), [tag](const SToolTipRect& tip) { return tip.m_Tag == tag; }),
	           tips.end());
}

void RemoveAllToolTips(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	ViewState(self).m_ToolTips.clear();
}
} // namespace

// The state is created lazily on first access and stored in the instance variable. Dealloc deletes
// it.
CViewState& ViewState(id view)
{
	CViewState* state = static_cast<CViewState*>(ReadPointer(view, s_StateOffset));
	if (state == nullptr)
	{
		state = new CViewState();
		WritePointer(view, s_StateOffset, state);
	}
	return *state;
}

bool IsView(id object)
{
	return IsKindOf(object, Classes().m_View);
}

NSRect SViewMap::ToBase(const NSRect& r) const
{
	const NSPoint a = ToBase(r.origin);
	const NSPoint b = ToBase(NSPoint{r.origin.x + r.size.width, r.origin.y + r.size.height});
	// Mapping the two opposite corners and taking min and fabs gives a normal rectangle even when
	// sy is -1. Example: with sy -1 and ty 100, the rectangle (0, 10, 20, 30) has corners at y 90
	// and 60, which gives y 60 and height 30.
	return NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

NSRect SViewMap::FromBase(const NSRect& r) const
{
	const NSPoint a = FromBase(r.origin);
	const NSPoint b = FromBase(NSPoint{r.origin.x + r.size.width, r.origin.y + r.size.height});
	return NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

SViewMap MapToBase(id view)
{
	SViewMap map;
	bool flipped = Flipped(view);
	// Walks up from the view. Each step composes that level's step from the view's own coordinates
	// into its superview's: x plus (frame x - bounds x), and y times localSy plus localTy. The map
	// then runs from the view's coordinates to base. flipped tracks the y direction of the level
	// being stepped.
	for (id current = view; current != nullptr;)
	{
		const CViewState& state = ViewState(current);
		const id superview = state.m_Superview;
		// A window's base coordinates, like a missing superview's, grow upwards.
		const bool parentFlipped = superview != nullptr && Flipped(superview);
		const double localX = state.m_Frame.origin.x - state.m_BoundsOrigin.x;
		double localSy = 1.0;
		double localTy = state.m_Frame.origin.y - state.m_BoundsOrigin.y;
		if (flipped != parentFlipped)
		{
			localSy = -1.0;
			// With opposite directions, y' = frame.y + height + bounds.y - y. This is the inverse
			// of HitTest's conversion: a y-up view with frame y 20 and height 50 maps y 0 to 70
			// and y 50 to 20.
			localTy = state.m_Frame.origin.y + state.m_Frame.size.height + state.m_BoundsOrigin.y;
		}
		map.tx += localX;
		map.ty = localSy * map.ty + localTy;
		map.sy *= localSy;
		current = superview;
		flipped = parentFlipped;
	}
	return map;
}

bool IsHiddenOrHasHiddenAncestor(id view)
{
	for (id current = view; current != nullptr; current = ViewState(current).m_Superview)
	{
		if (ViewState(current).m_Hidden)
			return true;
	}
	return false;
}

NSRect VisibleRectInBase(id view)
{
	if (IsHiddenOrHasHiddenAncestor(view))
		return NSRect{};
	// The bounds in base are cut by each ancestor's bounds in base, stopping once empty, and then
	// by the window's content rectangle. A view without a window gets only its ancestors' clip.
	NSRect visible = MapToBase(view).ToBase(Bounds(ViewState(view)));
	for (id ancestor = ViewState(view).m_Superview; ancestor != nullptr && !NSIsEmptyRect(visible);
	     ancestor = ViewState(ancestor).m_Superview)
		visible = NSIntersectionRect(visible, MapToBase(ancestor).ToBase(Bounds(ViewState(ancestor))));
	if (id window = ViewState(view).m_Window)
		visible = NSIntersectionRect(visible, ContentRectInBase(WindowState(window)));
	return visible;
}

void CollectViews(id view, std::vector<id>& views)
{
	// A recursive preorder: each view comes before its subviews, from index 0 up.
	views.push_back(view);
	for (id sub : ViewState(view).m_Subviews)
		CollectViews(sub, views);
}

void MoveViewToWindow(id view, id window)
{
	std::vector<id> views;
	CollectViews(view, views);
	CRetainedViews retained(std::move(views));
	std::vector<id> moving;
	// Three phases. First, every view whose window differs gets viewWillMoveToWindow:. Next, all
	// of them are switched, and each leaves its old window through ForgetViewInWindow. Last, all
	// of them get viewDidMoveToWindow. Views already in the target window get neither message.
	for (id current : retained.Get())
	{
		if (ViewState(current).m_Window != window)
		{
			moving.push_back(current);
			msg<void>(current, Sel().viewWillMoveToWindow, window);
		}
	}
	for (id current : moving)
	{
		CViewState& state = ViewState(current);
		if (state.m_Window != nullptr)
			ForgetViewInWindow(state.m_Window, current);
		state.m_Window = window;
	}
	for (id current : moving)
		msg<void>(current, Sel().viewDidMoveToWindow);
	// Marked only if the view is still in that window after the messages.
	if (window != nullptr && ViewState(view).m_Window == window)
		InvalidateWindow(window, VisibleRectInBase(view));
}

void InstallView(Class view)
{
	// Must come before any view exists, since every state access uses this offset.
	s_StateOffset = GetStateOffset(view, "_viewState");
	AddMethod(view, "initWithFrame:", reinterpret_cast<IMP>(&InitWithFrame), "@@:{CGRect={CGPoint=dd}{CGSize=dd}}");
	AddMethod(view, "init", reinterpret_cast<IMP>(&Init), "@@:");
	AddMethod(view, "dealloc", reinterpret_cast<IMP>(&Dealloc), "v@:");
	AddMethod(view, "frame", reinterpret_cast<IMP>(&Frame), "{CGRect={CGPoint=dd}{CGSize=dd}}@:");
	AddMethod(view, "bounds", reinterpret_cast<IMP>(&GetBounds), "{CGRect={CGPoint=dd}{CGSize=dd}}@:");
	AddMethod(view, "setFrame:", reinterpret_cast<IMP>(&SetFrame), "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");
	AddMethod(view, "setFrameOrigin:", reinterpret_cast<IMP>(&SetFrameOrigin), "v@:{CGPoint=dd}");
	AddMethod(view, "setFrameSize:", reinterpret_cast<IMP>(&SetFrameSize), "v@:{CGSize=dd}");
	AddMethod(view, "isFlipped", reinterpret_cast<IMP>(&No), "c@:");
	AddMethod(view, "isOpaque", reinterpret_cast<IMP>(&No), "c@:");
	AddMethod(view, "superview", reinterpret_cast<IMP>(&Superview), "@@:");
	AddMethod(view, "subviews", reinterpret_cast<IMP>(&Subviews), "@@:");
	AddMethod(view, "window", reinterpret_cast<IMP>(&Window), "@@:");
	AddMethod(view, "addSubview:", reinterpret_cast<IMP>(&AddSubview), "v@:@");
	AddMethod(view, "addSubview:positioned:relativeTo:", reinterpret_cast<IMP>(&AddSubviewPositioned), "v@:@q@");
	AddMethod(view, "removeFromSuperview", reinterpret_cast<IMP>(&RemoveFromSuperview), "v@:");
	AddMethod(view, "hitTest:", reinterpret_cast<IMP>(&HitTest), "@@:{CGPoint=dd}");
	AddMethod(view, "convertPoint:fromView:", reinterpret_cast<IMP>(&ConvertPointFromView),
	          "{CGPoint=dd}@:{CGPoint=dd}@");
	AddMethod(view, "convertPoint:toView:", reinterpret_cast<IMP>(&ConvertPointToView), "{CGPoint=dd}@:{CGPoint=dd}@");
	AddMethod(view, "convertRect:fromView:", reinterpret_cast<IMP>(&ConvertRectFromView),
	          "{CGRect={CGPoint=dd}{CGSize=dd}}@:{CGRect={CGPoint=dd}{CGSize=dd}}@");
	AddMethod(view, "convertRect:toView:", reinterpret_cast<IMP>(&ConvertRectToView),
	          "{CGRect={CGPoint=dd}{CGSize=dd}}@:{CGRect={CGPoint=dd}{CGSize=dd}}@");
	AddMethod(view, "visibleRect", reinterpret_cast<IMP>(&VisibleRect), "{CGRect={CGPoint=dd}{CGSize=dd}}@:");
	AddMethod(view, "isHidden", reinterpret_cast<IMP>(&IsHidden), "c@:");
	AddMethod(view, "setHidden:", reinterpret_cast<IMP>(&SetHidden), "v@:c");
	AddMethod(view, "isHiddenOrHasHiddenAncestor", reinterpret_cast<IMP>(&IsHiddenOrHasHiddenAncestorMethod),
	          "c@:");
	AddMethod(view, "viewWillMoveToWindow:", reinterpret_cast<IMP>(&NothingWithObject), "v@:@");
	AddMethod(view, "viewDidMoveToWindow", reinterpret_cast<IMP>(&Nothing), "v@:");
	AddMethod(view, "viewDidHide", reinterpret_cast<IMP>(&Nothing), "v@:");
	AddMethod(view, "viewDidUnhide", reinterpret_cast<IMP>(&Nothing), "v@:");
	AddMethod(view, "canBecomeKeyView", reinterpret_cast<IMP>(&CanBecomeKeyView), "c@:");
	AddMethod(view, "alphaValue", reinterpret_cast<IMP>(&AlphaValue), "d@:");
	AddMethod(view, "setAlphaValue:", reinterpret_cast<IMP>(&SetAlphaValue), "v@:d");
	AddMethod(view, "postsFrameChangedNotifications", reinterpret_cast<IMP>(&PostsFrameChanged), "c@:");
	AddMethod(view, "setPostsFrameChangedNotifications:", reinterpret_cast<IMP>(&SetPostsFrameChanged), "v@:c");
	AddMethod(view, "performKeyEquivalent:", reinterpret_cast<IMP>(&PerformKeyEquivalent), "c@:@");
	AddMethod(view, "acceptsFirstMouse:", reinterpret_cast<IMP>(&AcceptsFirstMouse), "c@:@");
	AddMethod(view, "addTrackingArea:", reinterpret_cast<IMP>(&AddTrackingArea), "v@:@");
	AddMethod(view, "removeTrackingArea:", reinterpret_cast<IMP>(&RemoveTrackingArea), "v@:@");
	AddMethod(view, "trackingAreas", reinterpret_cast<IMP>(&TrackingAreas), "@@:");
	AddMethod(view, "addToolTipRect:owner:userData:", reinterpret_cast<IMP>(&AddToolTipRect),
	          "q@:{CGRect={CGPoint=dd}{CGSize=dd}}@^v");
	AddMethod(view, "removeToolTip:", reinterpret_cast<IMP>(&RemoveToolTip), "v@:q");
	AddMethod(view, "removeAllToolTips", reinterpret_cast<IMP>(&RemoveAllToolTips), "v@:");
	// Adds the drawing methods last, to the same class.
	InstallViewDisplay(view);
}

} // namespace AppKit
} // namespace StandIn
