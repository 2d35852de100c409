/*
 * Implements the mux functions over an iterator of float values. Each function starts again with
 * First, so the same iterator can be passed to several functions. Select folds max and min with a
 * preference test, Compare checks each neighbouring pair, and the mean sums in order. The negated
 * forms negate the plain results. GetMuxFunction finds a function by its model-file name in a
 * fixed table.
 */
#include "Pellix/DataModel/Objects/MuxFunctions.h"

#include <cstring>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

namespace
{

// Folds the values from the first: a value replaces the running result only when Prefer says so.
template <bool (*Prefer)(float, float)> float Select(IMuxValues& values)
{
	values.First();
	if (values.IsEnd())
		return 0.0f;
	// The first value seeds the result. Comparisons with NaN are false, so {NaN, 2} stays NaN,
	// while {2, NaN} gives 2.
	float result = values.GetCurrent().GetValue();
	for (values.Next(); !values.IsEnd(); values.Next())
	{
		const float value = values.GetCurrent().GetValue();
		// A tie does not count as preferred, so the earlier of two equal values is kept.
		if (Prefer(value, result))
			result = value;
	}
	return result;
}

bool Greater(float value, float result)
{
	return value > result;
}

bool Smaller(float value, float result)
{
	return value < result;
}

// 1 when every neighbouring pair passes, in source order; stops at the first failing pair.
template <bool (*Passes)(float, float)> float Compare(IMuxValues& values)
{
	values.First();
	if (values.IsEnd())
		return 1.0f;
	float previous = values.GetCurrent().GetValue();
	for (values.Next(); !values.IsEnd(); values.Next())
	{
		const float value = values.GetCurrent().GetValue();
		// For "<" with {1, 2, 2}: 1 against 2 passes, 2 against 2 fails, so the result is 0
		// without reading further.
		if (!Passes(previous, value))
			return 0.0f;
		previous = value;
	}
	return 1.0f;
}

// Written as the negation of the opposite test where a NaN must pass.
bool IsLess(float a, float b)
{
	// For IsLess(NaN, 1), NaN >= 1 is false, so the pair passes.
	return !(a >= b);
}

bool IsLessOrEqual(float a, float b)
{
	return !(a > b);
}

bool IsGreater(float a, float b)
{
	return a > b;
}

bool IsGreaterOrEqual(float a, float b)
{
	return a >= b;
}

bool IsEqual(float a, float b)
{
	// Equal means neither smaller nor greater. Any pair that includes a NaN therefore passes.
	return !(a < b || a > b);
}

} // namespace

float MuxFunctionMax(IMuxValues& values)
{
	return Select<&Greater>(values);
}

float MuxFunctionMin(IMuxValues& values)
{
	return Select<&Smaller>(values);
}

float MuxFunctionMean(IMuxValues& values)
{
	float sum = 0.0f;
	int count = 0;
	for (values.First(); !values.IsEnd(); values.Next())
	{
		sum += values.GetCurrent().GetValue();
		++count;
	}
	// With no values the count is 0, and the function returns 0 instead of dividing 0 by 0. For
	// {1, 2, 4} it gives 7/3.
	return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

float MuxFunctionNegatedMax(IMuxValues& values)
{
	// With no values MuxFunctionMax gives 0, and its negation is -0.
	return -MuxFunctionMax(values);
}

float MuxFunctionNegatedMin(IMuxValues& values)
{
	return -MuxFunctionMin(values);
}

float MuxFunctionNegatedMean(IMuxValues& values)
{
	return -MuxFunctionMean(values);
}

float MuxFunctionLess(IMuxValues& values)
{
	return Compare<&IsLess>(values);
}

float MuxFunctionLessOrEqual(IMuxValues& values)
{
	return Compare<&IsLessOrEqual>(values);
}

float MuxFunctionGreater(IMuxValues& values)
{
	return Compare<&IsGreater>(values);
}

float MuxFunctionGreaterOrEqual(IMuxValues& values)
{
	return Compare<&IsGreaterOrEqual>(values);
}

float MuxFunctionEqual(IMuxValues& values)
{
	return Compare<&IsEqual>(values);
}

MuxFunction GetMuxFunction(const char* name)
{
	struct SEntry
	{
		const char* name;
		MuxFunction function;
	};
	// Matching is an exact, case-sensitive strcmp against these names, so "Max" gives null.
	static const SEntry kFunctions[] = {
	    {"max", &MuxFunctionMax},         {"min", &MuxFunctionMin},
	    {"mean", &MuxFunctionMean},       {"-max", &MuxFunctionNegatedMax},
	    {"-min", &MuxFunctionNegatedMin}, {"-mean", &MuxFunctionNegatedMean},
	    {"<", &MuxFunctionLess},          {"<=", &MuxFunctionLessOrEqual},
	    {">", &MuxFunctionGreater},       {">=", &MuxFunctionGreaterOrEqual},
	    {"=", &MuxFunctionEqual},
	};
	// A null name is rejected before strcmp, which must not be given null.
	if (name == nullptr)
		return nullptr;
	for (const SEntry& entry : kFunctions)
	{
		if (std::strcmp(entry.name, name) == 0)
			return entry.function;
	}
	return nullptr;
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
