// The functions that combine the values of a multiple link's sources into one ("mux_function" in
// model files), over the values in source order.
#pragma once

#include "Pellix/Containers/IIterator.h"
#include "Pellix/Core/TValue.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

typedef Containers::IConstIterator<Core::TIConstValue<float>> IMuxValues;
typedef float (*MuxFunction)(IMuxValues& values);

// Without values: 0 (the negated forms -0).
float MuxFunctionMax(IMuxValues& values);
float MuxFunctionMin(IMuxValues& values);
// The sum, added in order in float, divided by the number of values.
float MuxFunctionMean(IMuxValues& values);
float MuxFunctionNegatedMax(IMuxValues& values);
float MuxFunctionNegatedMin(IMuxValues& values);
float MuxFunctionNegatedMean(IMuxValues& values);

// 1 when every value and the next pass the comparison, else 0; one value (or none) gives 1. A
// comparison with a NaN passes for "<", "<=" and "=" and fails for ">" and ">=".
float MuxFunctionLess(IMuxValues& values);
float MuxFunctionLessOrEqual(IMuxValues& values);
float MuxFunctionGreater(IMuxValues& values);
float MuxFunctionGreaterOrEqual(IMuxValues& values);
float MuxFunctionEqual(IMuxValues& values);

// The function of a "mux_function" name, or null for an unknown name or null.
MuxFunction GetMuxFunction(const char* name);

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
