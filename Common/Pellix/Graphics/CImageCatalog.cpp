/*
 * Owns a resizable array of image elements, each holding an image and an optional mask. The Set
 * functions store clones of the caller's objects, while the Adopt functions take over the
 * caller's. Drawing, sizing and hit tests check the index and skip empty slots. Resize deletes the
 * elements that fall off the end, and the destructor resizes to zero.
 */
#include "Pellix/Graphics/CImageCatalog.h"

#include "Pellix/Graphics/IBitmap.h"
#include "Pellix/Graphics/IImage.h"

#include <algorithm>

namespace Pellix
{
namespace Graphics
{

CImageCatalog::CImageCatalog(int32_t count)
{
	Resize(count);
}

CImageCatalog::~CImageCatalog()
{
	Resize(0);
}

void CImageCatalog::Resize(int32_t count)
{
	// Example: -3 becomes 0, and a count above kMaxCount is cut to it.
	count = std::min(std::max(count, 0), kMaxCount);
	const int32_t old = m_Elements.GetSize();
	// Elements beyond the new size are deleted before SetSize drops their slots.
	for (int32_t i = count; i < old; ++i)
	{
		delete m_Elements[i];
		m_Elements[i] = nullptr;
	}
	m_Elements.SetSize(count);
	// The vector leaves new elements unset.
	for (int32_t i = old; i < count; ++i)
		m_Elements[i] = nullptr;
}

void CImageCatalog::SetElement(int32_t index, CImageElement* element)
{
	// Deletes the old element and stores the new one; the callers check the index first.
	delete m_Elements[index];
	m_Elements[index] = element;
}

void CImageCatalog::SetNormalImage(int32_t index, const ISharedImage& image, const ISharedBitmap* mask)
{
	if (index < 0 || index >= m_Elements.GetSize())
		return;
	SetElement(index, new CNormalImageElement(image.Clone(), mask != nullptr ? mask->Clone() : nullptr));
}

void CImageCatalog::SetAlphaImage(int32_t index, const ISharedImage& image, const ISharedBitmap* mask,
                                  unsigned char alpha)
{
	if (index < 0 || index >= m_Elements.GetSize())
		return;
	SetElement(index,
	           new CAlphaImageElement(image.Clone(), mask != nullptr ? mask->Clone() : nullptr, alpha));
}

void CImageCatalog::AdoptNormalImage(int32_t index, std::unique_ptr<ISharedImage> image,
                                     std::unique_ptr<ISharedBitmap> mask)
{
	// A null image is refused; a null mask is allowed.
	if (index < 0 || index >= m_Elements.GetSize() || image == nullptr)
		return;
	// The element is built while the unique_ptrs still own the image and mask, so they are freed
	// if construction throws; ownership passes only after that.
	std::unique_ptr<CImageElement> element(new CNormalImageElement(image.get(), mask.get()));
	image.release();
	mask.release();
	SetElement(index, element.release());
}

void CImageCatalog::AdoptAlphaImage(int32_t index, std::unique_ptr<ISharedImage> image,
                                    std::unique_ptr<ISharedBitmap> mask, unsigned char alpha)
{
	if (index < 0 || index >= m_Elements.GetSize() || image == nullptr)
		return;
	std::unique_ptr<CImageElement> element(new CAlphaImageElement(image.get(), mask.get(), alpha));
	image.release();
	mask.release();
	SetElement(index, element.release());
}

void CImageCatalog::DrawImage(int32_t index, IDrawSurface& surface, const Core::C2DRectangle& source,
                              const Core::C2DPoint& destination) const
{
	// The lookup written out: a tiled painter comes here for every tile.
	if (index < 0 || index >= m_Elements.GetSize())
		return;
	// An empty slot draws nothing.
	if (const CImageElement* element = m_Elements[index])
		element->DrawPart(surface, source, destination);
}

void CImageCatalog::DrawImagePartInside(int32_t index, IDrawSurface& surface,
                                        const Core::C2DRectangle& source,
                                        const Core::C2DPoint& destination) const
{
	if (index < 0 || index >= m_Elements.GetSize())
		return;
	if (const CImageElement* element = m_Elements[index])
		element->DrawPartInside(surface, source, destination);
}

Core::C2DPoint CImageCatalog::GetImageSize(int32_t index) const
{
	const CImageElement* element = GetElement(index);
	return element != nullptr ? element->GetImage().GetSize() : Core::C2DPoint(0, 0);
}

bool CImageCatalog::IsImageTransparent(int32_t index) const
{
	const CImageElement* element = GetElement(index);
	// An empty slot counts as transparent.
	return element == nullptr || element->IsTransparent();
}

bool CImageCatalog::HitTest(int32_t index, const Core::C2DPoint& point, const Core::C2DPoint& origin,
                            float threshold) const
{
	// With 32-bit coordinates, point.x 2147483647 and origin.x -1 differ by 2147483648, which fits
	// only in the 64-bit sum.
	const CImageElement* element = GetElement(index);
	// In 64 bits: a point far from the origin must not wrap into the image.
	return element != nullptr &&
	       element->HitTest(int64_t{point.x} - origin.x, int64_t{point.y} - origin.y, threshold);
}

bool CImageCatalog::IsSameImage(int32_t first, int32_t second) const
{
	const CImageElement* a = GetElement(first);
	const CImageElement* b = GetElement(second);
	// Compares native handles, so slots filled from clones of one cached image match; an empty
	// slot matches nothing.
	return a != nullptr && b != nullptr && a->GetImage().GetNativeImage() == b->GetImage().GetNativeImage();
}

const IImage& CImageCatalog::GetElementImage(int32_t index) const
{
	// The index must name a filled slot, because the element is dereferenced directly.
	return m_Elements[index]->GetImage();
}

} // namespace Graphics
} // namespace Pellix
