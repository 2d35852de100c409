/*
 * Holds a catalog entry's image and its optional hit mask, and draws the image either unchanged or
 * with a constant opacity. Hit testing goes through the mask when there is one, and through the
 * image's bounds otherwise. Each Draw variant passes straight to a drawing helper or to the
 * surface. DrawPartInside hands its source rectangle to the surface without cutting it to the
 * image.
 */
#include "Pellix/Graphics/CImageElement.h"

#include "Pellix/Graphics/IBitmap.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/IImage.h"
#include "Pellix/Graphics/ImageDrawing.h"
#include "Pellix/Graphics/ImageOperations.h"

namespace Pellix
{
namespace Graphics
{

CImageElement::~CImageElement()
{
	delete m_Image;
	delete m_Mask;
}

bool CImageElement::HitTest(int64_t x, int64_t y, float threshold) const
{
	if (m_Mask != nullptr)
		return HitTestMask(x, y, threshold);
	// Without a mask this falls through to the inline overload, which hits anywhere inside the
	// image's own size.
	return HitTest(x, y, threshold, m_Image->GetSize());
}

bool CImageElement::HitTestMask(int64_t x, int64_t y, float threshold) const
{
	const Core::C2DPoint size = m_Mask->GetSize();
	// The bounds are the mask's own size, not the image's. Passing this check also keeps the int32
	// casts below in range.
	if (x < 0 || x >= size.x || y < 0 || y >= size.y)
		return false;
	const CColor c = GetBitmapPixel(*m_Mask, Core::C2DPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)));
	// The green channel is weighted twice. White (255, 255, 255) gives 1020 >> 2 = 255, about 1.0.
	// Pure red gives 63, about 0.247, which still beats a threshold of 0.2.
	const int grey = (c.r + 2 * c.g + c.b) >> 2;
	return static_cast<float>(grey) * 0.003921569f > threshold;
}

void CNormalImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const
{
	DrawImageAt(GetImage(), surface, destination);
}

void CNormalImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                   const Core::C2DPoint& destination) const
{
	DrawImagePart(GetImage(), surface, source, destination);
}

void CNormalImageElement::DrawPartInside(IDrawSurface& surface, const Core::C2DRectangle& source,
                                         const Core::C2DPoint& destination) const
{
	surface.DrawImage(GetImage(), Core::C2DPoint(source.x, source.y), destination,
	                  Core::C2DPoint(source.width, source.height));
}

bool CNormalImageElement::IsTransparent() const
{
	// The image's own alpha channel is ignored, so a normal element always counts as opaque.
	return false;
}

void CAlphaImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const
{
	DrawImageAtWithAlpha(GetImage(), surface, destination, m_Alpha);
}

void CAlphaImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                  const Core::C2DPoint& destination) const
{
	DrawImagePartWithAlpha(GetImage(), surface, source, destination, m_Alpha);
}

void CAlphaImageElement::DrawPartInside(IDrawSurface& surface, const Core::C2DRectangle& source,
                                        const Core::C2DPoint& destination) const
{
	surface.DrawImageWithAlpha(GetImage(), Core::C2DPoint(source.x, source.y), destination,
	                           Core::C2DPoint(source.width, source.height), m_Alpha);
}

bool CAlphaImageElement::IsTransparent() const
{
	return true;
}

} // namespace Graphics
} // namespace Pellix
