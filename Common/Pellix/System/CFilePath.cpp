#include "Pellix/System/CFilePath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace Pellix
{
namespace System
{
namespace
{
// The last index at or below `from` holding the character, -1 when none.
int FindLast(const char* text, int from, char character)
{
	for (int i = from; i >= 0; --i)
	{
		if (text[i] == character)
			return i;
	}
	return -1;
}

char* NewText(const char* begin, size_t count)
{
	char* text = new char[count + 1];
	memcpy(text, begin, count);
	text[count] = '\0';
	return text;
}

void AppendPart(Core::CCharString& path, const char* part)
{
	const int length = path.GetLength();
	if (length > 0 && path.GetString()[length - 1] != '/')
		path.Append("/", false);
	if (part != nullptr && part[0] != '\0')
		path.Append(part, false);
}

const char* FileNameOf(const char* text, int length)
{
	return text + FindLast(text, length - 1, '/') + 1;
}
} // namespace

CFilePath::CFilePath(const char* text) : m_Path(text) {}

const char* CFilePath::GetPath() const
{
	return m_Path.GetString();
}

void CFilePath::Append(const char* part)
{
	AppendPart(m_Path, part);
}

void CFilePath::InsertBeforeExtension(const char* text)
{
	const int dot = FindLast(m_Path.GetString(), m_Path.GetLength() - 1, '.');
	if (dot >= 0)
		m_Path.Insert(text, dot);
}

void CFilePath::Attach(char* buffer)
{
	m_Path.Attach(buffer);
}

char* CFilePath::Detach()
{
	return m_Path.Detach();
}

void NormalizePath(Core::CCharString& path)
{
	path.Replace("\\", "/");
	const char* text = path.GetString();
	if (strstr(text, "//") == nullptr)
		return;

	const size_t length = strlen(text);
	std::unique_ptr<char[]> normalized(new char[length + 1]);
	size_t count = 0;
	for (size_t i = 0; i < length; ++i)
	{
		if (text[i] == '/' && count > 0 && normalized[count - 1] == '/')
			continue;
		normalized[count++] = text[i];
	}
	normalized[count] = '\0';
	path.Attach(normalized.release());
}

void GetParentFolderPath(Core::CCharString& path)
{
	NormalizePath(path);
	const int length = path.GetLength();
	if (length == 0)
		return;
	const char* text = path.GetString();
	int cut;
	if (text[length - 1] != '/')
	{
		cut = FindLast(text, length - 1, '/');
		if (cut < 0)
			cut = 0;
	}
	else
	{
		// The root has no parent to go to: it stays as it is.
		if (length == 1)
			return;
		cut = FindLast(text, length - 2, '/') + 1;
	}
	path.Truncate(cut, false);
}

char* GetFileName(const Core::CCharString& path)
{
	const char* name = FileNameOf(path.GetString(), path.GetLength());
	return NewText(name, strlen(name));
}

char* GetFolderPath(const Core::CCharString& path)
{
	const char* text = path.GetString();
	const int slash = FindLast(text, path.GetLength() - 1, '/');
	return NewText(text, static_cast<size_t>(slash + 1));
}

char* GetFileExtension(const Core::CCharString& path)
{
	const char* text = path.GetString();
	const int length = path.GetLength();
	const int dot = FindLast(text, length - 1, '.');
	if (dot < 0)
		return NewText("", 0);
	return NewText(text + dot, static_cast<size_t>(length - dot));
}

char* GetFileNameWithoutExtension(const Core::CCharString& path)
{
	const char* name = FileNameOf(path.GetString(), path.GetLength());
	const int nameLength = static_cast<int>(strlen(name));
	const int dot = FindLast(name, nameLength - 1, '.');
	return NewText(name, static_cast<size_t>(dot < 0 ? nameLength : dot));
}

bool MakeRelativePath(Core::CCharString& path, const char* folder)
{
	NormalizePath(path);

	// The backslash becomes the closing '/' on normalising, and collapses into one the folder may
	// already end with, so the folder only matches up to a separator.
	Core::CCharString lowerFolder(folder);
	lowerFolder.Append("\\", false);
	lowerFolder.MakeLower();
	NormalizePath(lowerFolder);

	Core::CCharString lowerPath(path);
	lowerPath.MakeLower();

	const int folderLength = lowerFolder.GetLength();
	if (lowerPath.GetLength() < folderLength ||
	    strncmp(lowerPath.GetString(), lowerFolder.GetString(), static_cast<size_t>(folderLength)) != 0)
		return false;

	// The rest keeps its own letter case; it is copied out first because it lies in the path's buffer.
	const Core::CCharString rest(path.GetString() + folderLength);
	path = rest;
	return true;
}

void ResolvePath(Core::CCharString& path)
{
	if (path.GetLength() == 0)
		return;
	if (char* real = realpath(path.GetString(), nullptr))
	{
		path = Core::CCharString(real);
		free(real);
		return;
	}
	NormalizePath(path);
	const std::string text = path.GetString();
	const bool absolute = text[0] == '/';
	std::vector<std::string> parts;
	size_t start = 0;
	while (start <= text.size())
	{
		size_t end = text.find('/', start);
		if (end == std::string::npos)
			end = text.size();
		const std::string part = text.substr(start, end - start);
		if (part == "..")
		{
			if (!parts.empty() && parts.back() != "..")
				parts.pop_back();
			// Above the root is the root; above a relative start, ".." stays.
			else if (!absolute)
				parts.push_back(part);
		}
		else if (!part.empty() && part != ".")
			parts.push_back(part);
		start = end + 1;
	}
	std::string folded = absolute ? "/" : "";
	for (size_t i = 0; i < parts.size(); ++i)
		folded += (i > 0 ? "/" : "") + parts[i];
	if (folded.empty())
		folded = ".";
	path = Core::CCharString(folded.c_str());
}

bool MakeAbsolutePath(Core::CCharString& path, const char* folder)
{
	if (path.GetLength() > 0 && path.GetString()[0] == '/')
		return false;
	Core::CCharString absolute(folder);
	NormalizePath(absolute);
	AppendPart(absolute, path.GetString());
	path = absolute;
	return true;
}

bool CreateFolder(const char* path)
{
	if (path == nullptr || path[0] == '\0')
		return false;
	if (mkdir(path, 0700) == 0)
		return true;
	if (errno != EEXIST)
		return false;
	// A file in the way is not a folder the caller can use.
	struct stat info;
	return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateFolders(const char* path)
{
	if (path == nullptr || path[0] == '\0')
		return false;
	const std::string whole(path);
	// Each level from the top; a level that cannot be made is left to the last one to report.
	for (size_t slash = whole.find('/', 1); slash != std::string::npos; slash = whole.find('/', slash + 1))
		CreateFolder(whole.substr(0, slash).c_str());
	return CreateFolder(path);
}

bool FileExists(const char* path)
{
	return path != nullptr && access(path, F_OK) == 0;
}
} // namespace System
} // namespace Pellix
