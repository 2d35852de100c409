#include "StandIn/CoreFoundation/CFObject.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace StandIn
{
namespace CoreFoundation
{

namespace
{
std::atomic<long> s_LiveObjects{0};

// The addresses of every value alive now, so that a handle can be checked before anything is read
// through it. Sharded by address, each shard an open-addressing table that allocates only when it
// grows, so that making a value costs one short lock and no allocation of its own.
class CLiveValues
{
public:
	void Insert(const void* value)
	{
		SShard& shard = ShardOf(value);
		std::lock_guard<std::mutex> lock(shard.m_Lock);
		if ((shard.m_Used + 1) * 2 > shard.m_Slots.size())
			Rehash(shard);
		const size_t slot = Find(shard, value, true);
		if (shard.m_Slots[slot] == kEmpty)
			++shard.m_Used;
		shard.m_Slots[slot] = Key(value);
		++shard.m_Count;
	}

	void Erase(const void* value)
	{
		SShard& shard = ShardOf(value);
		std::lock_guard<std::mutex> lock(shard.m_Lock);
		if (shard.m_Slots.empty())
			return;
		const size_t slot = Find(shard, value, false);
		if (shard.m_Slots[slot] != Key(value))
			return;
		shard.m_Slots[slot] = kErased;
		--shard.m_Count;
	}

	bool Contains(const void* value)
	{
		SShard& shard = ShardOf(value);
		std::lock_guard<std::mutex> lock(shard.m_Lock);
		return !shard.m_Slots.empty() && shard.m_Slots[Find(shard, value, false)] == Key(value);
	}

private:
	// Values are never at address 0 or 1.
	static constexpr uintptr_t kEmpty = 0;
	static constexpr uintptr_t kErased = 1;
	static constexpr size_t kShardBits = 5;

	struct SShard
	{
		std::mutex m_Lock;
		std::vector<uintptr_t> m_Slots;
		// Slots that are not empty (erased ones included), and values held.
		size_t m_Used = 0;
		size_t m_Count = 0;
	};

	static uintptr_t Key(const void* value) { return reinterpret_cast<uintptr_t>(value); }
	static uint64_t Mix(const void* value) { return (Key(value) >> 4) * 0x9E3779B97F4A7C15ull; }
	SShard& ShardOf(const void* value) { return m_Shards[Mix(value) >> (64 - kShardBits)]; }

	// The slot that holds the value or, when it is absent, the first empty one (or, for an insert,
	// the first erased one on the way).
	static size_t Find(const SShard& shard, const void* value, bool forInsert)
	{
		const size_t mask = shard.m_Slots.size() - 1;
		size_t erased = shard.m_Slots.size();
		for (size_t i = static_cast<size_t>(Mix(value) >> kShardBits) & mask;; i = (i + 1) & mask)
		{
			const uintptr_t slot = shard.m_Slots[i];
			if (slot == Key(value))
				return i;
			if (slot == kEmpty)
				return forInsert && erased != shard.m_Slots.size() ? erased : i;
			if (slot == kErased && erased == shard.m_Slots.size())
				erased = i;
		}
	}

	// Doubles the table when it is more than a quarter full of values; otherwise only drops the
	// erased slots.
	static void Rehash(SShard& shard)
	{
		size_t capacity = shard.m_Slots.empty() ? 64 : shard.m_Slots.size();
		if ((shard.m_Count + 1) * 4 > capacity)
			capacity *= 2;
		std::vector<uintptr_t> old(capacity, kEmpty);
		old.swap(shard.m_Slots);
		shard.m_Used = 0;
		for (uintptr_t key : old)
		{
			if (key == kEmpty || key == kErased)
				continue;
			const size_t slot = Find(shard, reinterpret_cast<const void*>(key), true);
			shard.m_Slots[slot] = key;
			++shard.m_Used;
		}
	}

	SShard m_Shards[size_t(1) << kShardBits];
};

// Never destroyed: values with static storage go at exit, in any order.
CLiveValues& LiveValues()
{
	static CLiveValues* values = new CLiveValues();
	return *values;
}
} // namespace

CCFObject::CCFObject(ECFKind kind, bool immortal) : m_Kind(kind), m_Immortal(immortal), m_RetainCount(1)
{
	if (!m_Immortal)
		s_LiveObjects.fetch_add(1);
	LiveValues().Insert(this);
}

CCFObject::~CCFObject()
{
	LiveValues().Erase(this);
	if (!m_Immortal)
		s_LiveObjects.fetch_sub(1);
}

void CCFObject::Retain() const
{
	if (!m_Immortal)
		m_RetainCount.fetch_add(1, std::memory_order_relaxed);
}

void CCFObject::Release() const
{
	if (m_Immortal)
		return;
	// The last release must see every write made through other references before deleting.
	if (m_RetainCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		OnLastRelease();
}

void CCFObject::OnLastRelease() const
{
	delete this;
}

long CCFObject::GetRetainCount() const
{
	return m_Immortal ? 0 : m_RetainCount.load();
}

bool CCFObject::Equals(const CCFObject& other) const
{
	return this == &other;
}

long GetLiveObjectCount()
{
	return s_LiveObjects.load();
}

} // namespace CoreFoundation
} // namespace StandIn

CFTypeHandle CFRetain(CFTypeHandle value)
{
	if (value != nullptr)
		value->Retain();
	return value;
}

void CFRelease(CFTypeHandle value)
{
	if (value != nullptr)
		value->Release();
}

bool CFIsLiveValue(const void* pointer)
{
	return pointer != nullptr && StandIn::CoreFoundation::LiveValues().Contains(pointer);
}

long CFGetRetainCount(CFTypeHandle value)
{
	return value != nullptr ? value->GetRetainCount() : 0;
}

bool CFEqual(CFTypeHandle first, CFTypeHandle second)
{
	if (first == second)
		return true;
	if (first == nullptr || second == nullptr || first->GetKind() != second->GetKind())
		return false;
	return first->Equals(*second);
}
