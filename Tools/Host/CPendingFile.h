// Files the stand-in host writes: each is written under a temporary name beside its target and renamed
// onto it only when the whole command succeeded. Only a missing target or a regular file the user may
// write and replace is ever replaced; the temporary files are removed on failure and on the signals
// that end the process.
#pragma once

#include "Tools/Host/SHostStatus.h"

#include <string>

namespace Tools
{
namespace Host
{

class CPendingFile
{
public:
	// Temporary files one process may create (a render writes two, the demonstration three).
	static constexpr int kMaxPending = 8;

	CPendingFile() = default;
	CPendingFile(const CPendingFile&) = delete;
	CPendingFile& operator=(const CPendingFile&) = delete;
	~CPendingFile();

	// Refuses, as bad input, a target that exists and is not a regular file (a folder, device, FIFO
	// or socket), that is write-protected or that the rename could not replace (another user's file in
	// a sticky folder), a name too long for its folder, and a folder where no file can be made; the
	// temporary file exists when it succeeds. A symbolic link is followed: the link stays and the file
	// it names is written. The new file keeps the permissions of the file it replaces, without a
	// set-user-ID or set-group-ID bit.
	SHostStatus Create(const std::string& path);
	int GetDescriptor() const { return m_Descriptor; }
	SHostStatus Write(const std::string& bytes);
	// Refuses, as bad input, a target that was replaced by anything but a regular file meanwhile.
	SHostStatus CheckTarget() const;
	// Checks the target again, then renames the file onto it.
	SHostStatus Commit();

	// Makes SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU and SIGXFSZ
	// remove every pending temporary file and then end the process as the signal would have. A
	// SIGPIPE that this process's own write into a closed pipe raises is left to that write's EPIPE.
	static void InstallSignalCleanup();

private:
	void Discard();

	std::string m_Path;
	std::string m_Target;
	std::string m_TemporaryPath;
	int m_Descriptor = -1;
	int m_Slot = -1;
};

// `path` with the symbolic links of its last component followed; false when they loop or cannot be
// read.
bool ResolveLinks(const std::string& path, std::string& target);

// Whether two paths name one file: the same device and inode when both exist, the same resolved path
// when neither does.
bool NameSameFile(const std::string& first, const std::string& second);

} // namespace Host
} // namespace Tools
