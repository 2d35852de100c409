// The size of something laid out or drawn in two dimensions (painters, light widgets, layout cells),
// with an event fired when it changes.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Core/IEventProvider.h"

namespace Pellix
{
namespace Graphics
{

class IConst2DSize
{
public:
	// (width, height).
	virtual Core::C2DPoint GetSize() const = 0;
	virtual Core::IEventProvider& GetSizeChangedEvent() const = 0;
	virtual ~IConst2DSize() = default;
};

class I2DSize : public virtual IConst2DSize
{
public:
	virtual void SetSize(const Core::C2DPoint& size) = 0;
};

} // namespace Graphics
} // namespace Pellix
