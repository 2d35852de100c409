#include "Tools/Host/CWaveFile.h"

#include "Tools/Host/HostText.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tools
{
namespace Host
{

namespace
{

std::string SystemError(int error)
{
	return std::strerror(error);
}

uint32_t ReadLittle32(const unsigned char* bytes)
{
	return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
	       static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The frames a RIFF WAV header announces in its data chunk, or -1 when it announces none: another
// container, a size left at 0 or at a large placeholder by a writer that streamed, or a header the
// walk cannot follow (the sound library has judged the file already).
int64_t ReadAnnouncedWaveFrames(const std::string& path)
{
	// Chunks before the data chunk are few; a file with more is not followed further.
	constexpr int kMaxChunks = 256;
	constexpr uint32_t kStreamedSizes = 0xFFFFFFF0u;
	FILE* file = std::fopen(path.c_str(), "rb");
	if (file == nullptr)
		return -1;
	int64_t announced = -1;
	unsigned char header[12];
	uint32_t blockAlign = 0;
	if (std::fread(header, 1, sizeof header, file) == sizeof header && std::memcmp(header, "RIFF", 4) == 0 &&
	    std::memcmp(header + 8, "WAVE", 4) == 0)
	{
		for (int chunk = 0; chunk < kMaxChunks; ++chunk)
		{
			unsigned char chunkHeader[8];
			if (std::fread(chunkHeader, 1, sizeof chunkHeader, file) != sizeof chunkHeader)
				break;
			const uint32_t size = ReadLittle32(chunkHeader + 4);
			if (std::memcmp(chunkHeader, "data", 4) == 0)
			{
				if (size != 0 && size < kStreamedSizes && blockAlign != 0)
					announced = size / blockAlign;
				break;
			}
			if (std::memcmp(chunkHeader, "fmt ", 4) == 0 && size >= 16)
			{
				unsigned char format[16];
				if (std::fread(format, 1, sizeof format, file) != sizeof format)
					break;
				blockAlign = static_cast<uint32_t>(format[12]) | static_cast<uint32_t>(format[13]) << 8;
				if (std::fseek(file, static_cast<long>(size - 16 + (size & 1)), SEEK_CUR) != 0)
					break;
				continue;
			}
			// Chunks are padded to an even size.
			if (std::fseek(file, static_cast<long>(size) + (size & 1), SEEK_CUR) != 0)
				break;
		}
	}
	std::fclose(file);
	return announced;
}

// The granule position of the last page of an Ogg Vorbis file, which is the number of frames the
// stream holds; -1 when no page is found in the file's last 64 kB (more than one page of any size).
int64_t ReadLastOggGranule(const std::string& path)
{
	constexpr long kTailBytes = 65536 + 27 + 255;
	FILE* file = std::fopen(path.c_str(), "rb");
	if (file == nullptr)
		return -1;
	std::vector<unsigned char> tail;
	if (std::fseek(file, 0, SEEK_END) == 0)
	{
		const long size = std::ftell(file);
		const long start = size > kTailBytes ? size - kTailBytes : 0;
		if (size > 0 && std::fseek(file, start, SEEK_SET) == 0)
		{
			tail.resize(static_cast<size_t>(size - start));
			tail.resize(std::fread(tail.data(), 1, tail.size(), file));
		}
	}
	std::fclose(file);
	// A page header: "OggS", version 0, flags, then the 64-bit granule position; -1 on a page where
	// no packet ends.
	for (size_t at = tail.size() >= 14 ? tail.size() - 14 : 0; at + 14 <= tail.size(); --at)
	{
		if (std::memcmp(&tail[at], "OggS", 4) == 0 && tail[at + 4] == 0)
		{
			uint64_t granule = 0;
			for (int i = 7; i >= 0; --i)
				granule = granule << 8 | tail[at + 6 + static_cast<size_t>(i)];
			if (granule != ~uint64_t(0) && granule <= static_cast<uint64_t>(INT64_MAX))
				return static_cast<int64_t>(granule);
		}
		if (at == 0)
			break;
	}
	return -1;
}

} // namespace

CWaveReader::~CWaveReader()
{
	if (m_File != nullptr)
		sf_close(m_File);
}

SHostStatus CWaveReader::Open(const std::string& path)
{
	m_Path = path;
	const std::string quoted = Quote(path);
	struct stat status;
	if (stat(path.c_str(), &status) != 0)
		return SHostStatus::BadInput("cannot open " + quoted + ": " + SystemError(errno));
	if (!S_ISREG(status.st_mode))
		return SHostStatus::BadInput("cannot open " + quoted + ": not a regular file");
	SF_INFO info{};
	m_File = sf_open(path.c_str(), SFM_READ, &info);
	if (m_File == nullptr)
		return SHostStatus::BadInput("cannot read " + quoted + ": " + sf_strerror(nullptr));
	if (info.channels != 1 && info.channels != 2)
		return SHostStatus::BadInput(quoted + " has " + std::to_string(info.channels) +
		                             " channels; only mono and stereo files are supported");
	if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate)
		return SHostStatus::BadInput(quoted + " has a sample rate of " + std::to_string(info.samplerate) +
		                             " Hz; supported are " + std::to_string(kMinSampleRate) + " to " +
		                             std::to_string(kMaxSampleRate) + " Hz");
	if (info.frames < 0)
		return SHostStatus::BadInput(quoted + " declares no length");
	m_SampleRate = info.samplerate;
	m_Channels = info.channels;
	m_Frames = info.frames;
	m_FramesRead = 0;
	const int container = info.format & SF_FORMAT_TYPEMASK;
	m_AnnouncedFrames = -1;
	if (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX)
		m_AnnouncedFrames = ReadAnnouncedWaveFrames(path);
	else if (container == SF_FORMAT_OGG && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS)
		m_AnnouncedFrames = ReadLastOggGranule(path);
	return SHostStatus::Ok();
}

SHostStatus CWaveReader::ReadStereo(float* left, float* right, uint32_t frames, uint32_t& framesRead)
{
	framesRead = 0;
	if (m_File == nullptr)
		return SHostStatus::Failure("no input file is open");
	m_Interleaved.resize(static_cast<size_t>(frames) * m_Channels);
	const sf_count_t got = sf_readf_float(m_File, m_Interleaved.data(), frames);
	if (sf_error(m_File) != SF_ERR_NO_ERROR)
		return SHostStatus::BadInput("cannot read " + Quote(m_Path) + ": " + sf_strerror(m_File));
	if (got < 0 || got > static_cast<sf_count_t>(frames))
		return SHostStatus::BadInput("cannot read " + Quote(m_Path));
	if (got == 0)
	{
		// The sound library trusts what is there; a header that promised more means a damaged file.
		// The largest count is what the library says when it cannot tell the length.
		const int64_t expected = std::max(m_Frames < SF_COUNT_MAX ? m_Frames : -1, m_AnnouncedFrames);
		if (m_FramesRead < expected)
			return SHostStatus::BadInput(Quote(m_Path) + " is damaged: it ends after " + std::to_string(m_FramesRead) +
			                             " frames, but its header announces " + std::to_string(expected));
		return SHostStatus::Ok();
	}
	for (sf_count_t i = 0; i < got; ++i)
	{
		const float l = m_Interleaved[static_cast<size_t>(i) * m_Channels];
		const float r = m_Channels == 2 ? m_Interleaved[static_cast<size_t>(i) * 2 + 1] : l;
		// A sample that is not a number would poison the filters' state for the rest of the file.
		if (!std::isfinite(l) || !std::isfinite(r))
			return SHostStatus::BadInput(Quote(m_Path) + " holds samples that are not finite numbers");
		left[i] = l;
		right[i] = r;
	}
	framesRead = static_cast<uint32_t>(got);
	m_FramesRead += got;
	return SHostStatus::Ok();
}

CWaveWriter::~CWaveWriter()
{
	Close();
}

SHostStatus CWaveWriter::Create(const std::string& path, int sampleRate)
{
	Close();
	m_Path = path;
	SHostStatus status = m_Pending.Create(path);
	if (!status.IsOk())
		return status;
	SF_INFO info{};
	info.samplerate = sampleRate;
	info.channels = 2;
	info.format = SF_FORMAT_WAVEX | SF_FORMAT_FLOAT;
	m_File = sf_open_fd(m_Pending.GetDescriptor(), SFM_WRITE, &info, SF_FALSE);
	if (m_File == nullptr)
		return SHostStatus::Failure("cannot write " + Quote(path) + ": " + sf_strerror(nullptr));
	return SHostStatus::Ok();
}

SHostStatus CWaveWriter::WriteStereo(const float* left, const float* right, uint32_t frames)
{
	if (m_File == nullptr)
		return SHostStatus::Failure("no output file is open");
	m_Interleaved.resize(static_cast<size_t>(frames) * 2);
	for (uint32_t i = 0; i < frames; ++i)
	{
		m_Interleaved[2 * i] = left[i];
		m_Interleaved[2 * i + 1] = right[i];
	}
	if (sf_writef_float(m_File, m_Interleaved.data(), frames) != static_cast<sf_count_t>(frames))
		return SHostStatus::Failure("cannot write " + Quote(m_Path) + ": " + sf_strerror(m_File));
	return SHostStatus::Ok();
}

SHostStatus CWaveWriter::Commit()
{
	if (m_File == nullptr)
		return SHostStatus::Failure("no output file is open");
	// Closing writes the final header sizes.
	const int error = sf_close(m_File);
	m_File = nullptr;
	if (error != SF_ERR_NO_ERROR)
		return SHostStatus::Failure("cannot write " + Quote(m_Path) + ": " + sf_error_number(error));
	return m_Pending.Commit();
}

void CWaveWriter::Close()
{
	if (m_File != nullptr)
		sf_close(m_File);
	m_File = nullptr;
}

} // namespace Host
} // namespace Tools
