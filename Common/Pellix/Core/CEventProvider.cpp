/*
 * Passes registrations and removals to the listener list, and on notification has that list call
 * Execute on its commands.
 */
#include "Pellix/Core/CEventProvider.h"

namespace Pellix
{
namespace Core
{

void CEventProvider::AddListener(ICommand* command)
{
	m_Listeners.Add(command);
}

void CEventProvider::AddListener(ICommand& command)
{
	AddListener(&command);
}

void CEventProvider::RemoveListener(ICommand*& command, bool destroy)
{
	if (command == nullptr)
		return;
	m_Listeners.Remove(command);
	if (destroy)
	{
		// The command is deleted even when it was never registered, so only its owner should pass
		// destroy.
		delete command;
		command = nullptr;
	}
}

void CEventProvider::RemoveListener(const ICommand* command)
{
	m_Listeners.Remove(command);
}

void CEventProvider::NotifyListeners()
{
	m_Listeners.Run([](ICommand& listener) { listener.Execute(); });
}

} // namespace Core
} // namespace Pellix
