// Off-screen pixel buffers: buffered light widgets, stretched image copies, masks and plots draw into
// them. A bitmap wraps a native bitmap context with pixel memory and a top-left origin.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "StandIn/CoreGraphics/CGHandles.h"

namespace Pellix
{
namespace Graphics
{

class IDrawSurface;
class IImage;
class IRGBPixelAccess;

class IBitmap
{
public:
	// The context, or null.
	virtual CGContextHandle GetNativeBitmap() const = 0;
	// (0, 0) without a native bitmap.
	virtual Core::C2DPoint GetSize() const = 0;
	virtual int GetBitsPerPixel() const = 0;
	// The first byte of row 0, or null.
	virtual const void* GetConstBits() const = 0;
	virtual void* GetBits() = 0;
	// A surface drawing into the pixels, owned by the caller and deleted before the bitmap; null
	// without pixel memory.
	virtual IDrawSurface* CreateDrawSurface() = 0;
	virtual IDrawSurface* CreateConstDrawSurface() const = 0;
	// Zeroes every byte of the pixels (transparent black for 32 bits).
	virtual void Clear() = 0;
	// An image over the same pixels, owned by the caller.
	virtual IImage* CreateImage() const = 0;
	// Owned by the caller; null without pixel memory or for a depth other than 8, 16, 24 and 32.
	virtual IRGBPixelAccess* CreatePixelAccess() = 0;
	virtual IRGBPixelAccess* CreateConstPixelAccess() const = 0;
	virtual ~IBitmap() = default;
};

// A bitmap whose pixels are shared by clones; the pixels live until the last clone goes.
class ISharedBitmap : public virtual IBitmap
{
public:
	virtual ISharedBitmap* Clone() = 0;
	virtual ISharedBitmap* Clone() const = 0;
	virtual int GetReferenceCount() const = 0;
};

} // namespace Graphics
} // namespace Pellix
