/*
 * Implements the attribute map over an unordered_map. Its keys are new[] copies of the names,
 * hashed by Runtime::HashText and compared by content through CCharEquals. Every path that adds an
 * entry copies the name, and RemoveValue, Clear and the destructor delete[] the key arrays.
 */
#include "Pellix/Containers/CNamedAttributes.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/Runtime/TStringHashTable.h"

#include <cstring>
#include <memory>

namespace Pellix
{
namespace Containers
{

std::size_t CNamedAttributes::CNameHash::operator()(const char* name) const
{
	return static_cast<std::size_t>(Runtime::HashText(name));
}

CNamedAttributes::CNamedAttributes() {}

CNamedAttributes::CNamedAttributes(const CNamedAttributes& other) : INamedAttributes()
{
	// Copying goes through SetValue, so the new map gets key arrays of its own instead of sharing
	// the other map's pointers.
	for (const TMap::value_type& entry : other.m_Map)
		SetValue(entry.first, entry.second.GetString());
}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& source)
{
	CopyNamedAttributes(*this, source);
}

CNamedAttributes& CNamedAttributes::operator=(const CNamedAttributes& other)
{
	if (this != &other)
	{
		// The self-assignment check matters here: Clear would otherwise empty the source before it
		// is read.
		Clear();
		for (const TMap::value_type& entry : other.m_Map)
			SetValue(entry.first, entry.second.GetString());
	}
	return *this;
}

CNamedAttributes::~CNamedAttributes()
{
	Clear();
}

const char* CNamedAttributes::GetValue(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	// Lookup compares text, not pointers, so any buffer holding the same name finds the entry.
	TMap::const_iterator found = m_Map.find(name);
	return found != m_Map.end() ? found->second.GetString() : nullptr;
}

IConstValueIterator<const char*>* CNamedAttributes::CreateNamesIterator() const
{
	// Both iterators walk m_Map directly, so with no change in between they visit entries in the
	// same order.
	return new TStdConstValueIterator<const char*, TMap, CFirstAdapt>(m_Map);
}

IConstValueIterator<const char*>* CNamedAttributes::CreateValuesIterator() const
{
	return new TStdConstValueIterator<const char*, TMap, CSecondAdapt>(m_Map);
}

void CNamedAttributes::SetValue(const char* name, const char* value)
{
	if (name == nullptr)
		return;
	TMap::iterator found = m_Map.find(name);
	if (found != m_Map.end())
	{
		Core::CCharString& text = found->second;
		const char* own = text.GetString();
		if (value != nullptr && value >= own && value <= own + text.GetLength())
		{
			// The new value lies in the old one's buffer (a tail of it, or the text itself).
			const Core::CCharString copy(value);
			text = copy;
		}
		else
			text = value;
		return;
	}
	// The name is not in the map, so emplace inserts a new entry keyed by this copy, terminator
	// included.
	const std::size_t length = std::strlen(name);
	std::unique_ptr<char[]> key(new char[length + 1]);
	std::memcpy(key.get(), name, length + 1);
	// The key array stays ours until the entry really exists.
	m_Map.emplace(key.get(), Core::CCharString(value));
	key.release();
}

void CNamedAttributes::RemoveValue(const char* name)
{
	if (name == nullptr)
		return;
	TMap::iterator found = m_Map.find(name);
	if (found == m_Map.end())
		return;
	// The key pointer is saved before erase, because erase destroys the entry that holds it.
	const char* key = found->first;
	m_Map.erase(found);
	delete[] key;
}

void CNamedAttributes::Clear()
{
	// The key arrays are freed before clear, while the entries still reach them.
	for (TMap::value_type& entry : m_Map)
		delete[] entry.first;
	m_Map.clear();
}

} // namespace Containers
} // namespace Pellix
