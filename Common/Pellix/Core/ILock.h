// A lock that can be taken and released; every lock of the framework is recursive, so the thread that
// holds one may take it again (each Lock needs its own Unlock).
#pragma once

namespace Pellix
{
namespace Core
{

class ILock
{
public:
	virtual void Lock() = 0;
	virtual void Unlock() = 0;
	virtual ~ILock() = default;
};

} // namespace Core
} // namespace Pellix
