/*
 * Turns a formula text into a function object. Compile parses the text with CFormulaParse and
 * hands the root to a builder's walk. CompileParametrized first creates the parametrized wrapper,
 * gives it to the builder and then wraps the walk's result in it. The five public entry points
 * differ only in the builder they make and in which of its tree methods the walk calls. Every
 * failure, allocation failure included, ends as a null return.
 */
#include "Pellix/SkinEngine/Formula/FormulaCompiler.h"

#include "Pellix/SkinEngine/Formula/CFormulaParse.h"
#include "Pellix/SkinEngine/Formula/TLocalFormulaBuilder.h"
#include "Pellix/SkinEngine/Formula/TParametrizedFunctionFormulaBuilder.h"

#include <memory>
#include <new>

using Pellix::Math::IBinaryFunction;
using Pellix::Math::IConstant;
using Pellix::Math::IFunction;
using Pellix::Math::TIParametrizedFunction;

namespace
{
// Runs the walk only on a text that parsed without syntax error; lexical errors alone do not stop the
// compile. Allocation failure anywhere gives null.
template <class T, class Walk> T* Compile(const char* text, Walk walk)
{
	if (text == nullptr)
		return nullptr;
	try
	{
		// The tree belongs to parse and is freed when parse leaves this scope, so the walk has to
		// finish inside it.
		CFormulaParse parse(text);
		if (!parse.Succeeded())
			return nullptr;
		return walk(parse.GetTree());
	}
	catch (const std::bad_alloc&)
	{
		return nullptr;
	}
}

template <class T, class Builder, class Walk>
TIParametrizedFunction<T>* CompileParametrized(const char* text, Builder& builder, Walk walk)
{
	if (text == nullptr)
		return nullptr;
	try
	{
		// Held by a unique_ptr so that it is deleted on every null return or throw; the builder is
		// given its raw pointer before the walk runs.
		std::unique_ptr<TParametrizedFunction<T>> parametrized(new TParametrizedFunction<T>);
		builder.SetParametrizedFunction(parametrized.get());
		// Compile catches its own allocation failures, so a null here covers both a text that does
		// not compile and memory running out.
		T* built = Compile<T>(text, [&](const CFormulaNode* root) { return walk(builder, root); });
		if (built == nullptr)
			return nullptr;
		parametrized->SetFunction(built);
		// Ownership passes to the caller only once a built function has been set into the object.
		return parametrized.release();
	}
	catch (const std::bad_alloc&)
	{
		return nullptr;
	}
}
} // namespace

IConstant* CompileConstantFormula(const char* text)
{
	CConstantFormulaBuilder builder;
	return Compile<IConstant>(text,
	                          [&](const CFormulaNode* root) { return builder.BuildConstantTree(root); });
}

IFunction* CompileFunctionFormula(const char* text, const char* variableName)
{
	CFunctionFormulaBuilder builder(variableName);
	return Compile<IFunction>(text,
	                          [&](const CFormulaNode* root) { return builder.BuildFunctionTree(root); });
}

TIParametrizedFunction<IConstant>* CompileParametrizedConstantFormula(const char* text)
{
	TParametrizedFunctionFormulaBuilder<IConstant> builder;
	return CompileParametrized<IConstant>(text, builder,
	                                      [](TParametrizedFunctionFormulaBuilder<IConstant>& b,
	                                         const CFormulaNode* root) { return b.BuildTree(root); });
}

TIParametrizedFunction<IFunction>* CompileParametrizedFunctionFormula(const char* text,
                                                                      const char* variableName)
{
	CParametrizedFunctionFormulaBuilder builder(variableName);
	return CompileParametrized<IFunction>(text, builder,
	                                      [](CParametrizedFunctionFormulaBuilder& b, const CFormulaNode* root)
	                                      { return b.BuildFunctionTree(root); });
}

TIParametrizedFunction<IBinaryFunction>*
CompileParametrizedBinaryFunctionFormula(const char* text, const char* xName, const char* yName)
{
	CParametrizedBinaryFunctionFormulaBuilder builder(xName, yName);
	return CompileParametrized<IBinaryFunction>(
	    text, builder,
	    [](CParametrizedBinaryFunctionFormulaBuilder& b, const CFormulaNode* root)
	    { return b.BuildBinaryFunctionTree(root); });
}
