// A rectangle of the layout: an integer size at an integer position inside its parent group, with a
// displayed flag and a layout-enabled flag. Sizes are computed bottom-up (ComputeSize) and positions
// handed out top-down (ArrangeChildren); a change climbs the tree only while sizes keep changing.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Graphics/I2DSize.h"

namespace Pellix
{
namespace Layout
{

class IGroupLayoutCell;

class ILayoutCell : public virtual Graphics::I2DSize
{
public:
	// GetSize, GetSizeChangedEvent and SetSize come from I2DSize; sizes are (width, height).

	// Removes all children (groups).
	virtual void Clear() = 0;
	// Computes the size, then arranges at the point (top-left, in the parent's coordinates), whether
	// or not the layout is enabled.
	virtual void PlaceAt(const Core::C2DPoint& position) = 0;
	// PlaceAt the stored position.
	virtual void Relayout() = 0;
	virtual void ComputeSize() = 0;
	// Stores the position and lays the children out.
	virtual void ArrangeChildren(const Core::C2DPoint& position) = 0;

	virtual bool HasParent() const = 0;
	// Not owned.
	virtual void SetParent(IGroupLayoutCell* parent) = 0;
	// Leaves the parent group (unlinked there, never deleted by it) and forgets it.
	virtual void DetachFromParent() = 0;

	virtual void SetDisplayed(bool displayed) = 0;
	virtual bool IsDisplayed() const = 0;
	// False when this cell or any ancestor is hidden.
	virtual bool IsReallyDisplayed() const = 0;

	virtual void SetLayoutEnabled(bool enabled) = 0;
	virtual bool IsLayoutEnabled() const = 0;
	// Marks the size dirty and, when the layout is enabled, recomputes and lays out as far up the
	// tree as sizes change.
	virtual void UpdateLayout() = 0;
};

} // namespace Layout
} // namespace Pellix
