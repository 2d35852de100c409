/*
 * Defines the class id of each of the four operation types declared in the header, and builds one
 * registration object per type at namespace scope. Each registration is initialized during this
 * unit's static initialization, in the order the objects are written.
 */
#include "Pellix/Math/TFunctionsOperation.h"

#include "Pellix/Runtime/TObjectFactory.h"

namespace Pellix
{
namespace Math
{

// This explicit specialization has an initializer, so it is the single definition matching the
// header's declaration, and every unit shares one id object per type.
template <>
const char* const TFunctionsOperation<&FunctionsLibrary::Sum>::s_ClassID =
    "{B8280134-87FF-44ae-809E-1B645160B214}";
template <>
const char* const TFunctionsOperation<&FunctionsLibrary::Difference>::s_ClassID =
    "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}";
template <>
const char* const TFunctionsOperation<&FunctionsLibrary::Product>::s_ClassID =
    "{3D5E106B-C306-476c-8817-24E755168A5C}";
template <>
const char* const TFunctionsOperation<&FunctionsLibrary::Division>::s_ClassID =
    "{41B8F3B2-540C-4c85-B874-FFA435C71129}";

namespace
{
// In the order of start-up: difference, product, division, sum.
const Runtime::TClassRegistration<CFunctionsDifference, IFunction> g_DifferenceRegistration;
const Runtime::TClassRegistration<CFunctionsProduct, IFunction> g_ProductRegistration;
const Runtime::TClassRegistration<CFunctionsDivision, IFunction> g_DivisionRegistration;
const Runtime::TClassRegistration<CFunctionsSum, IFunction> g_SumRegistration;
} // namespace

} // namespace Math
} // namespace Pellix
