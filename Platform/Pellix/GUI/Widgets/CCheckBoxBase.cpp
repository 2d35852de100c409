/*
 * Wraps an NSButton as a switch or as a push-on/push-off button. CreateNative configures the view
 * with the kept style and an action target made around the click command, and each click runs
 * OnAction. A shared flag that the destructor clears lets OnAction notice that the handler's
 * OnClicked deleted the widget.
 */
#include "Platform/Pellix/GUI/Widgets/CCheckBoxBase.h"

#include "Platform/Pellix/GUI/COSXActionTarget.h"
#include "Platform/Pellix/GUI/Widgets/NativeButtonFunctions.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{
namespace Widgets
{

CCheckBoxBase::CCheckBoxBase() : m_ClickCommand(this, &CCheckBoxBase::OnAction), m_Alive(std::make_shared<bool>(true))
{
	m_ActionTarget = COSXActionTarget::Create(&m_ClickCommand);
	SetSize(Core::C2DPoint(18, 18));
	SetTabStop(true);
}

CCheckBoxBase::~CCheckBoxBase()
{
	*m_Alive = false;
	// The flag was cleared just above, so an OnAction still on the stack skips the click event;
	// the target is detached before CFRelease.
	NativeButton::SetTarget(GetButton(), nullptr);
	CFRelease(m_ActionTarget);
}

id CCheckBoxBase::GetButton() const
{
	return NativeButton::Cast(GetView());
}

void CCheckBoxBase::Destroy()
{
	NativeButton::SetTarget(GetButton(), nullptr);
	CWidget::Destroy();
}

void CCheckBoxBase::SetText(const char* text)
{
	m_Caption = text;
	NativeButton::SetTitle(GetButton(), text);
}

void CCheckBoxBase::SetButtonStyle(bool pushButton)
{
	m_PushButtonStyle = pushButton;
	NativeButton::SetPushStyle(GetButton(), pushButton);
}

void CCheckBoxBase::SetChecked(bool checked)
{
	NativeButton::SetState(GetButton(), checked ? NSOnState : NSOffState);
}

bool CCheckBoxBase::IsChecked() const
{
	id button = GetButton();
	// Any native state other than NSOnState reads as unchecked.
	return button != nullptr && NativeButton::GetState(button) == NSOnState;
}

bool CCheckBoxBase::CreateNative(IWidget* parent)
{
	const bool created = CreateNativeView(parent != nullptr ? static_cast<id>(parent->GetNativeHandle()) : nullptr,
	                                      objc_getClass("NSButton"), "CCheckBoxBase");
	id button = GetButton();
	// The style kept by SetButtonStyle before creation takes effect here; the switch gets bezel
	// style 0.
	NativeButton::Configure(button, m_PushButtonStyle ? NSPushOnPushOffButton : NSSwitchButton,
	                        m_PushButtonStyle ? NSBezelStyle{NSRoundedBezelStyle} : NSBezelStyle{0}, m_ActionTarget);
	// A derived check box takes its mark from its model here.
	Invalidate();
	return created;
}

void CCheckBoxBase::OnAction()
{
	// The local copy keeps the flag readable even if OnClicked deletes this object, and the click
	// event is touched only while it is still true.
	const std::shared_ptr<bool> alive = m_Alive;
	if (IButtonEventsHandler* handler = GetEventsHandler())
		handler->OnClicked();
	if (*alive)
		m_ClickEvent.Notify();
}

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
