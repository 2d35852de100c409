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
		delete command;
		command = nullptr;
	}
}

void CEventProvider::RemoveListener(const ICommand* command)
{
	m_Listeners.Remove(command);
}

namespace
{
thread_local int t_NotifyDepth = 0;
thread_local std::uint64_t t_NotificationCount = 0;
thread_local std::uint64_t t_OutermostNotification = 0;

class CNotification
{
public:
	CNotification()
	{
		if (t_NotifyDepth++ == 0)
			t_OutermostNotification = ++t_NotificationCount;
	}
	~CNotification()
	{
		if (--t_NotifyDepth == 0)
			t_OutermostNotification = 0;
	}
	CNotification(const CNotification&) = delete;
	CNotification& operator=(const CNotification&) = delete;
};
} // namespace

void CEventProvider::Notify()
{
	const CNotification notification;
	m_Listeners.Run([](ICommand& listener) { listener.Execute(); });
}

std::uint64_t CEventProvider::GetOutermostNotification()
{
	return t_OutermostNotification;
}

} // namespace Core
} // namespace Pellix
