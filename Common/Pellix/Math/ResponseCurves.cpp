#include "Pellix/Math/ResponseCurves.h"

#include "Pellix/Math/TFunction.h"

#include <cstdint>

namespace Pellix
{
namespace Math
{

namespace
{

struct SResponseCurve
{
	const IFunction* (*function)();
	const IFunction* (*inverse)();
};

// Kind 6 - n and kind 6 + n swap function and inverse; 3, 6 and 9 are linear.
const SResponseCurve kResponseCurves[] = {
    {&GetNormLog3Function, &GetNormExp3Function}, // 0
    {&GetNormLog2Function, &GetNormExp2Function}, // 1
    {&GetNormLog1Function, &GetNormExp1Function}, // 2
    {&GetIdentityFunction, &GetIdentityFunction}, // 3
    {&GetSquareRootFunction, &GetSquareFunction}, // 4
    {&GetNormLogFunction, &GetNormExpFunction},   // 5
    {&GetIdentityFunction, &GetIdentityFunction}, // 6
    {&GetNormExpFunction, &GetNormLogFunction},   // 7
    {&GetSquareFunction, &GetSquareRootFunction}, // 8
    {&GetIdentityFunction, &GetIdentityFunction}, // 9
    {&GetNormExp1Function, &GetNormLog1Function}, // 10
    {&GetNormExp2Function, &GetNormLog2Function}, // 11
    {&GetNormExp3Function, &GetNormLog3Function}, // 12
};

const uint32_t kResponseCurveCount = sizeof(kResponseCurves) / sizeof(kResponseCurves[0]);

// The first control change arrives on the audio thread: the shared instances must exist before it.
struct CResponseCurvesPreparation
{
	CResponseCurvesPreparation() { PrepareResponseCurveFunctions(); }
} g_Preparation;

} // namespace

void GetResponseCurveFunctions(DataModel::Objects::EParamValueCurve kind, const IFunction*& function,
                               const IFunction*& inverse)
{
	const uint32_t index = static_cast<uint32_t>(kind);
	if (index >= kResponseCurveCount)
	{
		function = GetIdentityFunction();
		inverse = GetIdentityFunction();
		return;
	}
	function = kResponseCurves[index].function();
	inverse = kResponseCurves[index].inverse();
}

void PrepareResponseCurveFunctions()
{
	for (uint32_t i = 0; i < kResponseCurveCount; ++i)
	{
		kResponseCurves[i].function();
		kResponseCurves[i].inverse();
	}
	// The normalized curves keep their ln(k + 1) in statics made on the first evaluation.
	for (uint32_t i = 0; i < kResponseCurveCount; ++i)
	{
		kResponseCurves[i].function()->Evaluate(0.5f);
		kResponseCurves[i].inverse()->Evaluate(0.5f);
	}
}

} // namespace Math
} // namespace Pellix
