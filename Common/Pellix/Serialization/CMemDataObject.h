// The in-memory store of named, typed values: objects save into it and restore from it, and it is
// itself serializable ("ItemsCount", then "ItemName"i and "Item"i per value).
#pragma once

#include "Pellix/Runtime/TStringHashTable.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Serialization
{

class CDataBuffer;

class CMemDataObject : public virtual IReadWriteDataStream, public virtual ISerializable
{
public:
	CMemDataObject();
	CMemDataObject(const CMemDataObject&) = delete;
	CMemDataObject& operator=(const CMemDataObject&) = delete;
	~CMemDataObject() override;

	// Reads are strict about kinds: an int cannot be read as a float, a bool or a string.
	bool ReadBool(const char* name, bool& value) const override;
	bool ReadInt(const char* name, int& value) const override;
	bool ReadFloat(const char* name, float& value) const override;
	bool ReadDouble(const char* name, double& value) const override;
	bool ReadString(const char* name, char*& value) const override;
	bool ReadData(const char* name, unsigned char*& data, int& size) const override;
	bool ReadObject(const char* name, IDeSerialize& object) const override;

	bool HasValue(const char* name) const;

	// Every write first removes the value of that name, whatever its kind.
	bool WriteBool(const char* name, const bool& value) override;
	bool WriteInt(const char* name, const int& value) override;
	bool WriteFloat(const char* name, const float& value) override;
	bool WriteDouble(const char* name, const double& value) override;
	bool WriteString(const char* name, const char* value) override;
	bool WriteData(const char* name, const unsigned char* data, int size) override;
	bool WriteObject(const char* name, const ISerialize& object) override;

	// True also when the name was absent.
	bool RemoveValue(const char* name);
	// Destroys every value; the table keeps its bucket count.
	void Clear();

	bool Serialize(IWriteDataStream& stream) const override;
	// Items that fail are skipped (false); the items end early, false too, at the first index where
	// neither the item nor its name is stored.
	bool DeSerialize(const IReadDataStream& stream) override;

private:
	const CDataBuffer* Find(const char* name) const;
	bool Store(const char* name, CDataBuffer* buffer);

	Runtime::TStringHashTable<CDataBuffer*> m_Values;
};

} // namespace Serialization
} // namespace Pellix
