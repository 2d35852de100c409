// One snapshot of the undo history: a store whose values are cells shared with the previous snapshot
// wherever they did not change, so that a long history of small edits stays small.
#pragma once

#include <memory>

#include "Pellix/Runtime/TStringHashTable.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/Serialization/TDataBufferValue.h"

namespace Pellix
{
namespace Serialization
{

class CIncrementalMemDataObject;

// The value of a snapshot; the object kind holds a nested snapshot.
class CIncrementalDataBuffer
{
public:
	CIncrementalDataBuffer() = default;
	CIncrementalDataBuffer(const CIncrementalDataBuffer&) = delete;
	CIncrementalDataBuffer& operator=(const CIncrementalDataBuffer&) = delete;
	~CIncrementalDataBuffer();

	bool GetBool(bool& value) const { return m_Value.GetBool(value); }
	bool GetInt(int& value) const { return m_Value.GetInt(value); }
	bool GetFloat(float& value) const { return m_Value.GetFloat(value); }
	bool GetDouble(double& value) const { return m_Value.GetDouble(value); }
	bool GetString(char*& value) const { return m_Value.GetString(value); }
	bool GetData(unsigned char*& data, int& size) const { return m_Value.GetData(data, size); }
	bool GetObject(IDeSerialize& object) const;

	bool SetBool(const bool& value);
	bool SetInt(const int& value);
	bool SetFloat(const float& value);
	bool SetDouble(const double& value);
	bool SetString(const char* value);
	bool SetData(const unsigned char* data, int size);
	// Serializes the object into a new nested snapshot compared with the previous buffer's nested
	// snapshot (when it holds one); reports through unchanged whether nothing differed. The result
	// is the object's own.
	bool SetObject(const ISerialize& object, const CIncrementalDataBuffer* previous, bool& unchanged);

	bool EqualsBool(const bool& value) const { return m_Value.EqualsBool(value); }
	bool EqualsInt(const int& value) const { return m_Value.EqualsInt(value); }
	bool EqualsFloat(const float& value) const { return m_Value.EqualsFloat(value); }
	bool EqualsDouble(const double& value) const { return m_Value.EqualsDouble(value); }
	bool EqualsString(const char* value) const { return m_Value.EqualsString(value); }
	bool EqualsData(const unsigned char* data, int size) const { return m_Value.EqualsData(data, size); }

private:
	TDataBufferValue<CIncrementalMemDataObject> m_Value;
};

class CIncrementalMemDataObject : public virtual IReadWriteDataStream
{
public:
	// previous is not owned; it is only read while values are written.
	explicit CIncrementalMemDataObject(const CIncrementalMemDataObject* previous);
	CIncrementalMemDataObject(const CIncrementalMemDataObject&) = delete;
	CIncrementalMemDataObject& operator=(const CIncrementalMemDataObject&) = delete;
	~CIncrementalMemDataObject() override;

	bool ReadBool(const char* name, bool& value) const override;
	bool ReadInt(const char* name, int& value) const override;
	bool ReadFloat(const char* name, float& value) const override;
	bool ReadDouble(const char* name, double& value) const override;
	bool ReadString(const char* name, char*& value) const override;
	bool ReadData(const char* name, unsigned char*& data, int& size) const override;
	bool ReadObject(const char* name, IDeSerialize& object) const override;

	bool HasValue(const char* name) const;

	// A value equal to the previous snapshot's value of that name shares its cell.
	bool WriteBool(const char* name, const bool& value) override;
	bool WriteInt(const char* name, const int& value) override;
	bool WriteFloat(const char* name, const float& value) override;
	bool WriteDouble(const char* name, const double& value) override;
	bool WriteString(const char* name, const char* value) override;
	bool WriteData(const char* name, const unsigned char* data, int size) override;
	bool WriteObject(const char* name, const ISerialize& object) override;

	// Releases every cell; the snapshot counts as changed until it is linked again.
	void Clear();
	// True also when the name was absent.
	bool RemoveValue(const char* name);

	// True while every value written equals the previous snapshot's value of the same name.
	bool IsUnchanged() const { return m_Unchanged; }
	const CIncrementalMemDataObject* GetPrevious() const { return m_Previous; }
	// Links the snapshot to another one (or to none); unchanged restarts as (previous is not null).
	void SetPrevious(const CIncrementalMemDataObject* previous);
	// How many snapshots hold the value of that name (0 when absent).
	int GetShareCount(const char* name) const;

private:
	struct CCell
	{
		CIncrementalDataBuffer buffer;
		int references = 1;
	};

	static void Release(CCell* cell);
	const CCell* FindPreviousCell(const char* name) const;
	void Insert(const char* name, CCell* cell);

	template <class T, class TEquals, class TSet>
	bool WriteValue(const char* name, const T& value, TEquals equals, TSet set);

	const CIncrementalMemDataObject* m_Previous;
	Runtime::TStringHashTable<CCell*> m_Values;
	bool m_Unchanged;
};

} // namespace Serialization
} // namespace Pellix
