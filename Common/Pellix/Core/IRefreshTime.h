// The refresh period, in milliseconds, of something that polls or redraws on a timer.
#pragma once

namespace Pellix
{
namespace Core
{

class IRefreshTime
{
public:
	virtual void SetRefreshTime(int milliseconds) = 0;
	virtual int GetRefreshTime() const = 0;
	virtual ~IRefreshTime() = default;
};

} // namespace Core
} // namespace Pellix
