// Mutable ordered lists of values. A list either holds references to property-list values or, made
// without value callbacks, plain pointers it never retains, releases or reads (preset records).
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"

#include <cstddef>
#include <vector>

namespace StandIn
{
namespace CoreFoundation
{

enum class ECFArrayValues
{
	// Values are CF values: appending retains, removing and destroying release.
	Retained,
	// Values are plain pointers owned elsewhere.
	Unretained
};

class CCFArray : public CCFObject
{
public:
	CCFArray(ECFArrayValues values, long capacity);
	~CCFArray() override;

	ECFArrayValues GetValuesMode() const { return m_Values; }
	long GetCount() const { return static_cast<long>(m_Items.size()); }
	const void* GetAt(long index) const;
	void Append(const void* value);
	// Retained lists compare their items with CFEqual, unretained lists by pointer.
	bool Equals(const CCFObject& other) const override;

private:
	ECFArrayValues m_Values;
	std::vector<const void*> m_Items;
};

} // namespace CoreFoundation
} // namespace StandIn

using CFArrayHandle = StandIn::CoreFoundation::CCFArray*;

// A new empty list (count 1). The capacity is a hint only; a negative one counts as 0. Without value
// callbacks the list holds plain pointers.
CFArrayHandle CFArrayCreateMutable(long capacity, StandIn::CoreFoundation::ECFArrayValues values);
// Appends one value; in a retained list a null value is refused (nothing happens).
void CFArrayAppendValue(CFArrayHandle array, const void* value);
long CFArrayGetCount(CFArrayHandle array);
// Null for an index out of range or a null list.
const void* CFArrayGetValueAtIndex(CFArrayHandle array, long index);
CFArrayHandle CFAsArray(CFTypeHandle value);
