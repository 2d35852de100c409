/*
 * Keeps each named value in its own heap CDataBuffer, owned through a pointer in a string hash
 * table; writes replace the value of a name, and reads look it up and leave kind checks to the
 * buffer. As a serializable object it writes a count followed by numbered name and item pairs, and
 * reads that form back under limits on item count and nesting depth, stopping at the first index
 * where neither part is found. Nesting depth is counted per thread across nested DeSerialize calls
 * through a scoped guard.
 */
#include "Pellix/Serialization/CMemDataObject.h"

#include <memory>

#include "Pellix/Core/CCharString.h"
#include "Pellix/Serialization/CDataBuffer.h"
#include "Pellix/Serialization/FormatIntToText.h"
#include "Pellix/Serialization/TVectorSerializer.h"

namespace Pellix
{
namespace Serialization
{

namespace
{
// Stored documents are untrusted: a damaged "ItemsCount" must not make a load run for hours, and a
// document nested without end must not exhaust the stack. Real states hold a few hundred values,
// nested a few levels deep.
const int kMaxStoredItems = 1 << 20;
const int kMaxNestingDepth = 256;

// Per thread, so loads running on different threads each count only their own recursion.
thread_local int t_DeSerializeDepth = 0;

class CDepthGuard
{
public:
	// Counts at construction and uncounts at scope end, early returns included; the 257th nested
	// level is refused.
	CDepthGuard() { ++t_DeSerializeDepth; }
	~CDepthGuard() { --t_DeSerializeDepth; }
	CDepthGuard(const CDepthGuard&) = delete;
	CDepthGuard& operator=(const CDepthGuard&) = delete;
	bool IsTooDeep() const { return t_DeSerializeDepth > kMaxNestingDepth; }
};

void MakeItemName(const char* prefix, int index, Core::CCharString& name)
{
	Core::CCharString number;
	// The name is the prefix followed by the index as text, so item and name of one index always
	// pair up.
	FormatIntToText(index, number, true);
	name.Assign(prefix);
	name.Append(number);
}
} // namespace

CMemDataObject::CMemDataObject() = default;

CMemDataObject::~CMemDataObject()
{
	Clear();
}

const CDataBuffer* CMemDataObject::Find(const char* name) const
{
	CDataBuffer* const* buffer = m_Values.Find(name);
	return buffer ? *buffer : nullptr;
}

bool CMemDataObject::Store(const char* name, CDataBuffer* buffer)
{
	// Store owns the buffer from here on: when Insert refuses, because the name is already
	// present, the unique_ptr deletes it.
	std::unique_ptr<CDataBuffer> owned(buffer);
	if (!m_Values.Insert(name, buffer))
		return false;
	// Ownership passes to the table only once the insertion has succeeded.
	owned.release();
	return true;
}

bool CMemDataObject::ReadBool(const char* name, bool& value) const
{
	const CDataBuffer* buffer = Find(name);
	return buffer && buffer->GetBool(value);
}

bool CMemDataObject::ReadInt(const char* name, int& value) const
{
	const CDataBuffer* buffer = Find(name);
	return buffer && buffer->GetInt(value);
}

bool CMemDataObject::ReadFloat(const char* name, float& value) const
{
	const CDataBuffer* buffer = Find(name);
	return buffer && buffer->GetFloat(value);
}

bool CMemDataObject::ReadDouble(const char* name, double& value) const
{
	const CDataBuffer* buffer = Find(name);
	return buffer && buffer->GetDouble(value);
}

bool CMemDataObject::ReadString(const char* name, char*& value) const
{
	const CDataBuffer* buffer = Find(name);
	return buffer && buffer->GetString(value);
}

bool CMemDataObject::ReadData(const char* name, unsigned char*& data, int& size) const
{
	const CDataBuffer* buffer = Find(name);
	return buffer && buffer->GetData(data, size);
}

bool CMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
	const CDataBuffer* buffer = Find(name);
	return buffer && buffer->GetObject(object);
}

bool CMemDataObject::HasValue(const char* name) const
{
	return Find(name) != nullptr;
}

bool CMemDataObject::WriteBool(const char* name, const bool& value)
{
	RemoveValue(name);
	// If the set step fails, release() is never reached because of &&, so the unique_ptr frees the
	// buffer and the name stays removed.
	std::unique_ptr<CDataBuffer> buffer(new CDataBuffer(0));
	return buffer->SetBool(value) && Store(name, buffer.release());
}

bool CMemDataObject::WriteInt(const char* name, const int& value)
{
	RemoveValue(name);
	std::unique_ptr<CDataBuffer> buffer(new CDataBuffer(0));
	return buffer->SetInt(value) && Store(name, buffer.release());
}

bool CMemDataObject::WriteFloat(const char* name, const float& value)
{
	RemoveValue(name);
	std::unique_ptr<CDataBuffer> buffer(new CDataBuffer(0));
	return buffer->SetFloat(value) && Store(name, buffer.release());
}

bool CMemDataObject::WriteDouble(const char* name, const double& value)
{
	RemoveValue(name);
	std::unique_ptr<CDataBuffer> buffer(new CDataBuffer(0));
	return buffer->SetDouble(value) && Store(name, buffer.release());
}

bool CMemDataObject::WriteString(const char* name, const char* value)
{
	RemoveValue(name);
	std::unique_ptr<CDataBuffer> buffer(new CDataBuffer(0));
	return buffer->SetString(value) && Store(name, buffer.release());
}

bool CMemDataObject::WriteData(const char* name, const unsigned char* data, int size)
{
	RemoveValue(name);
	std::unique_ptr<CDataBuffer> buffer(new CDataBuffer(0));
	return buffer->SetData(data, size) && Store(name, buffer.release());
}

bool CMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
	RemoveValue(name);
	std::unique_ptr<CDataBuffer> buffer(new CDataBuffer(0));
	return buffer->SetObject(object) && Store(name, buffer.release());
}

bool CMemDataObject::RemoveValue(const char* name)
{
	CDataBuffer* removed = nullptr;
	if (m_Values.Remove(name, removed))
		delete removed;
	return true;
}

void CMemDataObject::Clear()
{
	// Each stored buffer is deleted, since the table holds owning raw pointers.
	m_Values.Clear([](CDataBuffer*& buffer) { delete buffer; });
}

bool CMemDataObject::Serialize(IWriteDataStream& stream) const
{
	const int count = static_cast<int>(m_Values.GetCount());
	bool ok = stream.WriteInt("ItemsCount", count);
	int index = 0;
	Core::CCharString itemName;
	Core::CCharString item;
	// Indices follow the table's iteration order; only the pairing of name and item by index
	// matters to the reader.
	m_Values.ForEach([&](const char* name, CDataBuffer* buffer) {
		MakeItemName("ItemName", index, itemName);
		MakeItemName("Item", index, item);
		// The write comes before && ok, so every write is attempted even after an earlier failure.
		ok = stream.WriteString(itemName.GetString(), name) && ok;
		ok = stream.WriteObject(item.GetString(), *buffer) && ok;
		++index;
	});
	return ok;
}

bool CMemDataObject::DeSerialize(const IReadDataStream& stream)
{
	// Cleared before any check, so a refused or failed load leaves the store empty rather than
	// half old.
	Clear();
	const CDepthGuard depth;
	if (depth.IsTooDeep())
		return false;

	int count = 0;
	bool ok = stream.ReadInt("ItemsCount", count);
	// ok keeps the result of reading the count, so a missing "ItemsCount" makes the load false
	// even though the loop then reads nothing.
	if (count < 0 || count > kMaxStoredItems)
		return false;

	Core::CCharString itemName;
	Core::CCharString item;
	for (int index = 0; index < count; ++index)
	{
		MakeItemName("ItemName", index, itemName);
		MakeItemName("Item", index, item);
		std::unique_ptr<CDataBuffer> buffer(new CDataBuffer(0));
		VectorSerializerDetail::CPresenceProbe probe(*buffer);
		const bool valueRead = stream.ReadObject(item.GetString(), probe);
		char* name = nullptr;
		const bool nameRead = stream.ReadString(itemName.GetString(), name);
		// The name text read from the stream belongs to this loop and is freed at the end of each
		// iteration.
		const std::unique_ptr<char[]> nameOwner(name);
		// The count is not trusted for time either: the items end where neither part of one is
		// there, so a damaged count costs no more than the items really stored.
		if (!probe.WasFound() && !nameRead)
			return false;
		// An item under a name already read is dropped: the one of the lower index stays.
		if (valueRead && nameRead)
			Store(name, buffer.release());
		// An item missing either part, or whose value failed, makes the result false, but the loop
		// goes on to the next index.
		ok = valueRead && nameRead && ok;
	}
	return ok;
}

} // namespace Serialization
} // namespace Pellix
