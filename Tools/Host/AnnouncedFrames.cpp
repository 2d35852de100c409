#include "Tools/Host/AnnouncedFrames.h"

#include <sndfile.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace Tools
{
namespace Host
{

namespace
{

// Chunks and blocks before the audio are few; a file with more is not followed further.
constexpr int kMaxChunks = 256;
constexpr int kMaxVocBlocks = 4096;
// The sizes that writers leave in a header they cannot come back to, because they stream their audio
// to a pipe or were stopped before the end. A header holding one of them announces no length, and the
// file is read for the audio it holds; any other size that runs past the end of the file is that of a
// file cut short.
//  - sox, writing to a pipe, announces about 2 GB: in a WAV, a data size of 0x7FFFF000 rounded down
//    to whole blocks of the format chunk's block alignment, with the RIFF size to match; in an AIFF or
//    AIFC, a COMM frame count of 0x7F000000 over the bytes of one frame, rounded down, with the SSND
//    size to match.
//  - 32-bit sizes from 0xFFFFFFF0 up: all ones is the AU format's "unknown size", which sox and
//    libsndfile write to a pipe, and what writers leave in a size field they cannot fill in; the
//    margin takes those that count a few bytes of header off it.
//  - 0 as an AIFF's COMM frame count: libsndfile writes it first and fills the count in when it closes
//    the file.
// A data size of 0 in a WAV or AU, or an AIFF SSND chunk without samples, announces no audio at all:
// such a file is empty, unless bytes that are no further chunk follow (SAnnouncedLength).
constexpr uint32_t kSoxWaveDataSize = 0x7FFFF000u;
constexpr uint32_t kSoxAiffDataSize = 0x7F000000u;
constexpr uint32_t kOpenSizes = 0xFFFFFFF0u;

bool IsOpenSize(uint32_t size)
{
	return size >= kOpenSizes;
}

// The data chunk starts at `dataAt`; the RIFF size counts everything after its own field.
bool IsSoxWaveStream(uint32_t riffSize, uint32_t dataSize, int64_t dataAt, uint64_t blockAlign)
{
	return blockAlign != 0 && dataSize == kSoxWaveDataSize - kSoxWaveDataSize % blockAlign &&
	       riffSize == static_cast<uint64_t>(dataAt) + dataSize + (dataSize & 1);
}

// The SSND size counts its offset and block size fields before the samples.
bool IsSoxAiffStream(uint32_t frames, uint64_t frameBytes, uint32_t soundSize)
{
	return frameBytes != 0 && frames == kSoxAiffDataSize / frameBytes && soundSize == frames * frameBytes + 8;
}

bool IsOpenAiffFrameCount(uint32_t frames)
{
	return frames == 0 || IsOpenSize(frames);
}

// Reads exactly `count` bytes at `offset`; false at the end of the file or on an error.
bool ReadAt(int descriptor, void* bytes, size_t count, int64_t offset)
{
	size_t done = 0;
	while (done < count)
	{
		const ssize_t got = pread(descriptor, static_cast<char*>(bytes) + done, count - done,
		                          static_cast<off_t>(offset + static_cast<int64_t>(done)));
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			return false;
		done += static_cast<size_t>(got);
	}
	return true;
}

uint64_t Little(const unsigned char* bytes, int count)
{
	uint64_t value = 0;
	for (int i = count - 1; i >= 0; --i)
		value = value << 8 | bytes[i];
	return value;
}

uint64_t Big(const unsigned char* bytes, int count)
{
	uint64_t value = 0;
	for (int i = 0; i < count; ++i)
		value = value << 8 | bytes[i];
	return value;
}

int64_t Divide(uint64_t bytes, uint64_t frameBytes)
{
	return frameBytes != 0 && bytes / frameBytes <= static_cast<uint64_t>(INT64_MAX)
	           ? static_cast<int64_t>(bytes / frameBytes)
	           : -1;
}

SAnnouncedLength Announces(int64_t frames)
{
	return SAnnouncedLength{frames, 0};
}

// The bytes from `at` to the end of the file, unless they are whole chunks (names of four printable
// characters, sizes that stay inside the file) as a finished file may carry after its audio: then 0.
// The last chunk may lack its pad byte.
int64_t BytesBesideChunks(int descriptor, int64_t at, int64_t fileSize, bool bigEndian)
{
	if (at >= fileSize)
		return 0;
	int64_t next = at;
	for (int chunk = 0; chunk < kMaxChunks && next < fileSize; ++chunk)
	{
		unsigned char header[8];
		if (fileSize - next < 8 || !ReadAt(descriptor, header, sizeof header, next))
			return fileSize - at;
		for (int i = 0; i < 4; ++i)
		{
			if (header[i] < 0x20 || header[i] > 0x7E)
				return fileSize - at;
		}
		const uint64_t size = bigEndian ? Big(header + 4, 4) : Little(header + 4, 4);
		next += 8 + static_cast<int64_t>(size + (size & 1));
	}
	return next == fileSize || next == fileSize + 1 ? 0 : fileSize - at;
}

// A header that announces no audio, with what follows it from `at`.
SAnnouncedLength AnnouncesNoAudio(int descriptor, int64_t at, int64_t fileSize, bool bigEndian)
{
	return SAnnouncedLength{0, BytesBesideChunks(descriptor, at, fileSize, bigEndian)};
}

// RIFF WAV and RF64: the data chunk's size (in RF64 the ds64 chunk's) over the block alignment of
// the format chunk.
SAnnouncedLength ReadWaveLength(int descriptor, int64_t fileSize)
{
	unsigned char header[12];
	if (!ReadAt(descriptor, header, sizeof header, 0) || std::memcmp(header + 8, "WAVE", 4) != 0)
		return {};
	const bool rf64 = std::memcmp(header, "RF64", 4) == 0;
	if (!rf64 && std::memcmp(header, "RIFF", 4) != 0)
		return {};
	const uint32_t riffSize = static_cast<uint32_t>(Little(header + 4, 4));
	int64_t at = 12;
	uint64_t blockAlign = 0;
	uint64_t largeDataSize = 0;
	for (int chunk = 0; chunk < kMaxChunks; ++chunk)
	{
		unsigned char chunkHeader[8];
		if (!ReadAt(descriptor, chunkHeader, sizeof chunkHeader, at))
			return {};
		const uint32_t size = static_cast<uint32_t>(Little(chunkHeader + 4, 4));
		if (std::memcmp(chunkHeader, "data", 4) == 0)
		{
			if (rf64 && size == 0xFFFFFFFFu && largeDataSize != 0)
				return Announces(Divide(largeDataSize, blockAlign));
			if (size == 0 || (rf64 && size == 0xFFFFFFFFu))
				return AnnouncesNoAudio(descriptor, at + 8, fileSize, false);
			if (IsOpenSize(size) || (!rf64 && IsSoxWaveStream(riffSize, size, at, blockAlign)))
				return {};
			return Announces(Divide(size, blockAlign));
		}
		if (std::memcmp(chunkHeader, "fmt ", 4) == 0 && size >= 16)
		{
			unsigned char format[16];
			if (!ReadAt(descriptor, format, sizeof format, at + 8))
				return {};
			blockAlign = Little(format + 12, 2);
		}
		if (rf64 && std::memcmp(chunkHeader, "ds64", 4) == 0 && size >= 24)
		{
			unsigned char sizes[24];
			if (!ReadAt(descriptor, sizes, sizeof sizes, at + 8))
				return {};
			largeDataSize = Little(sizes + 8, 8);
		}
		// Chunks are padded to an even size.
		at += 8 + static_cast<int64_t>(size) + (size & 1);
	}
	return {};
}

// Sony Wave64: chunks named by GUIDs whose first four bytes spell the RIFF names, with 64-bit sizes
// that count the 24-byte chunk header, aligned to 8 bytes.
int64_t ReadWave64Frames(int descriptor, int64_t fileSize)
{
	static const unsigned char kTail[12] = {0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
	int64_t at = 40;
	uint64_t blockAlign = 0;
	for (int chunk = 0; chunk < kMaxChunks && at < fileSize; ++chunk)
	{
		unsigned char chunkHeader[24];
		if (!ReadAt(descriptor, chunkHeader, sizeof chunkHeader, at))
			return -1;
		const uint64_t size = Little(chunkHeader + 16, 8);
		const bool known = std::memcmp(chunkHeader + 4, kTail, sizeof kTail) == 0;
		if (known && std::memcmp(chunkHeader, "data", 4) == 0)
			return size > 24 ? Divide(size - 24, blockAlign) : -1;
		if (known && std::memcmp(chunkHeader, "fmt ", 4) == 0)
		{
			unsigned char format[16];
			if (!ReadAt(descriptor, format, sizeof format, at + 24))
				return -1;
			blockAlign = Little(format + 12, 2);
		}
		if (size < 24 || size > static_cast<uint64_t>(fileSize))
			return -1;
		at += static_cast<int64_t>((size + 7) & ~uint64_t(7));
	}
	return -1;
}

// AIFF and AIFC: the frame count of the COMM chunk. The walk goes on to the SSND chunk, whose size
// tells a stream of sox and a header without samples.
SAnnouncedLength ReadAiffLength(int descriptor, int64_t fileSize)
{
	unsigned char header[12];
	if (!ReadAt(descriptor, header, sizeof header, 0) || std::memcmp(header, "FORM", 4) != 0)
		return {};
	bool haveCommon = false;
	uint32_t frames = 0;
	uint64_t frameBytes = 0;
	int64_t soundAt = -1;
	uint32_t soundSize = 0;
	int64_t at = 12;
	for (int chunk = 0; chunk < kMaxChunks && !(haveCommon && soundAt >= 0); ++chunk)
	{
		unsigned char chunkHeader[8];
		if (!ReadAt(descriptor, chunkHeader, sizeof chunkHeader, at))
			break;
		const uint32_t size = static_cast<uint32_t>(Big(chunkHeader + 4, 4));
		if (std::memcmp(chunkHeader, "COMM", 4) == 0 && size >= 8 && !haveCommon)
		{
			// The channels, the frames and the bits of a sample, which takes whole bytes.
			unsigned char common[8];
			if (!ReadAt(descriptor, common, sizeof common, at + 8))
				return {};
			frames = static_cast<uint32_t>(Big(common + 2, 4));
			frameBytes = Big(common, 2) * ((Big(common + 6, 2) + 7) / 8);
			haveCommon = true;
		}
		if (std::memcmp(chunkHeader, "SSND", 4) == 0 && soundAt < 0)
		{
			soundAt = at;
			soundSize = size;
		}
		at += 8 + static_cast<int64_t>(size) + (size & 1);
	}
	if (!haveCommon)
		return {};
	const bool soxStream = soundAt >= 0 && IsSoxAiffStream(frames, frameBytes, soundSize);
	const bool announced = !IsOpenAiffFrameCount(frames) && !soxStream;
	// An SSND chunk of its offset and block size alone holds no samples.
	if (soundAt >= 0 && soundSize <= 8 && !announced)
		return AnnouncesNoAudio(descriptor, soundAt + 8 + soundSize, fileSize, true);
	return announced ? Announces(frames) : SAnnouncedLength{};
}

// Sun/NeXT AU: the data size (all ones when unknown) over the bytes of one frame of a PCM, float or
// companded encoding; the ADPCM encodings have no fixed frame size and announce nothing here.
SAnnouncedLength ReadAuLength(int descriptor, int64_t fileSize)
{
	unsigned char header[24];
	if (!ReadAt(descriptor, header, sizeof header, 0))
		return {};
	const bool big = std::memcmp(header, ".snd", 4) == 0;
	if (!big && std::memcmp(header, "dns.", 4) != 0)
		return {};
	const auto field = [&](int offset) { return big ? Big(header + offset, 4) : Little(header + offset, 4); };
	const uint64_t dataSize = field(8);
	// Nothing follows the samples of an AU file: every byte after the header is audio.
	if (dataSize == 0)
	{
		const int64_t dataAt = static_cast<int64_t>(field(4));
		return SAnnouncedLength{0, dataAt < fileSize ? fileSize - dataAt : 0};
	}
	const uint64_t encoding = field(12);
	const uint64_t channels = field(20);
	uint64_t sampleBytes = 0;
	switch (encoding)
	{
	case 1:  // mu-law
	case 2:  // 8-bit
	case 27: // A-law
		sampleBytes = 1;
		break;
	case 3:
		sampleBytes = 2;
		break;
	case 4:
		sampleBytes = 3;
		break;
	case 5:
	case 6: // float
		sampleBytes = 4;
		break;
	case 7: // double
		sampleBytes = 8;
		break;
	default:
		return {};
	}
	if (IsOpenSize(static_cast<uint32_t>(dataSize)))
		return {};
	return Announces(Divide(dataSize, sampleBytes * channels));
}

// Creative VOC: blocks of a type byte and a 24-bit size; the sound blocks' sizes give the frames
// (type 1: 8-bit mono after two bytes of parameters; type 9: the bits and channels it names after
// twelve bytes). A file whose blocks the walk cannot follow announces nothing.
int64_t ReadVocFrames(int descriptor, int64_t fileSize)
{
	unsigned char header[26];
	if (!ReadAt(descriptor, header, sizeof header, 0) || std::memcmp(header, "Creative Voice File\x1A", 20) != 0)
		return -1;
	int64_t at = static_cast<int64_t>(Little(header + 20, 2));
	int64_t frames = 0;
	for (int block = 0; block < kMaxVocBlocks && at < fileSize; ++block)
	{
		unsigned char blockHeader[4];
		if (!ReadAt(descriptor, blockHeader, 1, at))
			return -1;
		if (blockHeader[0] == 0)
			break;
		if (!ReadAt(descriptor, blockHeader, sizeof blockHeader, at))
			return -1;
		const uint64_t size = Little(blockHeader + 1, 3);
		if (blockHeader[0] == 1 && size > 2)
			frames += static_cast<int64_t>(size - 2);
		else if (blockHeader[0] == 9 && size > 12)
		{
			unsigned char format[12];
			if (!ReadAt(descriptor, format, sizeof format, at + 4))
				return -1;
			const uint64_t frameBytes = (format[4] / 8u) * static_cast<uint64_t>(format[5]);
			if (frameBytes == 0)
				return -1;
			frames += static_cast<int64_t>((size - 12) / frameBytes);
		}
		at += 4 + static_cast<int64_t>(size);
	}
	return frames > 0 ? frames : -1;
}

// NIST SPHERE: "sample_count -i N" in the 1024-byte text header.
int64_t ReadNistFrames(int descriptor)
{
	char header[1025] = {};
	if (!ReadAt(descriptor, header, 1024, 0) || std::memcmp(header, "NIST_1A", 7) != 0)
		return -1;
	const char* field = std::strstr(header, "\nsample_count -i ");
	if (field == nullptr)
		return -1;
	char* end = nullptr;
	const long long count = std::strtoll(field + 17, &end, 10);
	return end != field + 17 && count > 0 ? count : -1;
}

// The granule position of the last page of an Ogg Vorbis file, which is the number of frames the
// stream holds; -1 when no page is found in the file's last 64 kB (more than one page of any size).
int64_t ReadLastOggGranule(int descriptor, int64_t fileSize)
{
	constexpr int64_t kTailBytes = 65536 + 27 + 255;
	const int64_t start = fileSize > kTailBytes ? fileSize - kTailBytes : 0;
	std::vector<unsigned char> tail(static_cast<size_t>(fileSize - start));
	if (tail.empty() || !ReadAt(descriptor, tail.data(), tail.size(), start))
		return -1;
	// A page header: "OggS", version 0, flags, then the 64-bit granule position; -1 on a page where
	// no packet ends.
	for (size_t at = tail.size() >= 14 ? tail.size() - 14 : 0; at + 14 <= tail.size(); --at)
	{
		if (std::memcmp(&tail[at], "OggS", 4) == 0 && tail[at + 4] == 0)
		{
			const uint64_t granule = Little(&tail[at + 6], 8);
			if (granule != ~uint64_t(0) && granule <= static_cast<uint64_t>(INT64_MAX))
				return static_cast<int64_t>(granule);
		}
		if (at == 0)
			break;
	}
	return -1;
}

} // namespace

SAnnouncedLength ReadAnnouncedLength(int descriptor, int64_t size, int container, int subtype)
{
	switch (container)
	{
	case SF_FORMAT_WAV:
	case SF_FORMAT_WAVEX:
	case SF_FORMAT_RF64:
		return ReadWaveLength(descriptor, size);
	case SF_FORMAT_W64:
		return Announces(ReadWave64Frames(descriptor, size));
	case SF_FORMAT_AIFF:
		return ReadAiffLength(descriptor, size);
	case SF_FORMAT_AU:
		return ReadAuLength(descriptor, size);
	case SF_FORMAT_VOC:
		return Announces(ReadVocFrames(descriptor, size));
	case SF_FORMAT_NIST:
		return Announces(ReadNistFrames(descriptor));
	case SF_FORMAT_OGG:
		return Announces(subtype == SF_FORMAT_VORBIS ? ReadLastOggGranule(descriptor, size) : -1);
	default:
		return {};
	}
}

} // namespace Host
} // namespace Tools
