/*
 * Allocates, copies and resizes the bytes of CBuffer. Every new block comes from NewBlock,
 * zero-filled, and is stored as owned in the TOwnership holder; only the constructor and Attach
 * can store borrowed bytes. Copies and assignments go through SetData, so a copy always owns a new
 * block, even when its source borrows.
 */
#include "Pellix/Core/CBuffer.h"

#include <cstring>

namespace Pellix
{
namespace Core
{

namespace
{
// Zero-filled: bytes without a defined value must still not leak old heap contents into messages.
unsigned char* NewBlock(int size)
{
	// A size of 0 or less gives null, so an empty buffer reports null data.
	return size > 0 ? new unsigned char[static_cast<std::size_t>(size)]() : nullptr;
}
} // namespace

// Null data with size 5 gives an owned, zeroed 5-byte block. Given data is stored as is, not
// copied, so it must hold at least the clamped size of bytes.
CBuffer::CBuffer(int size, unsigned char* data, bool owns) : m_Data(), m_Size(size > 0 ? size : 0)
{
	if (data == nullptr)
		m_Data.Set(NewBlock(m_Size), TOwnership<unsigned char>::kOwned);
	else
		m_Data.Set(data, owns ? TOwnership<unsigned char>::kOwned : TOwnership<unsigned char>::kBorrowed);
}

CBuffer::CBuffer(const IConstBuffer& other) : m_Data(), m_Size(0)
{
	CopyFrom(other);
}

CBuffer::CBuffer(const CBuffer& other) : IConstBuffer(), IBuffer(), IDynamicBuffer(), m_Data(), m_Size(0)
{
	CopyFrom(other);
}

CBuffer& CBuffer::operator=(const CBuffer& other)
{
	// SetData would also cope with copying from itself; skipping self-assignment only avoids a
	// needless reallocation.
	if (this != &other)
		CopyFrom(other);
	return *this;
}

void CBuffer::CopyFrom(const IConstBuffer& other)
{
	SetData(other.GetData(), other.GetSize());
}

void CBuffer::Attach(unsigned char* data, int size, bool owns)
{
	// The bytes are stored as given, not copied, and the caller's size is taken on trust; a
	// negative size counts as 0.
	m_Data.Set(data, owns ? TOwnership<unsigned char>::kOwned : TOwnership<unsigned char>::kBorrowed);
	m_Size = size > 0 ? size : 0;
}

void CBuffer::SetSize(int size)
{
	if (size < 0)
		size = 0;
	if (size == m_Size)
		return;
	// The buffer is always reallocated into an owned block, even when it borrowed its bytes.
	// Resizing 4 bytes to 6 keeps the first 4 and zeroes the last 2; resizing to 2 keeps the first
	// 2.
	unsigned char* fresh = NewBlock(size);
	const int kept = m_Size < size ? m_Size : size;
	if (kept > 0 && m_Data.Get() != nullptr)
		std::memcpy(fresh, m_Data.Get(), static_cast<std::size_t>(kept));
	m_Data.Set(fresh, TOwnership<unsigned char>::kOwned);
	m_Size = size;
}

void CBuffer::SetData(const unsigned char* data, int size)
{
	if (size < 0)
		size = 0;
	// Filled before the old block goes: the source may be that block.
	unsigned char* fresh = NewBlock(size);
	// Null data with a positive size leaves a zeroed block of that size.
	if (size > 0 && data != nullptr)
		std::memcpy(fresh, data, static_cast<std::size_t>(size));
	m_Data.Set(fresh, TOwnership<unsigned char>::kOwned);
	m_Size = size;
}

} // namespace Core
} // namespace Pellix
