// The refresh period, in milliseconds, of something that polls or redraws on a timer.
#pragma once

namespace Pellix
{
namespace Core
{

class IRefreshTime
{
public:
	static const char* GetInterfaceID() { return "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"; }

	virtual void SetRefreshTime(int milliseconds) = 0;
	virtual int GetRefreshTime() const = 0;
	virtual ~IRefreshTime() = default;
};

} // namespace Core
} // namespace Pellix
