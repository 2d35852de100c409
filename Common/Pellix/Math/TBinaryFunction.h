// The functions of two variables of the library as function objects: one stateless class per library
// function, each with its own class id, and (but for Module and Distance) a shared instance to borrow.
#pragma once

#include "Pellix/Math/FunctionsLibrary.h"
#include "Pellix/Math/IBinaryFunction.h"

namespace Pellix
{
namespace Math
{

template <float (*F)(float, float)> class TBinaryFunction : public IBinaryFunction
{
public:
	static const char* const s_ClassID;
	static const char* GetStaticClassID() { return s_ClassID; }

	bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
	const char* GetClassID() const override { return s_ClassID; }
	float Evaluate(float x, float y) const override { return F(x, y); }
	IBinaryFunction* Clone() const override { return new TBinaryFunction; }
	bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// The class ids are defined with the registrations; declared here so every unit sees the one object.
#define PELLIX_DECLARE_BINARY_FUNCTION_ID(name)                                                              \
	template <> const char* const TBinaryFunction<&FunctionsLibrary::name>::s_ClassID;
PELLIX_DECLARE_BINARY_FUNCTION_ID(Average)
PELLIX_DECLARE_BINARY_FUNCTION_ID(Max)
PELLIX_DECLARE_BINARY_FUNCTION_ID(Min)
PELLIX_DECLARE_BINARY_FUNCTION_ID(Sum)
PELLIX_DECLARE_BINARY_FUNCTION_ID(Difference)
PELLIX_DECLARE_BINARY_FUNCTION_ID(Product)
PELLIX_DECLARE_BINARY_FUNCTION_ID(Power)
PELLIX_DECLARE_BINARY_FUNCTION_ID(Division)
PELLIX_DECLARE_BINARY_FUNCTION_ID(Module)
PELLIX_DECLARE_BINARY_FUNCTION_ID(Distance)
PELLIX_DECLARE_BINARY_FUNCTION_ID(Equality)
PELLIX_DECLARE_BINARY_FUNCTION_ID(NotEqual)
PELLIX_DECLARE_BINARY_FUNCTION_ID(LowerThan)
PELLIX_DECLARE_BINARY_FUNCTION_ID(LowerThanEqual)
PELLIX_DECLARE_BINARY_FUNCTION_ID(GreaterThan)
PELLIX_DECLARE_BINARY_FUNCTION_ID(GreaterThanEqual)
PELLIX_DECLARE_BINARY_FUNCTION_ID(And)
PELLIX_DECLARE_BINARY_FUNCTION_ID(Or)
PELLIX_DECLARE_BINARY_FUNCTION_ID(X)
PELLIX_DECLARE_BINARY_FUNCTION_ID(Y)
#undef PELLIX_DECLARE_BINARY_FUNCTION_ID

// The shared instances, built on first use and alive until unload. Average is the default binary
// function of every holder. Module and Distance have none: they come from the object factory only.
const IBinaryFunction* GetAverageFunction();
const IBinaryFunction* GetMaxFunction();
const IBinaryFunction* GetMinFunction();
const IBinaryFunction* GetSumFunction();
const IBinaryFunction* GetDifferenceFunction();
const IBinaryFunction* GetProductFunction();
const IBinaryFunction* GetPowerFunction();
const IBinaryFunction* GetDivisionFunction();
const IBinaryFunction* GetEqualityFunction();
const IBinaryFunction* GetNotEqualFunction();
const IBinaryFunction* GetLowerThanFunction();
const IBinaryFunction* GetLowerThanEqualFunction();
const IBinaryFunction* GetGreaterThanFunction();
const IBinaryFunction* GetGreaterThanEqualFunction();
const IBinaryFunction* GetAndFunction();
const IBinaryFunction* GetOrFunction();
const IBinaryFunction* GetXFunction();
const IBinaryFunction* GetYFunction();

} // namespace Math
} // namespace Pellix
