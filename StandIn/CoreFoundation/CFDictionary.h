// Mutable maps from string keys to values, the shape of saved class information.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"
#include "StandIn/CoreFoundation/CFString.h"

#include <string>
#include <utility>
#include <vector>

namespace StandIn
{
namespace CoreFoundation
{

// Keys are strings compared by their text; the dictionary keeps a reference to every key and value,
// in insertion order.
class CCFDictionary : public CCFObject
{
public:
	CCFDictionary();
	~CCFDictionary() override;

	long GetCount() const { return static_cast<long>(m_Entries.size()); }
	CCFObject* Find(const std::string& key) const;
	void Set(CCFString* key, CCFObject* value);
	bool Remove(const std::string& key);
	// Key at a position in insertion order, null out of range.
	CCFString* GetKeyAt(long index) const;
	// Same keys with equal values, in any order.
	bool Equals(const CCFObject& other) const override;

private:
	std::vector<std::pair<CCFString*, CCFObject*>> m_Entries;
};

} // namespace CoreFoundation
} // namespace StandIn

using CFDictionaryHandle = StandIn::CoreFoundation::CCFDictionary*;

// A new empty dictionary (count 1).
CFDictionaryHandle CFDictionaryCreateMutable();
// Sets or replaces the value of a key; retains key and value, releases a replaced value. Refused
// (false, nothing changes) for a null dictionary, key or value, or a key that is not a string.
bool CFDictionarySetValue(CFDictionaryHandle dictionary, CFTypeHandle key, CFTypeHandle value);
// True and the value (no reference added) when the key is present; false and null otherwise.
// `value` may be null when only presence is asked.
bool CFDictionaryGetValueIfPresent(CFDictionaryHandle dictionary, CFTypeHandle key, CFTypeHandle* value);
// The value of a key or null (no reference added).
CFTypeHandle CFDictionaryGetValue(CFDictionaryHandle dictionary, CFTypeHandle key);
// Removes a key and releases its value; nothing happens when it is absent.
void CFDictionaryRemoveValue(CFDictionaryHandle dictionary, CFTypeHandle key);
long CFDictionaryGetCount(CFDictionaryHandle dictionary);
CFDictionaryHandle CFAsDictionary(CFTypeHandle value);
