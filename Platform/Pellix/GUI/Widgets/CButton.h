// The native push button: an NSButton whose clicks notify the click event; a dialog's default-button
// manager marks it as the button the Return key presses.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/GUI/IButton.h"
#include "Platform/Pellix/GUI/CWidget.h"

namespace Pellix
{
namespace GUI
{
namespace Widgets
{

class CButton : public CWidget, public virtual IButton
{
public:
	// 80 x 25, a tab stop.
	CButton();
	// Points the native button at no target before the target goes, so a native button kept elsewhere
	// reaches nothing.
	~CButton() override;

	Core::IEventProvider* GetClickEvent() { return &m_ClickEvent; }
	// Kept as the caption and shown at once when the button exists; before creation only kept.
	void SetText(const char* text);
	// True: the window's default button cell becomes this button's; false: only this button stops
	// being the default. Nothing for a button in no window.
	void SetDefault(bool on) override;
	// As a user click: the click event fires. Nothing without a native button.
	void Click() override;
	bool CreateNative(IWidget* parent) override;
	void Destroy() override;
	// The click command's body.
	void OnAction();

private:
	id GetButton() const;
	void DetachTarget();

	Core::CEventProvider m_ClickEvent;
	id m_ActionTarget = nullptr;
	Core::TCommand<CButton> m_ClickCommand;
	Core::CCharString m_Caption;
};

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
