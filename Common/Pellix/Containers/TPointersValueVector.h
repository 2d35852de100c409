// Function references seen as a value vector: each entry points at a function object, normally one
// its filter owns. A value written through SetValue is stored as a clone that the vector owns.
#pragma once

#include "Pellix/Containers/IValueVector.h"
#include "Pellix/Core/TDynamicVector.h"

namespace Pellix
{
namespace Containers
{

template <class T> class TPointersValueVector : public virtual IValueVector<const T&>
{
public:
	explicit TPointersValueVector(int count = 0) { SetCount(count); }
	TPointersValueVector(const TPointersValueVector&) = delete;
	TPointersValueVector& operator=(const TPointersValueVector&) = delete;
	~TPointersValueVector() override
	{
		for (int i = 0; i < m_Entries.GetSize(); ++i)
			ReleaseEntry(i);
	}

	int GetCount() const override { return m_Entries.GetSize(); }
	// Entry index must point at an object.
	const T& GetValue(int index) const override { return *m_Entries[index].pointer; }
	// Stores a clone of value; the clone made by an earlier SetValue is deleted.
	void SetValue(int index, const T& value) override
	{
		T* clone = value.Clone();
		ReleaseEntry(index);
		m_Entries[index].pointer = clone;
		m_Entries[index].owned = true;
	}

	// Points entry index at an object the vector does not own.
	void SetPointer(int index, T* pointer)
	{
		ReleaseEntry(index);
		m_Entries[index].pointer = pointer;
		m_Entries[index].owned = false;
	}
	T* GetPointer(int index) const { return m_Entries[index].pointer; }

	// New entries are null; owned entries beyond the new count are deleted.
	void SetCount(int count)
	{
		if (count < 0)
			count = 0;
		const int oldCount = m_Entries.GetSize();
		for (int i = count; i < oldCount; ++i)
			ReleaseEntry(i);
		m_Entries.SetSize(count, true);
		for (int i = oldCount; i < count; ++i)
			m_Entries[i] = CEntry();
	}

private:
	struct CEntry
	{
		T* pointer = nullptr;
		bool owned = false;
	};

	void ReleaseEntry(int index)
	{
		if (m_Entries[index].owned)
			delete m_Entries[index].pointer;
		m_Entries[index] = CEntry();
	}

	Core::TDynamicVector<CEntry, Core::CStepGrowthStrategy, Core::TMemoryCopier<CEntry>> m_Entries;
};

} // namespace Containers
} // namespace Pellix
