/*
 * Turns the results of pending-file writes and whole-file reads into one-line host statuses,
 * sorting a badly chosen path (BadInput) from a failing system (Failure). Each path also gets an
 * identity string, and two paths name one file when their strings are equal. CheckOutputFile
 * creates a pending file, keeps no content and reports the same status that a later real write
 * would get.
 */
#include "Tools/Host/OutputFiles.h"

#include "Tools/Host/HostText.h"

#include "Pellix/Core/CCharString.h"
#include "Pellix/System/CFilePath.h"
#include "Pellix/System/ReadRegularFile.h"

#include <cerrno>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace Tools
{
namespace Host
{

namespace
{

// The links followed and the folder made absolute where it exists.
std::string CanonicalPath(const std::string& path)
{
	std::string target;
	// When the links cannot be resolved, the path as given is used, so a missing file still gets
	// an identity.
	if (!Pellix::System::ResolveLinks(path, target))
		target = path;
	const Pellix::Core::CCharString text(target.c_str());
	const std::unique_ptr<char[]> folder(Pellix::System::GetFolderPath(text));
	// An empty folder part, as in a bare "out.wav", resolves the current folder. The buffer
	// realpath allocates is freed below. If the folder is missing, the unresolved target is
	// returned as it is.
	char* resolved = realpath(folder[0] == '\0' ? "." : folder.get(), nullptr);
	if (resolved == nullptr)
		return target;
	std::string canonical = resolved;
	std::free(resolved);
	// Only "/" already ends in a slash, and appending another there would give "//name".
	if (canonical.empty() || canonical.back() != '/')
		canonical += '/';
	const std::unique_ptr<char[]> name(Pellix::System::GetFileName(text));
	return canonical + name.get();
}

} // namespace

SHostStatus PendingFileStatus(Pellix::System::EPendingFileResult result,
                              const Pellix::System::CPendingFile& file, const std::string& path)
{
	using namespace Pellix::System;
	const std::string cannot = "cannot write " + Quote(path) + ": ";
	// The folder shown in messages comes from the target the pending file resolved, not from the
	// path the user typed.
	const std::unique_ptr<char[]> folder(GetFolderPath(Pellix::Core::CCharString(file.GetTarget().c_str())));
	const std::string folderShown = Quote(folder[0] == '\0' ? "." : folder.get());
	// The error text is built once, before the switch. Cases that do not use it simply ignore it.
	const std::string systemError = std::strerror(file.GetSystemError());
	switch (result)
	{
	case kPendingFileOK:
		return SHostStatus::Ok();
	case kPendingFileNotAFileName:
	{
		struct stat info;
		// The target can be empty when Create refused the name before resolving it. The user's
		// path is stat'ed instead. An existing folder gets the more specific message.
		const std::string& named = file.GetTarget().empty() ? path : file.GetTarget();
		if (!named.empty() && stat(named.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
			return SHostStatus::BadInput(cannot + "it is a folder");
		return SHostStatus::BadInput(cannot + "not a file name");
	}
	case kPendingFileBadLink:
		return SHostStatus::BadInput(cannot + "its symbolic links cannot be followed");
	case kPendingFileNotRegular:
		return SHostStatus::BadInput(cannot + "it is not a regular file (a device, FIFO or socket)");
	case kPendingFileWriteProtected:
		return SHostStatus::BadInput(cannot + "it is write-protected");
	case kPendingFileNameTooLong:
		return SHostStatus::BadInput(cannot + "its name is longer than " +
		                             std::to_string(file.GetNameLimit()) + " bytes");
	case kPendingFileOwnedByOther:
		return SHostStatus::BadInput(cannot + "it belongs to another user, and its folder " + folderShown +
		                             " lets only the owner replace it");
	case kPendingFileFolderRefuses:
		return SHostStatus::BadInput(cannot + "no file can be made in its folder " + folderShown + " (" +
		                             systemError + ")");
	case kPendingFileNoTemporaryName:
		return SHostStatus::BadInput(cannot + "no free temporary name beside it");
	case kPendingFileTooMany:
		return SHostStatus::Failure(cannot + "too many files at once");
	case kPendingFileInterrupted:
		return SHostStatus::Failure(cannot + "interrupted");
	case kPendingFileTargetReplaced:
		return SHostStatus::BadInput(
		    cannot + "it is no longer a regular file (a device, FIFO, socket or folder was put there)");
	case kPendingFileNotOpen:
		return SHostStatus::Failure("nothing to write to " + Quote(path));
	case kPendingFileBadPath:
		// The temporary file is made beside the target: a path the system cannot follow means a
		// folder that is missing, or a file where a folder should be.
		if (file.GetSystemError() == ENOENT || file.GetSystemError() == ENOTDIR)
			return SHostStatus::BadInput(cannot + "there is no folder " + folderShown + " (" + systemError +
			                             ")");
		// Any other path error is still the user's path at fault, so it is bad input with the
		// system's text.
		return SHostStatus::BadInput(cannot + systemError);
	case kPendingFileSystemFailure:
		break;
	}
	// This is reached by kPendingFileSystemFailure, and by any result value the switch does not
	// name.
	return SHostStatus::Failure(cannot + systemError);
}

SHostStatus CheckOutputFile(const std::string& path)
{
	Pellix::System::CPendingFile file;
	return PendingFileStatus(file.Create(path.c_str()), file, path);
}

SHostStatus ReadUserFile(const std::string& path, size_t maxBytes, const std::string& what, std::vector<char>& bytes)
{
	using namespace Pellix::System;
	// Cleared so that an errno left over from earlier calls is not reported. It is read again at
	// once, before building the message strings can change it.
	errno = 0;
	const EFileReadResult result = ReadRegularFile(path.c_str(), maxBytes, bytes);
	const int error = errno;
	const std::string cannot = "cannot read the " + what + " " + Quote(path) + ": ";
	switch (result)
	{
	case kFileReadOK:
		return SHostStatus::Ok();
	case kFileReadTooLarge:
		return SHostStatus::BadInput(Quote(path) + " is too large for a " + what);
	case kFileReadNotRegular:
	{
		struct stat info;
		const bool folder = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
		return SHostStatus::BadInput(cannot + (folder ? "it is a folder" : "it is not a regular file"));
	}
	case kFileReadMissing:
		// A missing file whose reader left errno at zero still reads "No such file or directory".
		return SHostStatus::BadInput(cannot + std::strerror(error != 0 ? error : ENOENT));
	case kFileReadFailed:
		break;
	}
	return SHostStatus::BadInput(cannot + (error != 0 ? std::strerror(error) : "it cannot be read"));
}

bool NameSameFile(const std::string& first, const std::string& second)
{
	return FileIdentity(first) == FileIdentity(second);
}

std::string FileIdentity(const std::string& path)
{
	// The two kinds never meet: a file that exists is never the same as one that does not.
	struct stat info;
	// The "inode " and "path " prefixes keep the two kinds from ever comparing equal. A file that
	// exists and one that does not never match, even when their resolved paths agree.
	if (stat(path.c_str(), &info) == 0)
		return "inode " + std::to_string(info.st_dev) + " " + std::to_string(info.st_ino);
	return "path " + CanonicalPath(path);
}

} // namespace Host
} // namespace Tools
