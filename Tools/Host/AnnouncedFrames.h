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
	// With such bytes: the header's sizes were left at 0 by a writer that could not come back to fill
	// them in (the 64-bit sizes of an RF64 file streamed to a pipe), not by a write stopped early.
	bool m_SizesNeverFilledIn = false;
	// The frames are all that the header's sizes hold, and the sound library reads this container to the
	// end of the file: whatever it reads past them is header bytes taken as samples (a header written
	// again on a pipe, the headers of continuation blocks).
	bool m_SizesHoldAll = false;
	// The frames are the granule position of the last Ogg page found, not a count from a header.
	bool m_FromLastPage = false;
	// The sound library's own frame count is an estimate the audio need not reach: an MP3 stream without
	// a Xing, Info or VBRI header holds no length, and the library guesses one from the file's size.
	bool m_LibraryEstimates = false;
};

// The length announced by the header of the file open as `descriptor` (`size` bytes), in the
// container the sound library found (its SF_FORMAT_* major type). A header announces none when its
// container holds no length, when it holds a size that a writer left open while it streamed (see
// AnnouncedFrames.cpp), or when it cannot be followed (the library has judged it already). FLAC
// streams and MP3 streams with a Xing, Info or VBRI header are left to the library, which takes their
// length from those headers. The file is read with pread: its offset does not move.
SAnnouncedLength ReadAnnouncedLength(int descriptor, int64_t size, int container, int subtype);

// Where the format tag of a W64 file stands when its format chunk is extensible with the IEEE float
// sub-format at 32 or 64 bits, which the sound library reads as integers of that width or not at all
// (it maps an extensible W64 format by its bit width alone); -1 for any other file. Presented as the
// plain float tag (3), the file is read as the float it holds.
int64_t FindWave64ExtensibleFloatTag(int descriptor, int64_t size);

} // namespace Host
} // namespace Tools
