/*
 * Wraps an NSButton. The constructor makes an action target around the click command, and
 * CreateNative makes the view and configures it with that target. A click reaches OnAction, which
 * notifies the click event. Both Destroy and the destructor detach the target from the button, and
 * the destructor does so before releasing it.
 */
#include "Platform/Pellix/GUI/Widgets/CButton.h"

#include "Platform/Pellix/GUI/COSXActionTarget.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "Platform/Pellix/GUI/Widgets/NativeButtonFunctions.h"
#include "StandIn/AppKit/NSControls.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{
namespace Widgets
{

CButton::CButton() : m_ClickCommand(this, &CButton::OnAction)
{
	// Members are fully built when the body runs, so the command's address can go to the target;
	// the destructor releases what Create returns.
	m_ActionTarget = COSXActionTarget::Create(&m_ClickCommand);
	SetSize(Core::C2DPoint(80, 25));
	SetTabStop(true);
}

CButton::~CButton()
{
	DetachTarget();
	CFRelease(m_ActionTarget);
}

id CButton::GetButton() const
{
	return NativeButton::Cast(GetView());
}

void CButton::DetachTarget()
{
	NativeButton::SetTarget(GetButton(), nullptr);
}

void CButton::Destroy()
{
	DetachTarget();
	CWidget::Destroy();
}

void CButton::SetText(const char* text)
{
	m_Caption = text;
	NativeButton::SetTitle(GetButton(), text);
}

void CButton::SetDefault(bool on)
{
	id button = GetButton();
	id window = NativeButton::GetWindow(button);
	// The default button cell belongs to the window, so a button not yet in a window has nothing
	// to change.
	if (window == nullptr)
		return;
	id cell = NativeButton::GetCell(button);
	// When turning off, the cell is cleared only if it is this button's, so another button that is
	// the default stays the default.
	if (on)
		NativeButton::SetDefaultButtonCell(window, cell);
	else if (NativeButton::GetDefaultButtonCell(window) == cell)
		NativeButton::SetDefaultButtonCell(window, nullptr);
}

void CButton::Click()
{
	NativeButton::PerformClick(GetButton());
}

bool CButton::CreateNative(IWidget* parent)
{
	const bool created = CreateNativeView(parent != nullptr ? static_cast<id>(parent->GetNativeHandle()) : nullptr,
	                                      objc_getClass("NSButton"), "CButton");
	id button = GetButton();
	// The constructor's action target is attached at every creation, since Destroy detaches it.
	NativeButton::Configure(button, NSMomentaryLightButton, NSRoundedBezelStyle, m_ActionTarget);
	return created;
}

void CButton::OnAction()
{
	m_ClickEvent.Notify();
}

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
