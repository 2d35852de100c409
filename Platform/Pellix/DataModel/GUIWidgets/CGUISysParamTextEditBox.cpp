/*
 * Both boxes copy the control's text into a lock-guarded holder whenever the value changes, then
 * ask the refresh helper to show it: at once on the GUI thread, or through one posted refresh from
 * any other thread.
 */
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"

#include <string>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysParamTextEditBox::CGUISysParamTextEditBox(ICaptureParam& param)
    : Core::TRefHolder<Controls::CParamTextControl, 0>(param), GUI::Widgets::CTextEditBoxBase(&Get()),
      m_Refresh(*this, [this] { Invalidate(); })
{
	// False: the typed number is committed when the editing ends, not on every keystroke.
	SetChangeOnType(false);
	m_Text.Set(Get().GetValue());
}

void CGUISysParamTextEditBox::OnValueChanged()
{
	// On the thread of the change, right after it: the only place the control's text is read.
	m_Text.Set(Get().GetValue());
	Invalidate();
}

void CGUISysParamTextEditBox::Invalidate()
{
	// Off the GUI thread this posts at most one refresh and returns; the posted call comes back
	// here on the GUI thread.
	if (!m_Refresh.IsGUIThreadOrPost())
		return;
	std::string text;
	const bool hasText = m_Text.Get(text);
	// Null clears the field when the control handed over no text.
	ShowText(hasText ? text.c_str() : nullptr);
}

CGUISysStringEditBox::CGUISysStringEditBox(ICaptureString& string)
    : Core::TRefHolder<Controls::CStringControl, 0>(string), GUI::Widgets::CTextEditBoxBase(&Get()),
      m_Refresh(*this, [this] { Invalidate(); })
{
	SetChangeOnType(true);
	m_Text.Set(Get().GetValue());
}

void CGUISysStringEditBox::OnValueChanged()
{
	m_Text.Set(Get().GetValue());
	Invalidate();
}

void CGUISysStringEditBox::Invalidate()
{
	if (!m_Refresh.IsGUIThreadOrPost())
		return;
	std::string text;
	const bool hasText = m_Text.Get(text);
	ShowText(hasText ? text.c_str() : nullptr);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
