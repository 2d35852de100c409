/*
 * Builds function objects from a parsed formula tree. BuildTree first measures the depth without
 * recursion, then Walk dispatches each node by token type. Numbers and booleans become constants,
 * operators and min/max become combinations of two walked children, and negation, not and unary
 * calls become compositions. Names go to the derived builder's BuildParam. TNodes picks the
 * concrete class for each of the three result types, so the shared walk code never names one.
 * Built-in functions and operators are shared instances, looked up by name or token and cloned for
 * each node, so every node owns its pieces.
 */
#include "Pellix/SkinEngine/Formula/TLocalFormulaBuilder.h"

#include "Pellix/Core/StringFunctions.h"
#include "Pellix/Math/CBinaryFunctionComposition.h"
#include "Pellix/Math/CBinaryFunctionsCombination.h"
#include "Pellix/Math/CConstant.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/CConstantComposition.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Math/CConstantsCombination.h"
#include "Pellix/Math/CFunctionsCombination.h"
#include "Pellix/Math/CFunctionsComposition.h"
#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/SkinEngine/Formula/FormulaTokenTypes.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using Pellix::Math::IBinaryFunction;
using Pellix::Math::IConstant;
using Pellix::Math::IFunction;

namespace
{
// The float nearest to pi.
const float kPi = 3.1415927f;

// Each subtree is held by one of these until it is handed to its parent node, so an early null
// return deletes what was already built.
template <class F> using TOwned = std::unique_ptr<F>;

// The objects each kind of builder makes. Members are held until the new node owns them, so nothing
// leaks when an allocation throws.
template <class T> struct TNodes;

template <> struct TNodes<IConstant>
{
	static IConstant* NewConstant(float value) { return new Pellix::Math::CConstant(value); }
	static IConstant* NewCombination(TOwned<IConstant>& first, TOwned<IConstant>& second,
	                                 TOwned<IBinaryFunction>& operation)
	{
		IConstant* node =
		    new Pellix::Math::CConstantsCombination(first.get(), second.get(), operation.get(), true);
		first.release();
		second.release();
		operation.release();
		return node;
	}
	static IConstant* NewComposition(TOwned<IFunction>& function, TOwned<IConstant>& argument)
	{
		IConstant* node = new Pellix::Math::CConstantComposition(function.get(), argument.get(), true);
		function.release();
		argument.release();
		return node;
	}
};

template <> struct TNodes<IFunction>
{
	static IFunction* NewConstant(float value) { return new Pellix::Math::CConstantFunction(value); }
	static IFunction* NewCombination(TOwned<IFunction>& first, TOwned<IFunction>& second,
	                                 TOwned<IBinaryFunction>& operation)
	{
		IFunction* node =
		    new Pellix::Math::CFunctionsCombination(first.get(), second.get(), operation.get(), 1);
		first.release();
		second.release();
		operation.release();
		return node;
	}
	// Entry 0 is the argument, entry 1 the function: the entries apply in index order.
	static IFunction* NewComposition(TOwned<IFunction>& function, TOwned<IFunction>& argument)
	{
		// The composition is owned by a unique_ptr while its two entries are set, and each entry
		// is released into it as it is set.
		std::unique_ptr<Pellix::Math::CFunctionsComposition> node(
		    new Pellix::Math::CFunctionsComposition(2, 1));
		node->SetFunction(0, argument.release());
		node->SetFunction(1, function.release());
		return node.release();
	}
};

template <> struct TNodes<IBinaryFunction>
{
	static IBinaryFunction* NewConstant(float value)
	{
		return new Pellix::Math::CConstantBinaryFunction(value);
	}
	static IBinaryFunction* NewCombination(TOwned<IBinaryFunction>& first, TOwned<IBinaryFunction>& second,
	                                       TOwned<IBinaryFunction>& operation)
	{
		IBinaryFunction* node =
		    new Pellix::Math::CBinaryFunctionsCombination(first.get(), second.get(), operation.get(), 1);
		first.release();
		second.release();
		operation.release();
		return node;
	}
	static IBinaryFunction* NewComposition(TOwned<IFunction>& function, TOwned<IBinaryFunction>& argument)
	{
		IBinaryFunction* node =
		    new Pellix::Math::CBinaryFunctionComposition(function.get(), argument.get(), 1);
		function.release();
		argument.release();
		return node;
	}
};

struct SUnaryFunctionName
{
	const char* name;
	// Returns the shared instance; callers clone it before putting it into a tree.
	const IFunction* (*shared)();
};

// Looked up in this order.
const SUnaryFunctionName kUnaryFunctions[] = {
    {"exp", &Pellix::Math::GetExpFunction},   {"log", &Pellix::Math::GetLogFunction},
    {"cosh", &Pellix::Math::GetCoshFunction}, {"sinh", &Pellix::Math::GetSinhFunction},
    {"tanh", &Pellix::Math::GetTanhFunction}, {"sqrt", &Pellix::Math::GetSquareRootFunction},
    {"cos", &Pellix::Math::GetCosFunction},   {"sin", &Pellix::Math::GetSinFunction},
    {"tan", &Pellix::Math::GetTanFunction},   {"floor", &Pellix::Math::GetFloorFunction},
    {"ceil", &Pellix::Math::GetCeilFunction}, {"round", &Pellix::Math::GetRoundFunction},
    {"abs", &Pellix::Math::GetAbsFunction},
};

// Exact match by strcmp, so "cos" never matches "cosh"; null when no entry has the name.
const IFunction* FindUnaryFunction(const char* name)
{
	for (const SUnaryFunctionName& entry : kUnaryFunctions)
	{
		if (std::strcmp(entry.name, name) == 0)
			return entry.shared();
	}
	return nullptr;
}

// Only "min" and "max" are two-argument built-ins.
const IBinaryFunction* FindBinaryFunction(const char* name)
{
	if (std::strcmp(name, "min") == 0)
		return Pellix::Math::GetMinFunction();
	if (std::strcmp(name, "max") == 0)
		return Pellix::Math::GetMaxFunction();
	return nullptr;
}

// Maps an operator token to its shared binary function. Mod and every non-operator token give
// null, which Walk treats as a node with no meaning.
const IBinaryFunction* FindOperator(EFormulaToken type)
{
	switch (type)
	{
	case EFormulaToken::Or:
		return Pellix::Math::GetOrFunction();
	case EFormulaToken::And:
		return Pellix::Math::GetAndFunction();
	case EFormulaToken::Equals:
		return Pellix::Math::GetEqualityFunction();
	case EFormulaToken::NotEquals:
		return Pellix::Math::GetNotEqualFunction();
	case EFormulaToken::Lth:
		return Pellix::Math::GetLowerThanFunction();
	case EFormulaToken::LtEq:
		return Pellix::Math::GetLowerThanEqualFunction();
	case EFormulaToken::Gt:
		return Pellix::Math::GetGreaterThanFunction();
	case EFormulaToken::GtEq:
		return Pellix::Math::GetGreaterThanEqualFunction();
	case EFormulaToken::Plus:
		return Pellix::Math::GetSumFunction();
	case EFormulaToken::Minus:
		return Pellix::Math::GetDifferenceFunction();
	case EFormulaToken::Mult:
		return Pellix::Math::GetProductFunction();
	case EFormulaToken::Div:
		return Pellix::Math::GetDivisionFunction();
	case EFormulaToken::Pow:
		return Pellix::Math::GetPowerFunction();
	default:
		return nullptr;
	}
}

// The double is narrowed with round to nearest: beyond the float range it becomes infinite, and
// values that round down to the largest float stay finite. Converted in the "C" locale, whatever
// locale the host has set.
bool ConvertNumber(const char* text, float& value)
{
	char* end = nullptr;
	// strtod_l reads as much of the text as forms a number in the "C" locale, so "2.5" reads as
	// 2.5 even where the host uses a comma; a text with no number at all leaves end at text.
	const double number = strtod_l(text, &end, Pellix::Core::GetCLocale());
	if (end == text)
		return false;
	// Halfway between the largest float and 2^128: from there on the rounding goes to infinity.
	const double overflow = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
	// Converting a double outside the float range to float is undefined in C++, so the values that
	// would round past FLT_MAX are set to infinity here. For example, 1e39 gives infinity, while
	// FLT_MAX itself converts unchanged.
	if (std::fabs(number) >= overflow)
		value = std::signbit(number) ? -std::numeric_limits<float>::infinity()
		                             : std::numeric_limits<float>::infinity();
	else
		value = static_cast<float>(number);
	return true;
}

// Depth counts the root as 1, so a root with one leaf child has depth 2. The search stops as soon
// as a node lies deeper than limit and returns that depth, so the result exceeds limit exactly
// when the tree is too deep. For limit 256, a chain of 300 nodes returns 257.
int GetTreeDepth(const CFormulaNode* root, int limit)
{
	// Iterative: the tree has not been checked yet.
	std::vector<std::pair<const CFormulaNode*, int>> pending;
	pending.emplace_back(root, 1);
	int deepest = 0;
	while (!pending.empty())
	{
		const std::pair<const CFormulaNode*, int> entry = pending.back();
		pending.pop_back();
		if (entry.second > deepest)
			deepest = entry.second;
		if (deepest > limit)
			return deepest;
		const int count = GetFormulaNodeChildCount(entry.first);
		for (int i = 0; i < count; ++i)
		{
			// A null child is skipped here; Walk returns null for it later.
			if (const CFormulaNode* child = GetFormulaNodeChild(entry.first, i))
				pending.emplace_back(child, entry.second + 1);
		}
	}
	return deepest;
}
} // namespace

template <class T> T* TLocalFormulaBuilder<T>::BuildTree(const CFormulaNode* root)
{
	// The depth is checked before the recursive Walk, so a too-deep tree never reaches the
	// recursion.
	if (root == nullptr || GetTreeDepth(root, kMaxDepth) > kMaxDepth)
		return nullptr;
	return Walk(root);
}

template <class T> T* TLocalFormulaBuilder<T>::Walk(const CFormulaNode* node)
{
	if (node == nullptr)
		return nullptr;
	const EFormulaToken type = static_cast<EFormulaToken>(GetFormulaNodeType(node));
	switch (type)
	{
	case EFormulaToken::Param:
		return BuildParam(node);
	case EFormulaToken::Negate:
		// Negation and not are built as a call of a cloned shared function on the single child,
		// through the derived builder's BuildFunctionCall.
		return BuildFunctionCall(node, Pellix::Math::GetNegateFunction()->Clone());
	case EFormulaToken::Not:
		return BuildFunctionCall(node, Pellix::Math::GetNotFunction()->Clone());
	case EFormulaToken::Integer:
	case EFormulaToken::Float:
	{
		const char* text = GetFormulaNodeText(node);
		float value = 0.0f;
		// Integer and float tokens both go through ConvertNumber, so "3" and "3.0" give the same
		// constant.
		if (text == nullptr || !ConvertNumber(text, value))
			return nullptr;
		return NewConstant(value);
	}
	case EFormulaToken::Boolean:
	{
		const char* text = GetFormulaNodeText(node);
		if (text == nullptr)
			return nullptr;
		// Only the exact texts "true" and "false" are accepted, as 1 and 0.
		if (std::strcmp(text, "true") == 0)
			return NewConstant(1.0f);
		if (std::strcmp(text, "false") == 0)
			return NewConstant(0.0f);
		return nullptr;
	}
	case EFormulaToken::Ident:
	{
		const int count = GetFormulaNodeChildCount(node);
		// An identifier node is a call: its child count picks the one- or two-argument form, and
		// any other count fails.
		if (count == 1)
			return BuildUnaryFunction(node);
		if (count == 2)
			return BuildBinaryFunction(node);
		return nullptr;
	}
	default:
		// Quoted texts, dates, "%" and anything unknown have no meaning.
		if (const IBinaryFunction* operation = FindOperator(type))
			return BuildOperator(node, operation->Clone());
		return nullptr;
	}
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildOperator(const CFormulaNode* node, IBinaryFunction* operation)
{
	// Owned from the start, so the operation is deleted on each failing return.
	TOwned<IBinaryFunction> ownedOperation(operation);
	if (GetFormulaNodeChildCount(node) != 2)
		return nullptr;
	// Both children are walked even when the first fails.
	TOwned<T> first(Walk(GetFormulaNodeChild(node, 0)));
	TOwned<T> second(Walk(GetFormulaNodeChild(node, 1)));
	if (first == nullptr || second == nullptr)
		return nullptr;
	// Child 0 becomes the first operand and child 1 the second.
	return TNodes<T>::NewCombination(first, second, ownedOperation);
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildPlainFunctionCall(const CFormulaNode* node, IFunction* function)
{
	// Same ownership rule as BuildOperator: the function is deleted if the node does not have
	// exactly one child or if its argument fails.
	TOwned<IFunction> ownedFunction(function);
	if (GetFormulaNodeChildCount(node) != 1)
		return nullptr;
	TOwned<T> argument(Walk(GetFormulaNodeChild(node, 0)));
	if (argument == nullptr)
		return nullptr;
	return TNodes<T>::NewComposition(ownedFunction, argument);
}

// Fails for a name with no built-in, so an unknown call such as "foo(1)" makes the whole formula
// null.
template <class T> T* TLocalFormulaBuilder<T>::BuildBuiltInUnaryFunction(const CFormulaNode* node)
{
	const char* name = GetCallName(node, 1);
	if (name == nullptr)
		return nullptr;
	const IFunction* shared = FindUnaryFunction(name);
	if (shared == nullptr)
		return nullptr;
	// Goes through the derived BuildFunctionCall, like negate and not.
	return BuildFunctionCall(node, shared->Clone());
}

template <class T> T* TLocalFormulaBuilder<T>::BuildBuiltInBinaryFunction(const CFormulaNode* node)
{
	const char* name = GetCallName(node, 2);
	if (name == nullptr)
		return nullptr;
	const IBinaryFunction* shared = FindBinaryFunction(name);
	if (shared == nullptr)
		return nullptr;
	// min and max reuse BuildOperator, so they take their two arguments like a binary operator.
	return BuildOperator(node, shared->Clone());
}

template <class T> T* TLocalFormulaBuilder<T>::BuildPi(const char* name)
{
	// NewConstant gives the constant form of T: a number, a constant function of one variable, or
	// a constant function of two.
	return std::strcmp(name, "pi") == 0 ? NewConstant(kPi) : nullptr;
}

template <class T> T* TLocalFormulaBuilder<T>::NewConstant(float value)
{
	return TNodes<T>::NewConstant(value);
}

template <class T> const char* TLocalFormulaBuilder<T>::GetCallName(const CFormulaNode* node, int childCount)
{
	if (GetFormulaNodeChildCount(node) != childCount)
		return nullptr;
	// Null also when the node has no text.
	return GetFormulaNodeText(node);
}

template <class T> const char* TLocalFormulaBuilder<T>::GetParamName(const CFormulaNode* node)
{
	if (GetFormulaNodeChildCount(node) != 1)
		return nullptr;
	const CFormulaNode* child = GetFormulaNodeChild(node, 0);
	// The name is the text of the PARAM node's child, not of the node itself.
	return child != nullptr ? GetFormulaNodeText(child) : nullptr;
}

template <class T> bool TLocalFormulaBuilder<T>::IsBuiltInUnaryFunction(const char* name)
{
	for (const SUnaryFunctionName& entry : kUnaryFunctions)
	{
		if (std::strcmp(entry.name, name) == 0)
			return true;
	}
	return false;
}

template <class T> bool TLocalFormulaBuilder<T>::IsBuiltInBinaryFunction(const char* name)
{
	return std::strcmp(name, "min") == 0 || std::strcmp(name, "max") == 0;
}

// Explicit instantiations: the member definitions live only in this file, so the three builder
// bases are generated here.
template class TLocalFormulaBuilder<IConstant>;
template class TLocalFormulaBuilder<IFunction>;
template class TLocalFormulaBuilder<IBinaryFunction>;

// Constants.

IConstant* CConstantFormulaBuilder::BuildParam(const CFormulaNode* node)
{
	const char* name = GetParamName(node);
	// A constant formula knows no names: only "pi" builds, and every other name fails.
	return name != nullptr ? BuildPi(name) : nullptr;
}

IConstant* CConstantFormulaBuilder::BuildFunctionCall(const CFormulaNode* node, IFunction* function)
{
	return BuildPlainFunctionCall(node, function);
}

IConstant* CConstantFormulaBuilder::BuildUnaryFunction(const CFormulaNode* node)
{
	return BuildBuiltInUnaryFunction(node);
}

IConstant* CConstantFormulaBuilder::BuildBinaryFunction(const CFormulaNode* node)
{
	return BuildBuiltInBinaryFunction(node);
}

// Functions of one variable.

IFunction* CFunctionFormulaBuilder::BuildParam(const CFormulaNode* node)
{
	const char* name = GetParamName(node);
	if (name == nullptr)
		return nullptr;
	// "pi" is tested first: a variable called "pi" cannot be reached.
	if (IFunction* pi = BuildPi(name))
		return pi;
	// A matching name becomes a clone of the identity function, the argument itself, which the
	// enclosing nodes then combine.
	if (m_VariableName == name)
		return Pellix::Math::GetIdentityFunction()->Clone();
	return nullptr;
}

IFunction* CFunctionFormulaBuilder::BuildFunctionCall(const CFormulaNode* node, IFunction* function)
{
	return BuildPlainFunctionCall(node, function);
}

IFunction* CFunctionFormulaBuilder::BuildUnaryFunction(const CFormulaNode* node)
{
	return BuildBuiltInUnaryFunction(node);
}

IFunction* CFunctionFormulaBuilder::BuildBinaryFunction(const CFormulaNode* node)
{
	return BuildBuiltInBinaryFunction(node);
}

// Functions of two variables.

IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildParam(const CFormulaNode* node)
{
	const char* name = GetParamName(node);
	if (name == nullptr)
		return nullptr;
	if (IBinaryFunction* pi = BuildPi(name))
		return pi;
	// x is tested before y, and both are tested after "pi".
	if (m_XName == name)
		return Pellix::Math::GetXFunction()->Clone();
	if (m_YName == name)
		return Pellix::Math::GetYFunction()->Clone();
	// Any name that is neither pi nor one of the two variables fails the build.
	return nullptr;
}

IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildFunctionCall(const CFormulaNode* node,
                                                                  IFunction* function)
{
	return BuildPlainFunctionCall(node, function);
}

IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildUnaryFunction(const CFormulaNode* node)
{
	return BuildBuiltInUnaryFunction(node);
}

IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildBinaryFunction(const CFormulaNode* node)
{
	return BuildBuiltInBinaryFunction(node);
}
