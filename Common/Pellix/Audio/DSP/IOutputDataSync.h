// Decides when a filter's output values are due to be published, counting samples against a
// refresh period.
#pragma once

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class IOutputDataSync
{
public:
	virtual bool IsDue() const = 0;
	virtual void Acknowledge() = 0;
	// Publications per second.
	virtual void SetRefreshRate(double rate) = 0;
	virtual double GetRefreshRate() const = 0;
	virtual ~IOutputDataSync() = default;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
