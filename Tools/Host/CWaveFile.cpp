#include "Tools/Host/CWaveFile.h"

#include <sndfile.h>

#include <cerrno>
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

} // namespace

CPendingFile::~CPendingFile()
{
	Discard();
}

SHostStatus CPendingFile::Create(const std::string& path)
{
	Discard();
	struct stat info;
	if (path.empty() || path.back() == '/' || (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
		return SHostStatus::BadInput("cannot write " + path + ": not a file name");
	const size_t slash = path.rfind('/');
	const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
	const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
	// A fresh name beside the target, so that the final rename stays within one file system.
	static unsigned s_Counter = 0;
	for (int attempt = 0; attempt < 100; ++attempt)
	{
		const std::string candidate = folder + "." + name + ".partial-" + std::to_string(getpid()) + "-" +
		                              std::to_string(s_Counter++);
		const int descriptor = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if (descriptor >= 0)
		{
			m_Path = path;
			m_TemporaryPath = candidate;
			m_Descriptor = descriptor;
			return SHostStatus::Ok();
		}
		if (errno != EEXIST)
			return SHostStatus::BadInput("cannot write " + path + ": " + SystemError(errno));
	}
	return SHostStatus::BadInput("cannot write " + path + ": no free temporary name beside it");
}

SHostStatus CPendingFile::Write(const std::string& bytes)
{
	size_t done = 0;
	while (done < bytes.size())
	{
		const ssize_t written = write(m_Descriptor, bytes.data() + done, bytes.size() - done);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return SHostStatus::Failure("cannot write " + m_Path + ": " + SystemError(errno));
		done += static_cast<size_t>(written);
	}
	return SHostStatus::Ok();
}

SHostStatus CPendingFile::Commit()
{
	if (m_Descriptor < 0)
		return SHostStatus::Failure("nothing to write to " + m_Path);
	const int closed = close(m_Descriptor);
	m_Descriptor = -1;
	if (closed != 0)
	{
		Discard();
		return SHostStatus::Failure("cannot write " + m_Path + ": " + SystemError(errno));
	}
	if (rename(m_TemporaryPath.c_str(), m_Path.c_str()) != 0)
	{
		const int error = errno;
		Discard();
		return SHostStatus::Failure("cannot write " + m_Path + ": " + SystemError(error));
	}
	m_TemporaryPath.clear();
	return SHostStatus::Ok();
}

void CPendingFile::Discard()
{
	if (m_Descriptor >= 0)
		close(m_Descriptor);
	m_Descriptor = -1;
	if (!m_TemporaryPath.empty())
		unlink(m_TemporaryPath.c_str());
	m_TemporaryPath.clear();
}

CWaveReader::~CWaveReader()
{
	if (m_File != nullptr)
		sf_close(m_File);
}

SHostStatus CWaveReader::Open(const std::string& path)
{
	m_Path = path;
	struct stat status;
	if (stat(path.c_str(), &status) != 0)
		return SHostStatus::BadInput("cannot open " + path + ": " + SystemError(errno));
	if (!S_ISREG(status.st_mode))
		return SHostStatus::BadInput("cannot open " + path + ": not a regular file");
	SF_INFO info{};
	m_File = sf_open(path.c_str(), SFM_READ, &info);
	if (m_File == nullptr)
		return SHostStatus::BadInput("cannot read " + path + ": " + sf_strerror(nullptr));
	if (info.channels != 1 && info.channels != 2)
		return SHostStatus::BadInput(path + " has " + std::to_string(info.channels) +
		                             " channels; only mono and stereo files are supported");
	if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate)
		return SHostStatus::BadInput(path + " has a sample rate of " + std::to_string(info.samplerate) +
		                             " Hz; supported are " + std::to_string(kMinSampleRate) + " to " +
		                             std::to_string(kMaxSampleRate) + " Hz");
	if (info.frames < 0)
		return SHostStatus::BadInput(path + " declares no length");
	m_SampleRate = info.samplerate;
	m_Channels = info.channels;
	m_Frames = info.frames;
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
		return SHostStatus::BadInput("cannot read " + m_Path + ": " + sf_strerror(m_File));
	if (got < 0 || got > static_cast<sf_count_t>(frames))
		return SHostStatus::BadInput("cannot read " + m_Path);
	for (sf_count_t i = 0; i < got; ++i)
	{
		const float l = m_Interleaved[static_cast<size_t>(i) * m_Channels];
		const float r = m_Channels == 2 ? m_Interleaved[static_cast<size_t>(i) * 2 + 1] : l;
		// A sample that is not a number would poison the filters' state for the rest of the file.
		if (!std::isfinite(l) || !std::isfinite(r))
			return SHostStatus::BadInput(m_Path + " holds samples that are not finite numbers");
		left[i] = l;
		right[i] = r;
	}
	framesRead = static_cast<uint32_t>(got);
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
	info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
	m_File = sf_open_fd(m_Pending.GetDescriptor(), SFM_WRITE, &info, SF_FALSE);
	if (m_File == nullptr)
		return SHostStatus::Failure("cannot write " + path + ": " + sf_strerror(nullptr));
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
		return SHostStatus::Failure("cannot write " + m_Path + ": " + sf_strerror(m_File));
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
		return SHostStatus::Failure("cannot write " + m_Path + ": " + sf_error_number(error));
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
