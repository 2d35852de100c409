/*
 * Implements the block stream operations by walking each stream with its own stride, so
 * interleaved and planar buffers go through the same loops. The vector operations pair streams by
 * index up to the shortest vector and leave any further streams untouched. Fade and cross-fade
 * share one stored position: every stream restarts from it, and the value reached after the last
 * stream is written back, so all streams follow the same ramp.
 */
#include "Pellix/Audio/DSP/AudioStreamsFunctions.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

namespace
{

int MinCount(int a, int b)
{
	return a < b ? a : b;
}

// The next fade position: limited to at most 1 first, then to at least 0.
inline float StepClamped(float value, float increment)
{
	value += increment;
	// From 0.9 with increment 0.25 the sum 1.15 is held at 1; from 0.1 with increment -0.25 the
	// sum -0.15 is held at 0.
	if (value > 1.0f)
		value = 1.0f;
	if (value < 0.0f)
		value = 0.0f;
	return value;
}

} // namespace

void CopyStream(const IAudioStream& source, IAudioStream& target, int frames)
{
	const float* in = source.GetData();
	int inStride = source.GetStride();
	float* out = target.GetData();
	const int outStride = target.GetStride();
	// A target without data has nowhere to write, so the source is not read either.
	if (out == nullptr)
		return;
	// Same data and same stride means one view; copying would only rewrite each sample with
	// itself.
	if (in == out && inStride == outStride)
		return;
	static const float zero = 0.0f;
	if (in == nullptr)
	{
		in = &zero;
		// A stride of 0 keeps reading the one static zero, so every frame of the target gets zero.
		inStride = 0;
	}
	for (int k = 0; k < frames; ++k)
		out[k * outStride] = in[k * inStride];
}

void CopyStreams(const Containers::IConstVector<IAudioStream>& source,
                 Containers::IVector<IAudioStream>& target, int frames)
{
	const int count = MinCount(source.GetCount(), target.GetCount());
	for (int i = 0; i < count; ++i)
		CopyStream(source.GetAt(i), target.GetAt(i), frames);
}

void ClearStreams(Containers::IVector<IAudioStream>& streams)
{
	const int count = streams.GetCount();
	for (int i = 0; i < count; ++i)
	{
		IAudioStream& stream = streams.GetAt(i);
		float* data = stream.GetData();
		if (data == nullptr)
			continue;
		const int length = stream.GetLength();
		const int stride = stream.GetStride();
		for (int k = 0; k < length; ++k)
			data[k * stride] = 0.0f;
	}
}

bool FadeStreams(const Containers::IConstVector<IAudioStream>& input,
                 Containers::IVector<IAudioStream>& output, int frames, float& gain, float increment)
{
	const int count = MinCount(input.GetCount(), output.GetCount());
	// Starting from the stored gain means that with no streams the gain is stored back unchanged.
	float g = gain;
	for (int i = 0; i < count; ++i)
	{
		const IAudioStream& source = input.GetAt(i);
		IAudioStream& target = output.GetAt(i);
		const float* in = source.GetData();
		const int inStride = source.GetStride();
		float* out = target.GetData();
		const int outStride = target.GetStride();
		// Each stream restarts from the stored gain, not from where the previous stream ended, so
		// every channel gets the same ramp.
		g = gain;
		if (in == nullptr || out == nullptr)
		{
			// Nothing to read or write: the ramp still advances so that all streams agree.
			for (int k = 0; k < frames; ++k)
				g = StepClamped(g, increment);
			continue;
		}
		for (int k = 0; k < frames; ++k)
		{
			out[k * outStride] = g * in[k * inStride];
			g = StepClamped(g, increment);
		}
	}
	gain = g;
	// Example: gain 0.5, increment 0.25, 4 frames scale the samples by 0.5, 0.75, 1 and 1; the
	// gain is stored as 1 and the result is false.
	return gain != 0.0f && gain != 1.0f;
}

bool CrossfadeStreams(const Containers::IConstVector<IAudioStream>& from,
                      const Containers::IConstVector<IAudioStream>& to,
                      Containers::IVector<IAudioStream>& output, int frames, float& position,
                      float increment)
{
	const int count = MinCount(MinCount(from.GetCount(), to.GetCount()), output.GetCount());
	float g = position;
	for (int i = 0; i < count; ++i)
	{
		const IAudioStream& fromStream = from.GetAt(i);
		const IAudioStream& toStream = to.GetAt(i);
		IAudioStream& target = output.GetAt(i);
		const float* a = fromStream.GetData();
		const int aStride = fromStream.GetStride();
		const float* b = toStream.GetData();
		const int bStride = toStream.GetStride();
		float* out = target.GetData();
		const int outStride = target.GetStride();
		g = position;
		if (a == nullptr || b == nullptr || out == nullptr)
		{
			for (int k = 0; k < frames; ++k)
				g = StepClamped(g, increment);
			continue;
		}
		for (int k = 0; k < frames; ++k)
		{
			const float dry = a[k * aStride];
			// Each sample of from is read into dry before out is written; position 0 passes from
			// unchanged.
			out[k * outStride] = dry + g * (b[k * bStride] - dry);
			g = StepClamped(g, increment);
		}
	}
	position = g;
	// Same end test as FadeStreams: false once the position has settled at 0 or 1.
	return position != 0.0f && position != 1.0f;
}

} // namespace DSP
} // namespace Audio
} // namespace Pellix
