// Block operations over stream vectors: copy, clear, fade and cross-fade. They run on the render
// thread, allocate nothing, and accept an output that is one of the inputs (each frame is read
// before it is written).
#pragma once

#include "Pellix/Audio/DSP/IAudioStream.h"
#include "Pellix/Containers/IVector.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

// Copies frames samples bit for bit. A source without data reads as zeros; a target without
// writable data, or the very same view, is left alone.
void CopyStream(const IAudioStream& source, IAudioStream& target, int frames);
// Copies the first min(source count, target count) streams.
void CopyStreams(const Containers::IConstVector<IAudioStream>& source,
                 Containers::IVector<IAudioStream>& target, int frames);
// Writes zeros over every stream's whole length; streams without writable data are skipped.
void ClearStreams(Containers::IVector<IAudioStream>& streams);
// output = gain * input, the gain stepping by increment after every sample, held within [0, 1].
// Every stream starts from the stored gain; the gain after the block is stored back.
// Returns true while the fade has not reached 0 or 1.
bool FadeStreams(const Containers::IConstVector<IAudioStream>& input,
                 Containers::IVector<IAudioStream>& output, int frames, float& gain, float increment);
// output = from + position * (to - from), the position stepping as the gain of FadeStreams.
bool CrossfadeStreams(const Containers::IConstVector<IAudioStream>& from,
                      const Containers::IConstVector<IAudioStream>& to,
                      Containers::IVector<IAudioStream>& output, int frames, float& position,
                      float increment);

} // namespace DSP
} // namespace Audio
} // namespace Pellix
