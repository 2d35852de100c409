/*
 * Implements immutable byte blocks. CFDataCreate checks length and pointer, then copies the bytes
 * into a vector the value owns; the accessors read that vector, and equality compares the kind and
 * then the bytes.
 */
#include "StandIn/CoreFoundation/CFData.h"

namespace StandIn
{
namespace CoreFoundation
{

CCFData::CCFData(std::vector<uint8_t> bytes) : CCFObject(ECFKind::Data), m_Bytes(std::move(bytes)) {}

bool CCFData::Equals(const CCFObject& other) const
{
	return other.GetKind() == ECFKind::Data && static_cast<const CCFData&>(other).m_Bytes == m_Bytes;
}

} // namespace CoreFoundation
} // namespace StandIn

using StandIn::CoreFoundation::CCFData;
using StandIn::CoreFoundation::ECFKind;

CFDataHandle CFDataCreate(const uint8_t* bytes, long length)
{
	if (length < 0 || (bytes == nullptr && length != 0))
		return nullptr;
	std::vector<uint8_t> copy;
	// Skipping the copy for length 0 lets a null pointer with zero length make empty data.
	if (length != 0)
		copy.assign(bytes, bytes + length);
	return new CCFData(std::move(copy));
}

long CFDataGetLength(CFDataHandle data)
{
	return data != nullptr ? static_cast<long>(data->GetBytes().size()) : 0;
}

const uint8_t* CFDataGetBytePtr(CFDataHandle data)
{
	// Returning null for empty data avoids depending on what an empty vector's data() gives.
	if (data == nullptr || data->GetBytes().empty())
		return nullptr;
	return data->GetBytes().data();
}

CFDataHandle CFAsData(CFTypeHandle value)
{
	return value != nullptr && value->GetKind() == ECFKind::Data ? static_cast<CFDataHandle>(value) : nullptr;
}
