/*
 * Holds one typed value in a TDataBufferValue and forwards the getters, setters and equality tests
 * to it. An object is held as a nested memory store. Serialize writes the kind under "type", then
 * the nested store or the raw bytes under "value". DeSerialize reads them back in that order,
 * replacing the value held before.
 */
#include "Pellix/Serialization/CDataBuffer.h"

#include <memory>

#include "Pellix/Runtime/TObjectFactory.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/IDataStream.h"

namespace Pellix
{
namespace Serialization
{

namespace
{
// Registered under its own id only, so that a typed pointer can re-create a buffer.
const Runtime::TClassRegistration<CDataBuffer> g_Registration;
} // namespace

const char* CDataBuffer::GetStaticClassID()
{
	return "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
}

CDataBuffer::CDataBuffer(std::uint64_t byteCount) : m_Value(byteCount) {}

CDataBuffer::~CDataBuffer() = default;

bool CDataBuffer::GetBool(bool& value) const
{
	return m_Value.GetBool(value);
}

bool CDataBuffer::GetInt(int& value) const
{
	return m_Value.GetInt(value);
}

bool CDataBuffer::GetFloat(float& value) const
{
	return m_Value.GetFloat(value);
}

bool CDataBuffer::GetDouble(double& value) const
{
	return m_Value.GetDouble(value);
}

bool CDataBuffer::GetString(char*& value) const
{
	return m_Value.GetString(value);
}

bool CDataBuffer::GetData(unsigned char*& data, int& size) const
{
	return m_Value.GetData(data, size);
}

bool CDataBuffer::GetObject(IDeSerialize& object) const
{
	// Without a held store the result is false and the object is never called.
	const CMemDataObject* held = m_Value.GetHeldObject();
	return held && object.DeSerialize(*held);
}

bool CDataBuffer::SetBool(const bool& value)
{
	m_Value.SetBool(value);
	return true;
}

bool CDataBuffer::SetInt(const int& value)
{
	m_Value.SetInt(value);
	return true;
}

bool CDataBuffer::SetFloat(const float& value)
{
	m_Value.SetFloat(value);
	return true;
}

bool CDataBuffer::SetDouble(const double& value)
{
	m_Value.SetDouble(value);
	return true;
}

bool CDataBuffer::SetString(const char* value)
{
	m_Value.SetString(value);
	return true;
}

bool CDataBuffer::SetData(const unsigned char* data, int size)
{
	m_Value.SetData(data, size);
	return true;
}

bool CDataBuffer::SetObject(const ISerialize& object)
{
	// The old value goes first. unique_ptr deletes the new store if Serialize throws, and the
	// buffer takes it only after Serialize returns.
	m_Value.Free();
	std::unique_ptr<CMemDataObject> store(new CMemDataObject());
	// A partial capture is still held: the object's own result is not the buffer's.
	object.Serialize(*store);
	m_Value.SetObject(store.release());
	return true;
}

bool CDataBuffer::EqualsBool(const bool& value) const
{
	return m_Value.EqualsBool(value);
}

bool CDataBuffer::EqualsInt(const int& value) const
{
	return m_Value.EqualsInt(value);
}

bool CDataBuffer::EqualsFloat(const float& value) const
{
	return m_Value.EqualsFloat(value);
}

bool CDataBuffer::EqualsDouble(const double& value) const
{
	return m_Value.EqualsDouble(value);
}

bool CDataBuffer::EqualsString(const char* value) const
{
	return m_Value.EqualsString(value);
}

bool CDataBuffer::EqualsData(const unsigned char* data, int size) const
{
	return m_Value.EqualsData(data, size);
}

bool CDataBuffer::Serialize(IWriteDataStream& stream) const
{
	// The type is written first because DeSerialize reads it first and picks the form of the value
	// from it.
	bool ok = stream.WriteInt("type", m_Value.m_Type);
	if (m_Value.m_Type == kDataBufferObject)
	{
		// An object buffer without its store exists only after a failed read; it writes an empty store.
		const CMemDataObject* held = m_Value.GetHeldObject();
		if (held)
		{
			ok = stream.WriteObject("value", *held) && ok;
		}
		else
		{
			const CMemDataObject empty;
			ok = stream.WriteObject("value", empty) && ok;
		}
	}
	else
	{
		const int size = static_cast<int>(m_Value.m_Size);
		ok = stream.WriteData("value", static_cast<const unsigned char*>(m_Value.m_Data), size) && ok;
	}
	return ok;
}

bool CDataBuffer::DeSerialize(const IReadDataStream& stream)
{
	m_Value.Free();
	// If ReadInt fails, type keeps the kind that m_Value has after Free. ok becomes false, but the
	// value is still read in that kind's form.
	int type = m_Value.m_Type;
	bool ok = stream.ReadInt("type", type);
	m_Value.m_Type = type;
	if (type != kDataBufferObject)
	{
		unsigned char* data = nullptr;
		int size = 0;
		if (stream.ReadData("value", data, size))
		{
			// A negative count from a damaged store cannot describe a block: keep no bytes.
			if (size < 0)
			{
				// The rejected block is released here with delete[], and AdoptBytes receives null
				// and zero instead.
				delete[] data;
				data = nullptr;
				size = 0;
				ok = false;
			}
			m_Value.AdoptBytes(type, data, static_cast<std::uint64_t>(size));
		}
		else
		{
			// Without a value the buffer stays freed and reports failure.
			ok = false;
		}
	}
	else
	{
		// After a failed read unique_ptr deletes the store. The buffer is then an object buffer
		// without a store, which Serialize writes as an empty store.
		std::unique_ptr<CMemDataObject> store(new CMemDataObject());
		const bool read = stream.ReadObject("value", *store);
		if (read)
			m_Value.SetObject(store.release());
		// The type result and the value result are joined, and a failed type read does not stop
		// the value read.
		ok = read && ok;
	}
	return ok;
}

const char* CDataBuffer::GetClassID() const
{
	// This is the id of the factory registration, so a stored buffer can be created again from its
	// class id.
	return GetStaticClassID();
}

} // namespace Serialization
} // namespace Pellix
