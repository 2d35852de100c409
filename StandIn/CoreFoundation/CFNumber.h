// Immutable numbers: integers and doubles kept exactly as given.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"

#include <cstdint>

namespace StandIn
{
namespace CoreFoundation
{

class CCFNumber : public CCFObject
{
public:
	explicit CCFNumber(int64_t value);
	explicit CCFNumber(double value);

	bool IsInteger() const { return m_IsInteger; }
	int64_t GetInteger() const { return m_Integer; }
	double GetDouble() const { return m_Double; }
	// Integers compare with integers, doubles with doubles, an integer with a double by value.
	bool Equals(const CCFObject& other) const override;

private:
	bool m_IsInteger;
	int64_t m_Integer;
	double m_Double;
};

} // namespace CoreFoundation
} // namespace StandIn

using CFNumberHandle = StandIn::CoreFoundation::CCFNumber*;

CFNumberHandle CFNumberCreateInteger(int64_t value);
CFNumberHandle CFNumberCreateDouble(double value);
// False (the output untouched) for null, and for a double that is not finite, not whole or out of
// the integer range.
bool CFNumberGetInteger(CFNumberHandle number, int64_t* value);
// False for null; an integer is converted.
bool CFNumberGetDouble(CFNumberHandle number, double* value);
CFNumberHandle CFAsNumber(CFTypeHandle value);
