// The formula builders: they walk the tree of a parsed formula and build the function objects it
// stands for, a constant, a function of one named variable or a function of two named variables.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IConstant.h"
#include "Pellix/Math/IFunction.h"
#include "Pellix/SkinEngine/Formula/CFormulaParse.h"

// T is IConstant, IFunction or IBinaryFunction. Every operation returns a new object owned by the
// caller, or null when the node cannot be built (which makes every enclosing node null too).
template <class T> class TLocalFormulaBuilder
{
public:
	// Building, evaluating and deleting a built tree recurse once per level: deeper trees are refused.
	static constexpr int kMaxDepth = 256;

	// The node is a PARAM node whose one child holds the name.
	virtual T* BuildParam(const CFormulaNode* node) = 0;
	// Applies function (handed over, deleted when the build fails) to the node's single child.
	virtual T* BuildFunctionCall(const CFormulaNode* node, Pellix::Math::IFunction* function) = 0;
	// A call of a named function with one argument, respectively two.
	virtual T* BuildUnaryFunction(const CFormulaNode* node) = 0;
	virtual T* BuildBinaryFunction(const CFormulaNode* node) = 0;

	// The walk from the root of a tree; null for a tree deeper than kMaxDepth.
	T* BuildTree(const CFormulaNode* root);

protected:
	TLocalFormulaBuilder() = default;
	// Builders live on the stack of one compile and are never deleted through this base.
	~TLocalFormulaBuilder() = default;

	T* Walk(const CFormulaNode* node);
	// An operator node, also "min" and "max": operation (handed over) of the two children.
	T* BuildOperator(const CFormulaNode* node, Pellix::Math::IBinaryFunction* operation);
	T* BuildPlainFunctionCall(const CFormulaNode* node, Pellix::Math::IFunction* function);
	T* BuildBuiltInUnaryFunction(const CFormulaNode* node);
	T* BuildBuiltInBinaryFunction(const CFormulaNode* node);
	// "pi", or null for any other name.
	static T* BuildPi(const char* name);
	static T* NewConstant(float value);

	// The node's name when it has exactly the given number of children and a text, else null.
	static const char* GetCallName(const CFormulaNode* node, int childCount);
	// The name held by a PARAM node, or null.
	static const char* GetParamName(const CFormulaNode* node);
	static bool IsBuiltInUnaryFunction(const char* name);
	static bool IsBuiltInBinaryFunction(const char* name);
};

class CConstantFormulaBuilder : public TLocalFormulaBuilder<Pellix::Math::IConstant>
{
public:
	Pellix::Math::IConstant* BuildConstantTree(const CFormulaNode* root) { return BuildTree(root); }

	Pellix::Math::IConstant* BuildParam(const CFormulaNode* node) override;
	Pellix::Math::IConstant* BuildFunctionCall(const CFormulaNode* node,
	                                           Pellix::Math::IFunction* function) override;
	Pellix::Math::IConstant* BuildUnaryFunction(const CFormulaNode* node) override;
	Pellix::Math::IConstant* BuildBinaryFunction(const CFormulaNode* node) override;
};

class CFunctionFormulaBuilder : public TLocalFormulaBuilder<Pellix::Math::IFunction>
{
public:
	// A null name is the empty name, which no identifier equals.
	explicit CFunctionFormulaBuilder(const char* variableName = "x") : m_VariableName(variableName) {}

	Pellix::Math::IFunction* BuildFunctionTree(const CFormulaNode* root) { return BuildTree(root); }

	Pellix::Math::IFunction* BuildParam(const CFormulaNode* node) override;
	Pellix::Math::IFunction* BuildFunctionCall(const CFormulaNode* node,
	                                           Pellix::Math::IFunction* function) override;
	Pellix::Math::IFunction* BuildUnaryFunction(const CFormulaNode* node) override;
	Pellix::Math::IFunction* BuildBinaryFunction(const CFormulaNode* node) override;

protected:
	Pellix::Core::CCharString m_VariableName;
};

class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<Pellix::Math::IBinaryFunction>
{
public:
	// When both names are equal the name means the first variable.
	explicit CBinaryFunctionFormulaBuilder(const char* xName = "x", const char* yName = "y")
	    : m_XName(xName), m_YName(yName)
	{
	}

	Pellix::Math::IBinaryFunction* BuildBinaryFunctionTree(const CFormulaNode* root)
	{
		return BuildTree(root);
	}

	Pellix::Math::IBinaryFunction* BuildParam(const CFormulaNode* node) override;
	Pellix::Math::IBinaryFunction* BuildFunctionCall(const CFormulaNode* node,
	                                                 Pellix::Math::IFunction* function) override;
	Pellix::Math::IBinaryFunction* BuildUnaryFunction(const CFormulaNode* node) override;
	Pellix::Math::IBinaryFunction* BuildBinaryFunction(const CFormulaNode* node) override;

protected:
	Pellix::Core::CCharString m_XName;
	Pellix::Core::CCharString m_YName;
};
