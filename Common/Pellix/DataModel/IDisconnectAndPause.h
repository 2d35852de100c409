// What an owner (the skin model) calls to stop or pause links, connections, multiple links and
// animations that it keeps.
#pragma once

#include "Pellix/Core/IDisconnect.h"

namespace Pellix
{
namespace DataModel
{

class IDisconnectAndPause : public virtual Core::IDisconnect
{
public:
	virtual void Pause(bool pause) = 0;
};

} // namespace DataModel
} // namespace Pellix
