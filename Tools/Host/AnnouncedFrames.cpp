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
// A 32-bit size at or above this was left open by a writer that streamed.
constexpr uint32_t kStreamedSizes = 0xFFFFFFF0u;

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

// RIFF WAV and RF64: the data chunk's size (in RF64 the ds64 chunk's) over the block alignment of
// the format chunk.
int64_t ReadWaveFrames(int descriptor)
{
	unsigned char header[12];
	if (!ReadAt(descriptor, header, sizeof header, 0) || std::memcmp(header + 8, "WAVE", 4) != 0)
		return -1;
	const bool rf64 = std::memcmp(header, "RF64", 4) == 0;
	if (!rf64 && std::memcmp(header, "RIFF", 4) != 0)
		return -1;
	int64_t at = 12;
	uint64_t blockAlign = 0;
	uint64_t largeDataSize = 0;
	for (int chunk = 0; chunk < kMaxChunks; ++chunk)
	{
		unsigned char chunkHeader[8];
		if (!ReadAt(descriptor, chunkHeader, sizeof chunkHeader, at))
			return -1;
		const uint32_t size = static_cast<uint32_t>(Little(chunkHeader + 4, 4));
		if (std::memcmp(chunkHeader, "data", 4) == 0)
		{
			if (rf64 && size == 0xFFFFFFFFu)
				return largeDataSize != 0 ? Divide(largeDataSize, blockAlign) : -1;
			return size != 0 && size < kStreamedSizes ? Divide(size, blockAlign) : -1;
		}
		if (std::memcmp(chunkHeader, "fmt ", 4) == 0 && size >= 16)
		{
			unsigned char format[16];
			if (!ReadAt(descriptor, format, sizeof format, at + 8))
				return -1;
			blockAlign = Little(format + 12, 2);
		}
		if (rf64 && std::memcmp(chunkHeader, "ds64", 4) == 0 && size >= 24)
		{
			unsigned char sizes[24];
			if (!ReadAt(descriptor, sizes, sizeof sizes, at + 8))
				return -1;
			largeDataSize = Little(sizes + 8, 8);
		}
		// Chunks are padded to an even size.
		at += 8 + static_cast<int64_t>(size) + (size & 1);
	}
	return -1;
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

// AIFF and AIFC: the frame count of the COMM chunk (0 when a writer streamed).
int64_t ReadAiffFrames(int descriptor)
{
	unsigned char header[12];
	if (!ReadAt(descriptor, header, sizeof header, 0) || std::memcmp(header, "FORM", 4) != 0)
		return -1;
	int64_t at = 12;
	for (int chunk = 0; chunk < kMaxChunks; ++chunk)
	{
		unsigned char chunkHeader[8];
		if (!ReadAt(descriptor, chunkHeader, sizeof chunkHeader, at))
			return -1;
		const uint32_t size = static_cast<uint32_t>(Big(chunkHeader + 4, 4));
		if (std::memcmp(chunkHeader, "COMM", 4) == 0 && size >= 6)
		{
			unsigned char common[6];
			if (!ReadAt(descriptor, common, sizeof common, at + 8))
				return -1;
			const uint32_t frames = static_cast<uint32_t>(Big(common + 2, 4));
			return frames != 0 && frames < kStreamedSizes ? frames : -1;
		}
		at += 8 + static_cast<int64_t>(size) + (size & 1);
	}
	return -1;
}

// Sun/NeXT AU: the data size (all ones when unknown) over the bytes of one frame of a PCM, float or
// companded encoding; the ADPCM encodings have no fixed frame size and announce nothing here.
int64_t ReadAuFrames(int descriptor)
{
	unsigned char header[24];
	if (!ReadAt(descriptor, header, sizeof header, 0))
		return -1;
	const bool big = std::memcmp(header, ".snd", 4) == 0;
	if (!big && std::memcmp(header, "dns.", 4) != 0)
		return -1;
	const auto field = [&](int offset) { return big ? Big(header + offset, 4) : Little(header + offset, 4); };
	const uint64_t dataSize = field(8);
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
		return -1;
	}
	if (dataSize == 0 || dataSize >= kStreamedSizes)
		return -1;
	return Divide(dataSize, sampleBytes * channels);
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

int64_t ReadAnnouncedFrames(int descriptor, int64_t size, int container, int subtype)
{
	switch (container)
	{
	case SF_FORMAT_WAV:
	case SF_FORMAT_WAVEX:
	case SF_FORMAT_RF64:
		return ReadWaveFrames(descriptor);
	case SF_FORMAT_W64:
		return ReadWave64Frames(descriptor, size);
	case SF_FORMAT_AIFF:
		return ReadAiffFrames(descriptor);
	case SF_FORMAT_AU:
		return ReadAuFrames(descriptor);
	case SF_FORMAT_VOC:
		return ReadVocFrames(descriptor, size);
	case SF_FORMAT_NIST:
		return ReadNistFrames(descriptor);
	case SF_FORMAT_OGG:
		return subtype == SF_FORMAT_VORBIS ? ReadLastOggGranule(descriptor, size) : -1;
	default:
		return -1;
	}
}

} // namespace Host
} // namespace Tools
