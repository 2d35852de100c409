// An event that hands one argument to every listener (an invalidated rectangle, a mouse position, an
// index). Same order, re-entrancy and removal rules as CEventProvider.
#pragma once

#include "Pellix/Core/IEventProvider.h"
#include "Pellix/Core/TListenerList.h"

namespace Pellix
{
namespace Core
{

template <typename A>
class TArgEventProvider : public virtual TIArgEventProvider<A>, public virtual TIArgNotify<A>
{
public:
	TArgEventProvider() = default;
	TArgEventProvider(const TArgEventProvider&) = delete;
	TArgEventProvider& operator=(const TArgEventProvider&) = delete;
	~TArgEventProvider() override = default;

	void AddListener(TIArgCommand<A>* command) override { m_Listeners.Add(command); }
	void AddListener(TIArgCommand<A>& command) override { AddListener(&command); }
	void RemoveListener(TIArgCommand<A>*& command, bool destroy) override
	{
		if (command == nullptr)
			return;
		RemoveListener(static_cast<const TIArgCommand<A>*>(command));
		if (destroy)
		{
			delete command;
			command = nullptr;
		}
	}
	void RemoveListener(const TIArgCommand<A>* command) override { m_Listeners.Remove(command); }

	void Notify(A argument) override
	{
		// Every listener gets the argument as given: a reference argument is never copied.
		m_Listeners.Run([&argument](TIArgCommand<A>& listener)
		                { listener.Execute(static_cast<A>(argument)); });
	}

private:
	TListenerList<TIArgCommand<A>> m_Listeners;
};

} // namespace Core
} // namespace Pellix
