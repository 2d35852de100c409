// The chained hash table behind the framework's text-keyed registries and stores. Its iteration
// order is observable (the memory store writes its items in it), so the bucket rules are fixed:
// the classic prime list, hash h = 5h + c over signed chars, newest entry at the front of its chain.
// That hash is trivial to collide ("aF" and "bA", and every concatenation of such blocks), and keys
// come from files: lookups therefore go through a second index under a keyed hash, and the classic
// chains only keep the order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Pellix
{
namespace Runtime
{

// The classic string hash of a text (taken modulo the bucket count); a null text hashes as "".
std::uint64_t HashText(const char* text);

// The first prime of the classic list not below n (the largest prime of the list beyond it).
std::size_t NextHashPrime(std::size_t n);

// SipHash-1-3 of the text's bytes under a key drawn at random once per process; a null text hashes
// as "". Nothing that is stored or shown may depend on it.
std::uint64_t KeyedHashText(const char* text);

// Keys are private copies of the texts, compared byte for byte. Values are held as given: the table
// never destroys them, its owner does (Remove hands the value back, Clear calls a destroy functor).
template <class V>
class TStringHashTable
{
public:
	struct Entry
	{
		std::unique_ptr<char[]> key;
		V value;
		// The classic chain, in table order.
		Entry* next;
		Entry* previous;
		// The chain of the keyed index.
		Entry* indexNext;
		std::uint64_t keyedHash;
	};

	TStringHashTable() : m_Buckets(NextHashPrime(100), nullptr), m_Index(kFirstIndexSize, nullptr) {}
	TStringHashTable(const TStringHashTable&) = delete;
	TStringHashTable& operator=(const TStringHashTable&) = delete;
	~TStringHashTable() { Clear([](V&) {}); }

	V* Find(const char* key)
	{
		Entry* entry = FindEntry(key);
		return entry ? &entry->value : nullptr;
	}
	const V* Find(const char* key) const
	{
		const Entry* entry = FindEntry(key);
		return entry ? &entry->value : nullptr;
	}

	// False (nothing stored) when the key is already present. The table may grow first, as the
	// classic table does before every unique insertion.
	bool Insert(const char* key, const V& value)
	{
		Grow(m_Count + 1);
		const std::uint64_t keyedHash = KeyedHashText(key);
		if (FindIndexed(key, keyedHash) != nullptr)
			return false;
		const std::size_t length = std::strlen(Text(key));
		std::unique_ptr<char[]> copy(new char[length + 1]);
		std::memcpy(copy.get(), Text(key), length + 1);
		GrowIndex(m_Count + 1);
		Entry*& head = m_Buckets[HashText(key) % m_Buckets.size()];
		Entry*& indexHead = m_Index[keyedHash & (m_Index.size() - 1)];
		Entry* entry = new Entry{std::move(copy), value, head, nullptr, indexHead, keyedHash};
		if (head != nullptr)
			head->previous = entry;
		head = entry;
		indexHead = entry;
		++m_Count;
		return true;
	}

	// True when the key was present; its value is handed back through removed.
	bool Remove(const char* key, V& removed)
	{
		const std::uint64_t keyedHash = KeyedHashText(key);
		Entry** link = &m_Index[keyedHash & (m_Index.size() - 1)];
		for (; *link; link = &(*link)->indexNext)
		{
			if ((*link)->keyedHash == keyedHash && std::strcmp((*link)->key.get(), Text(key)) == 0)
			{
				Entry* entry = *link;
				*link = entry->indexNext;
				if (entry->previous != nullptr)
					entry->previous->next = entry->next;
				else
					m_Buckets[HashText(entry->key.get()) % m_Buckets.size()] = entry->next;
				if (entry->next != nullptr)
					entry->next->previous = entry->previous;
				removed = entry->value;
				delete entry;
				--m_Count;
				return true;
			}
		}
		return false;
	}

	// Calls destroy on every value, then empties the table; the bucket count stays.
	template <class F>
	void Clear(F destroy)
	{
		for (Entry*& head : m_Buckets)
		{
			while (head)
			{
				Entry* entry = head;
				head = entry->next;
				destroy(entry->value);
				delete entry;
			}
		}
		std::fill(m_Index.begin(), m_Index.end(), nullptr);
		m_Count = 0;
	}

	// Visits the entries in table order: buckets from 0 upwards, each chain from its front.
	template <class F>
	void ForEach(F visit) const
	{
		for (const Entry* head : m_Buckets)
		{
			for (const Entry* entry = head; entry; entry = entry->next)
				visit(static_cast<const char*>(entry->key.get()), entry->value);
		}
	}

	// The stored entry of a key (its key is the table's own copy), or null.
	const Entry* FindStored(const char* key) const { return FindEntry(key); }

	// Step-wise walk in the order of ForEach: FirstEntry, then NextEntry until null. The table must
	// not change in between.
	const Entry* FirstEntry() const { return FirstInBucket(0); }
	const Entry* NextEntry(const Entry* entry) const
	{
		if (entry->next != nullptr)
			return entry->next;
		return FirstInBucket(HashText(entry->key.get()) % m_Buckets.size() + 1);
	}

	std::size_t GetCount() const { return m_Count; }
	std::size_t GetBucketCount() const { return m_Buckets.size(); }
	// The longest chain a lookup may walk.
	std::size_t GetLongestLookupChain() const
	{
		std::size_t longest = 0;
		for (const Entry* head : m_Index)
		{
			std::size_t length = 0;
			for (const Entry* entry = head; entry; entry = entry->indexNext)
				++length;
			longest = length > longest ? length : longest;
		}
		return longest;
	}

private:
	static const char* Text(const char* key) { return key ? key : ""; }

	const Entry* FirstInBucket(std::size_t bucket) const
	{
		for (; bucket < m_Buckets.size(); ++bucket)
		{
			if (m_Buckets[bucket] != nullptr)
				return m_Buckets[bucket];
		}
		return nullptr;
	}

	static const std::size_t kFirstIndexSize = 8;

	Entry* FindEntry(const char* key) const { return FindIndexed(key, KeyedHashText(key)); }

	Entry* FindIndexed(const char* key, std::uint64_t keyedHash) const
	{
		for (Entry* entry = m_Index[keyedHash & (m_Index.size() - 1)]; entry; entry = entry->indexNext)
		{
			if (entry->keyedHash == keyedHash && std::strcmp(entry->key.get(), Text(key)) == 0)
				return entry;
		}
		return nullptr;
	}

	// The index doubles whenever the entries would outnumber its slots; its order is never seen.
	void GrowIndex(std::size_t count)
	{
		if (count <= m_Index.size())
			return;
		std::vector<Entry*> index(m_Index.size() * 2, nullptr);
		for (Entry* head : m_Index)
		{
			while (head)
			{
				Entry* entry = head;
				head = entry->indexNext;
				Entry*& slot = index[entry->keyedHash & (index.size() - 1)];
				entry->indexNext = slot;
				slot = entry;
			}
		}
		m_Index.swap(index);
	}

	void Grow(std::size_t countHint)
	{
		if (countHint <= m_Buckets.size())
			return;
		const std::size_t bucketCount = NextHashPrime(countHint);
		if (bucketCount <= m_Buckets.size())
			return;
		std::vector<Entry*> buckets(bucketCount, nullptr);
		for (Entry*& head : m_Buckets)
		{
			while (head)
			{
				Entry* entry = head;
				head = entry->next;
				const std::size_t bucket = HashText(entry->key.get()) % bucketCount;
				entry->next = buckets[bucket];
				entry->previous = nullptr;
				if (buckets[bucket] != nullptr)
					buckets[bucket]->previous = entry;
				buckets[bucket] = entry;
			}
		}
		m_Buckets.swap(buckets);
	}

	std::vector<Entry*> m_Buckets;
	std::vector<Entry*> m_Index;
	std::size_t m_Count = 0;
};

} // namespace Runtime
} // namespace Pellix
