// The length an audio file's header announces, read from the header itself: the sound library trusts
// the bytes that are there and says nothing of a header that promised more, so a file cut short would
// otherwise pass as a shorter one.
#pragma once

#include <cstdint>

namespace Tools
{
namespace Host
{

// What the header of an audio file says of the audio it holds.
struct SAnnouncedLength
{
	// The frames the header announces; -1 when it announces none.
	int64_t m_Frames = -1;
	// For a header that announces no audio at all (a size of 0), the bytes after it that are no further
	// chunk: samples of a write that was never finished, which the sound library does not read. 0
	// when there are none, or when the header announces audio.
	int64_t m_UnannouncedBytes = 0;
};

// The length announced by the header of the file open as `descriptor` (`size` bytes), in the
// container the sound library found (its SF_FORMAT_* major type). A header announces none when its
// container holds no length, when it holds a size that a writer left open while it streamed (see
// AnnouncedFrames.cpp), or when it cannot be followed (the library has judged it already). FLAC and
// MPEG streams are left to the library, which takes their length from their own headers.
SAnnouncedLength ReadAnnouncedLength(int descriptor, int64_t size, int container, int subtype);

} // namespace Host
} // namespace Tools
