/*
 * Implements string-keyed dictionaries as a vector of key/value pairs searched linearly by key
 * text, so lookups cost time in proportion to the entry count and the insertion order is kept. The
 * dictionary holds one reference to each stored key and value: Set takes them, while Remove and
 * the destructor drop them. The C functions run every key through CFAsString, so a non-string key
 * makes set return false, and get and remove find nothing.
 */
#include "StandIn/CoreFoundation/CFDictionary.h"

namespace StandIn
{
namespace CoreFoundation
{

CCFDictionary::CCFDictionary() : CCFObject(ECFKind::Dictionary) {}

CCFDictionary::~CCFDictionary()
{
	for (auto& entry : m_Entries)
	{
		entry.first->Release();
		entry.second->Release();
	}
}

// Returns the stored pointer without retaining it; it stays valid only while the entry keeps its
// reference.
CCFObject* CCFDictionary::Find(const std::string& key) const
{
	for (const auto& entry : m_Entries)
	{
		if (entry.first->GetText() == key)
			return entry.second;
	}
	return nullptr;
}

void CCFDictionary::Set(CCFString* key, CCFObject* value)
{
	// Retain first: the new value may be the one it replaces.
	value->Retain();
	for (auto& entry : m_Entries)
	{
		if (entry.first->GetText() == key->GetText())
		{
			CCFObject* old = entry.second;
			entry.second = value;
			old->Release();
			return;
		}
	}
	// Only a new entry retains its key; on a replace the stored key object is kept and the
	// caller's key, even another object with the same text, gets no reference.
	key->Retain();
	m_Entries.emplace_back(key, value);
}

bool CCFDictionary::Remove(const std::string& key)
{
	for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
	{
		if (it->first->GetText() == key)
		{
			// The pair is copied before erase invalidates the iterator, and the release happens
			// after, so the entry is already gone if a release destroys its object.
			const auto entry = *it;
			m_Entries.erase(it);
			entry.first->Release();
			entry.second->Release();
			return true;
		}
	}
	return false;
}

CCFString* CCFDictionary::GetKeyAt(long index) const
{
	if (index < 0 || index >= GetCount())
		return nullptr;
	return m_Entries[static_cast<size_t>(index)].first;
}

bool CCFDictionary::Equals(const CCFObject& other) const
{
	if (other.GetKind() != ECFKind::Dictionary)
		return false;
	const auto& dictionary = static_cast<const CCFDictionary&>(other);
	// Keys are unique by text, so equal sizes plus every key here being found with an equal value
	// means both hold the same key set.
	if (dictionary.m_Entries.size() != m_Entries.size())
		return false;
	for (const auto& entry : m_Entries)
	{
		CCFObject* value = dictionary.Find(entry.first->GetText());
		if (value == nullptr || !CFEqual(entry.second, value))
			return false;
	}
	return true;
}

} // namespace CoreFoundation
} // namespace StandIn

using StandIn::CoreFoundation::CCFDictionary;
using StandIn::CoreFoundation::ECFKind;

CFDictionaryHandle CFDictionaryCreateMutable()
{
	return new CCFDictionary();
}

bool CFDictionarySetValue(CFDictionaryHandle dictionary, CFTypeHandle key, CFTypeHandle value)
{
	CFStringHandle name = CFAsString(key);
	if (dictionary == nullptr || name == nullptr || value == nullptr)
		return false;
	dictionary->Set(name, value);
	return true;
}

bool CFDictionaryGetValueIfPresent(CFDictionaryHandle dictionary, CFTypeHandle key, CFTypeHandle* value)
{
	// A present key always has a non-null value, because Set refuses null values, so null here
	// means absent.
	CFTypeHandle found = CFDictionaryGetValue(dictionary, key);
	if (value != nullptr)
		*value = found;
	return found != nullptr;
}

CFTypeHandle CFDictionaryGetValue(CFDictionaryHandle dictionary, CFTypeHandle key)
{
	CFStringHandle name = CFAsString(key);
	if (dictionary == nullptr || name == nullptr)
		return nullptr;
	return dictionary->Find(name->GetText());
}

void CFDictionaryRemoveValue(CFDictionaryHandle dictionary, CFTypeHandle key)
{
	CFStringHandle name = CFAsString(key);
	if (dictionary != nullptr && name != nullptr)
		dictionary->Remove(name->GetText());
}

long CFDictionaryGetCount(CFDictionaryHandle dictionary)
{
	return dictionary != nullptr ? dictionary->GetCount() : 0;
}

CFDictionaryHandle CFAsDictionary(CFTypeHandle value)
{
	return value != nullptr && value->GetKind() == ECFKind::Dictionary
	           ? static_cast<CFDictionaryHandle>(value)
	           : nullptr;
}
