// Tab views: a row of labelled tabs along the top and, below it, the view of the selected item. Items
// are kept in order; selecting one (by code or by a click on its label) shows its view and tells the
// delegate (tabView:didSelectTabViewItem:), which the tab view does not retain. Removing the selected
// item selects its neighbour, or nothing when none is left.
#include "StandIn/AppKit/AppKitState.h"
#include "StandIn/AppKit/ControlLook.h"
#include "StandIn/AppKit/Testing.h"

#include "StandIn/CoreFoundation/CFString.h"

#include <algorithm>
#include <cmath>

namespace StandIn
{
namespace AppKit
{

namespace
{
// Height of the tab strip; the page area and its border start below it.
constexpr double kTabHeight = 24.0;
// A tab is at least this wide, and wide enough for its label with a margin on each side.
constexpr double kTabWidth = 80.0;
// Example: a label 90 wide gives 90 + 24 = 114; one 40 wide gives 64, raised to 80.
constexpr double kTabLabelMargin = 12.0;
// Left inset of the first tab.
constexpr double kTabLeft = 8.0;
// The bezel around the page: a page shows inset by these from the sides and the bottom.
constexpr double kBezelLeft = 5.0;
constexpr double kBezelRight = 10.0;
constexpr double kBezelBottom = 6.0;

// Per tab view state, created on first access and freed in TabDealloc, which releases every item.
struct CTabViewState
{
	// Retained, in order.
	std::vector<id> m_Items;
	// Set only by Select and not retained on its own.
	id m_Selected = nullptr;
	// Not retained.
	id m_Delegate = nullptr;
};

struct CTabItemState
{
	// Retained.
	id m_Label = nullptr;
	id m_Identifier = nullptr;
	id m_View = nullptr;
	// Not retained: the tab view holds the item.
	id m_TabView = nullptr;
};

Class s_TabViewClass = nullptr;
Class s_ItemClass = nullptr;
size_t s_TabViewOffset = 0;
size_t s_ItemOffset = 0;

// Creates default state on first access, so callers never get null.
CTabViewState& TabState(id view)
{
	auto* state = static_cast<CTabViewState*>(ReadPointer(view, s_TabViewOffset));
	if (state == nullptr)
	{
		state = new CTabViewState();
		WritePointer(view, s_TabViewOffset, state);
	}
	return *state;
}

CTabItemState& ItemState(id item)
{
	auto* state = static_cast<CTabItemState*>(ReadPointer(item, s_ItemOffset));
	if (state == nullptr)
	{
		state = new CTabItemState();
		WritePointer(item, s_ItemOffset, state);
	}
	return *state;
}

bool IsItem(id object)
{
	return IsKindOf(object, s_ItemClass);
}

// Retains before releasing, so replacing an object with itself keeps it alive.
void Replace(id& slot, id value)
{
	CFRetain(value);
	CFRelease(slot);
	slot = value;
}

// Below the labels and inside the bezel, in the tab view's coordinates.
NSRect ContentRect(id tabView)
{
	const NSSize size = ViewState(tabView).m_Frame.size;
	const double width = std::max(0.0, size.width - kBezelLeft - kBezelRight);
	const double height = std::max(0.0, size.height - kTabHeight - kBezelBottom);
	const bool flipped = msg<BOOL>(tabView, Sel().isFlipped) != NO;
	return NSMakeRect(kBezelLeft, flipped ? kTabHeight : kBezelBottom, width, height);
}

// The left edge and the width of the tab at the index, in the tab strip.
void TabSpan(id tabView, size_t index, double& left, double& width)
{
	const std::vector<id>& items = TabState(tabView).m_Items;
	left = kTabLeft;
	width = kTabWidth;
	for (size_t i = 0; i <= index && i < items.size(); ++i)
	{
		if (i > 0)
			left += width;
		const double rgba[4] = {0.0, 0.0, 0.0, 1.0};
		double ascent = 0.0, descent = 0.0;
		const double text =
		    Look::LayOutLine(StringText(ItemState(items[i]).m_Label), nullptr, rgba, nullptr, false, ascent, descent);
		// The label is measured as one line, rounded up and given a margin on each side.
		width = std::max(kTabWidth, std::ceil(text) + 2.0 * kTabLabelMargin);
	}
}

NSRect LabelRectOf(id tabView, size_t index)
{
	const NSSize size = ViewState(tabView).m_Frame.size;
	const bool flipped = msg<BOOL>(tabView, Sel().isFlipped) != NO;
	double left = 0.0, width = 0.0;
	TabSpan(tabView, index, left, width);
	// Unflipped, the strip lies along the top, so its y is the height minus 24.
	return NSMakeRect(left, flipped ? 0.0 : size.height - kTabHeight, width, kTabHeight);
}

NSInteger IndexOf(id tabView, id item)
{
	const std::vector<id>& items = TabState(tabView).m_Items;
	const auto found = std::find(items.begin(), items.end(), item);
	return found == items.end() ? NSNotFound : static_cast<NSInteger>(found - items.begin());
}

void Select(id tabView, id item)
{
	CTabViewState& state = TabState(tabView);
	// Reselecting the current item does nothing and tells no delegate.
	if (item == state.m_Selected)
		return;
	if (state.m_Selected != nullptr)
	{
		if (id old = ItemState(state.m_Selected).m_View)
			msg<void>(old, sel_registerName("removeFromSuperview"));
	}
	state.m_Selected = item;
	if (item != nullptr)
	{
		if (id view = ItemState(item).m_View)
		{
			msg<void>(tabView, sel_registerName("addSubview:"), view);
			// The view joins the tab view first and then gets the page rect.
			msg<void>(view, sel_registerName("setFrame:"), ContentRect(tabView));
		}
	}
	if (ViewState(tabView).m_Window != nullptr)
		InvalidateWindow(ViewState(tabView).m_Window, VisibleRectInBase(tabView));
	static const SEL s_DidSelect = sel_registerName("tabView:didSelectTabViewItem:");
	id delegate = state.m_Delegate;
	// The delegate hears only of a non-null selection, and only if it responds to the selector.
	if (item != nullptr && delegate != nullptr && msg<BOOL>(delegate, Sel().respondsToSelector, s_DidSelect) != NO)
	{
		// Both are held during the callback, so they stay alive if the delegate removes the item
		// or releases the tab view.
		CFRetain(tabView);
		CFRetain(item);
		msg<void>(delegate, s_DidSelect, tabView, item);
		CFRelease(item);
		CFRelease(tabView);
	}
}

// ---- items

id ItemInitWithIdentifier(id self, SEL cmd, id identifier)
{
	CheckGUIThread(cmd);
	Replace(ItemState(self).m_Identifier, identifier);
	return self;
}

void ItemDealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	if (auto* state = static_cast<CTabItemState*>(ReadPointer(self, s_ItemOffset)))
	{
		for (id owned : {state->m_Label, state->m_Identifier, state->m_View})
			CFRelease(owned);
		delete state;
		WritePointer(self, s_ItemOffset, nullptr);
	}
	// Frees the instance with object_dispose instead of sending a superclass dealloc.
	object_dispose(self);
}

id Label(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ItemState(self).m_Label;
}

void SetLabel(id self, SEL cmd, id label)
{
	CheckGUIThread(cmd);
	// Anything that is not a string is stored as nil; the owning tab view redraws.
	Replace(ItemState(self).m_Label, CFAsString(label) != nullptr ? label : nullptr);
	if (id tabView = ItemState(self).m_TabView)
		Look::Redraw(tabView);
}

id Identifier(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ItemState(self).m_Identifier;
}

id ItemView(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ItemState(self).m_View;
}

void SetItemView(id self, SEL cmd, id view)
{
	CheckGUIThread(cmd);
	if (view != nullptr && !IsView(view))
		return;
	CTabItemState& state = ItemState(self);
	id tabView = state.m_TabView;
	// Worked out before the view is replaced: only the selected item's views move in and out of
	// the tab view.
	const bool shown = tabView != nullptr && TabState(tabView).m_Selected == self;
	if (shown && state.m_View != nullptr)
		msg<void>(state.m_View, sel_registerName("removeFromSuperview"));
	Replace(state.m_View, view);
	// An item that is not selected only stores the view; Select adds it later.
	if (shown && view != nullptr)
	{
		msg<void>(tabView, sel_registerName("addSubview:"), view);
		msg<void>(view, sel_registerName("setFrame:"), ContentRect(tabView));
	}
}

id ItemTabView(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ItemState(self).m_TabView;
}

// ---- the tab view

void TabDealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	if (auto* state = static_cast<CTabViewState*>(ReadPointer(self, s_TabViewOffset)))
	{
		for (id item : state->m_Items)
		{
			// Clearing the back pointer lets an item that outlives this view be added to another
			// tab view.
			ItemState(item).m_TabView = nullptr;
			CFRelease(item);
		}
		delete state;
		WritePointer(self, s_TabViewOffset, nullptr);
	}
	objc_super super{self, Classes().m_View};
	msgSuper<void>(&super, cmd);
}

void AddItem(id self, SEL cmd, id item)
{
	CheckGUIThread(cmd);
	// Rejects non-items and items already in a tab view, this one included. Adding never selects.
	if (!IsItem(item) || ItemState(item).m_TabView != nullptr)
		return;
	ItemState(item).m_TabView = self;
	TabState(self).m_Items.push_back(CFRetain(item));
	if (ViewState(self).m_Window != nullptr)
		InvalidateWindow(ViewState(self).m_Window, VisibleRectInBase(self));
}

void RemoveItem(id self, SEL cmd, id item)
{
	CheckGUIThread(cmd);
	const NSInteger index = IndexOf(self, item);
	if (index == NSNotFound)
		return;
	CTabViewState& state = TabState(self);
	if (state.m_Selected == item)
	{
		// The neighbour after it, else the one before, takes the selection.
		id next = static_cast<size_t>(index) + 1 < state.m_Items.size() ? state.m_Items[static_cast<size_t>(index) + 1]
		          : index > 0                                          ? state.m_Items[static_cast<size_t>(index) - 1]
		                                                               : nullptr;
		// Example: with items A, B, C, removing selected B selects C, removing selected C selects
		// B, and removing a lone A selects nothing.
		Select(self, next);
	}
	// The delegate may have changed the list.
	std::vector<id>& items = TabState(self).m_Items;
	const auto found = std::find(items.begin(), items.end(), item);
	if (found == items.end())
		return;
	items.erase(found);
	// The item is detached only after the selection has moved away from it.
	ItemState(item).m_TabView = nullptr;
	CFRelease(item);
	// The strip redraws, since the tabs after the removed one shift left.
	Look::Redraw(self);
}

NSInteger ItemCount(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return static_cast<NSInteger>(TabState(self).m_Items.size());
}

id ItemAtIndex(id self, SEL cmd, NSInteger index)
{
	CheckGUIThread(cmd);
	const std::vector<id>& items = TabState(self).m_Items;
	// Out-of-range indices give nil.
	return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)] : nullptr;
}

NSInteger IndexOfItem(id self, SEL cmd, id item)
{
	CheckGUIThread(cmd);
	return IndexOf(self, item);
}

void SelectItem(id self, SEL cmd, id item)
{
	CheckGUIThread(cmd);
	// Items that are not in this tab view are ignored.
	if (IndexOf(self, item) != NSNotFound)
		Select(self, item);
}

void SelectItemAtIndex(id self, SEL cmd, NSInteger index)
{
	CheckGUIThread(cmd);
	if (id item = ItemAtIndex(self, cmd, index))
		Select(self, item);
}

id SelectedItem(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return TabState(self).m_Selected;
}

id Delegate(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return TabState(self).m_Delegate;
}

void SetDelegate(id self, SEL cmd, id delegate)
{
	CheckGUIThread(cmd);
	// Not retained.
	TabState(self).m_Delegate = delegate;
}

NSRect ContentRectMethod(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return ContentRect(self);
}

// The border around the pages, then the tab strip over its top edge: the selected tab is lighter,
// taller and carries a bar, and its face covers the border beneath it. Drawn in top-left coordinates.
void TabDrawRect(id self, SEL cmd, NSRect)
{
	CheckGUIThread(cmd);
	Look::CPainter painter(self, true);
	if (!painter.IsValid())
		return;
	const double width = painter.GetWidth(), height = painter.GetHeight();
	// A one-point ring just outside the page rect, measured from the top-left: x from 4, y from
	// 23.
	painter.Ring(CGDRectMake(kBezelLeft - 1.0, kTabHeight - 1.0, std::max(0.0, width - kBezelLeft - kBezelRight + 2.0),
	                         std::max(0.0, height - kTabHeight - kBezelBottom + 2.0)),
	             1.0, Look::kFrame);
	const CTabViewState& state = TabState(self);
	const bool focused = Look::IsKeyView(self);
	for (size_t i = 0; i < state.m_Items.size(); ++i)
	{
		id item = state.m_Items[i];
		const bool selected = item == state.m_Selected;
		double left = 0.0, span = 0.0;
		TabSpan(self, i, left, span);
		const CGDRect label = CGDRectMake(left, 0.0, span, kTabHeight);
		// Tabs that are not selected start 2 lower and are 2 shorter.
		const CGDRect tab = selected ? label : CGDRectMake(label.x, label.y + 2.0, label.width, label.height - 2.0);
		painter.Fill(tab, selected ? Look::kFace : Look::kTabFace);
		painter.Ring(tab, 1.0, Look::kFrame);
		if (selected)
		{
			painter.Fill(CGDRectMake(tab.x + 1.0, tab.y + 1.0, tab.width - 2.0, 2.0), Look::kAccent);
			// The page's border does not run under the selected tab.
			painter.Fill(CGDRectMake(tab.x + 1.0, tab.y + tab.height - 1.0, tab.width - 2.0, 1.0), Look::kFace);
		}
		Look::Caption(painter, StringText(ItemState(item).m_Label), nullptr, CGDRectMake(tab.x, tab.y + 1.0, tab.width, tab.height - 1.0),
		              true);
		// The focus ring goes only around the selected tab, and only while the tab view is the key
		// view.
		if (selected && focused)
			Look::FocusRing(painter, tab);
	}
}

// A click on a label selects its tab.
void TabMouseDown(id self, SEL cmd, id event)
{
	CheckGUIThread(cmd);
	if (!IsKindOf(event, Classes().m_Event))
		return;
	// The event location is mapped into the tab view's own coordinates, which LabelRectOf also
	// uses.
	const NSPoint local = MapToBase(self).FromBase(EventState(event).m_Location);
	// Iterates over a copy, because the delegate that Select calls may change the list.
	const std::vector<id> items = TabState(self).m_Items;
	for (size_t i = 0; i < items.size(); ++i)
	{
		if (NSPointInRect(local, LabelRectOf(self, i)))
		{
			Select(self, items[i]);
			return;
		}
	}
}
} // namespace

void InstallTabClasses()
{
	s_TabViewClass = MakeClass("NSTabView", Classes().m_View, "_tabViewState");
	// Items derive from the plain object class, not from the view class.
	s_ItemClass = MakeClass("NSTabViewItem", Classes().m_Object, "_tabViewItemState");
	s_TabViewOffset = GetStateOffset(s_TabViewClass, "_tabViewState");
	s_ItemOffset = GetStateOffset(s_ItemClass, "_tabViewItemState");

	const Class i = s_ItemClass;
	AddMethod(i, "initWithIdentifier:", reinterpret_cast<IMP>(&ItemInitWithIdentifier), "@@:@");
	AddMethod(i, "dealloc", reinterpret_cast<IMP>(&ItemDealloc), "v@:");
	AddMethod(i, "label", reinterpret_cast<IMP>(&Label), "@@:");
	AddMethod(i, "setLabel:", reinterpret_cast<IMP>(&SetLabel), "v@:@");
	AddMethod(i, "identifier", reinterpret_cast<IMP>(&Identifier), "@@:");
	AddMethod(i, "view", reinterpret_cast<IMP>(&ItemView), "@@:");
	AddMethod(i, "setView:", reinterpret_cast<IMP>(&SetItemView), "v@:@");
	AddMethod(i, "tabView", reinterpret_cast<IMP>(&ItemTabView), "@@:");

	const Class t = s_TabViewClass;
	AddMethod(t, "dealloc", reinterpret_cast<IMP>(&TabDealloc), "v@:");
	AddMethod(t, "addTabViewItem:", reinterpret_cast<IMP>(&AddItem), "v@:@");
	AddMethod(t, "removeTabViewItem:", reinterpret_cast<IMP>(&RemoveItem), "v@:@");
	AddMethod(t, "numberOfTabViewItems", reinterpret_cast<IMP>(&ItemCount), "q@:");
	AddMethod(t, "tabViewItemAtIndex:", reinterpret_cast<IMP>(&ItemAtIndex), "@@:q");
	AddMethod(t, "indexOfTabViewItem:", reinterpret_cast<IMP>(&IndexOfItem), "q@:@");
	AddMethod(t, "selectTabViewItem:", reinterpret_cast<IMP>(&SelectItem), "v@:@");
	AddMethod(t, "selectTabViewItemAtIndex:", reinterpret_cast<IMP>(&SelectItemAtIndex), "v@:q");
	AddMethod(t, "selectedTabViewItem", reinterpret_cast<IMP>(&SelectedItem), "@@:");
	AddMethod(t, "delegate", reinterpret_cast<IMP>(&Delegate), "@@:");
	AddMethod(t, "setDelegate:", reinterpret_cast<IMP>(&SetDelegate), "v@:@");
	AddMethod(t, "contentRect", reinterpret_cast<IMP>(&ContentRectMethod), "{CGRect={CGPoint=dd}{CGSize=dd}}@:");
	AddMethod(t, "mouseDown:", reinterpret_cast<IMP>(&TabMouseDown), "v@:@");
	AddMethod(t, "drawRect:", reinterpret_cast<IMP>(&TabDrawRect), "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");
}

namespace Testing
{
namespace Tabs
{
NSRect LabelRect(id tabView, NSInteger index)
{
	// Gives an empty rect for anything that is not a tab view, or for an index out of range.
	if (!IsKindOf(tabView, s_TabViewClass) || index < 0 ||
	    static_cast<size_t>(index) >= TabState(tabView).m_Items.size())
		return NSRect{};
	return LabelRectOf(tabView, static_cast<size_t>(index));
}
} // namespace Tabs
} // namespace Testing

} // namespace AppKit
} // namespace StandIn
