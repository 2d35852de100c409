/*
 * Implements numbers that remember whether they were made from an integer or a double. An integer
 * also stores its double conversion, so reading it as a double needs no branch, and a double
 * stores 0 as its integer. Equality uses the exact integers only when both sides are integers,
 * otherwise the doubles.
 */
#include "StandIn/CoreFoundation/CFNumber.h"

#include <cmath>

namespace StandIn
{
namespace CoreFoundation
{

CCFNumber::CCFNumber(int64_t value)
    : CCFObject(ECFKind::Number), m_IsInteger(true), m_Integer(value), m_Double(static_cast<double>(value))
{
}

CCFNumber::CCFNumber(double value)
    : CCFObject(ECFKind::Number), m_IsInteger(false), m_Integer(0), m_Double(value)
{
}

bool CCFNumber::Equals(const CCFObject& other) const
{
	if (other.GetKind() != ECFKind::Number)
		return false;
	const auto& number = static_cast<const CCFNumber&>(other);
	if (m_IsInteger && number.m_IsInteger)
		return m_Integer == number.m_Integer;
	// Integer 3 equals double 3.0, and integer 2^53+1 equals double 2^53 because the conversion
	// rounds, though two integers 2^53 and 2^53+1 differ.
	return m_Double == number.m_Double;
}

} // namespace CoreFoundation
} // namespace StandIn

using StandIn::CoreFoundation::CCFNumber;
using StandIn::CoreFoundation::ECFKind;

CFNumberHandle CFNumberCreateInteger(int64_t value)
{
	return new CCFNumber(value);
}

CFNumberHandle CFNumberCreateDouble(double value)
{
	return new CCFNumber(value);
}

bool CFNumberGetInteger(CFNumberHandle number, int64_t* value)
{
	if (number == nullptr || value == nullptr)
		return false;
	// An integer is returned as is, with no range check needed.
	if (number->IsInteger())
	{
		*value = number->GetInteger();
		return true;
	}
	// Example: 2.5 fails the whole-number test, 1e19 fails the range test, and -0.0 converts to 0.
	const double d = number->GetDouble();
	// 2^63 is exactly representable; anything at or beyond it does not fit.
	if (!std::isfinite(d) || d != std::floor(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
		return false;
	*value = static_cast<int64_t>(d);
	return true;
}

bool CFNumberGetDouble(CFNumberHandle number, double* value)
{
	if (number == nullptr || value == nullptr)
		return false;
	*value = number->GetDouble();
	return true;
}

CFNumberHandle CFAsNumber(CFTypeHandle value)
{
	return value != nullptr && value->GetKind() == ECFKind::Number ? static_cast<CFNumberHandle>(value)
	                                                               : nullptr;
}
