#include "Tools/Host/AnnouncedFrames.h"

#include <sndfile.h>

#include <algorithm>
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
//  - ffmpeg, writing a W64 to a pipe, leaves the RIFF size all ones and the data size
//    0x7FFFFFFFFFFFFFFF; either one, or a data size above it, marks a W64 read to its end.
// A data size of 0 in a WAV or AU, an AIFF SSND chunk without samples, a W64 data chunk no larger than
// its own 24-byte header and a CAF data chunk holding only its edit count announce no audio at all:
// such a file is empty, unless bytes that are no further chunk follow (SAnnouncedLength).
constexpr uint32_t kSoxWaveDataSize = 0x7FFFF000u;
constexpr uint32_t kSoxAiffDataSize = 0x7F000000u;
constexpr uint32_t kOpenSizes = 0xFFFFFFF0u;
constexpr uint64_t kOpenWave64RiffSize = ~uint64_t(0);
constexpr uint64_t kOpenWave64DataSize = 0x7FFFFFFFFFFFFFFFu;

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
	SAnnouncedLength length;
	length.m_Frames = frames;
	return length;
}

// How a container lays out its chunks: the bytes of a chunk's header (its name first), where its size
// stands in it and in how many bytes, whether the size counts the header too, and the alignment of the
// next chunk.
struct SChunkLayout
{
	int m_HeaderBytes;
	int m_SizeAt;
	int m_SizeBytes;
	bool m_BigEndian;
	bool m_SizeCountsHeader;
	int64_t m_Alignment;
};

constexpr SChunkLayout kRiffChunks{8, 4, 4, false, false, 2};
constexpr SChunkLayout kAiffChunks{8, 4, 4, true, false, 2};
constexpr SChunkLayout kCafChunks{12, 4, 8, true, false, 1};
// A GUID whose first four bytes spell the name.
constexpr SChunkLayout kWave64Chunks{24, 16, 8, false, true, 8};

// The bytes from `at` to the end of the file, unless they are whole chunks (names of four printable
// characters, sizes that stay inside the file) as a finished file may carry after its audio: then 0.
// The last chunk may lack its padding.
int64_t BytesBesideChunks(int descriptor, int64_t at, int64_t fileSize, const SChunkLayout& layout)
{
	if (at >= fileSize)
		return 0;
	int64_t next = at;
	for (int chunk = 0; chunk < kMaxChunks && next < fileSize; ++chunk)
	{
		unsigned char header[24];
		if (fileSize - next < layout.m_HeaderBytes ||
		    !ReadAt(descriptor, header, static_cast<size_t>(layout.m_HeaderBytes), next))
			return fileSize - at;
		for (int i = 0; i < 4; ++i)
		{
			if (header[i] < 0x20 || header[i] > 0x7E)
				return fileSize - at;
		}
		const unsigned char* field = header + layout.m_SizeAt;
		const uint64_t size =
		    layout.m_BigEndian ? Big(field, layout.m_SizeBytes) : Little(field, layout.m_SizeBytes);
		const uint64_t headerBytes = static_cast<uint64_t>(layout.m_HeaderBytes);
		// Checked before any sum: a 64-bit size may wrap around.
		if (size > static_cast<uint64_t>(fileSize - next) ||
		    (layout.m_SizeCountsHeader && size < headerBytes))
			return fileSize - at;
		const int64_t end =
		    next + static_cast<int64_t>(layout.m_SizeCountsHeader ? size : headerBytes + size);
		if (end >= fileSize)
			return end == fileSize ? 0 : fileSize - at;
		next = (end + layout.m_Alignment - 1) / layout.m_Alignment * layout.m_Alignment;
	}
	return next == fileSize ? 0 : fileSize - at;
}

// A header that announces no audio, with what follows it from `at`.
SAnnouncedLength AnnouncesNoAudio(int descriptor, int64_t at, int64_t fileSize, const SChunkLayout& layout)
{
	SAnnouncedLength length = Announces(0);
	length.m_UnannouncedBytes = BytesBesideChunks(descriptor, at, fileSize, layout);
	return length;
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
			{
				SAnnouncedLength length = AnnouncesNoAudio(descriptor, at + 8, fileSize, kRiffChunks);
				// All ones sends the reader to the ds64 chunk, where a writer that could not seek back
				// to fill the sizes in left 0.
				length.m_SizesNeverFilledIn = rf64 && size == 0xFFFFFFFFu;
				return length;
			}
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
// that count the 24-byte chunk header, aligned to 8 bytes. The sound library reads the samples of a data
// chunk that holds none to the end of the file.
const unsigned char kWave64Tail[12] = {0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1,
                                       0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
const unsigned char kWave64Riff[16] = {'r',  'i',  'f',  'f',  0x2E, 0x91, 0xCF, 0x11,
                                       0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};

// Walks the chunks of a W64 file to its format or data chunk. False when the file is no W64 or the
// walk cannot go on; else `at` is where the chunk named `name` ("fmt " or "data") starts, or where
// the first of them starts when `name` is null, and `chunkHeader` holds its header.
bool FindWave64Chunk(int descriptor, int64_t fileSize, const char* name, int64_t& at,
                     unsigned char* chunkHeader)
{
	unsigned char header[40];
	if (!ReadAt(descriptor, header, sizeof header, 0) || std::memcmp(header, kWave64Riff, 16) != 0 ||
	    std::memcmp(header + 24, "wave", 4) != 0 || std::memcmp(header + 28, kWave64Tail, 12) != 0)
		return false;
	at = 40;
	for (int chunk = 0; chunk < kMaxChunks && at < fileSize; ++chunk)
	{
		if (!ReadAt(descriptor, chunkHeader, 24, at))
			return false;
		const bool known = std::memcmp(chunkHeader + 4, kWave64Tail, sizeof kWave64Tail) == 0;
		const bool format = known && std::memcmp(chunkHeader, "fmt ", 4) == 0;
		const bool data = known && std::memcmp(chunkHeader, "data", 4) == 0;
		if ((format || data) && (name == nullptr || std::memcmp(chunkHeader, name, 4) == 0))
			return true;
		const uint64_t size = Little(chunkHeader + 16, 8);
		if (data || size < 24 || size > static_cast<uint64_t>(fileSize - at))
			return false;
		at += static_cast<int64_t>((size + 7) & ~uint64_t(7));
	}
	return false;
}

SAnnouncedLength ReadWave64Length(int descriptor, int64_t fileSize)
{
	unsigned char riff[24];
	if (!ReadAt(descriptor, riff, sizeof riff, 0))
		return {};
	uint64_t blockAlign = 0;
	int64_t at = 0;
	unsigned char chunkHeader[24];
	if (!FindWave64Chunk(descriptor, fileSize, nullptr, at, chunkHeader))
		return {};
	if (std::memcmp(chunkHeader, "fmt ", 4) == 0)
	{
		unsigned char format[16];
		if (!ReadAt(descriptor, format, sizeof format, at + 24))
			return {};
		blockAlign = Little(format + 12, 2);
		if (!FindWave64Chunk(descriptor, fileSize, "data", at, chunkHeader))
			return {};
	}
	const uint64_t size = Little(chunkHeader + 16, 8);
	if (Little(riff + 16, 8) == kOpenWave64RiffSize || size >= kOpenWave64DataSize)
		return {};
	SAnnouncedLength length = size <= 24 ? AnnouncesNoAudio(descriptor, at + 24, fileSize, kWave64Chunks)
	                                     : Announces(Divide(size - 24, blockAlign));
	length.m_SizesHoldAll = length.m_Frames >= 0;
	return length;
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
		return AnnouncesNoAudio(descriptor, soundAt + 8 + soundSize, fileSize, kAiffChunks);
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
// (type 1: 8-bit samples after two bytes of parameters, stereo when a type 8 block before it says so;
// type 9: the bits and channels it names after twelve bytes; type 2: more samples of the sound block
// before it, at its frame size). A file whose blocks the walk cannot follow (a type no VOC file has,
// as where a wrong block size leads it into samples) announces nothing. The sound library reads a
// file of several blocks to its end, block headers included: the blocks' sizes hold all of it when
// they end with the file, or with a last terminator block.
SAnnouncedLength ReadVocLength(int descriptor, int64_t fileSize)
{
	unsigned char header[26];
	if (!ReadAt(descriptor, header, sizeof header, 0) ||
	    std::memcmp(header, "Creative Voice File\x1A", 20) != 0)
		return {};
	int64_t at = static_cast<int64_t>(Little(header + 20, 2));
	int64_t frames = 0;
	// The bytes of a frame of the last sound block; 0 before the first.
	uint64_t frameBytes = 0;
	// The channels a type 8 block gives the type 1 block after it; 1 without one.
	uint64_t channels = 1;
	bool ended = false;
	for (int block = 0; block < kMaxVocBlocks && at < fileSize; ++block)
	{
		unsigned char blockHeader[4];
		if (!ReadAt(descriptor, blockHeader, 1, at))
			return {};
		if (blockHeader[0] == 0)
		{
			ended = at + 1 == fileSize;
			break;
		}
		if (blockHeader[0] > 9 || !ReadAt(descriptor, blockHeader, sizeof blockHeader, at))
			return {};
		const uint64_t size = Little(blockHeader + 1, 3);
		if (blockHeader[0] == 8 && size >= 4)
		{
			// The time constant, the packing, then 0 for mono or 1 for stereo.
			unsigned char extended[4];
			if (!ReadAt(descriptor, extended, sizeof extended, at + 4))
				return {};
			channels = extended[3] + 1u;
		}
		else if (blockHeader[0] == 1 && size > 2)
		{
			frameBytes = channels;
			channels = 1;
			frames += static_cast<int64_t>((size - 2) / frameBytes);
		}
		else if (blockHeader[0] == 9 && size > 12)
		{
			unsigned char format[12];
			if (!ReadAt(descriptor, format, sizeof format, at + 4))
				return {};
			frameBytes = (format[4] / 8u) * static_cast<uint64_t>(format[5]);
			if (frameBytes == 0)
				return {};
			frames += static_cast<int64_t>((size - 12) / frameBytes);
		}
		else if (blockHeader[0] == 2)
		{
			if (frameBytes == 0)
				return {};
			frames += static_cast<int64_t>(size / frameBytes);
		}
		at += 4 + static_cast<int64_t>(size);
		ended = at == fileSize;
	}
	SAnnouncedLength length = Announces(frames > 0 ? frames : -1);
	length.m_SizesHoldAll = frames > 0 && ended;
	return length;
}

// Core Audio Format: chunks of a type and a 64-bit size after an 8-byte file header; the data chunk
// holds a 32-bit edit count before the samples, and a size of -1 (all ones) is the format's unknown
// size, audio to the end of the file. Only a data chunk without samples is read here: the sound
// library refuses a CAF file cut short itself.
SAnnouncedLength ReadCafLength(int descriptor, int64_t fileSize)
{
	unsigned char header[8];
	if (!ReadAt(descriptor, header, sizeof header, 0) || std::memcmp(header, "caff", 4) != 0)
		return {};
	int64_t at = 8;
	for (int chunk = 0; chunk < kMaxChunks && at < fileSize; ++chunk)
	{
		unsigned char chunkHeader[12];
		if (!ReadAt(descriptor, chunkHeader, sizeof chunkHeader, at))
			return {};
		const uint64_t size = Big(chunkHeader + 4, 8);
		if (std::memcmp(chunkHeader, "data", 4) == 0)
			return size <= 4 ? AnnouncesNoAudio(descriptor, at + 12 + static_cast<int64_t>(size), fileSize,
			                                    kCafChunks)
			                 : SAnnouncedLength{};
		if (size > static_cast<uint64_t>(fileSize - at))
			return {};
		at += 12 + static_cast<int64_t>(size);
	}
	return {};
}

// MATLAB 5 as the sound library writes it: a 128-byte text header ending in the byte order ("IM"
// little-endian, "MI" big-endian), then elements of a 32-bit type and size, among them the matrix
// "wavedata": its sub-elements are the array flags, the dimensions (channels by frames), the name, and
// the samples, whose element size counts their bytes. A small element packs its size and type into one
// word and its data into the next. The sound library reads the samples to the end of the file.
SAnnouncedLength ReadMat5Length(int descriptor, int64_t fileSize)
{
	unsigned char header[128];
	if (!ReadAt(descriptor, header, sizeof header, 0))
		return {};
	const bool big = header[126] == 'M' && header[127] == 'I';
	if (!big && !(header[126] == 'I' && header[127] == 'M'))
		return {};
	const auto word = [big](const unsigned char* bytes) { return big ? Big(bytes, 4) : Little(bytes, 4); };
	constexpr uint64_t kMatrix = 14;
	int64_t at = 128;
	for (int element = 0; element < kMaxChunks && at < fileSize; ++element)
	{
		unsigned char tag[8];
		if (!ReadAt(descriptor, tag, sizeof tag, at))
			return {};
		const uint64_t size = word(tag + 4);
		if (word(tag) == kMatrix)
		{
			// The four sub-elements' types, sizes and the offsets of their data.
			uint64_t types[4];
			uint64_t sizes[4];
			int64_t dataAt[4];
			int64_t sub = at + 8;
			for (int i = 0; i < 4; ++i)
			{
				unsigned char subTag[8];
				if (!ReadAt(descriptor, subTag, sizeof subTag, sub))
					return {};
				const uint64_t first = word(subTag);
				const bool small = first >> 16 != 0;
				types[i] = small ? first & 0xFFFF : first;
				sizes[i] = small ? first >> 16 : word(subTag + 4);
				dataAt[i] = small ? sub + 4 : sub + 8;
				sub = small ? sub + 8 : sub + 8 + static_cast<int64_t>((sizes[i] + 7) & ~uint64_t(7));
			}
			unsigned char dimensions[8];
			char name[8];
			// 32-bit dimensions; a name of 8 bytes.
			if (types[1] == 5 && sizes[1] == 8 && sizes[2] == 8 &&
			    ReadAt(descriptor, dimensions, sizeof dimensions, dataAt[1]) &&
			    ReadAt(descriptor, name, sizeof name, dataAt[2]) && std::memcmp(name, "wavedata", 8) == 0)
			{
				// The bytes of a sample of each numeric type: int8, uint8, int16, uint16, int32, uint32,
				// single; 8 is reserved, 9 is double.
				static const uint64_t kSampleBytes[] = {0, 1, 1, 2, 2, 4, 4, 4, 0, 8};
				const uint64_t sampleBytes = types[3] < 10 ? kSampleBytes[types[3]] : 0;
				SAnnouncedLength length = Announces(Divide(sizes[3], word(dimensions) * sampleBytes));
				length.m_SizesHoldAll = length.m_Frames >= 0;
				return length;
			}
		}
		at += 8 + static_cast<int64_t>(size);
	}
	return {};
}

// Portable Voice Format: "PVF1\n" and a line of the channels, the rate and the bits of a sample, then the
// samples to the end of the file; no size. The sound library, writing to a pipe, writes the header
// twice, and would read the second copy as samples: the audio is then what follows that copy.
SAnnouncedLength ReadPvfLength(int descriptor, int64_t fileSize)
{
	char header[64] = {};
	const size_t count = static_cast<size_t>(std::min<int64_t>(fileSize, sizeof header));
	if (!ReadAt(descriptor, header, count, 0) || std::memcmp(header, "PVF1\n", 5) != 0)
		return {};
	const char* end = static_cast<const char*>(std::memchr(header + 5, '\n', count - 5));
	if (end == nullptr)
		return {};
	// Three decimal numbers; the locale plays no part.
	uint64_t values[3] = {};
	const char* at = header + 5;
	for (uint64_t& value : values)
	{
		while (at < end && *at == ' ')
			++at;
		if (at == end || *at < '0' || *at > '9')
			return {};
		for (int digits = 0; at < end && *at >= '0' && *at <= '9'; ++at, ++digits)
		{
			if (digits == 9)
				return {};
			value = value * 10 + static_cast<uint64_t>(*at - '0');
		}
	}
	const int64_t headerBytes = end + 1 - header;
	char copy[sizeof header];
	if (fileSize < 2 * headerBytes ||
	    !ReadAt(descriptor, copy, static_cast<size_t>(headerBytes), headerBytes) ||
	    std::memcmp(copy, header, static_cast<size_t>(headerBytes)) != 0)
		return {};
	SAnnouncedLength length =
	    Announces(Divide(static_cast<uint64_t>(fileSize - 2 * headerBytes), values[0] * (values[2] / 8)));
	length.m_SizesHoldAll = length.m_Frames >= 0;
	return length;
}

// MPEG audio: the first frame of a stream may carry a Xing or Info header (after the frame's side
// information) or a VBRI header (32 bytes after the frame header), which gives the stream's length;
// the sound library takes it. Without one it estimates the length from the file's size and the first
// frame's bit rate, and the audio need not reach the estimate.
SAnnouncedLength ReadMpegLength(int descriptor, int64_t fileSize)
{
	SAnnouncedLength length;
	length.m_LibraryEstimates = true;
	// ID3v2 tags first: "ID3", the version, flags, and a size in four 7-bit bytes that leaves out the
	// 10-byte header and the footer the flags announce.
	int64_t at = 0;
	for (int tag = 0; tag < kMaxChunks; ++tag)
	{
		unsigned char id3[10];
		if (!ReadAt(descriptor, id3, sizeof id3, at) || std::memcmp(id3, "ID3", 3) != 0)
			break;
		at += 10 +
		      static_cast<int64_t>((id3[6] & 0x7F) << 21 | (id3[7] & 0x7F) << 14 | (id3[8] & 0x7F) << 7 |
		                           (id3[9] & 0x7F)) +
		      ((id3[5] & 0x10) != 0 ? 10 : 0);
	}
	// The first frame header, within the first 64 kB after the tags: 11 bits of sync, a version other
	// than the reserved one, layer III, a bit rate and a sample rate that are not the invalid ones.
	if (at >= fileSize)
		return length;
	constexpr int64_t kFrameBytes = 40;
	std::vector<unsigned char> bytes(
	    static_cast<size_t>(std::min<int64_t>(fileSize - at, 65536 + kFrameBytes)));
	if (!ReadAt(descriptor, bytes.data(), bytes.size(), at))
		return length;
	for (size_t i = 0; i + kFrameBytes <= bytes.size(); ++i)
	{
		const unsigned char* frame = &bytes[i];
		const unsigned version = frame[1] >> 3 & 3;
		if (frame[0] != 0xFF || (frame[1] & 0xE0) != 0xE0 || version == 1 || (frame[1] >> 1 & 3) != 1 ||
		    frame[2] >> 4 == 15 || (frame[2] >> 2 & 3) == 3)
			continue;
		// The side information: 32 or 17 bytes in MPEG-1 (stereo or mono), 17 or 9 in MPEG-2 and 2.5.
		const bool mono = frame[3] >> 6 == 3;
		const int sideInfo = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
		const unsigned char* xing = frame + 4 + sideInfo;
		length.m_LibraryEstimates = std::memcmp(xing, "Xing", 4) != 0 && std::memcmp(xing, "Info", 4) != 0 &&
		                            std::memcmp(frame + 36, "VBRI", 4) != 0;
		break;
	}
	return length;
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
		return ReadWave64Length(descriptor, size);
	case SF_FORMAT_AIFF:
		return ReadAiffLength(descriptor, size);
	case SF_FORMAT_AU:
		return ReadAuLength(descriptor, size);
	case SF_FORMAT_VOC:
		return ReadVocLength(descriptor, size);
	case SF_FORMAT_NIST:
		return Announces(ReadNistFrames(descriptor));
	case SF_FORMAT_CAF:
		return ReadCafLength(descriptor, size);
	case SF_FORMAT_MAT5:
		return ReadMat5Length(descriptor, size);
	case SF_FORMAT_PVF:
		return ReadPvfLength(descriptor, size);
	case SF_FORMAT_MPEG:
		return ReadMpegLength(descriptor, size);
	case SF_FORMAT_OGG:
	{
		if (subtype != SF_FORMAT_VORBIS)
			return {};
		SAnnouncedLength length = Announces(ReadLastOggGranule(descriptor, size));
		length.m_FromLastPage = length.m_Frames >= 0;
		return length;
	}
	default:
		return {};
	}
}

int64_t FindWave64ExtensibleFloatTag(int descriptor, int64_t size)
{
	// The extensible format: the tag 0xFFFE, then the channels, rate, bytes a second, block alignment
	// and bits, the extension's size, the valid bits, the channel mask and the sub-format GUID, whose
	// first two bytes are the plain tag (3: IEEE float).
	static const unsigned char kFloatSubFormat[16] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
	                                                  0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
	int64_t at = 0;
	unsigned char chunkHeader[24];
	unsigned char format[40];
	if (!FindWave64Chunk(descriptor, size, "fmt ", at, chunkHeader) ||
	    Little(chunkHeader + 16, 8) < 24 + sizeof format ||
	    !ReadAt(descriptor, format, sizeof format, at + 24))
		return -1;
	const uint64_t bits = Little(format + 14, 2);
	return Little(format, 2) == 0xFFFE && (bits == 32 || bits == 64) &&
	               std::memcmp(format + 24, kFloatSubFormat, sizeof kFloatSubFormat) == 0
	           ? at + 24
	           : -1;
}

} // namespace Host
} // namespace Tools
