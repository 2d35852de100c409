// The input manager of a light-widget host, without the host: focus and capture as plain fields. A new
// focus tells the keyboard targets as the host does: the previous holder loses it, the new one gains it
// (also when it already had it).
#pragma once

#include "Pellix/GUI/IInputManager.h"
#include "Pellix/GUI/IInputTargets.h"
#include "Pellix/GUI/ILightWidget.h"

#include "Support/GUIEvents.h"

namespace PellixTest
{

class CFakeInputManager : public virtual Pellix::GUI::IInputManager
{
public:
	Pellix::GUI::ILightWidget* SetFocus(Pellix::GUI::ILightWidget* widget) override
	{
		Pellix::GUI::ILightWidget* previous = m_Focus;
		m_Focus = widget;
		CTestEvent event("focus");
		if (previous != nullptr && previous != widget)
			previous->GetKeyboardTarget()->OnFocusLost(event);
		if (widget != nullptr)
			widget->GetKeyboardTarget()->OnFocusGained(event);
		return previous;
	}
	Pellix::GUI::ILightWidget* GetFocus() const override { return m_Focus; }
	Pellix::GUI::ILightWidget* SetCapture(Pellix::GUI::ILightWidget* widget) override
	{
		Pellix::GUI::ILightWidget* previous = m_Capture;
		m_Capture = widget;
		return previous;
	}
	Pellix::GUI::ILightWidget* GetCapture() const override { return m_Capture; }
	bool IsCapturing(const Pellix::GUI::ILightWidget* widget) const override { return widget == m_Capture; }

private:
	Pellix::GUI::ILightWidget* m_Focus = nullptr;
	Pellix::GUI::ILightWidget* m_Capture = nullptr;
};

} // namespace PellixTest
