// File paths of the system: plain texts with '/' as separator. CFilePath joins path parts; the free
// functions split, normalise and relate path texts and touch the file system (folders, existence).
#pragma once

#include "Pellix/Core/CCharString.h"

namespace Pellix
{
namespace System
{
class CFilePath
{
public:
	// A null text gives an empty path.
	explicit CFilePath(const char* text = nullptr);

	// The path text; "" when empty, never null.
	const char* GetPath() const;
	// Adds a '/' unless the path is empty or already ends with one, then the part. A null or empty
	// part adds nothing, so the path may be left ending with the '/'.
	void Append(const char* part);
	// Inserts the text before the last '.' of the whole path; nothing when there is no '.'.
	void InsertBeforeExtension(const char* text);
	// Takes ownership of an array-new text as the path.
	void Attach(char* buffer);
	// Hands the path's array over to the caller (release with delete[]) and leaves the path empty;
	// null when the path has no buffer.
	char* Detach();

private:
	Core::CCharString m_Path;
};

// Every function returning char* returns a new array that the caller releases with delete[].

// In place: backslashes become '/', then runs of '/' collapse to one.
void NormalizePath(Core::CCharString& path);
// In place: normalises, then cuts the last component. "/a/b/c" gives "/a/b", "/a/b/" gives "/a/",
// "/" stays "/", and a path without an earlier '/' becomes empty.
void GetParentFolderPath(Core::CCharString& path);
// The text after the last '/'; the whole text without '/'; "" when the path ends with '/'.
char* GetFileName(const Core::CCharString& path);
// The text up to and including the last '/'; "" without '/'.
char* GetFolderPath(const Core::CCharString& path);
// The text from the last '.' of the whole path, the '.' included; "" without '.'.
char* GetFileExtension(const Core::CCharString& path);
// The file name cut before its last '.'; the whole file name when it has no '.'.
char* GetFileNameWithoutExtension(const Core::CCharString& path);
// Normalises the path in place; when it begins, ignoring case, with the folder followed by '/', only
// the rest (in its own case) remains and the result is true. A null folder counts as empty.
bool MakeRelativePath(Core::CCharString& path, const char* folder);
// In place, for a path shown to the user: an existing file or folder becomes its real absolute path
// (symbolic links followed, so that a ".." after one still names the right folder); any other path has
// its "." and ".." components folded as text ("/a/b/../c" gives "/a/c", "../a/./b" stays "../a/b").
void ResolvePath(Core::CCharString& path);
// False and no change for a path beginning with '/'; otherwise the path becomes the normalised
// folder with the path appended as by CFilePath::Append.
bool MakeAbsolutePath(Core::CCharString& path, const char* folder);
// Creates one folder, readable by its owner only. True when created or when a folder is already
// there; parents are not created.
bool CreateFolder(const char* path);
// Creates the folder and each missing folder above it, readable by their owner only. True when the
// folder is there at the end.
bool CreateFolders(const char* path);
// True when anything exists at the path.
bool FileExists(const char* path);
} // namespace System
} // namespace Pellix
