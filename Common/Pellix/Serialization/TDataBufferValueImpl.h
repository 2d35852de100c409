// Bodies of TDataBufferValue.
#pragma once

#include <cstring>

namespace Pellix
{
namespace Serialization
{

// Makes a zeroed block of byteCount bytes. The type stays kDataBufferNone until a setter or
// AdoptBytes assigns one. A count of 0 leaves m_Data null.
template <class TObject>
TDataBufferValue<TObject>::TDataBufferValue(std::uint64_t byteCount) : m_Size(byteCount)
{
	if (byteCount > 0)
		m_Data = new unsigned char[byteCount]();
}

template <class TObject>
void TDataBufferValue<TObject>::Free()
{
	// How the value is deleted depends on m_Type. An object was made with new and bytes with
	// new[], so every setter calls Free before changing m_Type.
	if (m_Data)
	{
		if (m_Type == kDataBufferObject)
			delete static_cast<TObject*>(m_Data);
		else
			delete[] static_cast<unsigned char*>(m_Data);
	}
	// Resetting both fields lets a value be freed twice and makes the getters see "no bytes".
	m_Data = nullptr;
	m_Size = 0;
}

template <class TObject>
void TDataBufferValue<TObject>::AdoptBytes(int type, unsigned char* data, std::uint64_t size)
{
	Free();
	m_Type = type;
	m_Data = data;
	// A null block always gives size 0, whatever count is passed, so the getters never read from
	// null with a non-zero size.
	m_Size = data ? size : 0;
}

template <class TObject>
template <class T>
bool TDataBufferValue<TObject>::GetScalar(int type, T& value) const
{
	// The size must equal sizeof(T) exactly. A block read from a document with another length
	// fails instead of being read past its end or only in part.
	if (m_Type != type || m_Size != sizeof(T) || !m_Data)
		return false;
	// memcpy copies the bytes into value instead of reading them through a reinterpreted pointer.
	std::memcpy(&value, m_Data, sizeof(T));
	return true;
}

template <class TObject>
template <class T>
void TDataBufferValue<TObject>::SetScalar(int type, const T& value)
{
	Free();
	unsigned char* block = new unsigned char[sizeof(T)];
	std::memcpy(block, &value, sizeof(T));
	m_Type = type;
	m_Data = block;
	m_Size = sizeof(T);
}

template <class TObject>
bool TDataBufferValue<TObject>::GetBool(bool& value) const
{
	// Size 1 matches the single byte that SetBool stores.
	if (m_Type != kDataBufferBool || m_Size != 1 || !m_Data)
		return false;
	// A stored byte other than 0 or 1 must not become an invalid bool.
	value = Bytes()[0] != 0;
	return true;
}

template <class TObject>
bool TDataBufferValue<TObject>::GetInt(int& value) const
{
	return GetScalar(kDataBufferInt, value);
}

template <class TObject>
bool TDataBufferValue<TObject>::GetFloat(float& value) const
{
	return GetScalar(kDataBufferFloat, value);
}

template <class TObject>
bool TDataBufferValue<TObject>::GetDouble(double& value) const
{
	return GetScalar(kDataBufferDouble, value);
}

template <class TObject>
bool TDataBufferValue<TObject>::GetString(char*& value) const
{
	if (m_Type != kDataBufferString)
		return false;
	// An empty string value gives null and still returns true, which is how SetString(nullptr)
	// reads back.
	if (m_Size == 0 || !m_Data)
	{
		value = nullptr;
		return true;
	}
	// Bytes read from a document need not end with a NUL: the copy always does.
	const bool terminated = Bytes()[m_Size - 1] == 0;
	// The caller owns the new[] copy. A 2-byte block "ab" without a NUL gives a 3-byte "ab\0"; a
	// 3-byte "ab\0" is copied as is.
	char* copy = new char[terminated ? m_Size : m_Size + 1];
	std::memcpy(copy, m_Data, m_Size);
	if (!terminated)
		copy[m_Size] = 0;
	value = copy;
	return true;
}

template <class TObject>
bool TDataBufferValue<TObject>::GetData(unsigned char*& data, int& size) const
{
	if (m_Type != kDataBufferData)
		return false;
	if (m_Size == 0 || !m_Data)
	{
		data = nullptr;
		size = 0;
		return true;
	}
	// The caller owns this new[] copy and must delete[] it.
	unsigned char* copy = new unsigned char[m_Size];
	std::memcpy(copy, m_Data, m_Size);
	data = copy;
	size = static_cast<int>(m_Size);
	return true;
}

template <class TObject>
void TDataBufferValue<TObject>::SetBool(const bool& value)
{
	// Stored as one byte, 0 or 1, so GetBool's size check matches.
	const unsigned char byte = value ? 1 : 0;
	SetScalar(kDataBufferBool, byte);
}

template <class TObject>
void TDataBufferValue<TObject>::SetInt(const int& value)
{
	SetScalar(kDataBufferInt, value);
}

template <class TObject>
void TDataBufferValue<TObject>::SetFloat(const float& value)
{
	SetScalar(kDataBufferFloat, value);
}

template <class TObject>
void TDataBufferValue<TObject>::SetDouble(const double& value)
{
	SetScalar(kDataBufferDouble, value);
}

template <class TObject>
void TDataBufferValue<TObject>::SetString(const char* value)
{
	Free();
	m_Type = kDataBufferString;
	// A null text leaves a string value with no bytes. GetString then gives null, and only
	// EqualsString(nullptr) matches it.
	if (!value)
		return;
	// The NUL is stored as well: "ab" gives 3 bytes.
	const std::size_t size = std::strlen(value) + 1;
	char* copy = new char[size];
	std::memcpy(copy, value, size);
	m_Data = copy;
	m_Size = size;
}

template <class TObject>
void TDataBufferValue<TObject>::SetData(const unsigned char* data, int size)
{
	Free();
	m_Type = kDataBufferData;
	// No bytes to copy from a null block or a count below 1: an empty value, not a crash.
	if (!data || size <= 0)
		return;
	unsigned char* copy = new unsigned char[size];
	std::memcpy(copy, data, static_cast<std::size_t>(size));
	m_Data = copy;
	m_Size = static_cast<std::uint64_t>(size);
}

template <class TObject>
void TDataBufferValue<TObject>::SetObject(TObject* object)
{
	Free();
	m_Type = kDataBufferObject;
	m_Data = object;
	// sizeof(TObject) here only marks that an object is held, and GetHeldObject checks it. A null
	// object gives size 0.
	m_Size = object ? sizeof(TObject) : 0;
}

template <class TObject>
TObject* TDataBufferValue<TObject>::GetHeldObject() const
{
	if (m_Type != kDataBufferObject || !m_Data || m_Size == 0)
		return nullptr;
	// The object stays owned by this value and is destroyed by the next Free or setter.
	return static_cast<TObject*>(m_Data);
}

template <class TObject>
bool TDataBufferValue<TObject>::EqualsBool(const bool& value) const
{
	bool held = false;
	// Any type or size mismatch makes the getter fail, so a value of another kind never compares
	// equal.
	return GetBool(held) && held == value;
}

template <class TObject>
bool TDataBufferValue<TObject>::EqualsInt(const int& value) const
{
	int held = 0;
	return GetInt(held) && held == value;
}

template <class TObject>
bool TDataBufferValue<TObject>::EqualsFloat(const float& value) const
{
	float held = 0;
	// Floats compare with ==, so a held NaN never equals anything, itself included.
	return GetFloat(held) && held == value;
}

template <class TObject>
bool TDataBufferValue<TObject>::EqualsDouble(const double& value) const
{
	double held = 0;
	return GetDouble(held) && held == value;
}

template <class TObject>
bool TDataBufferValue<TObject>::EqualsString(const char* value) const
{
	if (m_Type != kDataBufferString)
		return false;
	// Null equals a value that holds no bytes. SetString("") stores a lone NUL, which equals ""
	// but not null.
	if (!value && !m_Data)
		return true;
	if (m_Size == 0 || !value || !m_Data)
		return false;
	// The held bytes may lack their NUL (read from a document): compare within the block only.
	const char* held = static_cast<const char*>(m_Data);
	// strnlen stops at m_Size, so a held block without a NUL is never read past its end.
	const std::size_t heldLength = strnlen(held, m_Size);
	return std::strlen(value) == heldLength && std::memcmp(held, value, heldLength) == 0;
}

template <class TObject>
bool TDataBufferValue<TObject>::EqualsData(const unsigned char* data, int size) const
{
	if (m_Type != kDataBufferData)
		return false;
	// A null block and a count of 0 both mean "no bytes", as SetData stores them.
	if (!m_Data && (!data || size == 0))
		return true;
	// A negative count never matches. Otherwise the sizes must be equal before memcmp compares the
	// bytes.
	if (size < 0 || m_Size != static_cast<std::uint64_t>(size) || !data || !m_Data)
		return false;
	return std::memcmp(m_Data, data, m_Size) == 0;
}

} // namespace Serialization
} // namespace Pellix
