// Software drawing surfaces: platform surfaces over a bitmap context whose pixels the process can
// address. They write lines and points straight into the pixels (aliased integer primitives, the
// anti-aliased float ones) and take everything else from the platform surface, which draws into the
// same pixels. Origin and clip are read back from the context before each primitive, so both drawing
// paths agree.
#pragma once

#include "Pellix/Graphics/CBitmap.h"
#include "Platform/Pellix/Graphics/CDrawSurface.h"

namespace Pellix
{
namespace Graphics
{

class CBitmapSurface : public CDrawSurface
{
public:
	// bitmap: the context whose pixels the adapter shows (no reference taken); context: the context to
	// draw on, whose reference the surface takes over. Both are the same context in every use.
	CBitmapSurface(CGContextHandle bitmap, CGContextHandle context);
	~CBitmapSurface() override;

	// The pixel of the drawing point (0, 0): for the top-left-origin contexts of the bitmaps, the sum
	// of every TranslateOrigin offset.
	Core::C2DPoint GetOrigin() const override;
	IBitmap* GetBitmap() override;
	const IBitmap* GetConstBitmap() override;

private:
	CBitmapAdapter m_Adapter;
	// The adapter's height: its context never changes, and the origin is asked before every primitive.
	int64_t m_Height;
};

// For a bitmap context with pixel memory: the software surface of its pixel format, or a plain
// CBitmapSurface (which draws everything through the platform) for another depth or a row length the
// format does not use; the surface takes over the caller's reference. Otherwise null, and the caller
// keeps its reference.
CBitmapSurface* CreateBitmapSurface(CGContextHandle context);

} // namespace Graphics
} // namespace Pellix
