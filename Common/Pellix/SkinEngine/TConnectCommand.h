// Deferred connections by id: a MODEL element names other objects by id, and these commands look
// each id up when the MODEL element ends and hand the object found to a member of the element's
// own object. The three differ only in how the member takes the object.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Pellix/SkinEngine/ISkinModel.h"

#include <functional>
#include <memory>
#include <utility>

namespace Pellix
{
namespace SkinEngine
{

// The placeholder a binding of the kind falls back to when its object leaves the model; null for
// kinds that have none.
template <class Source> Source* GetBindingPlaceholder(ISkinModel&)
{
	return nullptr;
}
template <> inline DataModel::IConstCaptureParam* GetBindingPlaceholder(ISkinModel& model)
{
	return model.GetMissingParam();
}
template <> inline DataModel::ICaptureParam* GetBindingPlaceholder(ISkinModel& model)
{
	return model.GetMissingParam();
}
template <> inline DataModel::IConstCaptureCurve* GetBindingPlaceholder(ISkinModel& model)
{
	return model.GetMissingCurve();
}
template <> inline DataModel::ICaptureCurve* GetBindingPlaceholder(ISkinModel& model)
{
	return model.GetMissingCurve();
}
template <> inline DataModel::IConstCaptureSurface* GetBindingPlaceholder(ISkinModel& model)
{
	return model.GetMissingSurface();
}
template <> inline DataModel::IConstCaptureString* GetBindingPlaceholder(ISkinModel& model)
{
	return model.GetMissingString();
}
template <> inline DataModel::ICaptureString* GetBindingPlaceholder(ISkinModel& model)
{
	return model.GetMissingString();
}
template <> inline DataModel::Objects::IConstAction* GetBindingPlaceholder(ISkinModel& model)
{
	return model.GetMissingAction();
}
// The placeholder parameter's own info: a configuration bound to it reads it, never changes it.
template <> inline DataModel::Objects::IConstParamInfo* GetBindingPlaceholder(ISkinModel& model)
{
	return const_cast<DataModel::Objects::IConstParamInfo*>(&model.GetMissingParam()->GetInfo());
}

// A connect command that can leave an undo behind: once it has connected its object, the lookup
// model is told how to bind the target to a placeholder when the object leaves it.
class IBindingConnectCommand
{
public:
	// The lookup model receives the binding under the owner's key (ISkinModel::AddBinding).
	virtual void SetBinding(ISkinModel* lookupModel, const void* owner) = 0;
	virtual ~IBindingConnectCommand() = default;
};

// The dictionary and the target are not owned; the id is copied.
template <class Target, class Source, class Member>
class TConnectCommandBase : public virtual Core::TIReturnCommand<bool>, public IBindingConnectCommand
{
public:
	TConnectCommandBase(ISkinDynamicObjectsDictionary* dictionary, Target* target, Member member,
	                    const char* id)
	    : m_Dictionary(dictionary), m_Target(target), m_Member(member), m_Id(id), m_BindingModel(nullptr),
	      m_Owner(nullptr)
	{
	}

	void SetBinding(ISkinModel* lookupModel, const void* owner) override
	{
		m_BindingModel = lookupModel;
		m_Owner = owner;
	}

	// False, with the lookup's error in the dictionary's log, when the id names no object of the
	// kind; the target is then left alone.
	bool Execute() override
	{
		Source* source = FindDynamicObject<Source>(*m_Dictionary, m_Id.GetString(), true);
		if (source == nullptr)
			return false;
		Call(*source);
		if (m_BindingModel != nullptr)
		{
			if (Core::ICommand* unbind = MakeUnbind(*source))
				m_BindingModel->AddBinding(m_Id.GetString(), m_Owner, unbind);
		}
		return true;
	}

protected:
	// Runs a copy of the command's call with the placeholder.
	class CUnbind : public Core::ICommand
	{
	public:
		CUnbind(TConnectCommandBase* call, Source* placeholder) : m_Call(call), m_Placeholder(placeholder) {}
		void Execute() override { m_Call->Call(*m_Placeholder); }

	private:
		std::unique_ptr<TConnectCommandBase> m_Call;
		Source* m_Placeholder;
	};

	virtual void Call(Source& source) = 0;
	virtual TConnectCommandBase* Clone() const = 0;
	// What undoes the connection to the source: by default the same call with the kind's placeholder;
	// null when the kind has none.
	virtual Core::ICommand* MakeUnbind(Source& /*source*/)
	{
		Source* placeholder = GetBindingPlaceholder<Source>(*m_BindingModel);
		return placeholder != nullptr ? new CUnbind(Clone(), placeholder) : nullptr;
	}
	template <typename... A> void Invoke(A&&... arguments)
	{
		std::invoke(m_Member, m_Target, std::forward<A>(arguments)...);
	}

	ISkinDynamicObjectsDictionary* m_Dictionary;
	Target* m_Target;
	Member m_Member;
	Core::CCharString m_Id;
	ISkinModel* m_BindingModel;
	const void* m_Owner;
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
	Base* Clone() const override
	{
		return new TConnectCommand(this->m_Dictionary, this->m_Target, this->m_Member, this->m_Id);
	}
};

template <class Target, class Source, class Arg = const Source&>
class TConnectByRefCommand : public TConnectCommandBase<Target, Source, void (Target::*)(Arg)>
{
	typedef TConnectCommandBase<Target, Source, void (Target::*)(Arg)> Base;

public:
	using Base::Base;

protected:
	void Call(Source& source) override { this->Invoke(source); }
	Base* Clone() const override
	{
		return new TConnectByRefCommand(this->m_Dictionary, this->m_Target, this->m_Member, this->m_Id);
	}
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
	Base* Clone() const override
	{
		return new TConnectByRefWithIdCommand(this->m_Dictionary, this->m_Target, this->m_Member, this->m_Id);
	}
};

// A connection by id whose undo is a release of its own instead of a call with a placeholder, for
// targets that must let go of an end rather than take another: a multiple link cannot drop one of
// its ends, a formula keeps the value it was last given, a link keeps its destination's value. Once
// the inner command has connected, the lookup model is told to run the release when the id leaves it.
class CReleasingConnectCommand : public virtual Core::TIReturnCommand<bool>, public IBindingConnectCommand
{
public:
	// Takes the inner command over; the id is copied.
	CReleasingConnectCommand(Core::TIReturnCommand<bool>* connect, const char* id,
	                         std::function<void()> release)
	    : m_Connect(connect), m_Id(id), m_Release(std::move(release)), m_BindingModel(nullptr),
	      m_Owner(nullptr)
	{
	}

	void SetBinding(ISkinModel* lookupModel, const void* owner) override
	{
		m_BindingModel = lookupModel;
		m_Owner = owner;
	}

	bool Execute() override
	{
		if (!m_Connect->Execute())
			return false;
		if (m_BindingModel != nullptr)
			m_BindingModel->AddBinding(m_Id.GetString(), m_Owner, new CRelease(m_Release));
		return true;
	}

private:
	class CRelease : public Core::ICommand
	{
	public:
		explicit CRelease(std::function<void()> release) : m_Release(std::move(release)) {}
		void Execute() override { m_Release(); }

	private:
		std::function<void()> m_Release;
	};

	std::unique_ptr<Core::TIReturnCommand<bool>> m_Connect;
	Core::CCharString m_Id;
	std::function<void()> m_Release;
	ISkinModel* m_BindingModel;
	const void* m_Owner;
};

} // namespace SkinEngine
} // namespace Pellix
