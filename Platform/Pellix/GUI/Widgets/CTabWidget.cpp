/*
 * Wraps a native NSTabView in a widget and keeps the index of its selected tab in step with it.
 * Each widget creates an instance of a runtime-built delegate class whose ivar points at the
 * widget's command. The tab view calls the delegate's tabView:didSelectTabViewItem:, which turns
 * the item into its index and runs the command, and OnTabSelected stores that index. The delegate
 * is set on the tab view at native creation, taken off while RemoveAllTabs empties it and at
 * destruction, and its ivar is cleared before the instance is released. Selectors are registered
 * once, on first use, and shared by all methods.
 */
#include "Platform/Pellix/GUI/Widgets/CTabWidget.h"

#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{
namespace Widgets
{

namespace
{
// The same name is used when the ivar is added to the class, set by the constructor and
// destructor, and read by the delegate method.
const char* const kCallbackIvar = "m_callbackMember";

struct SSelectors
{
	SEL alloc = sel_registerName("alloc");
	SEL setDelegate = sel_registerName("setDelegate:");
	SEL numberOfTabViewItems = sel_registerName("numberOfTabViewItems");
	SEL selectTabViewItemAtIndex = sel_registerName("selectTabViewItemAtIndex:");
	SEL selectTabViewItem = sel_registerName("selectTabViewItem:");
	SEL selectedTabViewItem = sel_registerName("selectedTabViewItem");
	SEL indexOfTabViewItem = sel_registerName("indexOfTabViewItem:");
	SEL tabViewItemAtIndex = sel_registerName("tabViewItemAtIndex:");
	SEL addTabViewItem = sel_registerName("addTabViewItem:");
	SEL removeTabViewItem = sel_registerName("removeTabViewItem:");
	SEL initWithIdentifier = sel_registerName("initWithIdentifier:");
	SEL setLabel = sel_registerName("setLabel:");
	SEL setView = sel_registerName("setView:");
	SEL removeFromSuperview = sel_registerName("removeFromSuperview");
};

// A function-local static, so every selector is registered on the first call and then reused;
// C++11 makes that first initialisation run once.
const SSelectors& Sel()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}

// The delegate's one method: the command of its tab widget gets the index of the item selected.
void DidSelectTabViewItem(id self, SEL, id tabView, id item)
{
	// The ivar is null once the destructor has run, so a delegate kept alive elsewhere reaches no
	// command.
	auto* command =
	    static_cast<Core::TIArgCommand<int>*>(OSXGUIUtils::GetPointerIvar(self, kCallbackIvar));
	if (command == nullptr || tabView == nullptr)
		return;
	// The tab view's NSInteger index is narrowed to int, the type the command carries.
	command->Execute(static_cast<int>(msg<NSInteger>(tabView, Sel().indexOfTabViewItem, item)));
}

void BuildDelegate(Class cls)
{
	// The type encoding reads as: void return, then self, _cmd, and two object arguments (the tab
	// view and the item).
	class_addMethod(cls, sel_registerName("tabView:didSelectTabViewItem:"),
	                reinterpret_cast<IMP>(&DidSelectTabViewItem), "v@:@@");
	OSXGUIUtils::AddPointerIvar(cls, kCallbackIvar, "^{TIArgCommand<int>=^^?}");
}

Class DelegateClass()
{
	// The delegate class is looked up under this name, with BuildDelegate passed to build it, so
	// all tab widgets share it.
	return OSXGUIUtils::FindOrBuildClass("CTabWidget_COSXTabWidgetTarget", nullptr, false, &BuildDelegate);
}
} // namespace

CTabWidget::CTabWidget() : m_TabSelectedCommand(this, &CTabWidget::OnTabSelected)
{
	// class_createInstance returns an object this widget owns, which the destructor releases. The
	// ivar holds the address of a member, which is one reason the widget cannot be copied.
	m_Delegate = class_createInstance(DelegateClass(), 0);
	OSXGUIUtils::SetPointerIvar(m_Delegate, kCallbackIvar, static_cast<Core::TIArgCommand<int>*>(&m_TabSelectedCommand));
	SetSize(Core::C2DPoint(200, 200));
	SetTabStop(true);
}

CTabWidget::~CTabWidget()
{
	// A tab view that outlives the widget must not report to a delegate that is gone.
	msg<void>(GetTabView(), Sel().setDelegate, static_cast<id>(nullptr));
	// Cleared as well, in case the delegate instance outlives this release through another
	// reference.
	OSXGUIUtils::SetPointerIvar(m_Delegate, kCallbackIvar, nullptr);
	CFRelease(m_Delegate);
}

id CTabWidget::GetTabView() const
{
	return OSXGUIUtils::CastToClass(GetView(), objc_getClass("NSTabView"));
}

void CTabWidget::AddTab(CWidget* child, const char* label)
{
	id tabView = GetTabView();
	if (tabView == nullptr || child == nullptr)
		return;
	// The pool collects whatever the label and item calls autorelease, and is drained before
	// returning.
	StandIn::Foundation::CAutoreleasePool* pool = nullptr;
	OSXGUIUtils::CreateAutoreleasePool(pool);
	// alloc/init hands back an item this method owns. It is released after addTabViewItem: has
	// retained it.
	id item = msg<id>(msg<id>(objc_getClass("NSTabViewItem"), Sel().alloc), Sel().initWithIdentifier,
	                  static_cast<id>(nullptr));
	id text = OSXGUIUtils::CreateNSString(label);
	msg<void>(item, Sel().setLabel, text);
	// setLabel: keeps its own reference to the label, so the string created here can be released
	// at once.
	CFRelease(text);
	if (!child->IsCreated())
		child->Create(this);
	// A child without a native handle still gets a tab, but the tab has no view.
	if (id view = static_cast<id>(child->GetNativeHandle()))
	{
		// The child was created inside the tab widget, so its view is a subview there. The retain
		// keeps it alive between removeFromSuperview, which may drop the last reference, and
		// setView:, which takes a new one.
		CFRetain(view);
		msg<void>(view, Sel().removeFromSuperview);
		msg<void>(item, Sel().setView, view);
		CFRelease(view);
	}
	msg<void>(tabView, Sel().addTabViewItem, item);
	// A count of 1 right after the add means this item is the only tab, so it becomes the selected
	// one.
	if (msg<NSInteger>(tabView, Sel().numberOfTabViewItems) == 1)
		msg<void>(tabView, Sel().selectTabViewItem, item);
	child->SetPosition(Core::C2DPoint(0, 0));
	CFRelease(item);
	OSXGUIUtils::ReleaseAutoreleasePool(pool);
}

void CTabWidget::SelectTab(int index)
{
	// Recorded before the range check. For example, SelectTab(3) with two tabs stores 3 and sends
	// nothing; CreateNative applies it if that index exists at creation.
	m_SelectedTab = index;
	id tabView = GetTabView();
	if (tabView != nullptr && index >= 0 && index < msg<NSInteger>(tabView, Sel().numberOfTabViewItems))
		msg<void>(tabView, Sel().selectTabViewItemAtIndex, static_cast<NSInteger>(index));
}

int CTabWidget::GetSelectedTab()
{
	id tabView = GetTabView();
	if (tabView == nullptr)
		return m_SelectedTab;
	// With no selected item, the recorded index is returned unchanged.
	if (id item = msg<id>(tabView, Sel().selectedTabViewItem))
		m_SelectedTab = static_cast<int>(msg<NSInteger>(tabView, Sel().indexOfTabViewItem, item));
	return m_SelectedTab;
}

void CTabWidget::RemoveAllTabs()
{
	id tabView = GetTabView();
	if (tabView == nullptr)
		return;
	// Without a delegate, the selection changes caused by the removals do not overwrite
	// m_SelectedTab.
	msg<void>(tabView, Sel().setDelegate, static_cast<id>(nullptr));
	// Item 0 is removed until the count reaches zero. The null check stops the loop if the tab
	// view reports items but returns none.
	while (msg<NSInteger>(tabView, Sel().numberOfTabViewItems) != 0)
	{
		id item = msg<id>(tabView, Sel().tabViewItemAtIndex, NSInteger{0});
		if (item == nullptr)
			break;
		msg<void>(tabView, Sel().removeTabViewItem, item);
	}
	msg<void>(tabView, Sel().setDelegate, m_Delegate);
}

bool CTabWidget::CreateNative(IWidget* parent)
{
	id parentView = parent != nullptr ? static_cast<id>(parent->GetNativeHandle()) : nullptr;
	const bool created = CreateNativeView(parentView, objc_getClass("NSTabView"), "CTabWidget");
	id tabView = GetTabView();
	// Sent even when creation failed; a nil tab view ignores the message.
	msg<void>(tabView, Sel().setDelegate, m_Delegate);
	// Applying the recorded index here makes the delegate report it back, so m_SelectedTab is
	// stored again with the same value.
	if (tabView != nullptr && m_SelectedTab >= 0 && m_SelectedTab < msg<NSInteger>(tabView, Sel().numberOfTabViewItems))
		msg<void>(tabView, Sel().selectTabViewItemAtIndex, static_cast<NSInteger>(m_SelectedTab));
	return created;
}

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
