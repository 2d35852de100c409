// The scalar mathematics behind every function object, formula and response curve: plain functions
// over single-precision floats, free of state, callable on any thread (the audio thread included).
#pragma once

namespace Pellix
{
namespace Math
{
namespace FunctionsLibrary
{

// Functions of one variable.
float Identity(float x);
float Negate(float x);
float Abs(float x);
float Square(float x);
// 0 for x <= 0 (no NaN from negative inputs); a NaN input stays NaN.
float SquareRoot(float x);
float Exp(float x);
float Log(float x);
// 20 log10(x), computed in double.
float TodB(float x);
// 10^(x * 0.05), in float.
float FromdB(float x);
// Normalized logarithms ln(k x + 1) / ln(k + 1) for k = 1, 10, 100, 1000, and their inverses.
float NormLog(float x);
float NormLog1(float x);
float NormLog2(float x);
float NormLog3(float x);
float NormExp(float x);
float NormExp1(float x);
float NormExp2(float x);
float NormExp3(float x);
// Nearest integer, halves away from zero; NaN and values of 2^31 or more in size come back unchanged.
float Round(float x);
float Floor(float x);
float Ceil(float x);
// 1 when x is 0 or NaN, else 0.
float Not(float x);
float Sin(float x);
float Cos(float x);
float Tan(float x);
float Sinh(float x);
float Cosh(float x);
float Tanh(float x);

// Functions of two variables. Logical results are exactly 0 or 1; an unordered pair (a NaN) counts
// as equal and as lower, and a NaN counts as false.
float X(float x, float y);
float Y(float x, float y);
float Sum(float x, float y);
float Difference(float x, float y);
float Product(float x, float y);
float Division(float x, float y);
float Average(float x, float y);
float Distance(float x, float y);
// The length of the vector (x, y), not a remainder.
float Module(float x, float y);
float Power(float x, float y);
// x when x <= y (x >= y for Max), else y: a NaN in either argument gives y.
float Min(float x, float y);
float Max(float x, float y);
float Equality(float x, float y);
float NotEqual(float x, float y);
float LowerThan(float x, float y);
float LowerThanEqual(float x, float y);
float GreaterThan(float x, float y);
float GreaterThanEqual(float x, float y);
float And(float x, float y);
float Or(float x, float y);

// Position from 0 to 1 of value in [min, max]; when min equals max (or either is NaN) the result is
// value - min rather than a division by zero.
float NormalizeValue(float value, float min, float max);
float DenormalizeValue(float position, float min, float max);

} // namespace FunctionsLibrary
} // namespace Math
} // namespace Pellix
