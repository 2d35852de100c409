// Any number of member functions in order, with one owner flag for all of them: the common part of
// compositions and operations. Entries may be null; evaluation skips them.
#pragma once

#include "Pellix/Containers/ICount.h"
#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/Serialization/CTypeSerializer.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/Serialization/TVectorSerializer.h"

namespace Pellix
{
namespace Math
{

template <class T> class TNFunctionsAggregate : public virtual T, public virtual Containers::ICount
{
public:
	// count null entries; owns 1: the aggregate deletes every non-null entry, any other value: none.
	TNFunctionsAggregate(int count, int owns) : m_Entries(), m_Owns(owns) { SetCount(count); }
	TNFunctionsAggregate(const TNFunctionsAggregate&) = delete;
	TNFunctionsAggregate& operator=(const TNFunctionsAggregate&) = delete;
	~TNFunctionsAggregate() override { ReleaseFrom(0); }

	int GetCount() const override { return m_Entries.GetSize(); }

	// Shrinking releases the entries beyond n (deleting them when owned); growing adds null entries.
	void SetCount(int count) override
	{
		if (count < 0)
			count = 0;
		const int oldCount = m_Entries.GetSize();
		if (count == oldCount)
			return;
		ReleaseFrom(count);
		m_Entries.SetSize(count, true);
		// Storage kept from before, or fresh from the vector, holds no meaningful pointers.
		for (int i = oldCount; i < count; ++i)
			m_Entries[i] = nullptr;
	}

	// For 0 <= index < GetCount().
	const T* GetFunction(int index) const { return m_Entries[index]; }

	// The replaced entry is deleted when owned, unless it is the very function being set. An index
	// outside 0 <= index < GetCount() changes nothing; a function handed over to an owning aggregate
	// is then deleted, as it has no slot to live in.
	void SetFunction(int index, const T* function)
	{
		if (index < 0 || index >= m_Entries.GetSize())
		{
			if (m_Owns == 1)
				DeleteOwned(function);
			return;
		}
		const T* replaced = m_Entries[index];
		m_Entries[index] = function;
		if (m_Owns == 1 && replaced != function)
			DeleteOwned(replaced);
	}

	int GetOwns() const { return m_Owns; }

	// A new aggregate of the same class holding clones of the non-null entries, owning them.
	virtual TNFunctionsAggregate* CloneAggregate() const = 0;

	// The entries as a list of typed pointers, "item" followed by "Count", then by each index.
	bool Serialize(Serialization::IWriteDataStream& stream) const override
	{
		typedef Core::TDynamicVector<Serialization::CTypeSerializer> CWriters;
		const int count = m_Entries.GetSize();
		CWriters writers(count);
		for (int i = 0; i < count; ++i)
			writers[i] = Serialization::CTypeSerializer(m_Entries[i]);
		Serialization::TVectorSerializer<CWriters> list(writers, "item");
		return stream.WriteObject("functions", list);
	}

	// Replaces every entry by the list read; afterwards the aggregate owns its entries. A list that
	// cannot be read completely leaves the aggregate empty.
	bool DeSerialize(const Serialization::IReadDataStream& stream) override
	{
		ReleaseFrom(0);
		m_Entries.SetSize(0, true);
		m_Owns = 1;

		typedef Core::TDynamicVector<Serialization::TRuntimeDeSerializer<T>> CReaders;
		CReaders readers;
		Serialization::TDynamicVectorDeSerializer<CReaders> list(readers, "item");
		const bool ok = stream.ReadObject("functions", list);
		const int count = readers.GetSize();
		if (!ok)
		{
			for (int i = 0; i < count; ++i)
				delete readers[i].TakeObject();
			return false;
		}
		m_Entries.SetSize(count, true);
		for (int i = 0; i < count; ++i)
			m_Entries[i] = readers[i].TakeObject();
		return true;
	}

protected:
	// Fills an empty aggregate that owns its entries with clones of this one's entries.
	void CloneEntriesInto(TNFunctionsAggregate& copy) const
	{
		const int count = m_Entries.GetSize();
		copy.SetCount(count);
		for (int i = 0; i < count; ++i)
			copy.m_Entries[i] = m_Entries[i] != nullptr ? m_Entries[i]->Clone() : nullptr;
	}

	Core::TDynamicVector<const T*> m_Entries;
	int m_Owns;

private:
	// Kept out of line: inlined into a caller that hands a member or a local to a non-owning
	// aggregate, the deletion the owning branch would make draws a false warning from the compiler.
	[[gnu::noinline]] static void DeleteOwned(const T* function) { delete function; }

	void ReleaseFrom(int first)
	{
		const int count = m_Entries.GetSize();
		for (int i = first; i < count; ++i)
		{
			if (m_Owns == 1)
				DeleteOwned(m_Entries[i]);
			m_Entries[i] = nullptr;
		}
	}
};

} // namespace Math
} // namespace Pellix
