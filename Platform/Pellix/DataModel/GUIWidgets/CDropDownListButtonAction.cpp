/*
 * Builds a menu button's step menu and the reset handling in front of the button. Execute copies
 * the edited parameter's description into a private entry parameter. It sets that copy to each
 * step's value in turn and reads the text viewer bound to the copy to title the step's entry. It
 * then pops the menu up between StartCapture and StopCapture. The user control passes mouse and
 * key input on to the inner targets and adds a reset to the default.
 */
#include "Platform/Pellix/DataModel/GUIWidgets/CDropDownListButtonAction.h"

#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"
#include "Pellix/DataModel/Objects/CAction.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/IWidget.h"
#include "Pellix/GUI/PlatformServices.h"
#include "Platform/Pellix/GUI/CPopupMenu.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
bool IsResetKey(const GUI::IKeyEvent& event)
{
	return event.GetKeyCode() == GUI::kKeyCharacter && (event.GetCharacter() == 'd' || event.GetCharacter() == 'D');
}

// Entry i of n; a single entry stands at 0, where the menu showed it.
float EntryPosition(int index, int count)
{
	// With 5 entries, entry 2 sits at 2/4 = 0.5, and the last one at 1.
	return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
}
} // namespace

// m_EntryText binds to m_EntryParam, which is declared and so constructed earlier.
CDropDownListButtonAction::CDropDownListButtonAction(GUI::ILightWidget* widget, ICaptureParam& param)
    : m_Widget(widget), m_Control(param), m_EntryText(m_EntryParam)
{
}

void CDropDownListButtonAction::Execute()
{
	GUI::IWidget* host = m_Widget != nullptr ? m_Widget->GetHostWidget() : nullptr;
	if (host == nullptr)
		return;
	const int count = m_Control.GetStepsCount();
	if (count <= 0 || count > kMaxEntries)
		return;
	GUI::CPopupMenu menu;
	// The copy gives the entry parameter the edited parameter's description, so each step's value
	// is formatted the way the edited parameter would format it.
	m_EntryParam.GetParamInfo().CopyFrom(m_Control.GetParamInfo());
	for (int i = 0; i < count; ++i)
	{
		// The step values go to the copy, so building the menu leaves the edited parameter
		// unchanged.
		m_EntryParam.SetValue(m_Control.PositionToValue(EntryPosition(i, count)));
		Objects::CAction* entry = new Objects::CAction();
		entry->GetActionInfo().SetName(m_EntryText.GetValue());
		menu.AddAction(entry, true);
	}
	menu.CheckItem(PositionToIndex(m_Control.GetPosition(), count), true);
	// Capture starts only once the menu is built and stops after any choice. A pick is one
	// gesture, and a dismissal still starts and stops one.
	m_Control.StartCapture();
	Core::C2DPoint at = m_Widget->GetAbsolutePosition();
	// Adding the width to the absolute position moves the point to the widget's right edge; it is
	// then converted to screen coordinates for Popup.
	at.x += m_Widget->GetSize().x;
	GUI::ConvertWidgetPointToScreen(*host, at);
	const int chosen = menu.Popup(host, at);
	// Dismissed (-1), or an index the menu should not have: nothing is set.
	if (chosen >= 0 && chosen < count)
		m_Control.SetPosition(EntryPosition(chosen, count));
	m_Control.StopCapture();
}

CSkinParamDropDownUserControl::CSkinParamDropDownUserControl(GUI::IMouseTarget* innerMouse,
                                                             GUI::IKeyboardTarget* innerKeys,
                                                             Controls::IParamControl& control)
    : GUI::CMouseTarget(innerMouse), GUI::CKeyboardTarget(innerKeys), m_Control(&control)
{
}

void CSkinParamDropDownUserControl::OnRightClick(const GUI::IMouseEvent& event)
{
	// The inner target handles the click before the reset.
	GUI::CMouseTarget::OnRightClick(event);
	m_Control->StartCapture();
	m_Control->ResetToDefault();
	m_Control->StopCapture();
}

bool CSkinParamDropDownUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
	return IsResetKey(event) || GUI::CKeyboardTarget::AcceptsKey(event);
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
	// The key goes on to the inner target after the reset as well.
	if (IsResetKey(event))
		m_Control->ResetToDefault();
	GUI::CKeyboardTarget::OnKeyDown(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
