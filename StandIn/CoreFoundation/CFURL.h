// File locations handed between host and plug-in (the editor bundle): a POSIX path and whether it
// names a folder.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"
#include "StandIn/CoreFoundation/CFString.h"

#include <string>

namespace StandIn
{
namespace CoreFoundation
{

class CCFURL : public CCFObject
{
public:
	CCFURL(std::string path, bool isDirectory);

	const std::string& GetPath() const { return m_Path; }
	bool IsDirectory() const { return m_IsDirectory; }
	bool Equals(const CCFObject& other) const override;

private:
	std::string m_Path;
	bool m_IsDirectory;
};

} // namespace CoreFoundation
} // namespace StandIn

using CFURLHandle = StandIn::CoreFoundation::CCFURL*;

// A file URL (count 1) from a POSIX path. Null when the path is null, empty, or not absolute.
CFURLHandle CFURLCreateWithFileSystemPath(CFStringHandle path, bool isDirectory);
// A new string (count 1) with the URL's path; null for null.
CFStringHandle CFURLCopyFileSystemPath(CFURLHandle url);
bool CFURLIsDirectory(CFURLHandle url);
CFURLHandle CFAsURL(CFTypeHandle value);
