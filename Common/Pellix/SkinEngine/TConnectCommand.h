// Deferred connections by id: a MODEL element names other objects by id, and these commands look
// each id up when the MODEL element ends and hand the object found to a member of the element's
// own object. The three differ only in how the member takes the object.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"

#include <functional>
#include <utility>

namespace Pellix
{
namespace SkinEngine
{

// The dictionary and the target are not owned; the id is copied.
template <class Target, class Source, class Member>
class TConnectCommandBase : public virtual Core::TIReturnCommand<bool>
{
public:
	TConnectCommandBase(ISkinDynamicObjectsDictionary* dictionary, Target* target, Member member,
	                    const char* id)
	    : m_Dictionary(dictionary), m_Target(target), m_Member(member), m_Id(id)
	{
	}

	// False, with the lookup's error in the dictionary's log, when the id names no object of the
	// kind; the target is then left alone.
	bool Execute() override
	{
		Source* source = FindDynamicObject<Source>(*m_Dictionary, m_Id.GetString(), true);
		if (source == nullptr)
			return false;
		Call(*source);
		return true;
	}

protected:
	virtual void Call(Source& source) = 0;
	template <typename... A> void Invoke(A&&... arguments)
	{
		std::invoke(m_Member, m_Target, std::forward<A>(arguments)...);
	}

	ISkinDynamicObjectsDictionary* m_Dictionary;
	Target* m_Target;
	Member m_Member;
	Core::CCharString m_Id;
};

// Arg is what the member takes (the source interface, const or not, as a pointer or a reference).
template <class Target, class Source, class Arg = const Source*>
class TConnectCommand : public TConnectCommandBase<Target, Source, void (Target::*)(Arg)>
{
	typedef TConnectCommandBase<Target, Source, void (Target::*)(Arg)> Base;

public:
	using Base::Base;

protected:
	void Call(Source& source) override { this->Invoke(&source); }
};

template <class Target, class Source, class Arg = const Source&>
class TConnectByRefCommand : public TConnectCommandBase<Target, Source, void (Target::*)(Arg)>
{
	typedef TConnectCommandBase<Target, Source, void (Target::*)(Arg)> Base;

public:
	using Base::Base;

protected:
	void Call(Source& source) override { this->Invoke(source); }
};

template <class Target, class Source, class Arg = const Source&>
class TConnectByRefWithIdCommand
    : public TConnectCommandBase<Target, Source, void (Target::*)(const char*, Arg)>
{
	typedef TConnectCommandBase<Target, Source, void (Target::*)(const char*, Arg)> Base;

public:
	using Base::Base;

protected:
	void Call(Source& source) override { this->Invoke(this->m_Id.GetString(), source); }
};

} // namespace SkinEngine
} // namespace Pellix
