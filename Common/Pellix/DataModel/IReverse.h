// The reverse setting shared by viewer configurations and parameter links: a reversed object maps
// its positions or values the other way round.
#pragma once

#include "Pellix/Core/IEventProvider.h"

namespace Pellix
{
namespace DataModel
{

class IReverse
{
public:
	virtual void SetReverse(bool reverse) = 0;
	virtual bool IsReverse() const = 0;
	virtual Core::IEventProvider& GetReverseChangedEvent() const = 0;
	virtual ~IReverse() = default;
};

} // namespace DataModel
} // namespace Pellix
