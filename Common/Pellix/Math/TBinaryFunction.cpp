/*
 * Gives each two-variable library function a fixed class id, registers every class with the object
 * factory while the library loads, and hands out shared const instances to callers that only
 * evaluate. A document's typed pointer stores the id, and the registration lets the factory
 * re-create the class from it. Holders that need an object of their own Clone a shared one. Each
 * getter keeps its own static, so two getters never share an object.
 */
#include "Pellix/Math/TBinaryFunction.h"

#include "Pellix/Runtime/TObjectFactory.h"

namespace Pellix
{
namespace Math
{

// Class ids are stored in documents as the "type" of typed pointers: the texts must never change.
template <>
const char* const TBinaryFunction<&FunctionsLibrary::Average>::s_ClassID =
    "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}";
// Each id pointer is constant-initialized from a literal, so it holds its text before any dynamic
// initializer of any unit runs, the registrations below included. Each specialization is defined
// once, here; a second definition elsewhere would clash at link time.
template <>
const char* const TBinaryFunction<&FunctionsLibrary::Max>::s_ClassID =
    "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::Min>::s_ClassID =
    "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::Sum>::s_ClassID =
    "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::Difference>::s_ClassID =
    "{B32E9916-D75D-4a9f-B240-C07B49A87E16}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::Product>::s_ClassID =
    "{6CD1764A-CCA1-4872-B522-E5D286388A08}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::Power>::s_ClassID =
    "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::Division>::s_ClassID =
    "{B5669294-5F80-4c67-B405-5D4B61363532}";
// Evaluate(3, 4) on Module gives sqrt(3 * 3 + 4 * 4) = 5.
template <>
const char* const TBinaryFunction<&FunctionsLibrary::Module>::s_ClassID =
    "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::Distance>::s_ClassID =
    "{9704DD1D-629D-45ea-AB62-D54657D47EC9}";
// Equality and the four orderings return exactly 0 or 1, so their results can feed And and Or;
// under the library's NaN rule, Equality(NaN, 1) and LowerThan(NaN, 1) both give 1.
template <>
const char* const TBinaryFunction<&FunctionsLibrary::Equality>::s_ClassID =
    "{63B8D979-D152-438a-87B6-B48231AA2B6E}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::NotEqual>::s_ClassID =
    "{BA4B3571-18B4-41af-90BE-C43889CFB186}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::LowerThan>::s_ClassID =
    "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::LowerThanEqual>::s_ClassID =
    "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::GreaterThan>::s_ClassID =
    "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::GreaterThanEqual>::s_ClassID =
    "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::And>::s_ClassID =
    "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::Or>::s_ClassID =
    "{31547569-62DE-4f2d-817B-E272ACD7E188}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::X>::s_ClassID = "{665E9CCB-3130-40d1-A010-CF45501EF826}";
template <>
const char* const TBinaryFunction<&FunctionsLibrary::Y>::s_ClassID = "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}";

namespace
{

// Registered in this order while the library loads, each under (class id, class id) and
// (class id, interface id).
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Average>, IBinaryFunction>
    g_AverageRegistration;
// There are twenty registrations, one per class id above, Module and Distance among them, so the
// factory knows all twenty classes though only eighteen have a getter below.
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Max>, IBinaryFunction> g_MaxRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Min>, IBinaryFunction> g_MinRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Sum>, IBinaryFunction> g_SumRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Difference>, IBinaryFunction>
    g_DifferenceRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Product>, IBinaryFunction>
    g_ProductRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Power>, IBinaryFunction>
    g_PowerRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Division>, IBinaryFunction>
    g_DivisionRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Module>, IBinaryFunction>
    g_ModuleRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Distance>, IBinaryFunction>
    g_DistanceRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Equality>, IBinaryFunction>
    g_EqualityRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::NotEqual>, IBinaryFunction>
    g_NotEqualRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::LowerThan>, IBinaryFunction>
    g_LowerThanRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::LowerThanEqual>, IBinaryFunction>
    g_LowerThanEqualRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::GreaterThan>, IBinaryFunction>
    g_GreaterThanRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::GreaterThanEqual>, IBinaryFunction>
    g_GreaterThanEqualRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::And>, IBinaryFunction> g_AndRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Or>, IBinaryFunction> g_OrRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::X>, IBinaryFunction> g_XRegistration;
const Runtime::TClassRegistration<TBinaryFunction<&FunctionsLibrary::Y>, IBinaryFunction> g_YRegistration;

} // namespace

// The first call constructs the static. The language lets only one thread run that construction
// and makes a racing caller wait, and every later call returns the same address without
// constructing anything.
const IBinaryFunction* GetAverageFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::Average> s_Instance;
	// The object is const, so DeSerialize, which is non-const, cannot run on it. Clone returns a
	// fresh TBinaryFunction of the same class, stateless and therefore equal, for the caller to
	// own and delete through IBinaryFunction.
	return &s_Instance;
}

// Max picks y unless x >= y holds: Evaluate(NaN, 2) gives 2 but Evaluate(2, NaN) gives NaN, so
// argument order matters once a NaN is possible; Min behaves the same way with x <= y.
const IBinaryFunction* GetMaxFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::Max> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetMinFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::Min> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetSumFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::Sum> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetDifferenceFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::Difference> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetProductFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::Product> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetPowerFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::Power> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetDivisionFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::Division> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetEqualityFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::Equality> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetNotEqualFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::NotEqual> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetLowerThanFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::LowerThan> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetLowerThanEqualFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::LowerThanEqual> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetGreaterThanFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::GreaterThan> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetGreaterThanEqualFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::GreaterThanEqual> s_Instance;
	return &s_Instance;
}

// NaN counts as false: And(NaN, 1) gives 0 and Or(NaN, 1) gives 1.
const IBinaryFunction* GetAndFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::And> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetOrFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::Or> s_Instance;
	return &s_Instance;
}

// These two shared instances, like every one above, are borrowed: deleting the pointer would
// destroy a static object that is still returned to other callers.
const IBinaryFunction* GetXFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::X> s_Instance;
	return &s_Instance;
}

const IBinaryFunction* GetYFunction()
{
	static const TBinaryFunction<&FunctionsLibrary::Y> s_Instance;
	return &s_Instance;
}

} // namespace Math
} // namespace Pellix
