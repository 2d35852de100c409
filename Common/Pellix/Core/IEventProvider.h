// Events: a provider holds listener commands and runs them all when the event is notified. Listeners
// are never owned by the provider; whoever created a command removes it before either dies.
#pragma once

#include "Pellix/Core/ICommand.h"

namespace Pellix
{
namespace Core
{

class IEventProvider
{
public:
	virtual void AddListener(ICommand* command) = 0;
	virtual void AddListener(ICommand& command) = 0;
	// Removes every entry of the command; with destroy set, also deletes the command and nulls the
	// caller's pointer, whether or not it was registered. A null pointer does nothing.
	virtual void RemoveListener(ICommand*& command, bool destroy) = 0;
	virtual void RemoveListener(const ICommand* command) = 0;
	virtual ~IEventProvider() = default;
};

class INotify
{
public:
	virtual void Notify() = 0;
	virtual ~INotify() = default;
};

template <typename A> class TIArgEventProvider
{
public:
	virtual void AddListener(TIArgCommand<A>* command) = 0;
	virtual void AddListener(TIArgCommand<A>& command) = 0;
	virtual void RemoveListener(TIArgCommand<A>*& command, bool destroy) = 0;
	virtual void RemoveListener(const TIArgCommand<A>* command) = 0;
	virtual ~TIArgEventProvider() = default;
};

template <typename A> class TIArgNotify
{
public:
	virtual void Notify(A argument) = 0;
	virtual ~TIArgNotify() = default;
};

} // namespace Core
} // namespace Pellix
