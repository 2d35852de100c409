/*
 * Checks the free float functions in the functions library against fixed tables of inputs and
 * expected results, including signed zeros, infinities and NaN. Each table row holds the function
 * by pointer, so one loop per arity evaluates every row, and ExpectMatch applies the comparison
 * the row asks for. Further tests pin the exact float rounding of the decibel conversions and
 * check that each normalised exponential curve and its logarithm undo each other on [0, 1]. The
 * last test fixes how NormalizeValue and DenormalizeValue map values against a range, including an
 * empty range and a NaN bound.
 */
#include "Pellix/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace
{

namespace FL = Pellix::Math::FunctionsLibrary;

// Rows that expect NaN put 0 in their expected column, because kIsNaN never looks at it.
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each table row carries one of these to choose how ExpectMatch compares.
enum EMatch
{
	kExact, // same value and, for zeros, the same sign
	kNear,  // within a few units of the last place: the C library's transcendental functions
	kIsNaN
};

// kExact needs the sign check because == treats 0.0 and -0.0 as equal, so a Negate(0.0f) that
// returned +0 would otherwise pass. kIsNaN only checks that the result is NaN, since NaN never
// compares equal to anything.
void ExpectMatch(float actual, float expected, EMatch match)
{
	switch (match)
	{
	case kExact:
		EXPECT_EQ(actual, expected);
		EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << "sign of " << actual;
		break;
	case kNear:
		// The band is 2e-6 of the expected value plus 1e-7. For an expected 2.7182818 it is about
		// 5.5e-6 either side, and the absolute part keeps the band open when the expected value is
		// 0.
		EXPECT_NEAR(actual, expected, std::fabs(expected) * 2e-6f + 1e-7f);
		break;
	case kIsNaN:
		EXPECT_TRUE(std::isnan(actual)) << actual;
		break;
	}
}

// One row per function and input; name is used only in the trace message.
struct SUnaryCase
{
	const char* name;
	float (*function)(float);
	float x;
	float expected;
	EMatch match;
};

// Rows worth noting: SquareRoot gives +0 rather than NaN for negative inputs and -inf. Round takes
// halves away from zero (2.5 to 3, -2.5 to -3), turns -0 into +0, and passes values outside the
// int range, such as 3e9 and -1e30, through unchanged. Not treats NaN like zero and returns 1 for
// it. Log gives -inf at both signed zeros.
const SUnaryCase kUnaryCases[] = {
    {"Identity", FL::Identity, 2.5f, 2.5f, kExact},
    {"Identity", FL::Identity, -0.0f, -0.0f, kExact},
    {"Identity", FL::Identity, -kInf, -kInf, kExact},
    {"Identity", FL::Identity, kNaN, 0, kIsNaN},
    {"Negate", FL::Negate, 0.0f, -0.0f, kExact},
    {"Negate", FL::Negate, -0.0f, 0.0f, kExact},
    {"Negate", FL::Negate, 3.0f, -3.0f, kExact},
    {"Negate", FL::Negate, kInf, -kInf, kExact},
    {"Negate", FL::Negate, kNaN, 0, kIsNaN},
    {"Abs", FL::Abs, -3.0f, 3.0f, kExact},
    {"Abs", FL::Abs, -0.0f, 0.0f, kExact},
    {"Abs", FL::Abs, -kInf, kInf, kExact},
    {"Abs", FL::Abs, kNaN, 0, kIsNaN},
    {"Square", FL::Square, -3.0f, 9.0f, kExact},
    {"Square", FL::Square, -0.0f, 0.0f, kExact},
    {"Square", FL::Square, -kInf, kInf, kExact},
    {"Square", FL::Square, kNaN, 0, kIsNaN},
    {"SquareRoot", FL::SquareRoot, 4.0f, 2.0f, kExact},
    {"SquareRoot", FL::SquareRoot, -4.0f, 0.0f, kExact},
    {"SquareRoot", FL::SquareRoot, -0.0f, 0.0f, kExact},
    {"SquareRoot", FL::SquareRoot, -kInf, 0.0f, kExact},
    {"SquareRoot", FL::SquareRoot, kInf, kInf, kExact},
    {"SquareRoot", FL::SquareRoot, kNaN, 0, kIsNaN},
    {"Exp", FL::Exp, 0.0f, 1.0f, kExact},
    {"Exp", FL::Exp, 1.0f, 2.7182818f, kNear},
    {"Exp", FL::Exp, -kInf, 0.0f, kExact},
    {"Exp", FL::Exp, kInf, kInf, kExact},
    {"Exp", FL::Exp, kNaN, 0, kIsNaN},
    {"Log", FL::Log, 1.0f, 0.0f, kExact},
    {"Log", FL::Log, 2.7182818f, 1.0f, kNear},
    {"Log", FL::Log, 0.0f, -kInf, kExact},
    {"Log", FL::Log, -0.0f, -kInf, kExact},
    {"Log", FL::Log, -1.0f, 0, kIsNaN},
    {"Log", FL::Log, kInf, kInf, kExact},
    {"TodB", FL::TodB, 1.0f, 0.0f, kExact},
    {"TodB", FL::TodB, 10.0f, 20.0f, kExact},
    {"TodB", FL::TodB, 0.5f, -6.0205999f, kNear},
    {"TodB", FL::TodB, 0.0f, -kInf, kExact},
    {"TodB", FL::TodB, -1.0f, 0, kIsNaN},
    {"TodB", FL::TodB, kInf, kInf, kExact},
    {"TodB", FL::TodB, kNaN, 0, kIsNaN},
    {"FromdB", FL::FromdB, 0.0f, 1.0f, kExact},
    {"FromdB", FL::FromdB, 20.0f, 10.0f, kNear},
    {"FromdB", FL::FromdB, -6.0f, 0.501187f, kNear},
    {"FromdB", FL::FromdB, -40.0f, 0.01f, kNear},
    {"FromdB", FL::FromdB, 40.0f, 100.0f, kNear},
    {"FromdB", FL::FromdB, -kInf, 0.0f, kExact},
    {"FromdB", FL::FromdB, kInf, kInf, kExact},
    {"FromdB", FL::FromdB, kNaN, 0, kIsNaN},
    {"NormLog", FL::NormLog, 0.0f, 0.0f, kExact},
    {"NormLog", FL::NormLog, 1.0f, 1.0f, kExact},
    {"NormLog", FL::NormLog, 0.5f, 0.5849625f, kNear},
    {"NormLog1", FL::NormLog1, 0.0f, 0.0f, kExact},
    {"NormLog1", FL::NormLog1, 1.0f, 1.0f, kExact},
    {"NormLog1", FL::NormLog1, 0.5f, 0.7472217f, kNear},
    {"NormLog2", FL::NormLog2, 0.0f, 0.0f, kExact},
    {"NormLog2", FL::NormLog2, 1.0f, 1.0f, kExact},
    {"NormLog2", FL::NormLog2, 0.5f, 0.8519443f, kNear},
    {"NormLog3", FL::NormLog3, 0.0f, 0.0f, kExact},
    {"NormLog3", FL::NormLog3, 1.0f, 1.0f, kExact},
    {"NormLog3", FL::NormLog3, 0.5f, 0.8998157f, kNear},
    {"NormLog3", FL::NormLog3, -1.0f, 0, kIsNaN},
    {"NormLog3", FL::NormLog3, kNaN, 0, kIsNaN},
    {"NormExp", FL::NormExp, 0.0f, 0.0f, kExact},
    {"NormExp", FL::NormExp, 1.0f, 1.0f, kNear},
    {"NormExp", FL::NormExp, 0.5f, 0.4142136f, kNear},
    {"NormExp1", FL::NormExp1, 0.0f, 0.0f, kExact},
    {"NormExp1", FL::NormExp1, 1.0f, 1.0f, kNear},
    {"NormExp1", FL::NormExp1, 0.5f, 0.2316625f, kNear},
    {"NormExp2", FL::NormExp2, 0.0f, 0.0f, kExact},
    {"NormExp2", FL::NormExp2, 1.0f, 1.0f, kNear},
    {"NormExp2", FL::NormExp2, 0.5f, 0.0904988f, kNear},
    {"NormExp3", FL::NormExp3, 0.0f, 0.0f, kExact},
    {"NormExp3", FL::NormExp3, 1.0f, 1.0f, kNear},
    {"NormExp3", FL::NormExp3, 0.5f, 0.0306386f, kNear},
    // expf(-inf) is 0, and (0 - 1) times the float nearest 0.001.
    {"NormExp3", FL::NormExp3, -kInf, -0.001f, kExact},
    {"NormExp3", FL::NormExp3, kNaN, 0, kIsNaN},
    {"Round", FL::Round, 2.5f, 3.0f, kExact},
    {"Round", FL::Round, -2.5f, -3.0f, kExact},
    {"Round", FL::Round, 0.5f, 1.0f, kExact},
    {"Round", FL::Round, -0.5f, -1.0f, kExact},
    {"Round", FL::Round, 0.49f, 0.0f, kExact},
    {"Round", FL::Round, 1.4999f, 1.0f, kExact},
    {"Round", FL::Round, -0.0f, 0.0f, kExact},
    {"Round", FL::Round, 2147483520.0f, 2147483520.0f, kExact},
    {"Round", FL::Round, -2147483648.0f, -2147483648.0f, kExact},
    {"Round", FL::Round, 3e9f, 3e9f, kExact},
    {"Round", FL::Round, -1e30f, -1e30f, kExact},
    {"Round", FL::Round, kInf, kInf, kExact},
    {"Round", FL::Round, kNaN, 0, kIsNaN},
    {"Floor", FL::Floor, -1.5f, -2.0f, kExact},
    {"Floor", FL::Floor, 1.5f, 1.0f, kExact},
    {"Floor", FL::Floor, -0.0f, -0.0f, kExact},
    {"Floor", FL::Floor, -kInf, -kInf, kExact},
    {"Floor", FL::Floor, kNaN, 0, kIsNaN},
    {"Ceil", FL::Ceil, -1.5f, -1.0f, kExact},
    {"Ceil", FL::Ceil, 1.2f, 2.0f, kExact},
    {"Ceil", FL::Ceil, -0.5f, -0.0f, kExact},
    {"Ceil", FL::Ceil, kInf, kInf, kExact},
    {"Ceil", FL::Ceil, kNaN, 0, kIsNaN},
    {"Not", FL::Not, 0.0f, 1.0f, kExact},
    {"Not", FL::Not, -0.0f, 1.0f, kExact},
    {"Not", FL::Not, kNaN, 1.0f, kExact},
    {"Not", FL::Not, 0.001f, 0.0f, kExact},
    {"Not", FL::Not, -2.0f, 0.0f, kExact},
    {"Not", FL::Not, kInf, 0.0f, kExact},
    {"Sin", FL::Sin, 0.0f, 0.0f, kExact},
    {"Sin", FL::Sin, -0.0f, -0.0f, kExact},
    {"Sin", FL::Sin, 1.5707964f, 1.0f, kNear},
    {"Sin", FL::Sin, kInf, 0, kIsNaN},
    {"Sin", FL::Sin, kNaN, 0, kIsNaN},
    {"Cos", FL::Cos, 0.0f, 1.0f, kExact},
    {"Cos", FL::Cos, 3.1415927f, -1.0f, kNear},
    {"Cos", FL::Cos, -kInf, 0, kIsNaN},
    {"Tan", FL::Tan, 0.0f, 0.0f, kExact},
    {"Tan", FL::Tan, 0.7853982f, 1.0f, kNear},
    {"Tan", FL::Tan, kNaN, 0, kIsNaN},
    {"Sinh", FL::Sinh, 0.0f, 0.0f, kExact},
    {"Sinh", FL::Sinh, 1.0f, 1.1752012f, kNear},
    {"Sinh", FL::Sinh, -kInf, -kInf, kExact},
    {"Cosh", FL::Cosh, 0.0f, 1.0f, kExact},
    {"Cosh", FL::Cosh, 1.0f, 1.5430806f, kNear},
    {"Cosh", FL::Cosh, -kInf, kInf, kExact},
    {"Tanh", FL::Tanh, 0.5f, 0.4621172f, kNear},
    {"Tanh", FL::Tanh, kInf, 1.0f, kExact},
    {"Tanh", FL::Tanh, -kInf, -1.0f, kExact},
    {"Tanh", FL::Tanh, kNaN, 0, kIsNaN},
};

// Same as SUnaryCase, with a second argument y.
struct SBinaryCase
{
	const char* name;
	float (*function)(float, float);
	float x;
	float y;
	float expected;
	EMatch match;
};

// Min and Max return y whenever either argument is NaN: Min(1, NaN) is NaN but Min(NaN, 1) is 1,
// and Min(-0, 0) keeps -0. The comparisons do not follow IEEE NaN rules: Equality(NaN, NaN),
// LowerThan(NaN, 1) and LowerThanEqual(1, NaN) give 1, while NotEqual(NaN, 1) gives 0. And and Or
// treat NaN and -0 as false and any other value, even a negative one, as true. Distance is the
// absolute difference.
const SBinaryCase kBinaryCases[] = {
    {"X", FL::X, 3.0f, 4.0f, 3.0f, kExact},
    {"X", FL::X, kNaN, 1.0f, 0, kIsNaN},
    {"Y", FL::Y, 3.0f, 4.0f, 4.0f, kExact},
    {"Y", FL::Y, 1.0f, -0.0f, -0.0f, kExact},
    {"Sum", FL::Sum, 1.0f, 2.0f, 3.0f, kExact},
    {"Sum", FL::Sum, -0.0f, -0.0f, -0.0f, kExact},
    {"Sum", FL::Sum, kInf, -kInf, 0, kIsNaN},
    {"Difference", FL::Difference, 10.0f, 3.0f, 7.0f, kExact},
    {"Difference", FL::Difference, kInf, kInf, 0, kIsNaN},
    {"Product", FL::Product, 2.0f, 3.0f, 6.0f, kExact},
    {"Product", FL::Product, -0.0f, 1.0f, -0.0f, kExact},
    {"Product", FL::Product, 0.0f, kInf, 0, kIsNaN},
    {"Division", FL::Division, 6.0f, 3.0f, 2.0f, kExact},
    {"Division", FL::Division, 1.0f, 0.0f, kInf, kExact},
    {"Division", FL::Division, -1.0f, 0.0f, -kInf, kExact},
    {"Division", FL::Division, 1.0f, -0.0f, -kInf, kExact},
    {"Division", FL::Division, 0.0f, 0.0f, 0, kIsNaN},
    {"Average", FL::Average, 1.0f, 2.0f, 1.5f, kExact},
    {"Average", FL::Average, 3.0f, 4.0f, 3.5f, kExact},
    // The sum is formed in float before halving, so it overflows.
    {"Average", FL::Average, FLT_MAX, FLT_MAX, kInf, kExact},
    {"Distance", FL::Distance, 2.0f, 5.0f, 3.0f, kExact},
    {"Distance", FL::Distance, 3.0f, 4.0f, 1.0f, kExact},
    {"Distance", FL::Distance, -kInf, kInf, kInf, kExact},
    {"Module", FL::Module, 3.0f, 4.0f, 5.0f, kExact},
    {"Module", FL::Module, -3.0f, -4.0f, 5.0f, kExact},
    // No scaling: the squares overflow where a hypotenuse function would not.
    {"Module", FL::Module, 1e20f, 1e20f, kInf, kExact},
    {"Module", FL::Module, kInf, kNaN, 0, kIsNaN},
    {"Power", FL::Power, 2.0f, 3.0f, 8.0f, kExact},
    {"Power", FL::Power, 0.0f, 0.0f, 1.0f, kExact},
    {"Power", FL::Power, -8.0f, 1.0f / 3.0f, 0, kIsNaN},
    {"Min", FL::Min, 1.0f, 2.0f, 1.0f, kExact},
    {"Min", FL::Min, 1.0f, kNaN, 0, kIsNaN},
    {"Min", FL::Min, kNaN, 1.0f, 1.0f, kExact},
    {"Min", FL::Min, -0.0f, 0.0f, -0.0f, kExact},
    {"Max", FL::Max, 1.0f, 2.0f, 2.0f, kExact},
    {"Max", FL::Max, 1.0f, kNaN, 0, kIsNaN},
    {"Max", FL::Max, kNaN, 1.0f, 1.0f, kExact},
    {"Equality", FL::Equality, kNaN, kNaN, 1.0f, kExact},
    {"Equality", FL::Equality, 0.0f, -0.0f, 1.0f, kExact},
    {"Equality", FL::Equality, 1.0f, 2.0f, 0.0f, kExact},
    {"NotEqual", FL::NotEqual, kNaN, 1.0f, 0.0f, kExact},
    {"NotEqual", FL::NotEqual, 1.0f, 2.0f, 1.0f, kExact},
    {"LowerThan", FL::LowerThan, kNaN, 1.0f, 1.0f, kExact},
    {"LowerThan", FL::LowerThan, 2.0f, 2.0f, 0.0f, kExact},
    {"LowerThan", FL::LowerThan, 1.0f, 2.0f, 1.0f, kExact},
    {"LowerThanEqual", FL::LowerThanEqual, 2.0f, 2.0f, 1.0f, kExact},
    {"LowerThanEqual", FL::LowerThanEqual, 3.0f, 2.0f, 0.0f, kExact},
    {"LowerThanEqual", FL::LowerThanEqual, 1.0f, kNaN, 1.0f, kExact},
    {"GreaterThan", FL::GreaterThan, kNaN, 1.0f, 0.0f, kExact},
    {"GreaterThan", FL::GreaterThan, 3.0f, 2.0f, 1.0f, kExact},
    {"GreaterThan", FL::GreaterThan, 2.0f, 2.0f, 0.0f, kExact},
    {"GreaterThanEqual", FL::GreaterThanEqual, 2.0f, 2.0f, 1.0f, kExact},
    {"GreaterThanEqual", FL::GreaterThanEqual, kNaN, 1.0f, 0.0f, kExact},
    {"GreaterThanEqual", FL::GreaterThanEqual, 1.0f, 2.0f, 0.0f, kExact},
    {"And", FL::And, kNaN, 1.0f, 0.0f, kExact},
    {"And", FL::And, 0.5f, -2.0f, 1.0f, kExact},
    {"And", FL::And, -0.0f, 1.0f, 0.0f, kExact},
    {"Or", FL::Or, kNaN, 1.0f, 1.0f, kExact},
    {"Or", FL::Or, 0.0f, 0.0f, 0.0f, kExact},
    {"Or", FL::Or, kNaN, -0.0f, 0.0f, kExact},
    {"Or", FL::Or, 0.0f, kInf, 1.0f, kExact},
};

} // namespace

// SCOPED_TRACE attaches the name and arguments of the row, so a failure reported inside
// ExpectMatch still identifies the row.
TEST(FunctionsLibrary, EveryFunctionGivesItsFormulaIncludingAtZerosInfinitiesAndNaN)
{
	for (const SUnaryCase& c : kUnaryCases)
	{
		SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.x) + ")");
		ExpectMatch(c.function(c.x), c.expected, c.match);
	}
	for (const SBinaryCase& c : kBinaryCases)
	{
		SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
		ExpectMatch(c.function(c.x, c.y), c.expected, c.match);
	}
}

// Both checks use exact equality rather than a tolerance, so any change in where rounding happens
// shows up as a failure. For -6 dB, for example, the exponent is the float product -6 * 0.05f,
// rounded to float before pow is called.
TEST(FunctionsLibrary, DecibelConversionsRoundAtTheirOwnPrecision)
{
	// FromdB multiplies by the float 0.05 and raises in float; TodB works in double and narrows once.
	for (float dB : {-96.0f, -6.0f, -0.1f, 3.0f, 12.5f, 40.0f})
	{
		SCOPED_TRACE(dB);
		EXPECT_EQ(FL::FromdB(dB), std::pow(10.0f, dB * 0.05f));
	}
	for (float x : {1e-6f, 0.3f, 0.5f, 2.0f, 1234.5f})
	{
		SCOPED_TRACE(x);
		// The logarithm is taken and scaled in double, and narrowed to float only after the
		// multiplication by 20.
		EXPECT_EQ(FL::TodB(x), static_cast<float>(20.0 * std::log10(static_cast<double>(x))));
	}
}

// Pairs each curve with its inverse; k indexes the four pairs.
TEST(FunctionsLibrary, EachExponentialCurveUndoesItsLogarithmOnTheUnitInterval)
{
	struct SPair
	{
		float (*log)(float);
		float (*exp)(float);
	};
	const SPair pairs[] = {{FL::NormLog, FL::NormExp},
	                       {FL::NormLog1, FL::NormExp1},
	                       {FL::NormLog2, FL::NormExp2},
	                       {FL::NormLog3, FL::NormExp3}};
	for (int k = 0; k < 4; ++k)
	{
		for (int i = 0; i <= 20; ++i)
		{
			// Gives 21 evenly spaced points from 0 to 1 in steps of 0.05, with both ends included.
			const float x = i / 20.0f;
			SCOPED_TRACE(std::to_string(k) + " at " + std::to_string(x));
			// Both compositions are checked, exp after log and log after exp, each within an
			// absolute 2e-6.
			EXPECT_NEAR(pairs[k].exp(pairs[k].log(x)), x, 2e-6f);
			EXPECT_NEAR(pairs[k].log(pairs[k].exp(x)), x, 2e-6f);
		}
	}
}

// The expected values fit (x - min) / (max - min) whenever the range is usable, so reversed bounds
// also work: (5 - 10) / (0 - 10) = 0.5. With an empty range (2, 2) or a NaN bound they fit x - min
// instead (5 - 2 = 3 and 5 - 0 = 5), so no division by zero or by NaN is seen. DenormalizeValue
// maps back: -20 + 0.25 * 40 = -10.
TEST(FunctionsLibrary, RangeMappingsNeverDivideByAnEmptyRange)
{
	EXPECT_EQ(FL::NormalizeValue(5.0f, 0.0f, 10.0f), 0.5f);
	EXPECT_EQ(FL::NormalizeValue(5.0f, 2.0f, 2.0f), 3.0f);
	EXPECT_EQ(FL::NormalizeValue(5.0f, 10.0f, 0.0f), 0.5f);
	EXPECT_EQ(FL::NormalizeValue(5.0f, 0.0f, kNaN), 5.0f);
	EXPECT_EQ(FL::DenormalizeValue(0.5f, 0.0f, 10.0f), 5.0f);
	EXPECT_EQ(FL::DenormalizeValue(0.25f, -20.0f, 20.0f), -10.0f);
}
