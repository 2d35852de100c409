// One channel of audio samples seen through a view with a stride: how every filter reads and writes
// audio.
#pragma once

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class IAudioStream
{
public:
	// Sample k is GetData()[k * GetStride()]; a stride of 0 makes every sample the same.
	virtual const float* GetData() const = 0;
	// Null when the stream cannot be written.
	virtual float* GetData() = 0;
	virtual int GetLength() const = 0;
	virtual int GetStride() const = 0;
	// Virtual so that a vector owning a single stream can delete it whole.
	virtual ~IAudioStream() = default;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
