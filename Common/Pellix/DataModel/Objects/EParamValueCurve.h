// The response-curve kinds: how a normalized position becomes a normalized value. Stored as numbers
// in MIDI CC settings and named by the MODEL and SKIN languages; 6, linear, is everybody's default.
#pragma once

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

// Held as an unsigned 32-bit number, so any stored number is a value of the type (unknown ones mean
// linear).
enum EParamValueCurve : uint32_t
{
	kParamValueCurveLog3 = 0,
	kParamValueCurveLog2 = 1,
	kParamValueCurveLog1 = 2,
	kParamValueCurveLog0 = 3,
	kParamValueCurveSquareRoot = 4,
	kParamValueCurveLog = 5,
	kParamValueCurveLinear = 6,
	kParamValueCurveExp = 7,
	kParamValueCurveSquare = 8,
	kParamValueCurveExp0 = 9,
	kParamValueCurveExp1 = 10,
	kParamValueCurveExp2 = 11,
	kParamValueCurveExp3 = 12
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
