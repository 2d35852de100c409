/*
 * Puts the generator's output on disk. MakeFolders creates a folder path one part at a time.
 * WriteFileIfChanged compares the new bytes with the current file before it writes anything. A
 * write goes through a CPendingFile in the order Create, Write, Commit, and stops at the first
 * result that is not kPendingFileOK.
 */
#include "Tools/SkinArt/OutputFile.h"

#include "Pellix/System/CPendingFile.h"
#include "Pellix/System/ReadRegularFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace Tools
{
namespace SkinArt
{

bool WriteFileIfChanged(const std::string& path, const std::string& bytes, std::string& error)
{
	using namespace Pellix::System;
	std::vector<char> existing;
	// Any read result other than kFileReadOK, such as a missing file, falls through to the write.
	if (ReadRegularFile(path.c_str(), bytes.size(), existing) == kFileReadOK &&
	    std::string(existing.begin(), existing.end()) == bytes)
		return true;
	CPendingFile file;
	EPendingFileResult result = file.Create(path.c_str());
	if (result == kPendingFileOK)
		result = file.Write(bytes.data(), bytes.size());
	if (result == kPendingFileOK)
		result = file.Commit();
	if (result != kPendingFileOK)
		error = "cannot write '" + path + "' (error " + std::to_string(static_cast<int>(result)) + ")";
	return result == kPendingFileOK;
}

bool MakeFolders(const std::string& path, std::string& error)
{
	// Starting the search at index 1 keeps a leading slash in the first part, so "/a/b" tries "/a"
	// and then "/a/b". The last pass has slash == npos, and substr then takes the whole path.
	for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
	{
		const std::string part = path.substr(0, slash);
		// EEXIST is accepted, so parts that already exist pass. Whether the path is a folder is
		// checked after the loop.
		if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
		{
			error = "cannot create '" + part + "': " + std::strerror(errno);
			return false;
		}
		if (slash == std::string::npos)
			break;
	}
	struct stat info;
	if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
	{
		error = "'" + path + "' is not a folder";
		return false;
	}
	return true;
}

} // namespace SkinArt
} // namespace Tools
