/*
 * Fixes a stored class id for each one-variable library function, registers each class with the
 * object factory while the library loads, and returns one shared const instance for most of them
 * on request. Documents re-create these functions from the id in a typed pointer through the
 * registrations, while code that only evaluates borrows the shared instances. The response curve
 * table reaches the Identity, Square, SquareRoot and normalized log and exp getters. Its
 * preparation calls them at load, so their statics exist before the audio thread asks.
 */
#include "Pellix/Math/TFunction.h"

#include "Pellix/Runtime/TObjectFactory.h"

namespace Pellix
{
namespace Math
{

// Class ids are stored in documents as the "type" of typed pointers: the texts must never change.
template <>
const char* const TFunction<&FunctionsLibrary::Identity>::s_ClassID =
    "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}";
// As with the two-variable functions, each pointer is constant-initialized from a literal and so
// is set before any registration runs; each specialization must be defined in this unit only.
template <>
const char* const TFunction<&FunctionsLibrary::Negate>::s_ClassID = "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}";
template <>
const char* const TFunction<&FunctionsLibrary::Square>::s_ClassID = "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}";
// SquareRoot gives 0 for x <= 0, so SquareRoot(-0.25) = 0 rather than NaN. Paired with Square in
// response curve kinds 4 and 8, it round-trips only on non-negative input, since Square(-0.5) =
// 0.25 comes back as 0.5.
template <>
const char* const TFunction<&FunctionsLibrary::SquareRoot>::s_ClassID =
    "{9BA5267D-D300-4315-8C25-BDF46423F139}";
template <>
const char* const TFunction<&FunctionsLibrary::Exp>::s_ClassID = "{40211AEA-B310-4254-BE94-B7E5B99CE707}";
template <>
const char* const TFunction<&FunctionsLibrary::Log>::s_ClassID = "{7367BBAB-A156-48b9-A512-4F1912C56839}";
// NormExp and NormLog take k = 1, so NormLog(x) = ln(x + 1) / ln 2, and the suffixes 1, 2 and 3
// take k = 10, 100 and 1000; all eight map 0 to 0 and 1 to 1.
template <>
const char* const TFunction<&FunctionsLibrary::NormExp>::s_ClassID = "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}";
template <>
const char* const TFunction<&FunctionsLibrary::NormLog>::s_ClassID = "{94E073D9-BACD-49be-B08C-A70980F5E84E}";
template <>
const char* const TFunction<&FunctionsLibrary::NormExp1>::s_ClassID =
    "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}";
template <>
const char* const TFunction<&FunctionsLibrary::NormLog1>::s_ClassID =
    "{10DF14BD-357A-4458-905B-369AD2FD8B21}";
// With k = 100, NormLog2(0.5) = ln 51 / ln 101 ≈ 3.932 / 4.615 ≈ 0.852, and NormExp2(0.852)
// returns about 0.5, which is why response curve kinds 1 and 11 hold this pair in opposite order.
template <>
const char* const TFunction<&FunctionsLibrary::NormExp2>::s_ClassID =
    "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}";
template <>
const char* const TFunction<&FunctionsLibrary::NormLog2>::s_ClassID =
    "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}";
template <>
const char* const TFunction<&FunctionsLibrary::NormExp3>::s_ClassID =
    "{F9CA1474-22AE-400b-AFC8-D9A077738A81}";
template <>
const char* const TFunction<&FunctionsLibrary::NormLog3>::s_ClassID =
    "{7F4CF089-3DF2-40e4-83F3-736603B40160}";
// TodB(10) = 20 log10(10) = 20 and FromdB(20) = 10^(20 * 0.05) = 10, so for positive x one undoes
// the other up to rounding, the first computed in double and the second in float.
template <>
const char* const TFunction<&FunctionsLibrary::TodB>::s_ClassID = "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}";
template <>
const char* const TFunction<&FunctionsLibrary::FromdB>::s_ClassID = "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}";
// Not(0) and Not(NaN) give 1; any other input, 0.5 or -3 alike, gives 0.
template <>
const char* const TFunction<&FunctionsLibrary::Not>::s_ClassID = "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}";
template <>
const char* const TFunction<&FunctionsLibrary::Cos>::s_ClassID = "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}";
template <>
const char* const TFunction<&FunctionsLibrary::Sin>::s_ClassID = "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}";
template <>
const char* const TFunction<&FunctionsLibrary::Tan>::s_ClassID = "{4E0F4888-B561-4e5a-9563-315B667D1E18}";
template <>
const char* const TFunction<&FunctionsLibrary::Cosh>::s_ClassID = "{83C7C189-D7BB-4b92-899F-892D82545E44}";
template <>
const char* const TFunction<&FunctionsLibrary::Sinh>::s_ClassID = "{07429AE8-D018-4df8-B2F3-C9534773818F}";
template <>
const char* const TFunction<&FunctionsLibrary::Tanh>::s_ClassID = "{37350F24-0D6A-43ac-BAF2-EC78838DA237}";
template <>
const char* const TFunction<&FunctionsLibrary::Floor>::s_ClassID = "{D40F8690-718C-4618-8C0F-0557C0DE4093}";
template <>
const char* const TFunction<&FunctionsLibrary::Ceil>::s_ClassID = "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}";
// Round(2.5) = 3 and Round(-2.5) = -3; a value of 2^31 or more in size, such as 3e9, comes back
// unchanged, as does NaN.
template <>
const char* const TFunction<&FunctionsLibrary::Round>::s_ClassID = "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}";
template <>
const char* const TFunction<&FunctionsLibrary::Abs>::s_ClassID = "{7D162F87-5903-4052-9DE6-1A40211A5812}";

namespace
{

// Registered in this order while the library loads, each under (class id, class id) and
// (class id, interface id).
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Identity>, IFunction> g_IdentityRegistration;
// There are twenty-seven registrations, one per class id above, so the factory knows every class
// here, FromdB included, whether or not a getter below returns it.
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Negate>, IFunction> g_NegateRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Square>, IFunction> g_SquareRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::SquareRoot>, IFunction>
    g_SquareRootRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Exp>, IFunction> g_ExpRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Log>, IFunction> g_LogRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::NormExp>, IFunction> g_NormExpRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::NormLog>, IFunction> g_NormLogRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::NormExp1>, IFunction> g_NormExp1Registration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::NormLog1>, IFunction> g_NormLog1Registration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::NormExp2>, IFunction> g_NormExp2Registration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::NormLog2>, IFunction> g_NormLog2Registration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::NormExp3>, IFunction> g_NormExp3Registration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::NormLog3>, IFunction> g_NormLog3Registration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::TodB>, IFunction> g_TodBRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::FromdB>, IFunction> g_FromdBRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Not>, IFunction> g_NotRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Cos>, IFunction> g_CosRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Sin>, IFunction> g_SinRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Tan>, IFunction> g_TanRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Cosh>, IFunction> g_CoshRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Sinh>, IFunction> g_SinhRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Tanh>, IFunction> g_TanhRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Floor>, IFunction> g_FloorRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Ceil>, IFunction> g_CeilRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Round>, IFunction> g_RoundRegistration;
const Runtime::TClassRegistration<TFunction<&FunctionsLibrary::Abs>, IFunction> g_AbsRegistration;

} // namespace

// Identity is both function and inverse of response curve kinds 3, 6 and 9 and of any unknown
// kind, so GetResponseCurveFunctions hands the same object out twice for those kinds.
const IFunction* GetIdentityFunction()
{
	// The object is built on the first call only, and the language makes a racing first caller
	// wait. It stays in static storage, so callers never delete it, and it lasts until static
	// objects are destroyed.
	static const TFunction<&FunctionsLibrary::Identity> s_Instance;
	return &s_Instance;
}

const IFunction* GetNegateFunction()
{
	static const TFunction<&FunctionsLibrary::Negate> s_Instance;
	return &s_Instance;
}

const IFunction* GetSquareFunction()
{
	static const TFunction<&FunctionsLibrary::Square> s_Instance;
	return &s_Instance;
}

const IFunction* GetSquareRootFunction()
{
	static const TFunction<&FunctionsLibrary::SquareRoot> s_Instance;
	return &s_Instance;
}

const IFunction* GetExpFunction()
{
	static const TFunction<&FunctionsLibrary::Exp> s_Instance;
	return &s_Instance;
}

const IFunction* GetLogFunction()
{
	static const TFunction<&FunctionsLibrary::Log> s_Instance;
	return &s_Instance;
}

// The eight NormExp and NormLog getters feed response curve kinds 0 to 2, 5, 7 and 10 to 12.
// PrepareResponseCurveFunctions calls each at load and evaluates it once at 0.5, so a first use on
// the audio thread finds both the object and the library's cached ln(k + 1) already made.
const IFunction* GetNormExpFunction()
{
	static const TFunction<&FunctionsLibrary::NormExp> s_Instance;
	return &s_Instance;
}

const IFunction* GetNormLogFunction()
{
	static const TFunction<&FunctionsLibrary::NormLog> s_Instance;
	return &s_Instance;
}

const IFunction* GetNormExp1Function()
{
	static const TFunction<&FunctionsLibrary::NormExp1> s_Instance;
	return &s_Instance;
}

const IFunction* GetNormLog1Function()
{
	static const TFunction<&FunctionsLibrary::NormLog1> s_Instance;
	return &s_Instance;
}

const IFunction* GetNormExp2Function()
{
	static const TFunction<&FunctionsLibrary::NormExp2> s_Instance;
	return &s_Instance;
}

const IFunction* GetNormLog2Function()
{
	static const TFunction<&FunctionsLibrary::NormLog2> s_Instance;
	return &s_Instance;
}

const IFunction* GetNormExp3Function()
{
	static const TFunction<&FunctionsLibrary::NormExp3> s_Instance;
	return &s_Instance;
}

const IFunction* GetNormLog3Function()
{
	static const TFunction<&FunctionsLibrary::NormLog3> s_Instance;
	return &s_Instance;
}

const IFunction* GetTodBFunction()
{
	static const TFunction<&FunctionsLibrary::TodB> s_Instance;
	return &s_Instance;
}

const IFunction* GetNotFunction()
{
	static const TFunction<&FunctionsLibrary::Not> s_Instance;
	return &s_Instance;
}

const IFunction* GetCosFunction()
{
	static const TFunction<&FunctionsLibrary::Cos> s_Instance;
	return &s_Instance;
}

const IFunction* GetSinFunction()
{
	static const TFunction<&FunctionsLibrary::Sin> s_Instance;
	return &s_Instance;
}

const IFunction* GetTanFunction()
{
	static const TFunction<&FunctionsLibrary::Tan> s_Instance;
	return &s_Instance;
}

const IFunction* GetCoshFunction()
{
	static const TFunction<&FunctionsLibrary::Cosh> s_Instance;
	return &s_Instance;
}

const IFunction* GetSinhFunction()
{
	static const TFunction<&FunctionsLibrary::Sinh> s_Instance;
	return &s_Instance;
}

const IFunction* GetTanhFunction()
{
	static const TFunction<&FunctionsLibrary::Tanh> s_Instance;
	return &s_Instance;
}

const IFunction* GetFloorFunction()
{
	static const TFunction<&FunctionsLibrary::Floor> s_Instance;
	return &s_Instance;
}

const IFunction* GetCeilFunction()
{
	static const TFunction<&FunctionsLibrary::Ceil> s_Instance;
	return &s_Instance;
}

// The pointer is to a const object, so the non-const DeSerialize cannot be called on it; a caller
// that must load or own a function clones it and deletes the clone through IFunction.
const IFunction* GetRoundFunction()
{
	static const TFunction<&FunctionsLibrary::Round> s_Instance;
	return &s_Instance;
}

const IFunction* GetAbsFunction()
{
	static const TFunction<&FunctionsLibrary::Abs> s_Instance;
	return &s_Instance;
}

} // namespace Math
} // namespace Pellix
