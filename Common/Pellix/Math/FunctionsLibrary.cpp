#include "Pellix/Math/FunctionsLibrary.h"

#include <cmath>
#include <cstdint>

namespace Pellix
{
namespace Math
{
namespace FunctionsLibrary
{

namespace
{

// ln(1 + k) from the run-time logf, never from the compiler's constant folding: the logarithmic
// curves divide logf(k x + 1) by it, and only the same logf value makes them map 1 to exactly 1.
float RuntimeLog(float value)
{
	volatile float argument = value;
	return std::log(static_cast<float>(argument));
}

bool IsTrue(float x)
{
	// A NaN compares false both ways, so it counts as false.
	return x < 0.0f || x > 0.0f;
}

float FromBool(bool value)
{
	return value ? 1.0f : 0.0f;
}

} // namespace

float Identity(float x)
{
	return x;
}

float Negate(float x)
{
	return -x;
}

float Abs(float x)
{
	return std::fabs(x);
}

float Square(float x)
{
	return x * x;
}

float SquareRoot(float x)
{
	if (x > 0.0f)
		return std::sqrt(x);
	return std::isnan(x) ? x : 0.0f;
}

float Exp(float x)
{
	return std::exp(x);
}

float Log(float x)
{
	return std::log(x);
}

float TodB(float x)
{
	return static_cast<float>(20.0 * std::log10(static_cast<double>(x)));
}

float FromdB(float x)
{
	return std::pow(10.0f, x * 0.05f);
}

float NormLog(float x)
{
	static const float s_Log = RuntimeLog(2.0f);
	return std::log(x + 1.0f) / s_Log;
}

float NormLog1(float x)
{
	static const float s_Log = RuntimeLog(11.0f);
	return std::log(x * 10.0f + 1.0f) / s_Log;
}

float NormLog2(float x)
{
	static const float s_Log = RuntimeLog(101.0f);
	return std::log(x * 100.0f + 1.0f) / s_Log;
}

float NormLog3(float x)
{
	static const float s_Log = RuntimeLog(1001.0f);
	return std::log(x * 1000.0f + 1.0f) / s_Log;
}

float NormExp(float x)
{
	static const float s_Log = RuntimeLog(2.0f);
	return std::exp(s_Log * x) - 1.0f;
}

// The exponential members multiply by the float nearest 1/k instead of dividing by k.
float NormExp1(float x)
{
	static const float s_Log = RuntimeLog(11.0f);
	return (std::exp(s_Log * x) - 1.0f) * 0.1f;
}

float NormExp2(float x)
{
	static const float s_Log = RuntimeLog(101.0f);
	return (std::exp(s_Log * x) - 1.0f) * 0.01f;
}

float NormExp3(float x)
{
	static const float s_Log = RuntimeLog(1001.0f);
	return (std::exp(s_Log * x) - 1.0f) * 0.001f;
}

float Round(float x)
{
	// Converting NaN or a value outside the int32 range to int32 is undefined; such values have no
	// fractional part anyway (floats of 2^23 and more are integers), so they come back as they are.
	if (std::isnan(x) || std::fabs(x) >= 2147483648.0f)
		return x;
	double widened = static_cast<double>(x);
	widened += x > 0.0f ? 0.5 : -0.5;
	return static_cast<float>(static_cast<int32_t>(widened));
}

float Floor(float x)
{
	return std::floor(x);
}

float Ceil(float x)
{
	return std::ceil(x);
}

float Not(float x)
{
	return FromBool(!IsTrue(x));
}

float Sin(float x)
{
	return std::sin(x);
}

float Cos(float x)
{
	return std::cos(x);
}

float Tan(float x)
{
	return std::tan(x);
}

float Sinh(float x)
{
	return std::sinh(x);
}

float Cosh(float x)
{
	return std::cosh(x);
}

float Tanh(float x)
{
	return std::tanh(x);
}

float X(float x, float)
{
	return x;
}

float Y(float, float y)
{
	return y;
}

float Sum(float x, float y)
{
	return x + y;
}

float Difference(float x, float y)
{
	return x - y;
}

float Product(float x, float y)
{
	return x * y;
}

float Division(float x, float y)
{
	return x / y;
}

float Average(float x, float y)
{
	const float sum = x + y;
	return sum * 0.5f;
}

float Distance(float x, float y)
{
	return std::fabs(x - y);
}

float Module(float x, float y)
{
	const float squares = x * x + y * y;
	return std::sqrt(squares);
}

float Power(float x, float y)
{
	return std::pow(x, y);
}

float Min(float x, float y)
{
	return x <= y ? x : y;
}

float Max(float x, float y)
{
	return x >= y ? x : y;
}

// The comparisons are written so that an unordered pair reads as equal and lower.
float Equality(float x, float y)
{
	return FromBool(!(x < y || x > y));
}

float NotEqual(float x, float y)
{
	return FromBool(x < y || x > y);
}

float LowerThan(float x, float y)
{
	return FromBool(!(x >= y));
}

float LowerThanEqual(float x, float y)
{
	return FromBool(!(x > y));
}

float GreaterThan(float x, float y)
{
	return FromBool(x > y);
}

float GreaterThanEqual(float x, float y)
{
	return FromBool(x >= y);
}

float And(float x, float y)
{
	return FromBool(IsTrue(x) && IsTrue(y));
}

float Or(float x, float y)
{
	return FromBool(IsTrue(x) || IsTrue(y));
}

float NormalizeValue(float value, float min, float max)
{
	const float offset = value - min;
	if (std::isnan(min) || std::isnan(max) || !(min < max || min > max))
		return offset;
	return offset / (max - min);
}

float DenormalizeValue(float position, float min, float max)
{
	return (max - min) * position + min;
}

} // namespace FunctionsLibrary
} // namespace Math
} // namespace Pellix
