// The length an audio file's header announces, read from the header itself: the sound library trusts
// the bytes that are there and says nothing of a header that promised more, so a file cut short would
// otherwise pass as a shorter one.
#pragma once

#include <cstdint>

namespace Tools
{
namespace Host
{

// The frames announced by the header of the file open as `descriptor` (`size` bytes), in the
// container the sound library found (its SF_FORMAT_* major type); -1 when the header announces none:
// a container whose header holds no length, a size a writer left open while it streamed (0 or a
// placeholder), or a header that cannot be followed (the library has judged it already). FLAC and
// MPEG streams are left to the library, which takes their length from their own headers.
int64_t ReadAnnouncedFrames(int descriptor, int64_t size, int container, int subtype);

} // namespace Host
} // namespace Tools
