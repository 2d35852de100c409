// The parametrized function that the formula compiler hands out: the built function and, per kind of
// parameter, a table from each free name to the places in the built function that stand for it.
#pragma once

#include "Pellix/Containers/TStdIterator.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/Math/CBinaryFunctionProxy.h"
#include "Pellix/Math/CConstant.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Math/CFunctionProxy.h"
#include "Pellix/Math/TIParametrizedFunction.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

// The placeholder that a bare name becomes in a built function of each kind.
template <class T> struct TConstantPlaceholderOf;
template <> struct TConstantPlaceholderOf<Pellix::Math::IConstant>
{
	typedef Pellix::Math::CConstant Type;
};
template <> struct TConstantPlaceholderOf<Pellix::Math::IFunction>
{
	typedef Pellix::Math::CConstantFunction Type;
};
template <> struct TConstantPlaceholderOf<Pellix::Math::IBinaryFunction>
{
	typedef Pellix::Math::CConstantBinaryFunction Type;
};

// Names are case-sensitive byte strings: h = 5 h + c over the characters taken as signed bytes.
struct CParameterNameHash
{
	size_t operator()(const Pellix::Core::CCharString& name) const
	{
		size_t hash = 0;
		for (const char* c = name.GetString(); *c != '\0'; ++c)
			hash = 5 * hash + static_cast<size_t>(static_cast<signed char>(*c));
		return hash;
	}
};

struct CParameterNameEquals
{
	bool operator()(const Pellix::Core::CCharString& a, const Pellix::Core::CCharString& b) const
	{
		return std::strcmp(a.GetString(), b.GetString()) == 0;
	}
};

template <class T> class TParametrizedFunction : public virtual Pellix::Math::TIParametrizedFunction<T>
{
public:
	typedef typename TConstantPlaceholderOf<T>::Type CConstantPlaceholder;
	typedef Pellix::Containers::IConstValueIterator<const char*> INameIterator;

	TParametrizedFunction()
	    : m_ConstantParameters(kBucketHint), m_FunctionParameters(kBucketHint),
	      m_BinaryFunctionParameters(kBucketHint)
	{
	}
	TParametrizedFunction(const TParametrizedFunction&) = delete;
	TParametrizedFunction& operator=(const TParametrizedFunction&) = delete;

	// The tables only point at the placeholders, which the built function owns: they are emptied
	// first and never followed.
	~TParametrizedFunction() override
	{
		m_ConstantParameters.clear();
		m_FunctionParameters.clear();
		m_BinaryFunctionParameters.clear();
		m_Function.reset();
	}

	T* GetFunction() const override { return m_Function.get(); }

	bool SetConstantParameter(const char* name, float value) override
	{
		const std::vector<CConstantPlaceholder*>* places = Find(m_ConstantParameters, name);
		if (places == nullptr)
			return false;
		bool set = false;
		for (CConstantPlaceholder* place : *places)
		{
			if (place == nullptr)
				continue;
			place->SetValue(value);
			set = true;
		}
		return set;
	}

	bool SetFunctionParameter(const char* name, const Pellix::Math::IFunction& function) override
	{
		return Bind(m_FunctionParameters, name, function);
	}

	bool SetBinaryFunctionParameter(const char* name, const Pellix::Math::IBinaryFunction& function) override
	{
		return Bind(m_BinaryFunctionParameters, name, function);
	}

	INameIterator* CreateConstantParameterIterator() const override
	{
		return NewIterator(m_ConstantParameters);
	}
	INameIterator* CreateFunctionParameterIterator() const override
	{
		return NewIterator(m_FunctionParameters);
	}
	INameIterator* CreateBinaryFunctionParameterIterator() const override
	{
		return NewIterator(m_BinaryFunctionParameters);
	}

	// Deletes the current built function and takes ownership of the new one.
	virtual void SetFunction(T* function) { m_Function.reset(function); }

	// Used by the formula builders while they build: each occurrence of a name adds its placeholder,
	// in the order the builder made them. The table does not own the placeholder.
	void AddConstantParameter(const char* name, CConstantPlaceholder* place)
	{
		m_ConstantParameters[Pellix::Core::CCharString(name)].push_back(place);
	}
	void AddFunctionParameter(const char* name, Pellix::Math::CFunctionProxy* place)
	{
		m_FunctionParameters[Pellix::Core::CCharString(name)].push_back(place);
	}
	void AddBinaryFunctionParameter(const char* name, Pellix::Math::CBinaryFunctionProxy* place)
	{
		m_BinaryFunctionParameters[Pellix::Core::CCharString(name)].push_back(place);
	}

private:
	static constexpr size_t kBucketHint = 100;

	template <class P>
	using TTable = std::unordered_map<Pellix::Core::CCharString, std::vector<P*>, CParameterNameHash,
	                                  CParameterNameEquals>;

	template <class P> static const std::vector<P*>* Find(const TTable<P>& table, const char* name)
	{
		if (name == nullptr)
			return nullptr;
		const auto found = table.find(Pellix::Core::CCharString(name));
		return found != table.end() && !found->second.empty() ? &found->second : nullptr;
	}

	// One copy serves every occurrence, owned by the first; each proxy releases what it held, so the
	// copy of an earlier binding is deleted exactly once, by its owner. The copy is made before
	// anything is released, so it can never take the address of the copy it replaces.
	template <class P, class F> static bool Bind(const TTable<P>& table, const char* name, const F& function)
	{
		const std::vector<P*>* places = Find(table, name);
		if (places == nullptr)
			return false;
		const F* copy = nullptr;
		for (P* place : *places)
		{
			if (place == nullptr)
				continue;
			const bool first = copy == nullptr;
			if (first)
				copy = function.Clone();
			place->SetFunction(copy, first ? Pellix::Core::TOwnership<const F>::kOwned
			                               : Pellix::Core::TOwnership<const F>::kBorrowed);
		}
		return copy != nullptr;
	}

	template <class P> static INameIterator* NewIterator(const TTable<P>& table)
	{
		return new Pellix::Containers::TStdConstValueIterator<
		    const char*, TTable<P>, Pellix::Containers::TStdPairFirstValueAccess<const char*>>(table);
	}

	TTable<CConstantPlaceholder> m_ConstantParameters;
	TTable<Pellix::Math::CFunctionProxy> m_FunctionParameters;
	TTable<Pellix::Math::CBinaryFunctionProxy> m_BinaryFunctionParameters;
	std::unique_ptr<T> m_Function;
};
