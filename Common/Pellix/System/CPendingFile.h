// Files written so that they are never left cut short: the content goes to a temporary file beside its
// target, is synced, and takes the target's name only when all of it was written. Only a missing
// target or a regular file the user may write is ever replaced; on any failure the temporary file is
// removed and the old file stays as it was.
#pragma once

#include <cstddef>
#include <string>

namespace Pellix
{
namespace System
{

enum EPendingFileResult
{
	kPendingFileOK,
	// Empty, ending in a separator, or naming a folder.
	kPendingFileNotAFileName,
	// Symbolic links that loop or cannot be read.
	kPendingFileBadLink,
	// A device, FIFO or socket.
	kPendingFileNotRegular,
	kPendingFileWriteProtected,
	// The name is longer than its folder takes (GetNameLimit).
	kPendingFileNameTooLong,
	// Another user's file in a folder with the sticky bit: the rename could not replace it.
	kPendingFileOwnedByOther,
	// No new file can be made in the target's folder (GetSystemError: permissions, a read-only file
	// system).
	kPendingFileFolderRefuses,
	// Every temporary name tried was taken.
	kPendingFileNoTemporaryName,
	// More pending files at once in this process than kMaxPending.
	kPendingFileTooMany,
	// The process is ending on a signal.
	kPendingFileInterrupted,
	// Something other than a regular file (a folder, device, FIFO or socket) was put at the target
	// while the file was written.
	kPendingFileTargetReplaced,
	// Nothing is open: not created, already committed, or discarded by an earlier failure.
	kPendingFileNotOpen,
	// The system failed (GetSystemError): a full disk, an I/O error, a lack of resources.
	kPendingFileSystemFailure,
	// The system refused the path itself (GetSystemError), such as a path that is too long.
	kPendingFileBadPath
};

class CPendingFile
{
public:
	// Pending files one process may hold at once.
	static constexpr int kMaxPending = 64;

	CPendingFile() = default;
	CPendingFile(const CPendingFile&) = delete;
	CPendingFile& operator=(const CPendingFile&) = delete;
	// Removes a temporary file that was not committed.
	~CPendingFile();

	// Makes the temporary file for path after checking the target. A symbolic link is followed: the
	// link stays and the file it names is replaced. The new file keeps the mode of the file it
	// replaces, without a set-user-ID or set-group-ID bit.
	EPendingFileResult Create(const char* path);
	// Appends all the bytes; a failure removes the temporary file at once, so that a cut content can
	// never be committed.
	EPendingFileResult Write(const void* bytes, std::size_t size);
	// For writers that place their bytes themselves (pwrite); -1 when nothing is open.
	int GetDescriptor() const { return m_Descriptor; }
	// Whether the target may still be replaced: a folder, device, FIFO or socket put there meanwhile
	// is refused as at Create.
	EPendingFileResult CheckTarget() const;
	// Syncs and closes the file, checks the target again and renames the file onto it. Nothing is
	// left behind on failure.
	EPendingFileResult Commit();

	// The file that Create found at the end of the path's links (also after a refusal).
	const std::string& GetTarget() const { return m_Target; }
	// The system's error number of the last failure that came from a system call, 0 otherwise.
	int GetSystemError() const { return m_SystemError; }
	// The longest name the target's folder takes, after kPendingFileNameTooLong.
	long GetNameLimit() const { return m_NameLimit; }

	// Makes SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU and SIGXFSZ
	// remove every pending temporary file of this process and then end it as the signal would have. A
	// SIGPIPE that the process's own write into a closed pipe raises is left to that write's EPIPE. For
	// programs only: a plug-in leaves the signals to its host.
	static void InstallSignalCleanup();

private:
	EPendingFileResult Fail(EPendingFileResult result, int error);
	void Discard();

	std::string m_Target;
	std::string m_TemporaryPath;
	int m_Descriptor = -1;
	int m_Slot = -1;
	int m_SystemError = 0;
	long m_NameLimit = 0;
};

// path with the symbolic links of its last component followed; false when they loop or cannot be
// read.
bool ResolveLinks(const std::string& path, std::string& target);

} // namespace System
} // namespace Pellix
