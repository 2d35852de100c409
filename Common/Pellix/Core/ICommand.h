// Commands: an object that runs one member function of another object when executed. They are the
// listeners of events, the clients of timers and the jobs of message loops.
#pragma once

#include <type_traits>
#include <utility>

namespace Pellix
{
namespace Core
{

class ICommand
{
public:
	virtual void Execute() = 0;
	virtual ~ICommand() = default;
};

template <typename A> class TIArgCommand
{
public:
	typedef A ArgumentType;

	virtual void Execute(A argument) = 0;
	virtual ~TIArgCommand() = default;
};

template <typename R> class TIReturnCommand
{
public:
	virtual R Execute() = 0;
	virtual ~TIReturnCommand() = default;
};

template <typename R, typename A> class TIArgReturnCommand
{
public:
	virtual R Execute(A argument) = 0;
	virtual ~TIArgReturnCommand() = default;
};

// The member-function commands never own their object: destroying a command leaves the object alone.
// A virtual member is dispatched through the object's own table, so an override is what runs.

template <typename T> class TCommand : public virtual ICommand
{
public:
	typedef void (T::*Method)();

	TCommand(T* object, Method method) : m_Method(method), m_Object(object) {}
	void Execute() override { (m_Object->*m_Method)(); }

private:
	Method m_Method;
	T* m_Object;
};

// The same with the member function fixed when compiled: the listener calls it directly, with no
// member-function pointer to decode and no base to adjust, which counts on paths that run for every
// change of a value (a drag, a persistent value). The object is not owned.
template <typename T, void (T::*M)()> class TMethodCommand final : public ICommand
{
public:
	explicit TMethodCommand(T* object) : m_Object(object) {}
	void Execute() override { (m_Object->*M)(); }

private:
	T* m_Object;
};

template <typename T> class TConstCommand : public virtual ICommand
{
public:
	typedef void (T::*Method)() const;

	TConstCommand(const T* object, Method method) : m_Method(method), m_Object(object) {}
	void Execute() override { (m_Object->*m_Method)(); }

private:
	Method m_Method;
	const T* m_Object;
};

template <typename T, typename A> class TArgCommand : public virtual TIArgCommand<A>
{
public:
	typedef void (T::*Method)(A);
	typedef T ObjectType;

	TArgCommand(T* object, Method method) : m_Method(method), m_Object(object) {}
	void Execute(A argument) override { (m_Object->*m_Method)(std::forward<A>(argument)); }

private:
	Method m_Method;
	T* m_Object;
};

// A one-argument command with its member function fixed when compiled, as TMethodCommand.
template <typename T, typename A, void (T::*M)(A)> class TMethodArgCommand final : public TIArgCommand<A>
{
public:
	explicit TMethodArgCommand(T* object) : m_Object(object) {}
	void Execute(A argument) override { (m_Object->*M)(std::forward<A>(argument)); }

private:
	T* m_Object;
};

template <typename T, typename A> class TConstArgCommand : public virtual TIArgCommand<A>
{
public:
	typedef void (T::*Method)(A) const;
	typedef const T ObjectType;

	TConstArgCommand(const T* object, Method method) : m_Method(method), m_Object(object) {}
	void Execute(A argument) override { (m_Object->*m_Method)(std::forward<A>(argument)); }

private:
	Method m_Method;
	const T* m_Object;
};

template <typename T, typename R> class TReturnCommand : public virtual TIReturnCommand<R>
{
public:
	typedef R (T::*Method)();

	TReturnCommand(T* object, Method method) : m_Method(method), m_Object(object) {}
	R Execute() override { return (m_Object->*m_Method)(); }

private:
	Method m_Method;
	T* m_Object;
};

template <typename T, typename R, typename A>
class TArgReturnCommand : public virtual TIArgReturnCommand<R, A>
{
public:
	typedef R (T::*Method)(A);

	TArgReturnCommand(T* object, Method method) : m_Method(method), m_Object(object) {}
	R Execute(A argument) override { return (m_Object->*m_Method)(std::forward<A>(argument)); }

private:
	Method m_Method;
	T* m_Object;
};

// Turns a one-argument command (a TArgCommand or TConstArgCommand) and a fixed argument into a plain
// command, so that the call can be posted to a thread or kept as a deferred step. A reference argument
// is held by address: the referenced object must outlive the wrapper.
template <typename C> class TArgCommandWrapper : public virtual ICommand
{
public:
	typedef typename C::ArgumentType ArgumentType;

	TArgCommandWrapper(const C& command, ArgumentType argument)
	    : m_Command(command), m_Argument(Hold(argument))
	{
	}
	TArgCommandWrapper(typename C::ObjectType* object, typename C::Method method, ArgumentType argument)
	    : m_Command(object, method), m_Argument(Hold(argument))
	{
	}

	void Execute() override { m_Command.Execute(Release(m_Argument)); }

private:
	typedef std::conditional_t<std::is_reference<ArgumentType>::value, std::remove_reference_t<ArgumentType>*,
	                           std::decay_t<ArgumentType>>
	    Stored;

	static Stored Hold(ArgumentType argument)
	{
		if constexpr (std::is_reference<ArgumentType>::value)
			return &argument;
		else
			return argument;
	}
	static ArgumentType Release(Stored& stored)
	{
		if constexpr (std::is_reference<ArgumentType>::value)
			return static_cast<ArgumentType>(*stored);
		else
			return stored;
	}

	C m_Command;
	Stored m_Argument;
};

} // namespace Core
} // namespace Pellix
