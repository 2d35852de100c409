/*
 * Checks GetResponseCurveFunctions, which returns through two out-parameters a shared curve and
 * its inverse for a response-curve kind. The tests compare the returned pointers with the
 * library's shared instances, check that each inverse undoes its curve across [0, 1], and pin a
 * few values at set positions.
 */
#include "Pellix/Math/ResponseCurves.h"
#include "Pellix/Math/TFunction.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

namespace Math = Pellix::Math;
using Pellix::DataModel::Objects::EParamValueCurve;

// kind is kept as a raw number and cast to EParamValueCurve, so out-of-range kinds can be tried
// too.
struct SCurveRow
{
	unsigned kind;
	const Math::IFunction* (*function)();
	const Math::IFunction* (*inverse)();
};

// Kinds k and 12 - k swap curve and inverse: kind 4 is square root with square as its inverse, and
// kind 8 is the reverse. Kinds 3, 6 and 9, and the out-of-range 13 and 0xFFFFFFFF, give identity
// both ways.
const SCurveRow kCurves[] = {
    {0, Math::GetNormLog3Function, Math::GetNormExp3Function},
    {1, Math::GetNormLog2Function, Math::GetNormExp2Function},
    {2, Math::GetNormLog1Function, Math::GetNormExp1Function},
    {3, Math::GetIdentityFunction, Math::GetIdentityFunction},
    {4, Math::GetSquareRootFunction, Math::GetSquareFunction},
    {5, Math::GetNormLogFunction, Math::GetNormExpFunction},
    {6, Math::GetIdentityFunction, Math::GetIdentityFunction},
    {7, Math::GetNormExpFunction, Math::GetNormLogFunction},
    {8, Math::GetSquareFunction, Math::GetSquareRootFunction},
    {9, Math::GetIdentityFunction, Math::GetIdentityFunction},
    {10, Math::GetNormExp1Function, Math::GetNormLog1Function},
    {11, Math::GetNormExp2Function, Math::GetNormLog2Function},
    {12, Math::GetNormExp3Function, Math::GetNormLog3Function},
    {13, Math::GetIdentityFunction, Math::GetIdentityFunction},
    {0xFFFFFFFFu, Math::GetIdentityFunction, Math::GetIdentityFunction},
};

} // namespace

TEST(ResponseCurves, EachKindGivesItsSharedPairAndUnknownKindsAreLinear)
{
	for (const SCurveRow& row : kCurves)
	{
		SCOPED_TRACE(row.kind);
		const Math::IFunction* function = nullptr;
		const Math::IFunction* inverse = nullptr;
		Math::GetResponseCurveFunctions(static_cast<EParamValueCurve>(row.kind), function, inverse);
		EXPECT_EQ(function, row.function());
		EXPECT_EQ(inverse, row.inverse());
	}
	const Math::IFunction* function = nullptr;
	const Math::IFunction* inverse = nullptr;
	// For -1 the identity is checked by evaluating at 0.3 rather than by comparing pointers.
	Math::GetResponseCurveFunctions(static_cast<EParamValueCurve>(-1), function, inverse);
	EXPECT_EQ(function->Evaluate(0.3f), 0.3f);
	EXPECT_EQ(inverse->Evaluate(0.3f), 0.3f);
}

TEST(ResponseCurves, TheInverseUndoesTheFunctionForEveryKind)
{
	// Every kind must map 0 exactly to 0 and map 1 to within 1e-6 of 1. Then 51 positions, in
	// steps of 0.02, must round-trip through the curve and its inverse within 3e-6.
	for (unsigned kind = 0; kind <= 12; ++kind)
	{
		const Math::IFunction* function = nullptr;
		const Math::IFunction* inverse = nullptr;
		Math::GetResponseCurveFunctions(static_cast<EParamValueCurve>(kind), function, inverse);
		EXPECT_EQ(function->Evaluate(0.0f), 0.0f) << kind;
		EXPECT_NEAR(function->Evaluate(1.0f), 1.0f, 1e-6f) << kind;
		for (int i = 0; i <= 50; ++i)
		{
			const float position = i / 50.0f;
			SCOPED_TRACE("kind " + std::to_string(kind) + " at " + std::to_string(position));
			EXPECT_NEAR(inverse->Evaluate(function->Evaluate(position)), position, 3e-6f);
		}
	}
}

TEST(ResponseCurves, ShapesAtTheMiddlePosition)
{
	struct SCase
	{
		unsigned kind;
		float position;
		bool inverse;
		float expected;
	};
	// Kind 4 at 0.25 gives the square root 0.5, and its inverse at 0.5 gives 0.25. Kinds 0 and 12
	// at 0.5 give the same values that the library tables expect from NormLog3 and NormExp3.
	const SCase cases[] = {{4, 0.25f, false, 0.5f},       {4, 0.5f, true, 0.25f},
	                       {8, 0.5f, false, 0.25f},       {0, 0.5f, false, 0.8998157f},
	                       {12, 0.5f, false, 0.0306386f}, {6, 0.7f, false, 0.7f}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.kind);
		const Math::IFunction* function = nullptr;
		const Math::IFunction* inverse = nullptr;
		Math::GetResponseCurveFunctions(static_cast<EParamValueCurve>(c.kind), function, inverse);
		EXPECT_NEAR((c.inverse ? inverse : function)->Evaluate(c.position), c.expected, 2e-6f);
	}
}
