// The XML library is initialised once for the whole process: a skin (GUI thread) and a model file
// (message-loop thread) may be read at the same time, and the library's own start and stop are
// not safe to run from two threads.
#pragma once

namespace Pellix
{
namespace SkinEngine
{

class CXMLLibrary
{
public:
	// Counted under a lock: the first use initialises the library (message locale "en_US"), the
	// last release terminates it. False, with nothing to release, when initialisation failed.
	static bool Acquire();
	static void Release();
	static int GetUseCount();
};

// Holds the library for one scope.
class CXMLLibraryUse
{
public:
	CXMLLibraryUse() : m_Acquired(CXMLLibrary::Acquire()) {}
	~CXMLLibraryUse()
	{
		if (m_Acquired)
			CXMLLibrary::Release();
	}
	CXMLLibraryUse(const CXMLLibraryUse&) = delete;
	CXMLLibraryUse& operator=(const CXMLLibraryUse&) = delete;
	bool IsAcquired() const { return m_Acquired; }

private:
	bool m_Acquired;
};

} // namespace SkinEngine
} // namespace Pellix
