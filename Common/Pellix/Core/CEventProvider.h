// The event of the framework: runs its listener commands in the order they were added, synchronously
// on the notifying thread. Takes no lock; one thread at a time (CMTEventProvider is the locked one).
#pragma once

#include "Pellix/Core/IEventProvider.h"
#include "Pellix/Core/TListenerList.h"

namespace Pellix
{
namespace Core
{

class CEventProvider : public virtual IEventProvider, public virtual INotify
{
public:
	CEventProvider() = default;
	CEventProvider(const CEventProvider&) = delete;
	CEventProvider& operator=(const CEventProvider&) = delete;
	// Frees the entries; no listener is deleted.
	~CEventProvider() override = default;

	// A null command is ignored.
	void AddListener(ICommand* command) override;
	// Goes through the pointer overload, so a derived provider's override applies.
	void AddListener(ICommand& command) override;
	void RemoveListener(ICommand*& command, bool destroy) override;
	void RemoveListener(const ICommand* command) override;

	// A listener that notifies this provider again runs the others once more but not itself; a
	// listener may remove itself, add others or destroy the provider while it runs. Inline, so that an
	// owner notifying an event nobody listens to pays for one test, not for a call.
	void Notify() override
	{
		if (m_Listeners.HasEntries())
			NotifyListeners();
	}

	// The innermost notification running now, as a number this provider gave no other one; 0 when
	// none runs. The listeners of one notification all see the same number.
	unsigned long long GetRunningNotification() const { return m_Listeners.GetRunningPass(); }

private:
	void NotifyListeners();

	TListenerList<ICommand> m_Listeners;
};

} // namespace Core
} // namespace Pellix
