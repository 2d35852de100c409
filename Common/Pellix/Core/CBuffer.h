// The framework's byte block: owns its bytes or borrows them, and reallocates into an owned block
// whenever it is resized or refilled.
#pragma once

#include "Pellix/Core/IBuffer.h"
#include "Pellix/Core/TOwnership.h"

namespace Pellix
{
namespace Core
{

class CBuffer : public virtual IDynamicBuffer
{
public:
	// Takes the bytes with the given ownership; null bytes with a size give an owned block of that
	// size. A negative size counts as 0.
	explicit CBuffer(int size = 0, unsigned char* data = nullptr, bool owns = true);
	// Copies always own their own bytes.
	explicit CBuffer(const IConstBuffer& other);
	CBuffer(const CBuffer& other);
	CBuffer& operator=(const CBuffer& other);
	~CBuffer() override = default;

	const unsigned char* GetData() const override { return m_Data.Get(); }
	unsigned char* GetData() override { return m_Data.Get(); }
	int GetSize() const override { return m_Size; }

	void Attach(unsigned char* data, int size, bool owns) override;
	// The same size keeps the same block.
	void SetSize(int size) override;
	void SetData(const unsigned char* data, int size) override;

private:
	void CopyFrom(const IConstBuffer& other);

	TOwnership<unsigned char> m_Data;
	int m_Size;
};

} // namespace Core
} // namespace Pellix
