// Read-only pictures held by the platform, shared between everybody who shows them: the image cache
// loads each file once and every widget state holds its own reference.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "StandIn/CoreGraphics/CGImage.h"

namespace Pellix
{
namespace Graphics
{

class IImage
{
public:
	// Null for an empty image.
	virtual CGImageHandle GetNativeImage() = 0;
	virtual CGImageHandle GetNativeImage() const = 0;
	// (width, height) in pixels; (0, 0) for an empty image.
	virtual Core::C2DPoint GetSize() const = 0;
	// 0 for an empty image.
	virtual int GetBitsPerPixel() const = 0;
	virtual ~IImage() = default;
};

// An image whose native image is shared by its clones; it goes with the last of them.
class ISharedImage : public virtual IImage
{
public:
	// A new image sharing the native image, owned by the caller.
	virtual ISharedImage* Clone() = 0;
	virtual ISharedImage* Clone() const = 0;
	// The number of holders of the native image, this one included.
	virtual int GetReferenceCount() const = 0;
};

} // namespace Graphics
} // namespace Pellix
