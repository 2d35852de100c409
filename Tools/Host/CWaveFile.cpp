#include "Tools/Host/CWaveFile.h"

#include "Tools/Host/AnnouncedFrames.h"
#include "Tools/Host/HostText.h"
#include "Tools/Host/OutputFiles.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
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

void WriteLittle(unsigned char* bytes, uint64_t value, int count)
{
	for (int i = 0; i < count; ++i)
		bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// `fromLastPage`: the count is the granule position of the last Ogg page, which no header announces.
std::string DamagedMessage(const std::string& path, int64_t frames, int64_t announced, bool fromLastPage)
{
	return Quote(path) + " is damaged: it ends after " + std::to_string(frames) + " frames, but " +
	       (fromLastPage ? "the granule position of its last page counts " : "its header announces ") +
	       std::to_string(announced);
}

// The MP3 decoder under the sound library prints its own warnings on the error stream ("Xing stream
// size off"), which would stand before the host's one line: the stream is closed to them while the
// library opens or decodes.
class CQuietDecoders
{
public:
	CQuietDecoders()
	{
		std::fflush(stderr);
		const int silent = open("/dev/null", O_WRONLY | O_CLOEXEC);
		m_Saved = silent >= 0 ? fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
		if (m_Saved >= 0 && dup2(silent, STDERR_FILENO) < 0)
		{
			close(m_Saved);
			m_Saved = -1;
		}
		if (silent >= 0)
			close(silent);
	}
	CQuietDecoders(const CQuietDecoders&) = delete;
	CQuietDecoders& operator=(const CQuietDecoders&) = delete;
	~CQuietDecoders()
	{
		if (m_Saved < 0)
			return;
		std::fflush(stderr);
		dup2(m_Saved, STDERR_FILENO);
		close(m_Saved);
	}

private:
	int m_Saved = -1;
};

// The sound library's texts say what failed in its own terms, some naming other causes than the real
// ones, and the same text stands for files of several kinds: each is put in the host's words, which call
// a file damaged only where the text says so, and the library's text is kept after them.
struct SLibraryText
{
	const char* m_Says;
	const char* m_Means;
};

const SLibraryText kLibraryTexts[] = {
    {"SF_INFO struct incomplete", "its header gives an invalid sample rate"},
    {"does not exist or is not a regular file", "it is damaged or in no format the sound library reads"},
    {"Format not recognised", "it is in no format the sound library reads"},
    // A CAF file whose audio size is the format's own "unknown size" among others.
    {"file is malformed", "the sound library cannot follow its header"},
    {"unsupported encoding", "its encoding is one the sound library cannot read"},
    {"unimplemented format", "its format is one the sound library cannot read"},
    {"flac decoder lost sync", "it is damaged or cut short"},
    // FLAC in an Ogg stream among others.
    {"unknown error in flac decoder", "its FLAC stream is one the sound library cannot read"},
};

std::string LibraryFailure(const std::string& text)
{
	for (const SLibraryText& entry : kLibraryTexts)
	{
		if (text.find(entry.m_Says) != std::string::npos)
			return std::string(entry.m_Means) + " (libsndfile: " + EscapeLine(text) + ")";
	}
	return "the sound library cannot read it (libsndfile: " + EscapeLine(text) + ")";
}

} // namespace

// The sound library, given these bytes in place of the file's own at `m_At`, reads the file as the
// format it holds.
struct SPatchedFile
{
	SPatchedFile(int descriptor, int64_t size, int64_t at, std::string bytes)
	    : m_Descriptor(descriptor), m_Size(size), m_At(at), m_Bytes(std::move(bytes))
	{
	}
	SPatchedFile(const SPatchedFile&) = delete;
	SPatchedFile& operator=(const SPatchedFile&) = delete;
	~SPatchedFile() { close(m_Descriptor); }

	int m_Descriptor;
	int64_t m_Size;
	int64_t m_At;
	std::string m_Bytes;
	int64_t m_Position = 0;
};

namespace
{

sf_count_t PatchedLength(void* file)
{
	return static_cast<SPatchedFile*>(file)->m_Size;
}

sf_count_t PatchedSeek(sf_count_t offset, int whence, void* opaque)
{
	SPatchedFile& file = *static_cast<SPatchedFile*>(opaque);
	const sf_count_t base = whence == SEEK_CUR ? file.m_Position : whence == SEEK_END ? file.m_Size : 0;
	if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0)
		return -1;
	file.m_Position = base + offset;
	return file.m_Position;
}

sf_count_t PatchedRead(void* bytes, sf_count_t count, void* opaque)
{
	SPatchedFile& file = *static_cast<SPatchedFile*>(opaque);
	char* into = static_cast<char*>(bytes);
	sf_count_t done = 0;
	while (done < count)
	{
		const ssize_t got = pread(file.m_Descriptor, into + done, static_cast<size_t>(count - done),
		                          static_cast<off_t>(file.m_Position + done));
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			break;
		done += got;
	}
	// The replaced bytes that fall inside what was read.
	const int64_t patchEnd = file.m_At + static_cast<int64_t>(file.m_Bytes.size());
	for (int64_t at = std::max(file.m_At, file.m_Position); at < std::min(patchEnd, file.m_Position + done);
	     ++at)
		into[at - file.m_Position] = file.m_Bytes[static_cast<size_t>(at - file.m_At)];
	file.m_Position += done;
	return done;
}

sf_count_t PatchedWrite(const void*, sf_count_t, void*)
{
	return 0;
}

sf_count_t PatchedTell(void* file)
{
	return static_cast<SPatchedFile*>(file)->m_Position;
}

SF_VIRTUAL_IO kPatchedIo = {PatchedLength, PatchedSeek, PatchedRead, PatchedWrite, PatchedTell};

} // namespace

CWaveReader::CWaveReader() = default;

CWaveReader::~CWaveReader()
{
	if (m_File != nullptr)
		sf_close(m_File);
}

SHostStatus CWaveReader::Open(const std::string& path)
{
	m_Path = path;
	const std::string quoted = Quote(path);
	// Not blocking: a FIFO given as the input is refused instead of waited on.
	const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
	if (descriptor < 0)
		return SHostStatus::BadInput("cannot open " + quoted + ": " + SystemError(errno));
	struct stat status;
	if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
	{
		close(descriptor);
		return SHostStatus::BadInput("cannot open " + quoted + ": not a regular file");
	}
	SF_INFO info{};
	// The sound library reads the float samples of an extensible W64 format as integers of their width
	// (or not at all): it is shown the plain float tag instead.
	const int64_t floatTagAt = FindWave64ExtensibleFloatTag(descriptor, status.st_size);
	{
		CQuietDecoders quiet;
		if (floatTagAt >= 0)
		{
			// The descriptor is the patched file's from here on.
			m_Patched = std::make_unique<SPatchedFile>(descriptor, status.st_size, floatTagAt,
			                                           std::string("\x03\x00", 2));
			m_File = sf_open_virtual(&kPatchedIo, SFM_READ, &info, m_Patched.get());
		}
		else
		{
			// The sound library owns the descriptor from here on.
			m_File = sf_open_fd(descriptor, SFM_READ, &info, SF_TRUE);
		}
	}
	if (m_File == nullptr)
		return SHostStatus::BadInput("cannot read " + quoted + ": " + LibraryFailure(sf_strerror(nullptr)));
	m_Quiet = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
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
	// The sound library reads what is there and says nothing of a header that promised more: the
	// promise is read here, and a file that does not keep it is refused before anything is rendered.
	const SAnnouncedLength announced = ReadAnnouncedLength(
	    descriptor, status.st_size, info.format & SF_FORMAT_TYPEMASK, info.format & SF_FORMAT_SUBMASK);
	m_AnnouncedFrames = announced.m_Frames;
	m_CountedFromLastPage = announced.m_FromLastPage;
	m_LibraryCountHolds = !announced.m_LibraryEstimates;
	if (m_Frames < SF_COUNT_MAX && m_AnnouncedFrames > m_Frames)
		return SHostStatus::BadInput(
		    DamagedMessage(path, m_Frames, m_AnnouncedFrames, m_CountedFromLastPage));
	if (announced.m_SizesHoldAll && m_Frames < SF_COUNT_MAX && m_Frames > m_AnnouncedFrames)
		return SHostStatus::BadInput(quoted + " holds " + std::to_string(m_AnnouncedFrames) +
		                             " frames by its header's sizes, but the sound library reads " +
		                             std::to_string(m_Frames) + " from it, header bytes taken as audio");
	// Rendered, such a file would give an empty output. The library reads the samples of some of these
	// headers all the same (a WAV of its own whose writer was stopped), and the file is then read whole.
	if (m_Frames == 0 && announced.m_UnannouncedBytes > 0)
		return SHostStatus::BadInput(
		    quoted + " announces no audio, but " + std::to_string(announced.m_UnannouncedBytes) +
		    " bytes follow its header " +
		    (announced.m_SizesNeverFilledIn ? "(its 64-bit sizes were never filled in)"
		                                    : "(a write that was never finished?)"));
	return SHostStatus::Ok();
}

SHostStatus CWaveReader::ReadStereo(float* left, float* right, uint32_t frames, uint32_t& framesRead)
{
	framesRead = 0;
	if (m_File == nullptr)
		return SHostStatus::Failure("no input file is open");
	m_Interleaved.resize(static_cast<size_t>(frames) * m_Channels);
	sf_count_t got = 0;
	if (m_Quiet)
	{
		CQuietDecoders quiet;
		got = sf_readf_float(m_File, m_Interleaved.data(), frames);
	}
	else
		got = sf_readf_float(m_File, m_Interleaved.data(), frames);
	if (sf_error(m_File) != SF_ERR_NO_ERROR)
		return SHostStatus::BadInput("cannot read " + Quote(m_Path) + ": " +
		                             LibraryFailure(sf_strerror(m_File)));
	if (got < 0 || got > static_cast<sf_count_t>(frames))
		return SHostStatus::BadInput("cannot read " + Quote(m_Path));
	if (got == 0)
	{
		// A header that promised more means a damaged file. The largest count is what the library
		// says when it cannot tell the length; an estimate of its own promises nothing.
		const int64_t library = m_Frames < SF_COUNT_MAX && m_LibraryCountHolds ? m_Frames : -1;
		const int64_t expected = std::max(library, m_AnnouncedFrames);
		if (m_FramesRead < expected)
			return SHostStatus::BadInput(DamagedMessage(
			    m_Path, m_FramesRead, expected, m_CountedFromLastPage && expected == m_AnnouncedFrames));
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

namespace
{

constexpr uint32_t kChannels = 2;
constexpr uint32_t kBytesPerFrame = kChannels * sizeof(float);
// Samples are gathered into writes of this size.
constexpr size_t kBufferBytes = 1 << 16;
// Everything after the RIFF size field: the rest of the header, then the samples.
constexpr uint64_t kRiffOverhead = CWaveWriter::kHeaderBytes - 8;

} // namespace

// "RIFF" or "RF64", "WAVE"; a 28-byte chunk that is "JUNK" in a plain WAV and "ds64" (the 64-bit
// sizes) in an RF64 file, so that the samples never move; "fmt " with the IEEE float format and an
// empty extension; "fact" with the frame count (JUNK in RF64); "data".
void CWaveWriter::BuildHeader(unsigned char* header) const
{
	const uint64_t dataBytes = m_Frames * kBytesPerFrame;
	const uint64_t riffSize = kRiffOverhead + dataBytes;
	const bool large = riffSize > m_MaxRiffSize;
	std::memset(header, 0, kHeaderBytes);
	unsigned char* at = header;
	std::memcpy(at, large ? "RF64" : "RIFF", 4);
	WriteLittle(at + 4, large ? 0xFFFFFFFFu : riffSize, 4);
	std::memcpy(at + 8, "WAVE", 4);
	at += 12;
	std::memcpy(at, large ? "ds64" : "JUNK", 4);
	WriteLittle(at + 4, 28, 4);
	if (large)
	{
		WriteLittle(at + 8, riffSize, 8);
		WriteLittle(at + 16, dataBytes, 8);
		WriteLittle(at + 24, m_Frames, 8);
		// No table of other chunk sizes.
	}
	at += 36;
	std::memcpy(at, "fmt ", 4);
	WriteLittle(at + 4, 18, 4);
	WriteLittle(at + 8, 3, 2);
	WriteLittle(at + 10, kChannels, 2);
	WriteLittle(at + 12, static_cast<uint32_t>(m_SampleRate), 4);
	WriteLittle(at + 16, static_cast<uint64_t>(m_SampleRate) * kBytesPerFrame, 4);
	WriteLittle(at + 20, kBytesPerFrame, 2);
	WriteLittle(at + 22, 32, 2);
	WriteLittle(at + 24, 0, 2);
	at += 26;
	// The frame count of a float file; RF64 holds it in ds64, and readers of RF64 expect no fact.
	std::memcpy(at, large ? "JUNK" : "fact", 4);
	WriteLittle(at + 4, 4, 4);
	WriteLittle(at + 8, large ? 0 : m_Frames, 4);
	at += 12;
	std::memcpy(at, "data", 4);
	WriteLittle(at + 4, large ? 0xFFFFFFFFu : dataBytes, 4);
}

SHostStatus CWaveWriter::Create(const std::string& path, int sampleRate)
{
	m_Path = path;
	m_SampleRate = sampleRate;
	m_Frames = 0;
	m_NonFiniteSamples = 0;
	m_Buffer.clear();
	SHostStatus status = PendingFileStatus(m_Pending.Create(path.c_str()), m_Pending, path);
	if (!status.IsOk())
		return status;
	// The header is written now with the sizes of an empty file, and again with the real ones at the
	// end.
	unsigned char header[kHeaderBytes];
	BuildHeader(header);
	m_Written = 0;
	m_Buffer.assign(header, header + kHeaderBytes);
	m_Buffer.reserve(kBufferBytes + kHeaderBytes);
	return SHostStatus::Ok();
}

SHostStatus CWaveWriter::WriteAt(const unsigned char* bytes, size_t count, int64_t offset)
{
	size_t done = 0;
	while (done < count)
	{
		const ssize_t written = pwrite(m_Pending.GetDescriptor(), bytes + done, count - done,
		                               static_cast<off_t>(offset + static_cast<int64_t>(done)));
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
		{
			const int error = written < 0 ? errno : ENOSPC;
			return SHostStatus::Failure("cannot write " + Quote(m_Path) + ": " + SystemError(error));
		}
		done += static_cast<size_t>(written);
	}
	return SHostStatus::Ok();
}

SHostStatus CWaveWriter::Flush()
{
	if (m_Buffer.empty())
		return SHostStatus::Ok();
	const SHostStatus status = WriteAt(m_Buffer.data(), m_Buffer.size(), m_Written);
	m_Written += static_cast<int64_t>(m_Buffer.size());
	m_Buffer.clear();
	return status;
}

SHostStatus CWaveWriter::WriteStereo(const float* left, const float* right, uint32_t frames)
{
	if (m_Pending.GetDescriptor() < 0)
		return SHostStatus::Failure("no output file is open");
	// A sample is infinite or not a number when all its exponent bits are set: counted on the bits
	// already at hand, at the cost of a mask and a compare.
	constexpr uint32_t kExponent = 0x7F800000u;
	uint64_t nonFinite = 0;
	for (uint32_t i = 0; i < frames; ++i)
	{
		// Little-endian IEEE floats, whatever the machine's own order.
		unsigned char frame[kBytesPerFrame];
		uint32_t bits = 0;
		std::memcpy(&bits, &left[i], sizeof bits);
		nonFinite += (bits & kExponent) == kExponent;
		WriteLittle(frame, bits, 4);
		std::memcpy(&bits, &right[i], sizeof bits);
		nonFinite += (bits & kExponent) == kExponent;
		WriteLittle(frame + 4, bits, 4);
		m_Buffer.insert(m_Buffer.end(), frame, frame + kBytesPerFrame);
		if (m_Buffer.size() >= kBufferBytes)
		{
			const SHostStatus status = Flush();
			if (!status.IsOk())
				return status;
		}
	}
	m_Frames += frames;
	m_NonFiniteSamples += nonFinite;
	return SHostStatus::Ok();
}

SHostStatus CWaveWriter::Commit()
{
	if (m_Pending.GetDescriptor() < 0)
		return SHostStatus::Failure("no output file is open");
	SHostStatus status = Flush();
	unsigned char header[kHeaderBytes];
	BuildHeader(header);
	if (status.IsOk())
		status = WriteAt(header, kHeaderBytes, 0);
	if (!status.IsOk())
		return status;
	return PendingFileStatus(m_Pending.Commit(), m_Pending, m_Path);
}

SHostStatus CWaveWriter::CheckTarget() const
{
	return PendingFileStatus(m_Pending.CheckTarget(), m_Pending, m_Path);
}

} // namespace Host
} // namespace Tools
