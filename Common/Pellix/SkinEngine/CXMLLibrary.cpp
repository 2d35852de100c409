/*
 * Starts the XML library at most once per process, with a fast path that takes no lock after
 * success.
 */
#include "Pellix/SkinEngine/CXMLLibrary.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <atomic>
#include <mutex>

namespace Pellix
{
namespace SkinEngine
{

bool CXMLLibrary::Initialize()
{
	static std::atomic<bool> initialised(false);
	if (initialised.load(std::memory_order_acquire))
		return true;
	static std::mutex lock;
	std::lock_guard<std::mutex> guard(lock);
	// Checked again under the lock, because another thread may have finished the initialisation
	// while this one waited.
	if (initialised.load(std::memory_order_relaxed))
		return true;
	try
	{
		xercesc::XMLPlatformUtils::Initialize("en_US");
	}
	catch (...)
	{
		return false;
	}
	initialised.store(true, std::memory_order_release);
	return true;
}

} // namespace SkinEngine
} // namespace Pellix
