// Something attached to sources (listeners, links) that can let go of all of them at once.
#pragma once

namespace Pellix
{
namespace Core
{

class IDisconnect
{
public:
	virtual void Disconnect() = 0;
	virtual ~IDisconnect() = default;
};

} // namespace Core
} // namespace Pellix
