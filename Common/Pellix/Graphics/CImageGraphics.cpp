#include "Pellix/Graphics/CImageGraphics.h"

#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/IImage.h"
#include "Pellix/Graphics/ISimple2DRegion.h"

#include <algorithm>
#include <memory>

namespace Pellix
{
namespace Graphics
{

namespace
{

const float kHitThreshold = 0.2f;

Core::C2DRectangle UpdateRectangle(const ISimple2DRegion* region, const Core::C2DPoint& size)
{
	return region != nullptr ? region->GetBounds() : Core::C2DRectangle(0, 0, size.x, size.y);
}

} // namespace

CImageGraphics::CImageGraphics() : m_Catalog(1), m_StretchedBitmap(Core::C2DPoint(0, 0), 32) {}

void CImageGraphics::SetImage(const ISharedImage& image, const ISharedBitmap* mask)
{
	m_Catalog.SetNormalImage(0, image, mask);
	m_StretchedBitmapDirty = true;
}

void CImageGraphics::SetAlphaImage(const ISharedImage& image, const ISharedBitmap* mask, unsigned char alpha)
{
	m_Catalog.SetAlphaImage(0, image, mask, alpha);
	m_StretchedBitmapDirty = true;
}

void CImageGraphics::SetFillMode(int mode)
{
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

void CImageGraphics::UpdateStretchedBitmap() const
{
	const Core::C2DPoint size = GetSize();
	if (size != m_StretchedBitmap.GetSize())
	{
		m_StretchedBitmap.Resize(size);
		m_StretchedBitmapDirty = true;
	}
	if (!m_StretchedBitmapDirty)
		return;
	// Images are drawn over what is there: the previous rendering goes first, or a new image with
	// transparent parts would show the old one through them.
	m_StretchedBitmap.Clear();
	const Core::C2DPoint imageSize = GetImageSize();
	std::unique_ptr<IDrawSurface> surface(m_StretchedBitmap.CreateDrawSurface());
	if (surface && imageSize.x > 0 && imageSize.y > 0)
	{
		const Core::C2DPoint bitmapSize = m_StretchedBitmap.GetSize();
		surface->DrawImageStretched(m_Catalog.GetElementImage(0), Core::C2DRectangle(0, 0, imageSize.x, imageSize.y),
		                            Core::C2DRectangle(0, 0, bitmapSize.x, bitmapSize.y));
	}
	m_StretchedBitmapDirty = false;
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* region) const
{
	const Core::C2DRectangle rect = UpdateRectangle(region, GetSize());
	const Core::C2DPoint position(rect.x, rect.y);
	switch (m_FillMode)
	{
	case Stretched:
		UpdateStretchedBitmap();
		if (IsTransparent())
			surface.DrawBitmapWithAlpha(m_StretchedBitmap, position, position, Core::C2DPoint(rect.width, rect.height),
			                            255);
		else
			surface.DrawBitmap(m_StretchedBitmap, position, position, Core::C2DPoint(rect.width, rect.height));
		break;
	case Tiled:
		DrawTiles(surface, rect);
		break;
	default:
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
	const int32_t ox = rect.x % iw;
	const int32_t oy = rect.y % ih;
	int32_t rh = rect.height;
	int32_t th = std::min(ih - oy, rh);
	int32_t sy = oy;
	int32_t dy = rect.y;
	for (;;)
	{
		int32_t sx = ox;
		int32_t tw = std::min(iw - ox, rect.width);
		int32_t dx = rect.x;
		int32_t rw = rect.width;
		while (rw > 0)
		{
			m_Catalog.DrawImage(0, surface, Core::C2DRectangle(sx, sy, tw, th), Core::C2DPoint(dx, dy));
			rw -= tw;
			dx += tw;
			sx = 0;
			tw = std::min(iw, rw);
		}
		rh -= th;
		if (rh <= 0)
			break;
		dy += th;
		sy = 0;
		th = std::min(ih, rh);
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
		return m_Catalog.HitTest(0, Core::C2DPoint(point.x % imageSize.x, point.y % imageSize.y), Core::C2DPoint(0, 0),
		                         kHitThreshold);
	}
	case Stretched:
		UpdateStretchedBitmap();
		return true;
	default:
		return m_Catalog.HitTest(0, point, Core::C2DPoint(0, 0), kHitThreshold);
	}
}

} // namespace Graphics
} // namespace Pellix
