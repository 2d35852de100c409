// Immutable byte blocks: saved plug-in state and other opaque host data.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"

#include <cstdint>
#include <vector>

namespace StandIn
{
namespace CoreFoundation
{

class CCFData : public CCFObject
{
public:
	explicit CCFData(std::vector<uint8_t> bytes);

	const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
	bool Equals(const CCFObject& other) const override;

private:
	std::vector<uint8_t> m_Bytes;
};

} // namespace CoreFoundation
} // namespace StandIn

using CFDataHandle = StandIn::CoreFoundation::CCFData*;

// A copy of `length` bytes (count 1); null for a negative length or null bytes with a non-zero length.
CFDataHandle CFDataCreate(const uint8_t* bytes, long length);
// 0 for null.
long CFDataGetLength(CFDataHandle data);
// The data's own bytes, valid while it lives; null for null or for empty data.
const uint8_t* CFDataGetBytePtr(CFDataHandle data);
// The value as data when it is data, otherwise null.
CFDataHandle CFAsData(CFTypeHandle value);
