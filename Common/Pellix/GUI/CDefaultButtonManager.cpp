/*
 * Each registered button gets one focus command, kept with the button so the destructor can take
 * it off that button's focus event. A focus change runs the command, which calls SetDefaultButton
 * for its button.
 */
#include "Pellix/GUI/CDefaultButtonManager.h"

#include "Pellix/GUI/IButton.h"

namespace Pellix
{
namespace GUI
{

CDefaultButtonManager::~CDefaultButtonManager()
{
	for (SEntry& entry : m_Entries)
		entry.button->GetFocusChangedEvent().RemoveListener(entry.command, true);
}

void CDefaultButtonManager::SetDefaultButton(IButton* button)
{
	if (button != nullptr)
	{
		bool known = false;
		// A button already listed gets no second command on its focus event.
		for (const SEntry& entry : m_Entries)
			known = known || entry.button == button;
		if (!known)
			AddButton(*button);
		if (m_Default != nullptr)
			m_Default->SetDefault(false);
		button->SetDefault(true);
	}
	m_Default = button;
}

void CDefaultButtonManager::AddButton(IButton& button)
{
	Core::ICommand* command = new CButtonFocusCommand(*this, button);
	button.GetFocusChangedEvent().AddListener(command);
	m_Entries.push_back(SEntry{&button, command});
}

void CDefaultButtonManager::CButtonFocusCommand::Execute()
{
	m_Manager->SetDefaultButton(m_Button);
}

} // namespace GUI
} // namespace Pellix
