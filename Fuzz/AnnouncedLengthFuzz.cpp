// The stand-in host's reader of what audio headers announce, over any bytes as each container it
// follows. Beyond memory errors and overflows: the reader leaves the file's offset where it was (the
// sound library reads the same descriptor), gives the same answer twice, and its answer keeps its
// own rules: no frame count below -1, bytes beside the chunks only for a header that announces no
// audio and never more than the file holds, and each mark only for the containers that set it. A
// W64 float tag it finds lies inside the file, in an extensible format chunk of 32 or 64 bits.
#include "FuzzSupport.h"

#include "Tools/Host/AnnouncedFrames.h"

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

using Tools::Host::SAnnouncedLength;

const int kContainers[] = {SF_FORMAT_WAV, SF_FORMAT_WAVEX, SF_FORMAT_RF64, SF_FORMAT_W64,  SF_FORMAT_AIFF,
                           SF_FORMAT_AU,  SF_FORMAT_VOC,   SF_FORMAT_NIST, SF_FORMAT_CAF,  SF_FORMAT_MAT5,
                           SF_FORMAT_PVF, SF_FORMAT_MPEG,  SF_FORMAT_OGG,  SF_FORMAT_FLAC, SF_FORMAT_IRCAM};

// Where the file's offset stands while the reader runs.
constexpr off_t kOffset = 7;

bool Same(const SAnnouncedLength& a, const SAnnouncedLength& b)
{
	return a.m_Frames == b.m_Frames && a.m_UnannouncedBytes == b.m_UnannouncedBytes &&
	       a.m_SizesNeverFilledIn == b.m_SizesNeverFilledIn && a.m_SizesHoldAll == b.m_SizesHoldAll &&
	       a.m_FromLastPage == b.m_FromLastPage && a.m_LibraryEstimates == b.m_LibraryEstimates;
}

void Check(int descriptor, int64_t size, int container, int subtype)
{
	const SAnnouncedLength length = Tools::Host::ReadAnnouncedLength(descriptor, size, container, subtype);
	PellixFuzz::Require(lseek(descriptor, 0, SEEK_CUR) == kOffset, "the reader leaves the file's offset");
	PellixFuzz::Require(Same(length, Tools::Host::ReadAnnouncedLength(descriptor, size, container, subtype)),
	                    "the same bytes announce the same length");
	PellixFuzz::Require(length.m_Frames >= -1, "a frame count is -1 or more");
	PellixFuzz::Require(length.m_UnannouncedBytes >= 0 && length.m_UnannouncedBytes <= size,
	                    "the bytes beside the chunks are inside the file");
	PellixFuzz::Require(length.m_UnannouncedBytes == 0 || length.m_Frames == 0,
	                    "bytes beside the chunks only after a header that announces no audio");
	const bool wave =
	    container == SF_FORMAT_RF64 || container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX;
	PellixFuzz::Require(!length.m_SizesNeverFilledIn || (wave && length.m_Frames == 0),
	                    "sizes never filled in are an RF64 header's that announce no audio");
	PellixFuzz::Require(!length.m_SizesHoldAll || length.m_Frames >= 0,
	                    "sizes that hold all announce frames");
	PellixFuzz::Require(!length.m_SizesHoldAll || container == SF_FORMAT_W64 || container == SF_FORMAT_VOC ||
	                        container == SF_FORMAT_MAT5 || container == SF_FORMAT_PVF,
	                    "only the containers read to their end mark sizes that hold all");
	PellixFuzz::Require(!length.m_FromLastPage || (container == SF_FORMAT_OGG &&
	                                               subtype == SF_FORMAT_VORBIS && length.m_Frames >= 0),
	                    "only Ogg Vorbis counts its last page");
	PellixFuzz::Require(container != SF_FORMAT_MPEG || length.m_Frames == -1,
	                    "an MPEG stream's length is left to the library");
	PellixFuzz::Require(!length.m_LibraryEstimates || container == SF_FORMAT_MPEG,
	                    "only an MPEG stream has a length the library estimates");
	PellixFuzz::Require((container != SF_FORMAT_FLAC && container != SF_FORMAT_IRCAM) ||
	                        Same(length, SAnnouncedLength{}),
	                    "a container the reader does not follow announces nothing");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// One file in memory for the whole run, rewritten for each input.
	static const int descriptor = memfd_create("header", MFD_CLOEXEC);
	PellixFuzz::Require(descriptor >= 0, "a file in memory can be made");
	PellixFuzz::Require(ftruncate(descriptor, 0) == 0 &&
	                        (size == 0 || pwrite(descriptor, data, size, 0) == static_cast<ssize_t>(size)) &&
	                        lseek(descriptor, kOffset, SEEK_SET) == kOffset,
	                    "the input is written to the file");
	const int64_t fileSize = static_cast<int64_t>(size);
	for (int container : kContainers)
	{
		Check(descriptor, fileSize, container, SF_FORMAT_PCM_16);
		if (container == SF_FORMAT_OGG)
			Check(descriptor, fileSize, container, SF_FORMAT_VORBIS);
	}
	const int64_t tagAt = Tools::Host::FindWave64ExtensibleFloatTag(descriptor, fileSize);
	PellixFuzz::Require(lseek(descriptor, 0, SEEK_CUR) == kOffset, "the search leaves the file's offset");
	if (tagAt >= 0)
	{
		// The tag, then 14 bytes to the bits of a sample.
		PellixFuzz::Require(tagAt + 40 <= fileSize, "the float format chunk is inside the file");
		const uint8_t* format = data + tagAt;
		const unsigned bits = format[14] | format[15] << 8;
		PellixFuzz::Require(format[0] == 0xFE && format[1] == 0xFF && (bits == 32 || bits == 64),
		                    "the tag found is an extensible format's of 32 or 64 bits");
	}
	return 0;
}
