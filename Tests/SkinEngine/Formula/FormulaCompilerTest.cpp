/*
 * Tests the formula compiler. CompileConstantFormula and CompileFunctionFormula turn text into a
 * constant or a one-variable function, or into null when the text has no meaning. The Parametrized
 * forms also turn unknown names into parameters, kept in separate tables for constants, functions
 * and binary functions, which callers bind later. The tests pin the value rules, show that parse
 * errors stay off stderr and that numbers ignore the thread locale, check how bound functions are
 * cloned and freed using counters of deletions, and check the depth and nesting limits.
 */
#include "Pellix/SkinEngine/Formula/FormulaCompiler.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/SkinEngine/Formula/CFormulaParse.h"
#include "Pellix/SkinEngine/Formula/TLocalFormulaBuilder.h"

#include "Math/FunctionTestSupport.h"
#include "Support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

using Pellix::Math::IBinaryFunction;
using Pellix::Math::IConstant;
using Pellix::Math::IFunction;
using Pellix::Math::TIParametrizedFunction;

namespace
{
typedef std::unique_ptr<Pellix::Containers::IConstValueIterator<const char*>> TNames;

// Takes ownership of the iterator. It expects the iterator to sit at its end until First is
// called, collects each name, and fails if any name comes twice.
std::set<std::string> ListNames(Pellix::Containers::IConstValueIterator<const char*>* iterator)
{
	TNames names(iterator);
	std::set<std::string> listed;
	EXPECT_TRUE(names->IsEnd());
	int count = 0;
	for (names->First(); !names->IsEnd(); names->Next())
	{
		listed.insert(names->GetValue());
		++count;
	}
	EXPECT_EQ(count, static_cast<int>(listed.size())) << "a name was listed twice";
	return listed;
}

std::string Repeat(const std::string& text, int count)
{
	std::string repeated;
	for (int i = 0; i < count; ++i)
		repeated += text;
	return repeated;
}
} // namespace

TEST(FormulaCompiler, ConstantFormulasHaveTheValuesOfTheLibrary)
{
	const float nan = std::nanf("");
	const float inf = INFINITY;
	// ^ groups left, so 2^3^2=(2^3)^2=64, and unary minus binds tighter: -2^2=4. 3>2>1 is (1)>1=0,
	// and && binds tighter than ||. Two NaNs compare equal. min(1,NaN) is NaN while min(NaN,1) is
	// 1, as a<b?a:b would give. round(-2.5) goes away from zero, sqrt(-4) gives 0, and too large a
	// literal gives infinity.
	const struct
	{
		const char* text;
		float value;
	} cases[] = {
	    {"2+3*4", 14.0f},
	    {"2^3^2", 64.0f},
	    {"-2^2", 4.0f},
	    {"2^-2", 0.25f},
	    {"10-3-2", 5.0f},
	    {"8/2/2", 2.0f},
	    {"1/0", inf},
	    {"0/0", nan},
	    {"1 < 2 = 1", 1.0f},
	    {"3 > 2 > 1", 0.0f},
	    {"2 < 1", 0.0f},
	    {"not 2", 0.0f},
	    {"not 0", 1.0f},
	    {"true + true", 2.0f},
	    {"false", 0.0f},
	    {"(0/0) = (0/0)", 1.0f},
	    {"min(1, 0/0)", nan},
	    {"min(0/0, 1)", 1.0f},
	    {"max(2, 7)", 7.0f},
	    {"pi", 3.1415927f},
	    {"sin(pi)", -8.74227766e-08f},
	    {"round(-2.5)", -3.0f},
	    {"sqrt(-4)", 0.0f},
	    {"0.1", 0.100000001f},
	    {"abs(-3)", 3.0f},
	    {"-(-1)", 1.0f},
	    {"x+1;", nan},
	    {"1 || 0 && 0", 1.0f},
	    {"exp(0) + log(1) + cosh(0) + sinh(0) + tanh(0) + cos(0) + tan(0)", 3.0f},
	    {"floor(1.5) * 10 + ceil(1.5)", 12.0f},
	    {"99999999999999999999999999999999999999999", inf},
	    {"340282350000000000000000000000000000000", 3.40282347e+38f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.text);
		std::unique_ptr<IConstant> constant(CompileConstantFormula(c.text));
		// This is the only case expected to fail, because a constant formula has no variable x.
		if (std::string(c.text) == "x+1;")
		{
			EXPECT_EQ(constant, nullptr) << "x is no variable of a constant formula";
			continue;
		}
		ASSERT_NE(constant, nullptr);
		// NaN never compares equal with EXPECT_EQ, so NaN cases are checked with isnan.
		if (std::isnan(c.value))
			EXPECT_TRUE(std::isnan(constant->GetValue()));
		else
			EXPECT_EQ(constant->GetValue(), c.value);
	}
}

TEST(FormulaCompiler, TextsWithoutMeaningCompileToNull)
{
	// %, quoted and #...# literals, wrong argument counts of built-ins, miscased built-in names,
	// exponent notation, ';' between expressions, unknown names and unfinished text all fail. The
	// plain compilers have no parameters to fall back on.
	const char* const texts[] = {"5 % 2",  "'a'",     "#2009#",   "f()",       "max(1,2,3)",
	                             "min(1)", "ABS(-3)", "Abs(-3)",  "exp(1, 2)", "1e3",
	                             "2 ; 3",  "",        "()",       "a+1",       "x",
	                             "1 +",    "sin(1",   "sin('a')", "-'a'",      "not #1#"};
	// Skins are read inside a host: the lexer and parser errors of these texts are never printed.
	testing::internal::CaptureStderr();
	for (const char* text : texts)
	{
		SCOPED_TRACE(text);
		EXPECT_EQ(std::unique_ptr<IConstant>(CompileConstantFormula(text)), nullptr);
		EXPECT_EQ(std::unique_ptr<IFunction>(CompileFunctionFormula(text, "y")), nullptr);
	}
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	// A null text gives null from every compiler.
	EXPECT_EQ(CompileConstantFormula(nullptr), nullptr);
	EXPECT_EQ(CompileFunctionFormula(nullptr, "x"), nullptr);
	EXPECT_EQ(CompileParametrizedConstantFormula(nullptr), nullptr);
	EXPECT_EQ(CompileParametrizedFunctionFormula(nullptr, "x"), nullptr);
	EXPECT_EQ(CompileParametrizedBinaryFunctionFormula(nullptr, "x", "y"), nullptr);
}

TEST(FormulaCompiler, NumbersIgnoreTheLocaleOfTheCallingThread)
{
	// This locale writes decimals with a comma, yet '.' must still be read as the decimal point.
	PellixTest::CScopedThreadLocale german("de_DE.UTF-8");
	ASSERT_TRUE(german.IsActive());
	std::unique_ptr<IConstant> constant(CompileConstantFormula("0.5 + .25"));
	ASSERT_NE(constant, nullptr);
	EXPECT_EQ(constant->GetValue(), 0.75f);
}

TEST(FormulaCompiler, FunctionFormulasReadTheirNamedVariable)
{
	std::unique_ptr<IFunction> twice(CompileFunctionFormula("t*2", "t"));
	ASSERT_NE(twice, nullptr);
	EXPECT_EQ(twice->Evaluate(3.5f), 7.0f);
	// Only the named variable is a variable: with the name x, t is unknown and the compile fails.
	EXPECT_EQ(std::unique_ptr<IFunction>(CompileFunctionFormula("t*2", "x")), nullptr);

	std::unique_ptr<IFunction> negated(CompileFunctionFormula("-x", "x"));
	ASSERT_NE(negated, nullptr);
	EXPECT_EQ(negated->Evaluate(2.0f), -2.0f);

	// "pi" wins over a variable of that name; a null name matches nothing.
	std::unique_ptr<IFunction> pi(CompileFunctionFormula("pi", "pi"));
	ASSERT_NE(pi, nullptr);
	EXPECT_EQ(pi->Evaluate(10.0f), 3.1415927f);
	EXPECT_EQ(std::unique_ptr<IFunction>(CompileFunctionFormula("x", nullptr)), nullptr);

	std::unique_ptr<IFunction> decibels(CompileFunctionFormula("20*log(x)/log(10)", "x"));
	ASSERT_NE(decibels, nullptr);
	EXPECT_NEAR(decibels->Evaluate(10.0f), 20.0f, 1e-5f);
	// (x >= 0) yields 1 or 0. For 4 this gives sqrt(4)*1+min(4,0)=2, and for -3 it gives
	// sqrt(3)*0+(-3)=-3.
	std::unique_ptr<IFunction> shaped(CompileFunctionFormula("sqrt(abs(x)) * (x >= 0) + min(x, 0)", "x"));
	ASSERT_NE(shaped, nullptr);
	EXPECT_EQ(shaped->Evaluate(4.0f), 2.0f);
	EXPECT_EQ(shaped->Evaluate(-3.0f), -3.0f);
}

TEST(FormulaCompiler, BinaryFormulasTellTheirTwoVariablesApart)
{
	struct
	{
		const char* xName;
		const char* yName;
		float expected;
	} const cases[] = {// With equal names the name means the first variable; the other name is a parameter.
	                   {"x", "y", 3.0f - 5.0f},
	                   {"y", "x", 5.0f - 3.0f},
	                   {"y", "y", 0.0f - 3.0f}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.xName) + c.yName);
		std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> difference(
		    CompileParametrizedBinaryFunctionFormula("x-y", c.xName, c.yName));
		ASSERT_NE(difference, nullptr);
		// Evaluate passes 3 to the first-named variable and 5 to the second. With names y,x, "x-y"
		// is 5-3. With y,y, y is the first variable (3) and x becomes an unbound parameter (0),
		// giving 0-3.
		EXPECT_EQ(difference->GetFunction()->Evaluate(3.0f, 5.0f), c.expected);
	}
	std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> surface(
	    CompileParametrizedBinaryFunctionFormula("-x + sin(y) * 0 + max(x, y)", "x", "y"));
	ASSERT_NE(surface, nullptr);
	EXPECT_EQ(surface->GetFunction()->Evaluate(1.0f, 4.0f), 3.0f);
	// sin and max are built-ins and x,y are variables, so no parameters remain.
	EXPECT_TRUE(ListNames(surface->CreateConstantParameterIterator()).empty());
}

TEST(FormulaCompiler, ConstantParametersAreZeroUntilBoundAndShareTheirName)
{
	std::unique_ptr<TIParametrizedFunction<IFunction>> line(CompileParametrizedFunctionFormula("a*x+b", "x"));
	ASSERT_NE(line, nullptr);
	EXPECT_EQ(ListNames(line->CreateConstantParameterIterator()), (std::set<std::string>{"a", "b"}));
	EXPECT_TRUE(ListNames(line->CreateFunctionParameterIterator()).empty());
	EXPECT_TRUE(ListNames(line->CreateBinaryFunctionParameterIterator()).empty());
	// a and b are zero until bound, so 0*7+0=0. With a=2 and b=1 the same function gives 2*3+1=7.
	EXPECT_EQ(line->GetFunction()->Evaluate(7.0f), 0.0f);
	EXPECT_TRUE(line->SetConstantParameter("a", 2.0f));
	EXPECT_TRUE(line->SetConstantParameter("b", 1.0f));
	EXPECT_EQ(line->GetFunction()->Evaluate(3.0f), 7.0f);
	// Names are case-sensitive, looked up only in their own table, and null is no name.
	EXPECT_FALSE(line->SetConstantParameter("A", 5.0f));
	EXPECT_FALSE(line->SetConstantParameter(nullptr, 5.0f));
	// a lives only in the constant table, so the function table refuses it and the value stays 7.
	EXPECT_FALSE(line->SetFunctionParameter("a", *Pellix::Math::GetNegateFunction()));
	EXPECT_EQ(line->GetFunction()->Evaluate(3.0f), 7.0f);

	std::unique_ptr<TIParametrizedFunction<IConstant>> doubled(CompileParametrizedConstantFormula("a+a+1"));
	ASSERT_NE(doubled, nullptr);
	// Both uses of a share one parameter: 0+0+1=1, then 2+2+1=5, and a is listed once.
	EXPECT_EQ(doubled->GetFunction()->GetValue(), 1.0f);
	EXPECT_TRUE(doubled->SetConstantParameter("a", 2.0f));
	EXPECT_EQ(doubled->GetFunction()->GetValue(), 5.0f);
	EXPECT_EQ(ListNames(doubled->CreateConstantParameterIterator()), (std::set<std::string>{"a"}));
}

TEST(FormulaCompiler, FunctionParametersApplyIdentityOrAverageUntilBound)
{
	std::unique_ptr<TIParametrizedFunction<IFunction>> shape(
	    CompileParametrizedFunctionFormula("f(x) + g(x, 2) * 10", "x"));
	ASSERT_NE(shape, nullptr);
	// Unbound f is the identity and unbound g averages, so 4+(4+2)/2*10=34. With f bound to 5 this
	// gives 35, and with g bound to product it gives 5+4*2*10=85.
	EXPECT_EQ(shape->GetFunction()->Evaluate(4.0f), 4.0f + 30.0f);
	Pellix::Math::CConstantFunction five(5.0f);
	EXPECT_TRUE(shape->SetFunctionParameter("f", five));
	EXPECT_EQ(shape->GetFunction()->Evaluate(4.0f), 5.0f + 30.0f);
	EXPECT_TRUE(shape->SetBinaryFunctionParameter("g", *Pellix::Math::GetProductFunction()));
	EXPECT_EQ(shape->GetFunction()->Evaluate(4.0f), 5.0f + 80.0f);
	// f is only in the function table, so binding it as a binary function fails.
	EXPECT_FALSE(shape->SetBinaryFunctionParameter("f", *Pellix::Math::GetProductFunction()));
	EXPECT_FALSE(shape->SetFunctionParameter(nullptr, five));
}

TEST(FormulaCompiler, NamesBecomeParametersOfTheTableOfTheirUse)
{
	// A name joins the table its use fits: used bare it is a constant, with one argument a
	// function, with two a binary function. Built-ins called with the wrong argument count or in
	// another case become parameters. x called as x(2) is a function even though x is the
	// variable, and f used both ways lands in two tables.
	const struct
	{
		const char* text;
		const char* constants;
		const char* functions;
		const char* binaryFunctions;
	} cases[] = {
	    {"g(x, 1)", "", "", "g"},
	    {"sin(x)", "", "", ""},
	    {"sin(x, 1)", "", "", "sin"},
	    {"min(x)", "", "min", ""},
	    {"pi(x) + x(2)", "", "pi x", ""},
	    {"f(x) + f", "f", "f", ""},
	    {"ABS(-3) + Abs(1)", "", "ABS Abs", ""},
	    {"exp(1, 2)", "", "", "exp"},
	    {"pi * gain", "gain", "", ""},
	};
	// Splits a space-separated list into a set; an empty text gives an empty set.
	auto toSet = [](const char* names)
	{
		std::set<std::string> set;
		std::string name;
		for (const char* c = names;; ++c)
		{
			if (*c == ' ' || *c == '\0')
			{
				if (!name.empty())
					set.insert(name);
				name.clear();
				if (*c == '\0')
					return set;
			}
			else
				name += *c;
		}
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.text);
		std::unique_ptr<TIParametrizedFunction<IFunction>> compiled(
		    CompileParametrizedFunctionFormula(c.text, "x"));
		ASSERT_NE(compiled, nullptr);
		EXPECT_EQ(ListNames(compiled->CreateConstantParameterIterator()), toSet(c.constants));
		EXPECT_EQ(ListNames(compiled->CreateFunctionParameterIterator()), toSet(c.functions));
		EXPECT_EQ(ListNames(compiled->CreateBinaryFunctionParameterIterator()), toSet(c.binaryFunctions));
	}
	// Calls with no argument or with three have no table, leftover text is refused, and % and
	// literals of other types fail even with parameters allowed.
	const char* const failing[] = {"f()", "f(1, 2, 3)", "x*2 3", "5 % a", "'a' + b", "f(#1#)", "g(1, 'a')"};
	for (const char* text : failing)
	{
		SCOPED_TRACE(text);
		EXPECT_EQ(CompileParametrizedFunctionFormula(text, "x"), nullptr);
		EXPECT_EQ(CompileParametrizedConstantFormula(text), nullptr);
	}
	std::unique_ptr<TIParametrizedFunction<IFunction>> tolerant(
	    CompileParametrizedFunctionFormula("x*2;", "x"));
	ASSERT_NE(tolerant, nullptr);
	EXPECT_EQ(tolerant->GetFunction()->Evaluate(3.0f), 6.0f);
	// With a null variable name the would-be variable is a parameter.
	std::unique_ptr<TIParametrizedFunction<IFunction>> unnamed(
	    CompileParametrizedFunctionFormula("x", nullptr));
	ASSERT_NE(unnamed, nullptr);
	EXPECT_EQ(ListNames(unnamed->CreateConstantParameterIterator()), (std::set<std::string>{"x"}));
}

TEST(FormulaCompiler, BindingClonesOnceSharesTheCloneAndRebindingFreesItOnce)
{
	// f is used twice, but binding clones the caller's function only once for both uses.
	std::unique_ptr<TIParametrizedFunction<IFunction>> twice(
	    CompileParametrizedFunctionFormula("f(x) + f(2*x)", "x"));
	ASSERT_NE(twice, nullptr);
	int deletions = 0;
	{
		PellixTest::CTrackedFunction three(3.0f, &deletions);
		ASSERT_TRUE(twice->SetFunctionParameter("f", three));
	}
	EXPECT_EQ(deletions, 1) << "only the caller's own function is gone: one clone serves both places";
	// Both uses share the clone: f(1)+f(2)=3+3=6.
	EXPECT_EQ(twice->GetFunction()->Evaluate(1.0f), 6.0f);
	{
		PellixTest::CTrackedFunction four(4.0f, &deletions);
		ASSERT_TRUE(twice->SetFunctionParameter("f", four));
		// The count also includes the destroyed caller object three. After the scope ends, four
		// adds a third deletion, and the reset frees the second clone, giving 4.
		EXPECT_EQ(deletions, 2) << "the first clone is deleted once";
	}
	EXPECT_EQ(twice->GetFunction()->Evaluate(1.0f), 8.0f);
	twice.reset();
	EXPECT_EQ(deletions, 4);

	std::unique_ptr<TIParametrizedFunction<IConstant>> mixed(
	    CompileParametrizedConstantFormula("g(1, 2) - g(3, 4)"));
	ASSERT_NE(mixed, nullptr);
	// Unbound g averages: (1+2)/2-(3+4)/2=1.5-3.5.
	EXPECT_EQ(mixed->GetFunction()->GetValue(), 1.5f - 3.5f);
	int binaryDeletions = 0;
	for (float value : {1.0f, 2.0f, 3.0f})
	{
		PellixTest::CTrackedBinaryFunction flat(value, &binaryDeletions);
		ASSERT_TRUE(mixed->SetBinaryFunctionParameter("g", flat));
		EXPECT_EQ(mixed->GetFunction()->GetValue(), 0.0f);
	}
	mixed.reset();
	// Three caller objects plus three clones: two clones are freed by rebinding and the last by
	// the reset, giving 6.
	EXPECT_EQ(binaryDeletions, 6);
}

TEST(FormulaCompiler, NestedBuiltInsWithAFailingArgumentFailFast)
{
	const std::string nested = Repeat("sin(", 30) + "'a'" + std::string(30, ')');
	// Retrying each failed built-in as a parameter would take 2^30 walks, which would not end within
	// the test run's time-out; failing at once makes these two calls as cheap as the parse.
	EXPECT_EQ(CompileParametrizedFunctionFormula(nested.c_str(), "x"), nullptr);
	EXPECT_EQ(CompileParametrizedConstantFormula(nested.c_str()), nullptr);

	// The same nesting with a valid argument compiles.
	const std::string valid = Repeat("sin(", 30) + "x" + std::string(30, ')');
	EXPECT_NE(std::unique_ptr<TIParametrizedFunction<IFunction>>(
	              CompileParametrizedFunctionFormula(valid.c_str(), "x")),
	          nullptr);
}

TEST(FormulaCompiler, DeepTreesAreRefusedAndTreesWithinTheBoundEvaluate)
{
	const int maxDepth = TLocalFormulaBuilder<IFunction>::kMaxDepth;
	// A chain of n additions is a tree n + 1 levels deep, built without nesting in the parser.
	const std::string deepest = "1" + Repeat("+1", maxDepth - 1);
	std::unique_ptr<IFunction> chain(CompileFunctionFormula(deepest.c_str(), "x"));
	ASSERT_NE(chain, nullptr);
	EXPECT_EQ(chain->Evaluate(0.0f), static_cast<float>(maxDepth));
	const std::string tooDeep = deepest + "+1";
	EXPECT_EQ(CompileFunctionFormula(tooDeep.c_str(), "x"), nullptr);
	EXPECT_EQ(CompileParametrizedFunctionFormula(tooDeep.c_str(), "x"), nullptr);

	const int nesting = CFormulaParse::kMaxNesting;
	// kMaxNesting negations are accepted and give 1 for an even count and -1 for an odd one. One
	// more level of nested calls is refused.
	const std::string nested = Repeat("-(", nesting) + "1" + std::string(nesting, ')');
	std::unique_ptr<IConstant> negations(CompileConstantFormula(nested.c_str()));
	ASSERT_NE(negations, nullptr);
	EXPECT_EQ(negations->GetValue(), nesting % 2 == 0 ? 1.0f : -1.0f);
	const std::string tooNested = Repeat("f(", nesting + 1) + "1" + std::string(nesting + 1, ')');
	EXPECT_EQ(CompileParametrizedConstantFormula(tooNested.c_str()), nullptr);
	// 100000 additions go far past the depth bound, so the compile returns null.
	const std::string huge = Repeat("1+", 100000) + "1";
	EXPECT_EQ(CompileConstantFormula(huge.c_str()), nullptr);
}
