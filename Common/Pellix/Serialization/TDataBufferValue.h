// The typed value shared by the memory store's buffer and the undo snapshots' buffer: a type code,
// a byte count and an owned block (or, for the object kind, an owned nested store TObject).
#pragma once

#include <cstdint>

namespace Pellix
{
namespace Serialization
{

// Type codes; they are stored as "type" in documents.
enum EDataBufferType : int
{
	kDataBufferNone = -1,
	kDataBufferObject = 0,
	kDataBufferBool = 1,
	kDataBufferInt = 2,
	kDataBufferFloat = 3,
	kDataBufferDouble = 4,
	kDataBufferString = 5,
	kDataBufferData = 6
};

template <class TObject>
class TDataBufferValue
{
public:
	TDataBufferValue() = default;
	explicit TDataBufferValue(std::uint64_t byteCount);
	TDataBufferValue(const TDataBufferValue&) = delete;
	TDataBufferValue& operator=(const TDataBufferValue&) = delete;
	~TDataBufferValue() { Free(); }

	bool GetBool(bool& value) const;
	bool GetInt(int& value) const;
	bool GetFloat(float& value) const;
	bool GetDouble(double& value) const;
	bool GetString(char*& value) const;
	bool GetData(unsigned char*& data, int& size) const;

	void SetBool(const bool& value);
	void SetInt(const int& value);
	void SetFloat(const float& value);
	void SetDouble(const double& value);
	void SetString(const char* value);
	void SetData(const unsigned char* data, int size);
	// Frees the old value and holds the object (owned from now on) as the object kind.
	void SetObject(TObject* object);

	bool EqualsBool(const bool& value) const;
	bool EqualsInt(const int& value) const;
	bool EqualsFloat(const float& value) const;
	bool EqualsDouble(const double& value) const;
	bool EqualsString(const char* value) const;
	bool EqualsData(const unsigned char* data, int size) const;

	// The nested store when an object is held, otherwise null.
	TObject* GetHeldObject() const;
	// Releases the held value; the type code stays.
	void Free();
	// Frees the old value and adopts a block allocated with new[] (null for no bytes).
	void AdoptBytes(int type, unsigned char* data, std::uint64_t size);

	std::uint64_t m_Size = 0;
	int m_Type = kDataBufferNone;
	void* m_Data = nullptr;

private:
	template <class T>
	bool GetScalar(int type, T& value) const;
	template <class T>
	void SetScalar(int type, const T& value);
	const unsigned char* Bytes() const { return static_cast<const unsigned char*>(m_Data); }
};

} // namespace Serialization
} // namespace Pellix

#include "Pellix/Serialization/TDataBufferValueImpl.h"
