// Silent streams: they read as zeros and cannot be written. Built on the stack for silent blocks, so
// every stream of a CEmptyStreams shares one zero sample.
#pragma once

#include "Pellix/Audio/DSP/IAudioStream.h"
#include "Pellix/Containers/IVector.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class CEmptyStream : public virtual IAudioStream
{
public:
	explicit CEmptyStream(int length = 0) : m_Length(length) {}
	CEmptyStream(const CEmptyStream& other) : m_Length(other.m_Length) {}
	CEmptyStream& operator=(const CEmptyStream& other)
	{
		m_Length = other.m_Length;
		return *this;
	}

	const float* GetData() const override { return &m_Zero; }
	float* GetData() override { return nullptr; }
	int GetLength() const override { return m_Length; }
	int GetStride() const override { return 0; }

private:
	float m_Zero = 0.0f;
	int m_Length;
};

class CEmptyStreams : public Containers::IVector<IAudioStream>
{
public:
	CEmptyStreams(int count, int length) : m_Count(count > 0 ? count : 0), m_Stream(length) {}
	CEmptyStreams(const CEmptyStreams&) = delete;
	CEmptyStreams& operator=(const CEmptyStreams&) = delete;

	int GetCount() const override { return m_Count; }
	const IAudioStream& GetAt(int) const override { return m_Stream; }
	IAudioStream& GetAt(int) override { return m_Stream; }

private:
	int m_Count;
	CEmptyStream m_Stream;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
