// Which button of a window is the default button (the one the Return key presses): the one set last,
// and after that the one whose keyboard focus changed last. Each window keeps one.
//
// A button stays registered from its first SetDefaultButton until the manager goes; there is no
// unregistration, so the manager must not outlive its buttons' focus events.
#pragma once

#include "Pellix/Core/ICommand.h"

#include <vector>

namespace Pellix
{
namespace GUI
{

class IButton;

class CDefaultButtonManager
{
public:
	CDefaultButtonManager() = default;
	CDefaultButtonManager(const CDefaultButtonManager&) = delete;
	CDefaultButtonManager& operator=(const CDefaultButtonManager&) = delete;
	// Takes its commands off the buttons' focus events and deletes them; the buttons keep their
	// default state.
	virtual ~CDefaultButtonManager();

	// Registers the button on first sight, takes the default state from the current default button
	// (also when it is the same button) and gives it to the new one. Null forgets the current default
	// without taking its default state away.
	void SetDefaultButton(IButton* button);
	IButton* GetDefaultButton() const { return m_Default; }

	// Run by a registered button's focus changes: that button becomes the default.
	class CButtonFocusCommand : public virtual Core::ICommand
	{
	public:
		CButtonFocusCommand(CDefaultButtonManager& manager, IButton& button) : m_Manager(&manager), m_Button(&button) {}
		void Execute() override;

	private:
		CDefaultButtonManager* m_Manager;
		IButton* m_Button;
	};

private:
	struct SEntry
	{
		IButton* button;
		Core::ICommand* command;
	};

	void AddButton(IButton& button);

	IButton* m_Default = nullptr;
	std::vector<SEntry> m_Entries;
};

} // namespace GUI
} // namespace Pellix
