#include "Pellix/System/ReadRegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Pellix
{
namespace System
{

namespace
{

// Holds the descriptor of a file opened as a regular file.
class CRegularFile
{
public:
	CRegularFile() = default;
	CRegularFile(const CRegularFile&) = delete;
	CRegularFile& operator=(const CRegularFile&) = delete;
	~CRegularFile()
	{
		if (m_Descriptor >= 0)
			close(m_Descriptor);
	}

	EFileReadResult Open(const char* path)
	{
		if (path == nullptr || path[0] == '\0')
			return kFileReadMissing;
		// O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever. It
		// changes nothing for the regular files that are read.
		do
			m_Descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
		while (m_Descriptor < 0 && errno == EINTR);
		if (m_Descriptor < 0)
			return errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG ? kFileReadMissing
			                                                                      : kFileReadFailed;
		// The type of what was opened, not of what the path named a moment before.
		if (fstat(m_Descriptor, &m_Info) != 0)
			return kFileReadFailed;
		return S_ISREG(m_Info.st_mode) ? kFileReadOK : kFileReadNotRegular;
	}

	int GetDescriptor() const { return m_Descriptor; }

	// Hands the descriptor over to the caller.
	int Release()
	{
		const int descriptor = m_Descriptor;
		m_Descriptor = -1;
		return descriptor;
	}
	const struct stat& GetInfo() const { return m_Info; }

private:
	int m_Descriptor = -1;
	struct stat m_Info
	{
	};
};

} // namespace

EFileReadResult ReadRegularFile(const char* path, std::size_t maxBytes, std::vector<char>& content)
{
	content.clear();
	CRegularFile file;
	const EFileReadResult opened = file.Open(path);
	if (opened != kFileReadOK)
		return opened;
	if (file.GetInfo().st_size < 0 || static_cast<unsigned long long>(file.GetInfo().st_size) > maxBytes)
		return kFileReadTooLarge;
	// One byte beyond the bound tells a file that grew after fstat from one that is exactly full.
	std::vector<char> bytes(static_cast<std::size_t>(file.GetInfo().st_size) + 1);
	std::size_t used = 0;
	for (;;)
	{
		if (used == bytes.size())
		{
			// The file grew since fstat: keep reading up to just past the bound.
			if (used > maxBytes)
				return kFileReadTooLarge;
			const std::size_t grown = used + std::max<std::size_t>(used, 65536);
			bytes.resize(std::min(grown, maxBytes + 1));
		}
		const ssize_t got = read(file.GetDescriptor(), bytes.data() + used, bytes.size() - used);
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0)
			return kFileReadFailed;
		if (got == 0)
			break;
		used += static_cast<std::size_t>(got);
	}
	if (used > maxBytes)
		return kFileReadTooLarge;
	bytes.resize(used);
	content.swap(bytes);
	return kFileReadOK;
}

EFileReadResult CheckRegularFile(const char* path)
{
	CRegularFile file;
	return file.Open(path);
}

std::FILE* OpenRegularFileStream(const char* path, EFileReadResult* result)
{
	CRegularFile file;
	EFileReadResult opened = file.Open(path);
	std::FILE* stream = nullptr;
	if (opened == kFileReadOK)
	{
		// Reads of a regular file never wait; blocking mode only keeps stdio from seeing EAGAIN.
		const int flags = fcntl(file.GetDescriptor(), F_GETFL);
		if (flags < 0 || fcntl(file.GetDescriptor(), F_SETFL, flags & ~O_NONBLOCK) != 0)
			opened = kFileReadFailed;
		else if ((stream = fdopen(file.GetDescriptor(), "rb")) != nullptr)
			file.Release();
		else
			opened = kFileReadFailed;
	}
	if (result != nullptr)
		*result = opened;
	return stream;
}

} // namespace System
} // namespace Pellix
