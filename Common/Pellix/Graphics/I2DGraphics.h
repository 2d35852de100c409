// A drawable 2-D graphics object (the painter of a widget, the icon of an action).
// Only its virtual destructor is declared so far: the drawing operations come with the graphics
// library, which completes this interface.
#pragma once

namespace Pellix
{
namespace Graphics
{

class I2DGraphics
{
public:
	virtual ~I2DGraphics() = default;
};

} // namespace Graphics
} // namespace Pellix
