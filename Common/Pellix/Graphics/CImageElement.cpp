#include "Pellix/Graphics/CImageElement.h"

#include "Pellix/Graphics/IBitmap.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/IImage.h"
#include "Pellix/Graphics/ImageDrawing.h"

namespace Pellix
{
namespace Graphics
{

CImageElement::~CImageElement()
{
	delete m_Image;
	delete m_Mask;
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
