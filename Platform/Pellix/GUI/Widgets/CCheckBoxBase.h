// The native check box, or a push-on/push-off button in the push-button style: each click reaches the
// events handler a derived class supplies, then the click event. The checked state is the native
// button's own.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/GUI/IButtonEventsHandler.h"
#include "Platform/Pellix/GUI/CWidget.h"

#include <memory>

namespace Pellix
{
namespace GUI
{
namespace Widgets
{

class CCheckBoxBase : public CWidget
{
public:
	// 18 x 18, a tab stop, the check-box style.
	CCheckBoxBase();
	// Points the native button at no target before the target goes.
	~CCheckBoxBase() override;

	Core::IEventProvider* GetClickEvent() { return &m_ClickEvent; }
	// Kept as the caption and shown at once when the button exists; before creation only kept.
	void SetText(const char* text);
	// Kept, and applied now and at every creation.
	void SetButtonStyle(bool pushButton);
	void SetChecked(bool checked);
	// False without a native button.
	bool IsChecked() const;
	virtual IButtonEventsHandler* GetEventsHandler() = 0;
	bool CreateNative(IWidget* parent) override;
	void Destroy() override;
	// The click command's body: the handler's OnClicked, then the click event.
	void OnAction();

private:
	id GetButton() const;

	Core::CEventProvider m_ClickEvent;
	id m_ActionTarget = nullptr;
	Core::TCommand<CCheckBoxBase> m_ClickCommand;
	bool m_PushButtonStyle = false;
	Core::CCharString m_Caption;
	// Tells a click still running that the handler deleted the check box.
	std::shared_ptr<bool> m_Alive;
};

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
