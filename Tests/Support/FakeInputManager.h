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
	// As the host does: the focus and the capture are forgotten when they are the widget or lie below it.
	void ForgetWidget(const Pellix::GUI::ILightWidget& widget) override
	{
		if (IsWithin(m_Focus, widget))
			m_Focus = nullptr;
		if (IsWithin(m_Capture, widget))
			m_Capture = nullptr;
	}

private:
	static bool IsWithin(const Pellix::GUI::ILightWidget* held, const Pellix::GUI::ILightWidget& widget)
	{
		for (; held != nullptr; held = held->GetParent())
		{
			if (held == &widget)
				return true;
		}
		return false;
	}

	Pellix::GUI::ILightWidget* m_Focus = nullptr;
	Pellix::GUI::ILightWidget* m_Capture = nullptr;
};

} // namespace PellixTest
