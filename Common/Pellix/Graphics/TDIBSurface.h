// The software surface of one pixel format: integer lines and points are stored straight into the
// pixels (exact Bresenham pixels), float lines and points are blended by the anti-aliased rasterizer.
#pragma once

#include "Pellix/Graphics/AntiAliasedRasterizer.h"
#include "Pellix/Graphics/CBitmapSurface.h"

#include <cstdint>

namespace Pellix
{
namespace Graphics
{

template <class TIterator>
class TDIBSurface : public CBitmapSurface
{
public:
	using Unit = typename TIterator::Unit;

	TDIBSurface(CGContextHandle bitmap, CGContextHandle context);

	void SetPenColor(const CColor& color) override;
	void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
	void DrawPolyline(const Core::C2DPoint* points, int count) override;
	void DrawPoint(const Core::C2DPoint& point) override;
	void DrawPoints(const Core::C2DPoint* points, int count) override;
	void DrawLineF(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to) override;
	void DrawPolylineF(const Core::C2DFloatPoint* points, int count) override;
	void DrawPointF(const Core::C2DFloatPoint& point) override;
	void DrawPointsF(const Core::C2DFloatPoint* points, int count) override;
	// The platform state, then the restored pen colour.
	void RestoreState() override;
	// Stops the pixel code too.
	CGContextHandle DetachNativeContext() override;

private:
	// Reads origin and clip back from the context; false when there is nothing to draw into (no pixels,
	// an empty clip).
	bool Refresh();
	void StorePoint(const Core::C2DPoint& point, const TPixelTarget<TIterator>& target);
	// Both ends in pixels, relative to the bitmap.
	void StoreLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
	TPixelTarget<TIterator> MakeTarget() const;

	Unit* m_Pixels;
	int m_Width;
	int m_Height;
	ptrdiff_t m_Stride;
	CColor m_PenColor;
	Core::C2DPoint m_Origin;
	Core::C2DFloatPoint m_FloatOrigin;
	// In pixels, always inside the bitmap.
	Core::C2DRectangle m_Clip;
	SFloatClip m_FloatClip;
};

} // namespace Graphics
} // namespace Pellix

#include "Pellix/Graphics/TDIBSurfaceImpl.h"
