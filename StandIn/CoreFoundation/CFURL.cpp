/*
 * File URL values are a path string plus a directory flag. They are created only from absolute
 * POSIX paths and compared on both parts.
 */
#include "StandIn/CoreFoundation/CFURL.h"

namespace StandIn
{
namespace CoreFoundation
{

CCFURL::CCFURL(std::string path, bool isDirectory)
    : CCFObject(ECFKind::URL), m_Path(std::move(path)), m_IsDirectory(isDirectory)
{
}

bool CCFURL::Equals(const CCFObject& other) const
{
	if (other.GetKind() != ECFKind::URL)
		return false;
	const auto& url = static_cast<const CCFURL&>(other);
	return url.m_Path == m_Path && url.m_IsDirectory == m_IsDirectory;
}

} // namespace CoreFoundation
} // namespace StandIn

using StandIn::CoreFoundation::CCFURL;
using StandIn::CoreFoundation::ECFKind;

CFURLHandle CFURLCreateWithFileSystemPath(CFStringHandle path, bool isDirectory)
{
	// Only the leading '/' is checked. The path is copied as it is, without normalising dots or
	// repeated slashes.
	if (path == nullptr || path->GetText().empty() || path->GetText()[0] != '/')
		return nullptr;
	return new CCFURL(path->GetText(), isDirectory);
}

CFStringHandle CFURLCopyFileSystemPath(CFURLHandle url)
{
	if (url == nullptr)
		return nullptr;
	// The path goes through CFStringCreateWithBytes again. The caller gets a new string of its own
	// with one reference, not a view of the URL's text.
	return CFStringCreateWithBytes(url->GetPath().data(), static_cast<long>(url->GetPath().size()));
}

bool CFURLIsDirectory(CFURLHandle url)
{
	return url != nullptr && url->IsDirectory();
}

CFURLHandle CFAsURL(CFTypeHandle value)
{
	return value != nullptr && value->GetKind() == ECFKind::URL ? static_cast<CFURLHandle>(value) : nullptr;
}
