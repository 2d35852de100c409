// A native layer and its size. Nothing in the system makes one; drawing surfaces only draw them.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "StandIn/CoreGraphics/CGLayer.h"

namespace Pellix
{
namespace Graphics
{

class ILayer
{
public:
	virtual CGLayerHandle GetNativeLayer() const = 0;
	// (width, height) in pixels.
	virtual Core::C2DPoint GetSize() const = 0;
	virtual ~ILayer() = default;
};

} // namespace Graphics
} // namespace Pellix
