#include "Pellix/SkinEngine/CXMLLibrary.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <mutex>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
std::mutex& GetLock()
{
	static std::mutex lock;
	return lock;
}
int g_UseCount = 0;
} // namespace

bool CXMLLibrary::Acquire()
{
	std::lock_guard<std::mutex> guard(GetLock());
	if (g_UseCount == 0)
	{
		try
		{
			xercesc::XMLPlatformUtils::Initialize("en_US");
		}
		catch (...)
		{
			return false;
		}
	}
	++g_UseCount;
	return true;
}

void CXMLLibrary::Release()
{
	std::lock_guard<std::mutex> guard(GetLock());
	if (g_UseCount <= 0)
		return;
	if (--g_UseCount == 0)
		xercesc::XMLPlatformUtils::Terminate();
}

int CXMLLibrary::GetUseCount()
{
	std::lock_guard<std::mutex> guard(GetLock());
	return g_UseCount;
}

} // namespace SkinEngine
} // namespace Pellix
