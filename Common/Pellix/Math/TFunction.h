// The functions of one variable of the library as function objects: one stateless class per library
// function, each with its own class id, and a shared instance that anyone may borrow (never delete).
#pragma once

#include "Pellix/Math/FunctionsLibrary.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace Math
{

template <float (*F)(float)> class TFunction : public virtual IFunction
{
public:
	static const char* const s_ClassID;
	static const char* GetStaticClassID() { return s_ClassID; }

	bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
	const char* GetClassID() const override { return s_ClassID; }
	float Evaluate(float x) const override { return F(x); }
	IFunction* Clone() const override { return new TFunction; }
	bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// The class ids are defined with the registrations; declared here so every unit sees the one object.
#define PELLIX_DECLARE_UNARY_FUNCTION_ID(name)                                                               \
	template <> const char* const TFunction<&FunctionsLibrary::name>::s_ClassID;
PELLIX_DECLARE_UNARY_FUNCTION_ID(Identity)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Negate)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Square)
PELLIX_DECLARE_UNARY_FUNCTION_ID(SquareRoot)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Exp)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Log)
PELLIX_DECLARE_UNARY_FUNCTION_ID(NormExp)
PELLIX_DECLARE_UNARY_FUNCTION_ID(NormLog)
PELLIX_DECLARE_UNARY_FUNCTION_ID(NormExp1)
PELLIX_DECLARE_UNARY_FUNCTION_ID(NormLog1)
PELLIX_DECLARE_UNARY_FUNCTION_ID(NormExp2)
PELLIX_DECLARE_UNARY_FUNCTION_ID(NormLog2)
PELLIX_DECLARE_UNARY_FUNCTION_ID(NormExp3)
PELLIX_DECLARE_UNARY_FUNCTION_ID(NormLog3)
PELLIX_DECLARE_UNARY_FUNCTION_ID(TodB)
PELLIX_DECLARE_UNARY_FUNCTION_ID(FromdB)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Not)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Cos)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Sin)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Tan)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Cosh)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Sinh)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Tanh)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Floor)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Ceil)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Round)
PELLIX_DECLARE_UNARY_FUNCTION_ID(Abs)
#undef PELLIX_DECLARE_UNARY_FUNCTION_ID

// The shared instances, built on first use and alive until unload. FromdB has none: its objects come
// from the object factory and from Clone only.
const IFunction* GetIdentityFunction();
const IFunction* GetNegateFunction();
const IFunction* GetSquareFunction();
const IFunction* GetSquareRootFunction();
const IFunction* GetExpFunction();
const IFunction* GetLogFunction();
const IFunction* GetNormExpFunction();
const IFunction* GetNormLogFunction();
const IFunction* GetNormExp1Function();
const IFunction* GetNormLog1Function();
const IFunction* GetNormExp2Function();
const IFunction* GetNormLog2Function();
const IFunction* GetNormExp3Function();
const IFunction* GetNormLog3Function();
const IFunction* GetTodBFunction();
const IFunction* GetNotFunction();
const IFunction* GetCosFunction();
const IFunction* GetSinFunction();
const IFunction* GetTanFunction();
const IFunction* GetCoshFunction();
const IFunction* GetSinhFunction();
const IFunction* GetTanhFunction();
const IFunction* GetFloorFunction();
const IFunction* GetCeilFunction();
const IFunction* GetRoundFunction();
const IFunction* GetAbsFunction();

} // namespace Math
} // namespace Pellix
