/*
 * Exercises the stream views and the block helpers that run over them: interleaved and constant
 * CAudioStream views, stream vectors over null or single records, the shared read-only
 * CEmptyStreams, and CopyStream, CopyStreams, ClearStreams, FadeStreams and CrossfadeStreams on
 * edge cases and worked ramps. Most blocks come from CBuffers, which lays its mono streams end to
 * end in one sample vector and exposes them as a CAudioStreams. The last test first proves that
 * the allocation counter sees a single new, so that its later zero over the block helpers means
 * something.
 */
#include "AllocationCounter.h"

#include "Pellix/Audio/DSP/AudioStreamsFunctions.h"
#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CDynamicAudioStream.h"
#include "Pellix/Audio/DSP/CEmptyStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Pellix::Audio::DSP;

namespace
{

// A stream vector over plain mono buffers.
class CBuffers
{
public:
	// Stream i covers samples i * frames to (i + 1) * frames - 1 of m_Samples, so CBuffers(2, 4)
	// puts stream 1 at samples 4 to 7. The vector is never resized afterwards, which keeps the
	// record pointers valid.
	CBuffers(int count, int frames, float fill = 0.0f)
	    : m_Samples(static_cast<size_t>(count) * frames, fill), m_Records(new CAudioStream[count]),
	      m_Streams(count, m_Records, true)
	{
		for (int i = 0; i < count; ++i)
		{
			m_Records[i].m_Data = m_Samples.data() + static_cast<size_t>(i) * frames;
			m_Records[i].m_Length = frames;
		}
	}
	float* Data(int stream) { return m_Records[stream].m_Data; }
	CAudioStreams& Streams() { return m_Streams; }

private:
	std::vector<float> m_Samples;
	CAudioStream* m_Records;
	// Members initialise in declaration order, so m_Records is allocated before m_Streams is built
	// over it. Moving this field above m_Records would hand m_Streams an uninitialised pointer.
	CAudioStreams m_Streams;
};

} // namespace

TEST(AudioStream, InterleavedViewReportsFramesStrideAndChannelStart)
{
	float buffer[512] = {};
	// Offset 1, 512 samples and stride 2 describe the second channel of a stereo buffer: 512 / 2 =
	// 256 frames starting at buffer + 1. With stride 0 the length stays the full 512, as the
	// second view shows.
	CAudioStream stream(buffer, 1, 512, 2);
	EXPECT_EQ(stream.GetLength(), 256);
	EXPECT_EQ(stream.GetStride(), 2);
	EXPECT_EQ(stream.GetData(), buffer + 1);

	CAudioStream constant(buffer, 0, 512, 0);
	EXPECT_EQ(constant.GetLength(), 512);
	EXPECT_EQ(constant.GetStride(), 0);
}

TEST(AudioStream, VectorsOverNothingAreEmpty)
{
	// A vector built over a null record array reports no streams, whatever count it was given.
	CAudioStreams streams(4, nullptr, true);
	EXPECT_EQ(streams.GetCount(), 0);
	CAudioStreamToStreams single(nullptr, false);
	EXPECT_EQ(single.GetCount(), 0);

	CDynamicAudioStream* owned = new CDynamicAudioStream();
	CAudioStreamToStreams owning(owned, true);
	EXPECT_EQ(owning.GetCount(), 1);
	// The single-stream wrapper hands back its one stream for any index, here 5.
	EXPECT_EQ(&owning.GetAt(5), owned);
}

TEST(AudioStream, EmptyStreamsReadZerosFromOneSharedObjectAndCannotBeWritten)
{
	CEmptyStreams silence(2, 64);
	ASSERT_EQ(silence.GetCount(), 2);
	EXPECT_EQ(&silence.GetAt(0), &silence.GetAt(1));
	// Read through a const reference, the silent stream yields zeros. Through the non-const GetAt,
	// as on the last line, it gives a null data pointer.
	const IAudioStream& stream = silence.GetAt(1);
	EXPECT_EQ(stream.GetLength(), 64);
	EXPECT_EQ(stream.GetStride(), 0);
	EXPECT_EQ(stream.GetData()[0], 0.0f);
	EXPECT_EQ(silence.GetAt(0).GetData(), nullptr);
}

TEST(AudioStream, CopyStreamHandlesNullSourceReadOnlyTargetAndIdenticalViews)
{
	float target[4] = {1, 2, 3, 4};
	CAudioStream into(target, 0, 4, 1);
	CAudioStream nothing;
	// A default-constructed stream acts as a null source: the target is overwritten with zeros
	// rather than left alone.
	CopyStream(nothing, into, 4);
	for (float v : target)
		EXPECT_EQ(v, 0.0f);

	float source[4] = {5, 6, 7, 8};
	CAudioStream from(source, 0, 4, 1);
	CEmptyStream readOnly(4);
	CopyStream(from, readOnly, 4); // must not crash or write anything
	CopyStream(from, from, 4);
	EXPECT_EQ(source[3], 8.0f);

	// Interleaved to mono keeps the bit pattern, NaN included.
	float interleaved[8] = {1, -1, 2, -2, std::numeric_limits<float>::quiet_NaN(), -3, 4, -4};
	// The right channel reads -1, -2, -3, -4 and the left reads 1, 2, NaN, 4. The NaN is checked
	// with memcmp because NaN never compares equal to itself.
	CAudioStream right(interleaved, 1, 8, 2);
	CopyStream(right, into, 4);
	EXPECT_EQ(target[0], -1.0f);
	EXPECT_EQ(target[3], -4.0f);
	CAudioStream left(interleaved, 0, 8, 2);
	CopyStream(left, into, 4);
	EXPECT_EQ(std::memcmp(&target[2], &interleaved[4], sizeof(float)), 0);
}

TEST(AudioStream, CopyStreamsStopsAtTheShorterVectorAndClearWritesZeros)
{
	CBuffers source(2, 4, 3.0f);
	CBuffers target(1, 4, 9.0f);
	// The source has two streams and the target one, so only stream 0 is copied.
	CopyStreams(source.Streams(), target.Streams(), 4);
	EXPECT_EQ(target.Data(0)[3], 3.0f);
	ClearStreams(source.Streams());
	EXPECT_EQ(source.Data(0)[0], 0.0f);
	EXPECT_EQ(source.Data(1)[3], 0.0f);

	// A read-only stream among them is skipped, not written through a null pointer.
	CEmptyStreams silence(1, 4);
	ClearStreams(silence);
}

TEST(AudioStream, FadeStreamsRampsEveryStreamFromTheStoredGain)
{
	struct Case
	{
		float increment;
		float expected[4];
		float storedGain;
	};
	// Each frame is scaled by the gain before the step. From 0.5 with +0.25 the frames get 0.5,
	// 0.75, 1.0, then 1.0 again because the gain is held at 1. The stored gain ends at the limit
	// it reached, and FadeStreams returns false once it sits at 0 or 1.
	const Case cases[] = {{0.25f, {0.5f, 0.75f, 1.0f, 1.0f}, 1.0f}, {-0.25f, {0.5f, 0.25f, 0.0f, 0.0f}, 0.0f}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.increment);
		CBuffers input(2, 4, 2.0f);
		CBuffers output(2, 4);
		float gain = 0.5f;
		EXPECT_FALSE(FadeStreams(input.Streams(), output.Streams(), 4, gain, c.increment));
		EXPECT_EQ(gain, c.storedGain);
		for (int s = 0; s < 2; ++s)
			for (int k = 0; k < 4; ++k)
				EXPECT_EQ(output.Data(s)[k], 2.0f * c.expected[k]) << "stream " << s << " frame " << k;
	}

	CBuffers input(1, 2, 1.0f);
	float gain = 0.25f;
	// Starting at 0.25, the two frames get 0.25 and 0.5 and the stored gain is 0.75, still
	// strictly inside 0 to 1, hence true.
	EXPECT_TRUE(FadeStreams(input.Streams(), input.Streams(), 2, gain, 0.25f)) << "in place, still fading";
	EXPECT_EQ(input.Data(0)[0], 0.25f);
	EXPECT_EQ(input.Data(0)[1], 0.5f);
	EXPECT_EQ(gain, 0.75f);
}

TEST(AudioStream, CrossfadeStreamsUsesThePositionBeforeEachStep)
{
	CBuffers from(1, 4, 1.0f);
	CBuffers to(1, 4, 3.0f);
	CBuffers output(1, 4);
	float position = 0.0f;
	EXPECT_FALSE(CrossfadeStreams(from.Streams(), to.Streams(), output.Streams(), 4, position, 0.0f));
	EXPECT_EQ(output.Data(0)[2], 1.0f);
	position = 1.0f;
	EXPECT_FALSE(CrossfadeStreams(from.Streams(), to.Streams(), output.Streams(), 4, position, 0.0f));
	EXPECT_EQ(output.Data(0)[2], 3.0f);

	// In place over the "from" buffer: each frame is read before it is written.
	position = 0.5f;
	// Each output is from * (1 - p) + to * p, with p taken before its step. p = 0.5, 0.75, 1.0,
	// 1.0 gives 2.0, 2.5, 3.0, 3.0, and the stored position stops at 1.
	EXPECT_FALSE(CrossfadeStreams(from.Streams(), to.Streams(), from.Streams(), 4, position, 0.25f));
	const float expected[4] = {2.0f, 2.5f, 3.0f, 3.0f};
	for (int k = 0; k < 4; ++k)
		EXPECT_EQ(from.Data(0)[k], expected[k]);
	EXPECT_EQ(position, 1.0f);
}

TEST(AudioStream, FadesOverNoStreamsKeepTheStoredPosition)
{
	CBuffers none(0, 4);
	const float starts[] = {0.0f, 0.4f, 1.0f};
	for (float start : starts)
	{
		SCOPED_TRACE(start);
		float gain = start;
		// With no streams the gain is not advanced, but the result still reports whether the
		// stored value lies strictly between 0 and 1.
		EXPECT_EQ(FadeStreams(none.Streams(), none.Streams(), 4, gain, 0.25f), start > 0.0f && start < 1.0f);
		EXPECT_EQ(gain, start);
		float position = start;
		EXPECT_EQ(CrossfadeStreams(none.Streams(), none.Streams(), none.Streams(), 4, position, 0.25f),
		          start > 0.0f && start < 1.0f);
		EXPECT_EQ(position, start);
	}
}

TEST(AudioStream, DynamicStreamCopiesSamplesAndGrowsWithoutLosingThem)
{
	CDynamicAudioStream a;
	a.GetSamples().SetSize(3, true);
	a.GetData()[0] = 1.0f;
	a.GetData()[2] = 3.0f;
	CDynamicAudioStream b;
	b = a;
	ASSERT_EQ(b.GetLength(), 3);
	EXPECT_EQ(b.GetStride(), 1);
	EXPECT_EQ(b.GetData()[2], 3.0f);
	// Growing keeps the existing samples (index 0 still reads 1), and a smaller request leaves the
	// length at 100.
	b.Grow(100);
	EXPECT_EQ(b.GetLength(), 100);
	EXPECT_EQ(b.GetData()[0], 1.0f);
	b.Grow(10);
	EXPECT_EQ(b.GetLength(), 100) << "never shrinks";
}

TEST(AudioStream, BlockOperationsAllocateNothing)
{
	CBuffers a(2, 256, 1.0f);
	CBuffers b(2, 256, 2.0f);
	CEmptyStreams silence(2, 256);
	float gain = 0.0f;
	// The counter must see allocations for a zero to mean anything.
	// The pointer goes through a volatile so that an optimised build cannot elide the new and delete.
	ASSERT_EQ(PellixTest::CountAllocations([] {
		CDynamicAudioStream* volatile stream = new CDynamicAudioStream();
		delete stream;
	}),
	          1);
	const long allocations = PellixTest::CountAllocations([&] {
		CopyStreams(silence, a.Streams(), 256);
		FadeStreams(b.Streams(), a.Streams(), 256, gain, 0.01f);
		// After the fade, gain has climbed by 0.01 per frame and is held at 1 well within 256
		// frames. The crossfade therefore starts from position 1 and ramps down, reading and
		// writing a in place.
		CrossfadeStreams(a.Streams(), b.Streams(), a.Streams(), 256, gain, -0.01f);
		ClearStreams(b.Streams());
	});
	EXPECT_EQ(allocations, 0);
}
