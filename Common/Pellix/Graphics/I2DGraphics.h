// A painter: gives a light widget its look (also the icon of an action). It has a size, draws itself
// into the rectangle (0, 0, width, height) of its own coordinates, hit-tests points there, says whether
// what lies beneath shows through, and announces size changes and parts of its picture to draw again.
#pragma once

#include "Pellix/Core/IEventProvider.h"
#include "Pellix/Graphics/I2DDrawer.h"
#include "Pellix/Graphics/I2DSize.h"

namespace Pellix
{
namespace Graphics
{

class I2DGraphics : public virtual I2DDrawer, public virtual I2DSize
{
public:
	// Carries the rectangle to draw again, in painter coordinates; it lives on the notifier's stack
	// during the notification.
	virtual Core::TIArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() const = 0;
	// True when some pixel of the rectangle is not covered with opaque colour.
	virtual bool IsTransparent() const = 0;
};

} // namespace Graphics
} // namespace Pellix
