/*
 * Wraps an NSPopUpButton whose items all point at one menu-item target made around the
 * item-selected command; CreateNative also hands that target the button's menu. A user's choice
 * runs OnItemSelected with the item's index. That method selects the item in the button and then
 * calls the handler the derived class supplies. Selectors are registered once, on the first call
 * to Sel.
 */
#include "Platform/Pellix/GUI/Widgets/CDropDownListWidgetBase.h"

#include "Platform/Pellix/GUI/CPopupMenu_CMenuItemTarget.h"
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
struct SSelectors
{
	SEL setPullsDown = sel_registerName("setPullsDown:");
	SEL setAutoenablesItems = sel_registerName("setAutoenablesItems:");
	SEL setFont = sel_registerName("setFont:");
	SEL menu = sel_registerName("menu");
	SEL numberOfItems = sel_registerName("numberOfItems");
	SEL addItemWithTitle = sel_registerName("addItemWithTitle:");
	SEL itemAtIndex = sel_registerName("itemAtIndex:");
	SEL setTarget = sel_registerName("setTarget:");
	SEL setAction = sel_registerName("setAction:");
	SEL menuItemSelected = sel_registerName("menuItemSelected:");
	SEL selectItemAtIndex = sel_registerName("selectItemAtIndex:");
	SEL setObjectValue = sel_registerName("setObjectValue:");
	SEL numberWithInt = sel_registerName("numberWithInt:");
	SEL synchronizeTitleAndSelectedItem = sel_registerName("synchronizeTitleAndSelectedItem");
};

const SSelectors& Sel()
{
	// The function-local static is built on the first call, thread-safely under C++11, and is
	// shared afterwards.
	static const SSelectors s_Selectors;
	return s_Selectors;
}
} // namespace

CDropDownListWidgetBase::CDropDownListWidgetBase()
    : m_ItemSelectedCommand(this, &CDropDownListWidgetBase::OnItemSelected), m_Alive(std::make_shared<bool>(true))
{
	m_ItemTarget = CPopupMenu_CMenuItemTarget::Create(&m_ItemSelectedCommand, nullptr);
	SetSize(Core::C2DPoint(80, 25));
	SetTabStop(true);
}

CDropDownListWidgetBase::~CDropDownListWidgetBase()
{
	*m_Alive = false;
	DetachTarget();
	CFRelease(m_ItemTarget);
}

id CDropDownListWidgetBase::GetPopUpButton() const
{
	static OSXGUIUtils::CSystemClass s_PopUpButton("NSPopUpButton");
	return OSXGUIUtils::CastToClass(GetView(), s_PopUpButton.Get());
}

void CDropDownListWidgetBase::DetachTarget()
{
	CPopupMenu_CMenuItemTarget::Detach(m_ItemTarget, msg<id>(GetPopUpButton(), Sel().menu));
}

void CDropDownListWidgetBase::Destroy()
{
	DetachTarget();
	CWidget::Destroy();
}

int CDropDownListWidgetBase::ReserveItems(int count, int)
{
	return count;
}

int CDropDownListWidgetBase::AddItem(const char* text)
{
	id button = GetPopUpButton();
	if (button == nullptr)
		return 0;
	// The pool drains the objects that the messages below autorelease when the scope ends.
	StandIn::Foundation::CAutoreleasePoolScope pool;
	id title = OSXGUIUtils::CreateNSString(text);
	// The count before adding is the new item's index: with 3 items, the new one is item 3, and it
	// is fetched back at that index so its target and action can be set.
	const NSInteger index = msg<NSInteger>(button, Sel().numberOfItems);
	msg<void>(button, Sel().addItemWithTitle, title);
	id item = msg<id>(button, Sel().itemAtIndex, index);
	msg<void>(item, Sel().setTarget, m_ItemTarget);
	msg<void>(item, Sel().setAction, Sel().menuItemSelected);
	// Balances the CreateNSString above, after addItemWithTitle: has been sent.
	CFRelease(title);
	return static_cast<int>(index);
}

int CDropDownListWidgetBase::GetItemCount() const
{
	return static_cast<int>(msg<NSInteger>(GetPopUpButton(), Sel().numberOfItems));
}

void CDropDownListWidgetBase::SelectItem(int index)
{
	msg<void>(GetPopUpButton(), Sel().selectItemAtIndex, NSInteger{index});
}

void CDropDownListWidgetBase::SetFont(const Graphics::IFont& font)
{
	m_Font.reset(font.Clone());
	ApplyFont();
}

void CDropDownListWidgetBase::ApplyFont()
{
	// With no kept font, or with a font that has no native font, the button keeps its current
	// font.
	id nativeFont = m_Font != nullptr ? OSXGUIUtils::CastToFont(m_Font->GetNativeFont()) : nullptr;
	if (nativeFont != nullptr)
		msg<void>(GetPopUpButton(), Sel().setFont, nativeFont);
}

bool CDropDownListWidgetBase::CreateNative(IWidget* parent)
{
	const bool created = CreateNativeView(parent != nullptr ? static_cast<id>(parent->GetNativeHandle()) : nullptr,
	                                      objc_getClass("NSPopUpButton"), "CDropDownListWidgetBase");
	id button = GetPopUpButton();
	// Pop-up rather than pull-down, so the title shows the selected item; items are not enabled
	// automatically.
	msg<void>(button, Sel().setPullsDown, NO);
	msg<void>(button, Sel().setAutoenablesItems, NO);
	ApplyFont();
	// The target is given the button's menu, which DetachTarget later passes to Detach.
	CPopupMenu_CMenuItemTarget::SetMenu(m_ItemTarget, msg<id>(button, Sel().menu));
	return created;
}

void CDropDownListWidgetBase::OnItemSelected(int index)
{
	id button = GetPopUpButton();
	// The button's value is set to the index and its title resynchronised before any handler call,
	// so the handler sees the new choice.
	msg<void>(button, Sel().setObjectValue, msg<id>(objc_getClass("NSNumber"), Sel().numberWithInt, index));
	msg<void>(button, Sel().synchronizeTitleAndSelectedItem);
	// Any handler call may delete this list. The local copy keeps the flag readable, each step
	// returns once the destructor has cleared it, and the handler is fetched again before each
	// call.
	const std::shared_ptr<bool> alive = m_Alive;
	if (IDropDownListEventsHandler* handler = GetEventsHandler())
		handler->OnSelectionStarted();
	if (!*alive)
		return;
	if (IDropDownListEventsHandler* handler = GetEventsHandler())
		handler->OnSelectionChanged(index);
	if (!*alive)
		return;
	if (IDropDownListEventsHandler* handler = GetEventsHandler())
		handler->OnSelectionEnded();
}

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
