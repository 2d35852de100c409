// The builders of parametrized formulas: names that a plain builder does not know become parameters
// of the parametrized function being filled, each occurrence a placeholder in the built tree.
#pragma once

#include "Pellix/Math/CBinaryFunctionProxy.h"
#include "Pellix/Math/CFunctionProxy.h"
#include "Pellix/SkinEngine/Formula/TLocalFormulaBuilder.h"
#include "Pellix/SkinEngine/Formula/TParametrizedFunction.h"

#include <memory>

template <class T> struct TPlainFormulaBuilderOf;
template <> struct TPlainFormulaBuilderOf<Pellix::Math::IConstant>
{
	typedef CConstantFormulaBuilder Type;
};
template <> struct TPlainFormulaBuilderOf<Pellix::Math::IFunction>
{
	typedef CFunctionFormulaBuilder Type;
};
template <> struct TPlainFormulaBuilderOf<Pellix::Math::IBinaryFunction>
{
	typedef CBinaryFunctionFormulaBuilder Type;
};

// A placeholder of a build that then fails stays in the tables of the parametrized function without
// an owner; the compile then deletes the whole parametrized function, and its tables are never
// followed, so such entries are never used.
template <class T> class TParametrizedFunctionFormulaBuilder : protected TPlainFormulaBuilderOf<T>::Type
{
	typedef typename TPlainFormulaBuilderOf<T>::Type CPlain;

public:
	TParametrizedFunctionFormulaBuilder() : m_Function(nullptr) {}

	// The parametrized function whose tables receive the parameters; not owned.
	void SetParametrizedFunction(TParametrizedFunction<T>* function) { m_Function = function; }

	using TLocalFormulaBuilder<T>::BuildTree;

	T* BuildParam(const CFormulaNode* node) override
	{
		if (T* built = CPlain::BuildParam(node))
			return built;
		const char* name = this->GetParamName(node);
		if (name == nullptr || *name == '\0' || m_Function == nullptr)
			return nullptr;
		typedef typename TParametrizedFunction<T>::CConstantPlaceholder CPlaceholder;
		std::unique_ptr<CPlaceholder> place(new CPlaceholder(0.0f));
		m_Function->AddConstantParameter(name, place.get());
		return place.release();
	}

	T* BuildUnaryFunction(const CFormulaNode* node) override
	{
		const char* name = this->GetCallName(node, 1);
		if (name == nullptr)
			return nullptr;
		// A built-in whose argument fails fails at once: walking the argument again as a parameter
		// would fail the same way and double the work at every level of nesting.
		if (this->IsBuiltInUnaryFunction(name))
			return CPlain::BuildUnaryFunction(node);
		if (*name == '\0' || m_Function == nullptr)
			return nullptr;
		std::unique_ptr<Pellix::Math::CFunctionProxy> place(new Pellix::Math::CFunctionProxy());
		m_Function->AddFunctionParameter(name, place.get());
		return this->BuildFunctionCall(node, place.release());
	}

	T* BuildBinaryFunction(const CFormulaNode* node) override
	{
		const char* name = this->GetCallName(node, 2);
		if (name == nullptr)
			return nullptr;
		if (this->IsBuiltInBinaryFunction(name))
			return CPlain::BuildBinaryFunction(node);
		if (*name == '\0' || m_Function == nullptr)
			return nullptr;
		std::unique_ptr<Pellix::Math::CBinaryFunctionProxy> place(new Pellix::Math::CBinaryFunctionProxy());
		m_Function->AddBinaryFunctionParameter(name, place.get());
		return this->BuildOperator(node, place.release());
	}

protected:
	template <class... A>
	explicit TParametrizedFunctionFormulaBuilder(A... names) : CPlain(names...), m_Function(nullptr)
	{
	}

private:
	TParametrizedFunction<T>* m_Function;
};

class CParametrizedFunctionFormulaBuilder
    : public TParametrizedFunctionFormulaBuilder<Pellix::Math::IFunction>
{
public:
	explicit CParametrizedFunctionFormulaBuilder(const char* variableName = "x")
	    : TParametrizedFunctionFormulaBuilder<Pellix::Math::IFunction>(variableName)
	{
	}

	Pellix::Math::IFunction* BuildFunctionTree(const CFormulaNode* root) { return BuildTree(root); }
};

class CParametrizedBinaryFunctionFormulaBuilder
    : public TParametrizedFunctionFormulaBuilder<Pellix::Math::IBinaryFunction>
{
public:
	CParametrizedBinaryFunctionFormulaBuilder(const char* xName = "x", const char* yName = "y")
	    : TParametrizedFunctionFormulaBuilder<Pellix::Math::IBinaryFunction>(xName, yName)
	{
	}

	Pellix::Math::IBinaryFunction* BuildBinaryFunctionTree(const CFormulaNode* root)
	{
		return BuildTree(root);
	}
};
