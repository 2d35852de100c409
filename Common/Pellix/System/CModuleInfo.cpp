#include "Pellix/System/CModuleInfo.h"

#include <cstring>
#include <memory>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace Pellix
{
namespace System
{
namespace
{
char* CopyText(const char* text)
{
	const size_t length = strlen(text);
	char* copy = new char[length + 1];
	memcpy(copy, text, length + 1);
	return copy;
}

// The executable's path, or null when the system does not tell it. The link's target length is not
// known in advance, so the buffer grows until the whole target fits.
char* ReadExecutablePath()
{
	// Far beyond any real path; only stops a broken file system from growing the buffer forever.
	const size_t maxSize = 1 << 16;
	for (size_t size = 256; size <= maxSize; size *= 2)
	{
		std::unique_ptr<char[]> buffer(new char[size]);
		const ssize_t length = readlink("/proc/self/exe", buffer.get(), size);
		if (length <= 0)
			return nullptr;
		if (static_cast<size_t>(length) < size)
		{
			buffer[static_cast<size_t>(length)] = '\0';
			return buffer.release();
		}
	}
	return nullptr;
}

bool FindImage(const void* address, const void*& base, const char*& path, bool& isMainProgram)
{
	Dl_info info;
	link_map* map = nullptr;
	if (address == nullptr || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
	    info.dli_fbase == nullptr)
		return false;
	base = info.dli_fbase;
	path = info.dli_fname;
	// The loader names the main program only by the way it was started (argv[0]), which may be
	// relative to a folder the process has since left.
	isMainProgram = map != nullptr && (map->l_name == nullptr || map->l_name[0] == '\0');
	return true;
}
} // namespace

CModuleInfo::CModuleInfo() : m_BaseAddress(nullptr), m_Path(nullptr) {}

CModuleInfo::CModuleInfo(const void* address) : m_BaseAddress(nullptr), m_Path(nullptr)
{
	Fill(address);
}

CModuleInfo::~CModuleInfo()
{
	Reset();
}

void CModuleInfo::Reset()
{
	delete[] m_Path;
	m_Path = nullptr;
	m_BaseAddress = nullptr;
}

void CModuleInfo::Fill(const void* address)
{
	Reset();
	const void* base = nullptr;
	const char* path = nullptr;
	bool isMainProgram = false;
	if (FindImage(address, base, path, isMainProgram))
	{
		m_BaseAddress = base;
		if (isMainProgram)
			m_Path = ReadExecutablePath();
		else if (path != nullptr)
			m_Path = CopyText(path);
		return;
	}
	m_BaseAddress = address;
	m_Path = ReadExecutablePath();
}

const char* CModuleInfo::GetPath() const
{
	return m_Path != nullptr ? m_Path : "";
}

const char* CModuleInfo::GetFileName() const
{
	if (m_Path == nullptr)
		return "";
	const char* slash = strrchr(m_Path, '/');
	return slash != nullptr ? slash + 1 : m_Path;
}

CModuleInfo& GetModuleInfo(CModuleInfo& info, void (*function)())
{
	const void* address = function != nullptr ? reinterpret_cast<const void*>(function)
	                                          : reinterpret_cast<const void*>(&ReadExecutablePath);
	const void* base = nullptr;
	const char* path = nullptr;
	bool isMainProgram = false;
	info.Fill(FindImage(address, base, path, isMainProgram) ? base : nullptr);
	return info;
}
} // namespace System
} // namespace Pellix
