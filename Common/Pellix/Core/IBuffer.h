// Byte blocks seen through interfaces: read-only, writable, and resizable with a choice of who owns
// the bytes. MIDI events and raw data values are such blocks.
#pragma once

namespace Pellix
{
namespace Core
{

class IConstBuffer
{
public:
	// Null when the block holds no bytes.
	virtual const unsigned char* GetData() const = 0;
	virtual int GetSize() const = 0;
	virtual ~IConstBuffer() = default;
};

class IBuffer : public virtual IConstBuffer
{
public:
	using IConstBuffer::GetData;
	virtual unsigned char* GetData() = 0;
};

class IDynamicBuffer : public virtual IBuffer
{
public:
	// Takes the bytes as they are (an array from new[] when owned); the previous block is freed when
	// it was owned.
	virtual void Attach(unsigned char* data, int size, bool owns) = 0;
	// Keeps the first bytes that still fit; bytes past the old size have no defined value.
	virtual void SetSize(int size) = 0;
	// A new owned copy of the given bytes; null bytes give a block of undefined content.
	virtual void SetData(const unsigned char* data, int size) = 0;
};

} // namespace Core
} // namespace Pellix
