/*
 * Keeps each snapshot's values as reference-counted cells in a name-keyed table. A write looks up
 * the same name in the linked previous snapshot, and when the value is equal it takes another
 * reference on that cell instead of allocating a new one. CIncrementalDataBuffer wraps one value;
 * for an object it builds a nested snapshot linked to the previous buffer's nested snapshot, so
 * sharing reaches into nested objects, and it cuts that link once the nested write ends. A cell is
 * deleted only when the last snapshot holding it releases it.
 */
#include "Pellix/Serialization/CIncrementalMemDataObject.h"

namespace Pellix
{
namespace Serialization
{

CIncrementalDataBuffer::~CIncrementalDataBuffer() = default;

bool CIncrementalDataBuffer::GetObject(IDeSerialize& object) const
{
	// Gives null unless the buffer holds a nested snapshot, so reading a scalar value as an object
	// yields false.
	const CIncrementalMemDataObject* held = m_Value.GetHeldObject();
	return held && object.DeSerialize(*held);
}

bool CIncrementalDataBuffer::SetBool(const bool& value)
{
	// The scalar setters report success unconditionally, so a scalar write through WriteValue only
	// reports the outcome of the set step as true.
	m_Value.SetBool(value);
	return true;
}

bool CIncrementalDataBuffer::SetInt(const int& value)
{
	m_Value.SetInt(value);
	return true;
}

bool CIncrementalDataBuffer::SetFloat(const float& value)
{
	m_Value.SetFloat(value);
	return true;
}

bool CIncrementalDataBuffer::SetDouble(const double& value)
{
	m_Value.SetDouble(value);
	return true;
}

bool CIncrementalDataBuffer::SetString(const char* value)
{
	m_Value.SetString(value);
	return true;
}

bool CIncrementalDataBuffer::SetData(const unsigned char* data, int size)
{
	m_Value.SetData(data, size);
	return true;
}

bool CIncrementalDataBuffer::SetObject(const ISerialize& object, const CIncrementalDataBuffer* previous, bool& unchanged)
{
	// Drops whatever the buffer held before, including an earlier nested snapshot, before the new
	// one is built.
	m_Value.Free();
	// With no previous buffer, or one holding no object, the nested snapshot has nothing to
	// compare against, starts as changed and reports unchanged as false.
	const CIncrementalMemDataObject* nestedPrevious = previous ? previous->m_Value.GetHeldObject() : nullptr;
	std::unique_ptr<CIncrementalMemDataObject> nested(new CIncrementalMemDataObject(nestedPrevious));
	const bool ok = object.Serialize(*nested);
	// Read before the link is cut: SetPrevious(nullptr) resets the flag to false, which would hide
	// an unchanged result.
	unchanged = nested->IsUnchanged();
	// The link served only the comparison: the previous snapshot may be trimmed away later while this
	// one lives on, so nothing may follow the link after this write.
	nested->SetPrevious(nullptr);
	// Ownership moves to m_Value only here; until then the unique_ptr frees the nested snapshot if
	// Serialize throws.
	m_Value.SetObject(nested.release());
	return ok;
}

// A snapshot without a previous one has nothing to equal, so it starts as changed.
CIncrementalMemDataObject::CIncrementalMemDataObject(const CIncrementalMemDataObject* previous)
	: m_Previous(previous), m_Unchanged(previous != nullptr)
{
}

CIncrementalMemDataObject::~CIncrementalMemDataObject()
{
	Clear();
}

void CIncrementalMemDataObject::Release(CCell* cell)
{
	// A cell held by two snapshots has references 2; destroying one leaves 1 and the cell
	// survives, and the second release deletes it. Null is ignored.
	if (cell && --cell->references == 0)
		delete cell;
}

const CIncrementalMemDataObject::CCell* CIncrementalMemDataObject::FindPreviousCell(const char* name) const
{
	if (!m_Previous)
		return nullptr;
	// Only the directly linked snapshot is searched; older values still reach here because equal
	// values in that snapshot point at the same cell.
	CCell* const* cell = m_Previous->m_Values.Find(name);
	return cell ? *cell : nullptr;
}

void CIncrementalMemDataObject::Insert(const char* name, CCell* cell)
{
	// Every write removed the name first, so the insertion cannot meet an entry of that name; the
	// reference is dropped anyway rather than leaked should it ever do.
	if (!m_Values.Insert(name, cell))
		Release(cell);
}

void CIncrementalMemDataObject::SetPrevious(const CIncrementalMemDataObject* previous)
{
	m_Previous = previous;
	m_Unchanged = previous != nullptr;
}

int CIncrementalMemDataObject::GetShareCount(const char* name) const
{
	// For a cell shared by three snapshots this gives 3.
	CCell* const* cell = m_Values.Find(name);
	return cell ? (*cell)->references : 0;
}

bool CIncrementalMemDataObject::ReadBool(const char* name, bool& value) const
{
	// Reads never consult m_Previous: a shared cell holds the whole value, so each snapshot reads
	// on its own.
	CCell* const* cell = m_Values.Find(name);
	return cell && (*cell)->buffer.GetBool(value);
}

bool CIncrementalMemDataObject::ReadInt(const char* name, int& value) const
{
	CCell* const* cell = m_Values.Find(name);
	return cell && (*cell)->buffer.GetInt(value);
}

bool CIncrementalMemDataObject::ReadFloat(const char* name, float& value) const
{
	CCell* const* cell = m_Values.Find(name);
	return cell && (*cell)->buffer.GetFloat(value);
}

bool CIncrementalMemDataObject::ReadDouble(const char* name, double& value) const
{
	CCell* const* cell = m_Values.Find(name);
	return cell && (*cell)->buffer.GetDouble(value);
}

bool CIncrementalMemDataObject::ReadString(const char* name, char*& value) const
{
	CCell* const* cell = m_Values.Find(name);
	return cell && (*cell)->buffer.GetString(value);
}

bool CIncrementalMemDataObject::ReadData(const char* name, unsigned char*& data, int& size) const
{
	CCell* const* cell = m_Values.Find(name);
	return cell && (*cell)->buffer.GetData(data, size);
}

bool CIncrementalMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
	CCell* const* cell = m_Values.Find(name);
	return cell && (*cell)->buffer.GetObject(object);
}

bool CIncrementalMemDataObject::HasValue(const char* name) const
{
	return m_Values.Find(name) != nullptr;
}

template <class T, class TEquals, class TSet>
bool CIncrementalMemDataObject::WriteValue(const char* name, const T& value, TEquals equals, TSet set)
{
	// Removing first drops this snapshot's own reference to any cell already under the name, so
	// writing a name twice neither leaks nor double-counts.
	RemoveValue(name);
	const CCell* previous = FindPreviousCell(name);
	// Example: the previous snapshot holds int 5 under a name with references 1; writing 5 raises
	// that to 2 and leaves m_Unchanged as it was, while writing 6 makes a new cell with references
	// 1 and marks the snapshot changed.
	if (previous && equals(previous->buffer, value))
	{
		// The previous snapshot is read-only, but its cells' reference counts are state shared by
		// every snapshot holding them.
		CCell* shared = const_cast<CCell*>(previous);
		++shared->references;
		Insert(name, shared);
		return true;
	}
	// A name absent from the previous snapshot also lands here, so a new name counts as a change.
	m_Unchanged = false;
	std::unique_ptr<CCell> cell(new CCell());
	// The new cell is inserted even when the set step fails.
	const bool ok = set(cell->buffer, value);
	Insert(name, cell.release());
	return ok;
}

bool CIncrementalMemDataObject::WriteBool(const char* name, const bool& value)
{
	return WriteValue(
		name, value, [](const CIncrementalDataBuffer& b, const bool& v) { return b.EqualsBool(v); },
		[](CIncrementalDataBuffer& b, const bool& v) { return b.SetBool(v); });
}

bool CIncrementalMemDataObject::WriteInt(const char* name, const int& value)
{
	return WriteValue(
		name, value, [](const CIncrementalDataBuffer& b, const int& v) { return b.EqualsInt(v); },
		[](CIncrementalDataBuffer& b, const int& v) { return b.SetInt(v); });
}

bool CIncrementalMemDataObject::WriteFloat(const char* name, const float& value)
{
	return WriteValue(
		name, value, [](const CIncrementalDataBuffer& b, const float& v) { return b.EqualsFloat(v); },
		[](CIncrementalDataBuffer& b, const float& v) { return b.SetFloat(v); });
}

bool CIncrementalMemDataObject::WriteDouble(const char* name, const double& value)
{
	return WriteValue(
		name, value, [](const CIncrementalDataBuffer& b, const double& v) { return b.EqualsDouble(v); },
		[](CIncrementalDataBuffer& b, const double& v) { return b.SetDouble(v); });
}

bool CIncrementalMemDataObject::WriteString(const char* name, const char* value)
{
	return WriteValue(
		name, value, [](const CIncrementalDataBuffer& b, const char* v) { return b.EqualsString(v); },
		[](CIncrementalDataBuffer& b, const char* v) { return b.SetString(v); });
}

bool CIncrementalMemDataObject::WriteData(const char* name, const unsigned char* data, int size)
{
	// WriteValue carries one value, so size is captured by both lambdas; equality is tested with
	// the same size as the new data.
	return WriteValue(
		name, data, [size](const CIncrementalDataBuffer& b, const unsigned char* v) { return b.EqualsData(v, size); },
		[size](CIncrementalDataBuffer& b, const unsigned char* v) { return b.SetData(v, size); });
}

bool CIncrementalMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
	// Objects cannot go through WriteValue: whether one equals the previous is known only after
	// serializing it against the previous nested snapshot.
	RemoveValue(name);
	const CCell* previous = FindPreviousCell(name);
	std::unique_ptr<CCell> cell(new CCell());
	bool nestedUnchanged = false;
	const bool ok = cell->buffer.SetObject(object, previous ? &previous->buffer : nullptr, nestedUnchanged);
	// Once false the flag stays false: an unchanged object keeps it as it was, and any difference
	// inside the object clears it.
	m_Unchanged = m_Unchanged && nestedUnchanged;
	// A failed serialization is never shared, even when nothing differed so far.
	if (ok && nestedUnchanged && previous)
	{
		// Nothing inside differed: keep the previous cell instead of a copy.
		CCell* shared = const_cast<CCell*>(previous);
		++shared->references;
		Insert(name, shared);
		// The fresh cell and its nested copy are freed by the unique_ptr on return.
		return ok;
	}
	// A partial capture is kept, as the history keeps partial captures of the target itself.
	Insert(name, cell.release());
	return ok;
}

void CIncrementalMemDataObject::Clear()
{
	// Cells are released, not deleted, so those shared with other snapshots survive.
	m_Values.Clear([](CCell*& cell) { Release(cell); });
	m_Unchanged = false;
}

bool CIncrementalMemDataObject::RemoveValue(const char* name)
{
	CCell* removed = nullptr;
	// Remove hands out the stored pointer, and only this snapshot's reference is dropped.
	if (m_Values.Remove(name, removed))
		Release(removed);
	return true;
}

} // namespace Serialization
} // namespace Pellix
