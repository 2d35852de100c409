/*
 * Thin wrappers that send AppKit button messages through the Objective-C runtime. The selectors
 * are registered once, on the first call to Sel(), and every function reuses them. Cast checks a
 * view against NSButton, Configure sets up a new button and routes its clicks to a target, and the
 * other functions read or change one property each.
 */
#include "Platform/Pellix/GUI/Widgets/NativeButtonFunctions.h"

#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{
namespace Widgets
{
namespace NativeButton
{

namespace
{
// Registering a selector for each message would repeat a runtime lookup, so all of them are looked
// up together once, when the struct is built.
struct SSelectors
{
	SEL setAllowsMixedState = sel_registerName("setAllowsMixedState:");
	SEL setButtonType = sel_registerName("setButtonType:");
	SEL setBezelStyle = sel_registerName("setBezelStyle:");
	SEL setAction = sel_registerName("setAction:");
	SEL setTarget = sel_registerName("setTarget:");
	SEL onAction = sel_registerName("onAction:");
	SEL setTitle = sel_registerName("setTitle:");
	SEL state = sel_registerName("state");
	SEL setState = sel_registerName("setState:");
	SEL performClick = sel_registerName("performClick:");
	SEL cell = sel_registerName("cell");
	SEL window = sel_registerName("window");
	SEL defaultButtonCell = sel_registerName("defaultButtonCell");
	SEL setDefaultButtonCell = sel_registerName("setDefaultButtonCell:");
};

const SSelectors& Sel()
{
	// A function-local static is initialised once, on first use, and that initialisation is
	// thread-safe in C++11.
	static const SSelectors s_Selectors;
	return s_Selectors;
}
} // namespace

id Cast(id view)
{
	// The class is looked up on the first call and reused after that.
	static OSXGUIUtils::CSystemClass s_Button("NSButton");
	return OSXGUIUtils::CastToClass(view, s_Button.Get());
}

void Configure(id button, NSButtonType type, NSBezelStyle bezel, id target)
{
	// Without mixed state allowed, clicks move the button between on and off only.
	msg<void>(button, Sel().setAllowsMixedState, NO);
	msg<void>(button, Sel().setButtonType, type);
	if (bezel != 0)
		msg<void>(button, Sel().setBezelStyle, bezel);
	// The button sends onAction: to the target when it is clicked.
	msg<void>(button, Sel().setAction, Sel().onAction);
	msg<void>(button, Sel().setTarget, target);
}

void SetPushStyle(id button, bool push)
{
	if (push)
	{
		// Push-on/push-off keeps the state after a click, and the rounded bezel draws it as a push
		// button.
		msg<void>(button, Sel().setButtonType, NSButtonType{NSPushOnPushOffButton});
		msg<void>(button, Sel().setBezelStyle, NSBezelStyle{NSRoundedBezelStyle});
	}
	else
		msg<void>(button, Sel().setButtonType, NSButtonType{NSSwitchButton});
}

void SetTarget(id button, id target)
{
	msg<void>(button, Sel().setTarget, target);
}

void SetTitle(id button, const char* text)
{
	// Returns before the string is made, so nothing is allocated for nil.
	if (button == nullptr)
		return;
	id title = OSXGUIUtils::CreateNSString(text);
	msg<void>(button, Sel().setTitle, title);
	// Gives back the reference that CreateNSString returned.
	CFRelease(title);
}

NSInteger GetState(id button)
{
	return msg<NSInteger>(button, Sel().state);
}

void SetState(id button, NSInteger state)
{
	msg<void>(button, Sel().setState, state);
}

void PerformClick(id button)
{
	// Behaves like a user click, so the action also reaches the target. A nil sender is passed.
	msg<void>(button, Sel().performClick, static_cast<id>(nullptr));
}

id GetCell(id button)
{
	return msg<id>(button, Sel().cell);
}

id GetWindow(id button)
{
	return msg<id>(button, Sel().window);
}

id GetDefaultButtonCell(id window)
{
	return msg<id>(window, Sel().defaultButtonCell);
}

void SetDefaultButtonCell(id window, id cell)
{
	msg<void>(window, Sel().setDefaultButtonCell, cell);
}

} // namespace NativeButton
} // namespace Widgets
} // namespace GUI
} // namespace Pellix
