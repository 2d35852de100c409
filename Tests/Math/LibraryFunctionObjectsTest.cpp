/*
 * Checks the function-object classes that wrap each library function. Each row pairs a library
 * function with the class ID of its TFunction or TBinaryFunction wrapper and, where one exists,
 * the accessor of its shared instance. The first test creates every wrapper through the runtime
 * object factory by class ID and compares it with the plain function on every input. The second
 * checks that each shared instance is stable, reports its wrapper's class ID, and clones into a
 * separate object that gives the same results.
 */
#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TFunction.h"

#include "Pellix/Runtime/CObjectsFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

namespace Math = Pellix::Math;
namespace FL = Pellix::Math::FunctionsLibrary;

// Covers both infinities, both zeros, negatives, fractions and NaN; binary rows are tried on every
// pair, 100 calls per row.
const float kInputs[] = {-std::numeric_limits<float>::infinity(),
                         -2.5f,
                         -1.0f,
                         -0.0f,
                         0.0f,
                         0.5f,
                         1.0f,
                         3.0f,
                         std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};

// Any two NaNs match; other values must be equal and carry the same sign, so +0 and -0 differ.
bool SameFloat(float a, float b)
{
	return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

struct SUnaryRow
{
	const char* name;
	const char* classID;
	float (*function)(float);
	const Math::IFunction* (*accessor)();
};

// F is a template argument, so the row records the class ID of the wrapper instantiated for
// exactly that function.
template <float (*F)(float)> SUnaryRow UnaryRow(const char* name, const Math::IFunction* (*accessor)())
{
	return SUnaryRow{name, Math::TFunction<F>::GetStaticClassID(), F, accessor};
}

struct SBinaryRow
{
	const char* name;
	const char* classID;
	float (*function)(float, float);
	const Math::IBinaryFunction* (*accessor)();
};

// Binary counterpart of UnaryRow.
template <float (*F)(float, float)>
SBinaryRow BinaryRow(const char* name, const Math::IBinaryFunction* (*accessor)())
{
	return SBinaryRow{name, Math::TBinaryFunction<F>::GetStaticClassID(), F, accessor};
}

// FromdB, Module and Distance have no shared instance.
const SUnaryRow kUnaryRows[] = {
    UnaryRow<&FL::Identity>("Identity", &Math::GetIdentityFunction),
    UnaryRow<&FL::Negate>("Negate", &Math::GetNegateFunction),
    UnaryRow<&FL::Square>("Square", &Math::GetSquareFunction),
    UnaryRow<&FL::SquareRoot>("SquareRoot", &Math::GetSquareRootFunction),
    UnaryRow<&FL::Exp>("Exp", &Math::GetExpFunction),
    UnaryRow<&FL::Log>("Log", &Math::GetLogFunction),
    UnaryRow<&FL::NormExp>("NormExp", &Math::GetNormExpFunction),
    UnaryRow<&FL::NormLog>("NormLog", &Math::GetNormLogFunction),
    UnaryRow<&FL::NormExp1>("NormExp1", &Math::GetNormExp1Function),
    UnaryRow<&FL::NormLog1>("NormLog1", &Math::GetNormLog1Function),
    UnaryRow<&FL::NormExp2>("NormExp2", &Math::GetNormExp2Function),
    UnaryRow<&FL::NormLog2>("NormLog2", &Math::GetNormLog2Function),
    UnaryRow<&FL::NormExp3>("NormExp3", &Math::GetNormExp3Function),
    UnaryRow<&FL::NormLog3>("NormLog3", &Math::GetNormLog3Function),
    UnaryRow<&FL::TodB>("TodB", &Math::GetTodBFunction),
    UnaryRow<&FL::FromdB>("FromdB", nullptr),
    UnaryRow<&FL::Not>("Not", &Math::GetNotFunction),
    UnaryRow<&FL::Cos>("Cos", &Math::GetCosFunction),
    UnaryRow<&FL::Sin>("Sin", &Math::GetSinFunction),
    UnaryRow<&FL::Tan>("Tan", &Math::GetTanFunction),
    UnaryRow<&FL::Cosh>("Cosh", &Math::GetCoshFunction),
    UnaryRow<&FL::Sinh>("Sinh", &Math::GetSinhFunction),
    UnaryRow<&FL::Tanh>("Tanh", &Math::GetTanhFunction),
    UnaryRow<&FL::Floor>("Floor", &Math::GetFloorFunction),
    UnaryRow<&FL::Ceil>("Ceil", &Math::GetCeilFunction),
    UnaryRow<&FL::Round>("Round", &Math::GetRoundFunction),
    UnaryRow<&FL::Abs>("Abs", &Math::GetAbsFunction),
};

const SBinaryRow kBinaryRows[] = {
    BinaryRow<&FL::Average>("Average", &Math::GetAverageFunction),
    BinaryRow<&FL::Max>("Max", &Math::GetMaxFunction),
    BinaryRow<&FL::Min>("Min", &Math::GetMinFunction),
    BinaryRow<&FL::Sum>("Sum", &Math::GetSumFunction),
    BinaryRow<&FL::Difference>("Difference", &Math::GetDifferenceFunction),
    BinaryRow<&FL::Product>("Product", &Math::GetProductFunction),
    BinaryRow<&FL::Power>("Power", &Math::GetPowerFunction),
    BinaryRow<&FL::Division>("Division", &Math::GetDivisionFunction),
    BinaryRow<&FL::Module>("Module", nullptr),
    BinaryRow<&FL::Distance>("Distance", nullptr),
    BinaryRow<&FL::Equality>("Equality", &Math::GetEqualityFunction),
    BinaryRow<&FL::NotEqual>("NotEqual", &Math::GetNotEqualFunction),
    BinaryRow<&FL::LowerThan>("LowerThan", &Math::GetLowerThanFunction),
    BinaryRow<&FL::LowerThanEqual>("LowerThanEqual", &Math::GetLowerThanEqualFunction),
    BinaryRow<&FL::GreaterThan>("GreaterThan", &Math::GetGreaterThanFunction),
    BinaryRow<&FL::GreaterThanEqual>("GreaterThanEqual", &Math::GetGreaterThanEqualFunction),
    BinaryRow<&FL::And>("And", &Math::GetAndFunction),
    BinaryRow<&FL::Or>("Or", &Math::GetOrFunction),
    BinaryRow<&FL::X>("X", &Math::GetXFunction),
    BinaryRow<&FL::Y>("Y", &Math::GetYFunction),
};

} // namespace

// CreateObject takes the class ID and the interface ID and returns a raw pointer. The test casts
// it and hands it to a unique_ptr, so each object is deleted at the end of its iteration.
// ASSERT_NE ends the whole test at the first class that cannot be created.
TEST(LibraryFunctionObjects, EveryObjectEvaluatesItsLibraryFunctionForEveryInput)
{
	for (const SUnaryRow& row : kUnaryRows)
	{
		SCOPED_TRACE(row.name);
		std::unique_ptr<Math::IFunction> object(static_cast<Math::IFunction*>(
		    Pellix::Runtime::CreateObject(row.classID, Math::IFunction::GetInterfaceID())));
		ASSERT_NE(object, nullptr);
		for (float x : kInputs)
			EXPECT_TRUE(SameFloat(object->Evaluate(x), row.function(x))) << x;
	}
	for (const SBinaryRow& row : kBinaryRows)
	{
		SCOPED_TRACE(row.name);
		std::unique_ptr<Math::IBinaryFunction> object(static_cast<Math::IBinaryFunction*>(
		    Pellix::Runtime::CreateObject(row.classID, Math::IBinaryFunction::GetInterfaceID())));
		ASSERT_NE(object, nullptr);
		for (float x : kInputs)
			for (float y : kInputs)
				EXPECT_TRUE(SameFloat(object->Evaluate(x, y), row.function(x, y))) << x << ", " << y;
	}
}

// Rows without an accessor have no shared instance and are skipped.
TEST(LibraryFunctionObjects, SharedInstancesAreOneObjectAndClonesAreNewObjectsOfTheSameClass)
{
	for (const SUnaryRow& row : kUnaryRows)
	{
		SCOPED_TRACE(row.name);
		if (row.accessor == nullptr)
			continue;
		const Math::IFunction* shared = row.accessor();
		ASSERT_NE(shared, nullptr);
		// A second call must return the very same object.
		EXPECT_EQ(row.accessor(), shared);
		// EXPECT_EQ on two const char pointers compares the pointers, not the text, so the shared
		// instance must report the exact string that GetStaticClassID returns.
		EXPECT_EQ(shared->GetClassID(), row.classID);
		std::unique_ptr<Math::IFunction> clone(shared->Clone());
		EXPECT_NE(clone.get(), shared);
		EXPECT_EQ(clone->GetClassID(), shared->GetClassID());
		// The clone is owned by the unique_ptr and is deleted at the end of the iteration, before
		// the next row runs.
		EXPECT_TRUE(SameFloat(clone->Evaluate(0.5f), shared->Evaluate(0.5f)));
	}
	for (const SBinaryRow& row : kBinaryRows)
	{
		SCOPED_TRACE(row.name);
		if (row.accessor == nullptr)
			continue;
		const Math::IBinaryFunction* shared = row.accessor();
		ASSERT_NE(shared, nullptr);
		EXPECT_EQ(row.accessor(), shared);
		EXPECT_EQ(shared->GetClassID(), row.classID);
		std::unique_ptr<Math::IBinaryFunction> clone(shared->Clone());
		EXPECT_NE(clone.get(), shared);
		EXPECT_EQ(clone->GetClassID(), shared->GetClassID());
		EXPECT_TRUE(SameFloat(clone->Evaluate(3.0f, 4.0f), shared->Evaluate(3.0f, 4.0f)));
	}
	// A deleted clone leaves the shared instance intact.
	EXPECT_EQ(Math::GetAverageFunction()->Evaluate(3.0f, 4.0f), 3.5f);
}
