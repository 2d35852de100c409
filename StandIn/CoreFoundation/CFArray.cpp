/*
 * Implements the list value and its C functions, which check for null and forward to CCFArray,
 * which keeps items in a vector. In retained mode each appended item gets one reference that the
 * destructor gives back, so the list holds a share of every item. Unretained mode stores raw
 * pointers only and never touches what they point to. CFAsArray checks the kind tag before the
 * downcast.
 */
#include "StandIn/CoreFoundation/CFArray.h"

namespace StandIn
{
namespace CoreFoundation
{

namespace
{
// Capacities come from callers; only a modest reservation is honoured.
constexpr long kMaxReserve = 4096;
} // namespace

CCFArray::CCFArray(ECFArrayValues values, long capacity) : CCFObject(ECFKind::Array), m_Values(values)
{
	// A capacity of 10000 reserves 4096 slots, and zero or negative reserves nothing; appends
	// still grow the vector past the reservation.
	if (capacity > 0)
		m_Items.reserve(static_cast<size_t>(capacity < kMaxReserve ? capacity : kMaxReserve));
}

CCFArray::~CCFArray()
{
	if (m_Values == ECFArrayValues::Retained)
	{
		for (const void* item : m_Items)
			static_cast<const CCFObject*>(item)->Release();
	}
}

const void* CCFArray::GetAt(long index) const
{
	if (index < 0 || index >= GetCount())
		return nullptr;
	return m_Items[static_cast<size_t>(index)];
}

void CCFArray::Append(const void* value)
{
	if (m_Values == ECFArrayValues::Retained)
	{
		if (value == nullptr)
			return;
		m_Items.push_back(value);
		// Retained only after push_back succeeds, so a failed insert leaves no extra reference.
		static_cast<const CCFObject*>(value)->Retain();
		return;
	}
	m_Items.push_back(value);
}

bool CCFArray::Equals(const CCFObject& other) const
{
	if (other.GetKind() != ECFKind::Array)
		return false;
	const auto& array = static_cast<const CCFArray&>(other);
	if (array.m_Values != m_Values || array.m_Items.size() != m_Items.size())
		return false;
	for (size_t i = 0; i < m_Items.size(); ++i)
	{
		// Unretained items may not be CF values, so they are compared by address only.
		if (m_Values == ECFArrayValues::Unretained)
		{
			if (m_Items[i] != array.m_Items[i])
				return false;
		}
		else if (!CFEqual(const_cast<CCFObject*>(static_cast<const CCFObject*>(m_Items[i])),
		                  const_cast<CCFObject*>(static_cast<const CCFObject*>(array.m_Items[i]))))
			return false;
	}
	return true;
}

} // namespace CoreFoundation
} // namespace StandIn

using StandIn::CoreFoundation::CCFArray;
using StandIn::CoreFoundation::ECFKind;

CFArrayHandle CFArrayCreateMutable(long capacity, StandIn::CoreFoundation::ECFArrayValues values)
{
	return new CCFArray(values, capacity);
}

void CFArrayAppendValue(CFArrayHandle array, const void* value)
{
	if (array != nullptr)
		array->Append(value);
}

long CFArrayGetCount(CFArrayHandle array)
{
	return array != nullptr ? array->GetCount() : 0;
}

const void* CFArrayGetValueAtIndex(CFArrayHandle array, long index)
{
	return array != nullptr ? array->GetAt(index) : nullptr;
}

CFArrayHandle CFAsArray(CFTypeHandle value)
{
	return value != nullptr && value->GetKind() == ECFKind::Array ? static_cast<CFArrayHandle>(value)
	                                                              : nullptr;
}
