// Something that draws itself on a drawing surface and says which of its points it covers.
#pragma once

#include "Pellix/Core/C2DRectangle.h"

namespace Pellix
{
namespace Graphics
{

class IDrawSurface;
class ISimple2DRegion;

class I2DDrawer
{
public:
	// Draws at least the region (in the drawer's coordinates), or everything when region is null; the
	// surface's clip limits what shows.
	virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const = 0;
	// Whether the point (in the drawer's coordinates) belongs to the drawer.
	virtual bool HitTest(const Core::C2DPoint& point) const = 0;
	virtual ~I2DDrawer() = default;
};

} // namespace Graphics
} // namespace Pellix
