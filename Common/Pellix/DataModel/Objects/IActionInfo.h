// The description of an action: name, comment and an optional icon graphic.
#pragma once

#include "Pellix/DataModel/IObjectInfo.h"

namespace Pellix
{
namespace Graphics
{
class I2DGraphics;
}

namespace DataModel
{
namespace Objects
{

class IConstActionInfo : public virtual IConstObjectInfo
{
public:
	// Null when the action has no icon.
	virtual const Graphics::I2DGraphics* GetIcon() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo
{
public:
	// Releases the held icon first when it is owned; notifies nothing.
	virtual void SetIcon(const Graphics::I2DGraphics* icon, int ownership) = 0;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
