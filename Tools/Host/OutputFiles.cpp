#include "Tools/Host/OutputFiles.h"

#include "Tools/Host/HostText.h"

#include "Pellix/Core/CCharString.h"
#include "Pellix/System/CFilePath.h"

#include <cstdlib>
#include <cstring>
#include <memory>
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
	if (!Pellix::System::ResolveLinks(path, target))
		target = path;
	const Pellix::Core::CCharString text(target.c_str());
	const std::unique_ptr<char[]> folder(Pellix::System::GetFolderPath(text));
	char* resolved = realpath(folder[0] == '\0' ? "." : folder.get(), nullptr);
	if (resolved == nullptr)
		return target;
	std::string canonical = resolved;
	std::free(resolved);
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
	const std::unique_ptr<char[]> folder(GetFolderPath(Pellix::Core::CCharString(file.GetTarget().c_str())));
	const std::string folderShown = Quote(folder[0] == '\0' ? "." : folder.get());
	const std::string systemError = std::strerror(file.GetSystemError());
	switch (result)
	{
	case kPendingFileOK:
		return SHostStatus::Ok();
	case kPendingFileNotAFileName:
		return SHostStatus::BadInput(cannot + "not a file name");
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
		return SHostStatus::BadInput(cannot + systemError);
	case kPendingFileSystemFailure:
		break;
	}
	return SHostStatus::Failure(cannot + systemError);
}

bool NameSameFile(const std::string& first, const std::string& second)
{
	struct stat a;
	struct stat b;
	const bool firstExists = stat(first.c_str(), &a) == 0;
	const bool secondExists = stat(second.c_str(), &b) == 0;
	if (firstExists && secondExists)
		return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
	if (firstExists != secondExists)
		return false;
	return CanonicalPath(first) == CanonicalPath(second);
}

} // namespace Host
} // namespace Tools
