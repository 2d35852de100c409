/*
 * Paints one image held in slot 0 of a one-slot catalog, either once, as tiles or stretched.
 * Stretching goes through a cached bitmap of the painter's size. The cache's bytes are taken from
 * and given back to the process-wide drawing-cache budget. Setting a new image only marks the
 * cache dirty, and the next stretched draw or hit test renders it again. When the budget refuses,
 * Draw stretches the image straight onto the surface, clipped to the update.
 */
#include "Pellix/Graphics/CImageGraphics.h"

#include "Pellix/Graphics/CPixelBudget.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/IImage.h"
#include "Pellix/Graphics/ISimple2DRegion.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace Pellix
{
namespace Graphics
{

namespace
{

// A mask pixel's grey, as a fraction of 255, must exceed this value for the point to be hit.
const float kHitThreshold = 0.2f;

// Clamps a 64-bit position into int32, so 3,000,000,000 becomes 2,147,483,647.
int32_t Saturate(int64_t value)
{
	return static_cast<int32_t>(std::min<int64_t>(
	    std::max<int64_t>(value, std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::max()));
}

// A null region means the whole painter needs updating.
Core::C2DRectangle UpdateRectangle(const ISimple2DRegion* region, const Core::C2DPoint& size)
{
	return region != nullptr ? region->GetBounds() : Core::C2DRectangle(0, 0, size.x, size.y);
}

} // namespace

// One slot, which starts empty, and a stretch cache with no pixels.
CImageGraphics::CImageGraphics() : m_Catalog(1), m_StretchedBitmap(Core::C2DPoint(0, 0), 32) {}

void CImageGraphics::SetImage(const ISharedImage& image, const ISharedBitmap* mask)
{
	m_Catalog.SetNormalImage(0, image, mask);
	// The cache is re-rendered lazily, at the next stretched draw or hit test.
	m_StretchedBitmapDirty = true;
}

void CImageGraphics::SetAlphaImage(const ISharedImage& image, const ISharedBitmap* mask, unsigned char alpha)
{
	m_Catalog.SetAlphaImage(0, image, mask, alpha);
	m_StretchedBitmapDirty = true;
}

void CImageGraphics::SetFillMode(int mode)
{
	// Setting the same mode again skips the repaint.
	if (mode == m_FillMode)
		return;
	m_FillMode = mode;
	InvalidateAll();
}

Core::C2DPoint CImageGraphics::GetImageSize() const
{
	return m_Catalog.GetImageSize(0);
}

void CImageGraphics::FitSizeToImage()
{
	SetSize(GetImageSize());
}

bool CImageGraphics::IsTransparent() const
{
	return m_Catalog.IsImageTransparent(0);
}

CImageGraphics::~CImageGraphics()
{
	// Hands the cache's bytes back so the process-wide budget does not leak.
	ReleaseStretchedBitmap();
}

void CImageGraphics::ReleaseStretchedBitmap() const
{
	m_StretchedBitmap.Resize(Core::C2DPoint(0, 0));
	// This gives 0 when nothing is held, so the call is harmless to repeat.
	CDrawingCacheBudget::Give(m_StretchedBytes);
	m_StretchedBytes = 0;
}

bool CImageGraphics::UpdateStretchedBitmap() const
{
	const Core::C2DPoint size = GetSize();
	// A painter with no area keeps no cache. Draw then finds nothing to stretch either.
	if (size.x <= 0 || size.y <= 0)
		return false;
	// A zero byte count covers the first use and a cache refused earlier, even when the sizes
	// already match.
	if (size != m_StretchedBitmap.GetSize() || m_StretchedBytes == 0)
	{
		ReleaseStretchedBitmap();
		// Four bytes per pixel, so 800 × 600 takes 1,920,000 bytes.
		const size_t bytes = static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4;
		// After a refusal nothing is held and the bitmap stays 0 × 0, so the next call tries
		// again.
		if (!CDrawingCacheBudget::Take(bytes))
			return false;
		m_StretchedBytes = bytes;
		m_StretchedBitmap.Resize(size);
		m_StretchedBitmapDirty = true;
	}
	if (!m_StretchedBitmapDirty)
		return true;
	// Images are drawn over what is there: the previous rendering goes first, or a new image with
	// transparent parts would show the old one through them.
	m_StretchedBitmap.Clear();
	const Core::C2DPoint imageSize = GetImageSize();
	std::unique_ptr<IDrawSurface> surface(m_StretchedBitmap.CreateDrawSurface());
	// Without an image, or without a surface, the cache stays cleared and blank.
	if (surface && imageSize.x > 0 && imageSize.y > 0)
	{
		const Core::C2DPoint bitmapSize = m_StretchedBitmap.GetSize();
		surface->DrawImageStretched(m_Catalog.GetElementImage(0),
		                            Core::C2DRectangle(0, 0, imageSize.x, imageSize.y),
		                            Core::C2DRectangle(0, 0, bitmapSize.x, bitmapSize.y));
	}
	m_StretchedBitmapDirty = false;
	return true;
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* region) const
{
	const Core::C2DRectangle rect = UpdateRectangle(region, GetSize());
	const Core::C2DPoint position(rect.x, rect.y);
	switch (m_FillMode)
	{
	case Stretched:
		// The fallback draws into the whole painter's size, and the clip limits it to the update.
		if (!UpdateStretchedBitmap())
		{
			// Without a cache the image is stretched straight onto the surface, within the update.
			const Core::C2DPoint imageSize = GetImageSize();
			const Core::C2DPoint size = GetSize();
			if (imageSize.x <= 0 || imageSize.y <= 0 || size.x <= 0 || size.y <= 0)
				break;
			surface.SaveState();
			surface.ClipToRectangle(rect);
			surface.DrawImageStretched(m_Catalog.GetElementImage(0),
			                           Core::C2DRectangle(0, 0, imageSize.x, imageSize.y),
			                           Core::C2DRectangle(0, 0, size.x, size.y));
			surface.RestoreState();
		}
		else if (IsTransparent())
			surface.DrawBitmapWithAlpha(m_StretchedBitmap, position, position,
			                            Core::C2DPoint(rect.width, rect.height), 255);
		else
			surface.DrawBitmap(m_StretchedBitmap, position, position,
			                   Core::C2DPoint(rect.width, rect.height));
		break;
	case Tiled:
		DrawTiles(surface, rect);
		break;
	default:
		// This branch serves Once and any unknown mode: the image is drawn at (0, 0), cut to the
		// update.
		m_Catalog.DrawImage(0, surface, rect, position);
		break;
	}
}

void CImageGraphics::DrawTiles(IDrawSurface& surface, const Core::C2DRectangle& update) const
{
	const Core::C2DPoint imageSize = GetImageSize();
	const int32_t iw = imageSize.x, ih = imageSize.y;
	if (iw <= 0 || ih <= 0)
		return;
	// Tiles outside the clip cannot show; without this bound a huge painter of small tiles would take
	// billions of draws.
	const Core::C2DRectangle rect = update.GetIntersection(surface.GetClipRectangle());
	if (rect.width <= 0 || rect.height <= 0)
		return;
	// The % operator keeps the sign. With an image width of 100, a clip x of 250 starts the first
	// tile at source x 50, while a negative x gives a negative sx, which the catalog then cuts.
	const int32_t ox = rect.x % iw;
	const int32_t oy = rect.y % ih;
	// Positions in 64 bits: the clip may lie near the end of the int32 range.
	int64_t rh = rect.height;
	// The first row is only as tall as what is left of the image below oy.
	int32_t th = static_cast<int32_t>(std::min<int64_t>(ih - oy, rh));
	int32_t sy = oy;
	int64_t dy = rect.y;
	for (;;)
	{
		int32_t sx = ox;
		int32_t tw = static_cast<int32_t>(std::min<int64_t>(iw - ox, rect.width));
		int64_t dx = rect.x;
		int64_t rw = rect.width;
		while (rw > 0)
		{
			// Every tile lies inside the image but those of a region starting left of or above the
			// painter, which the catalog cuts.
			const Core::C2DRectangle source(sx, sy, tw, th);
			const Core::C2DPoint destination(Saturate(dx), Saturate(dy));
			// Only tiles proven to lie inside the image take the path that skips cutting.
			if (sx >= 0 && sy >= 0 && tw <= iw - sx && th <= ih - sy)
				m_Catalog.DrawImagePartInside(0, surface, source, destination);
			else
				m_Catalog.DrawImage(0, surface, source, destination);
			rw -= tw;
			dx += tw;
			sx = 0;
			// After the first column, tiles start at the image's left edge and are a full width,
			// or whatever width remains.
			tw = static_cast<int32_t>(std::min<int64_t>(iw, rw));
		}
		rh -= th;
		if (rh <= 0)
			break;
		dy += th;
		sy = 0;
		th = static_cast<int32_t>(std::min<int64_t>(ih, rh));
	}
}

bool CImageGraphics::HitTest(const Core::C2DPoint& point) const
{
	switch (m_FillMode)
	{
	case Tiled:
	{
		const Core::C2DPoint imageSize = GetImageSize();
		if (imageSize.x <= 0 || imageSize.y <= 0)
			return false;
		// Wraps the point into one tile. A negative coordinate stays negative, so it falls outside
		// the image and misses.
		return m_Catalog.HitTest(0, Core::C2DPoint(point.x % imageSize.x, point.y % imageSize.y),
		                         Core::C2DPoint(0, 0), kHitThreshold);
	}
	case Stretched:
		// The result only prepares the cache. Every point of a stretched painter counts as a hit.
		UpdateStretchedBitmap();
		return true;
	default:
		return m_Catalog.HitTest(0, point, Core::C2DPoint(0, 0), kHitThreshold);
	}
}

} // namespace Graphics
} // namespace Pellix
