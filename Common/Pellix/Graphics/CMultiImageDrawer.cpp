#include "Pellix/Graphics/CMultiImageDrawer.h"

#include "Pellix/Graphics/IImage.h"
#include "Pellix/Graphics/ISimple2DRegion.h"

#include <algorithm>
#include <limits>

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

Core::C2DPoint MaxImageSize(const CImageCatalog& catalog)
{
	Core::C2DPoint size(0, 0);
	for (int32_t i = 0; i < catalog.GetCount(); ++i)
	{
		const Core::C2DPoint image = catalog.GetImageSize(i);
		size.x = std::max(size.x, image.x);
		size.y = std::max(size.y, image.y);
	}
	return size;
}

int32_t Saturate(int64_t value)
{
	return static_cast<int32_t>(std::min<int64_t>(
	    std::max<int64_t>(value, std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::max()));
}

// The product first, then the truncating division by a count of at least 1. The product is formed in
// 64 bits; when it fits in 32, the division is done in 32 bits, which gives the same quotient at a
// fraction of the cost.
int32_t ScaledFrameStart(int32_t first, int32_t second, int32_t count)
{
	const int64_t product = int64_t{first} * second;
	if (product >= std::numeric_limits<int32_t>::min() && product <= std::numeric_limits<int32_t>::max())
		return static_cast<int32_t>(product) / count;
	return Saturate(product / count);
}

} // namespace

void CMultiImageDrawer::SetImageIndex(int32_t index)
{
	if (index == m_ImageIndex)
		return;
	m_ImageIndex = index;
	InvalidateAll();
}

Core::C2DPoint CMultiImageDrawer::GetMaxImageSize() const
{
	return MaxImageSize(catalog);
}

void CMultiImageDrawer::FitSizeToImages()
{
	SetSize(GetMaxImageSize());
}

void CMultiImageDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) const
{
	const Core::C2DRectangle rect = UpdateRectangle(region, GetSize());
	catalog.DrawImage(m_ImageIndex, surface, rect, Core::C2DPoint(rect.x, rect.y));
}

bool CMultiImageDrawer::HitTest(const Core::C2DPoint& point) const
{
	return catalog.HitTest(m_ImageIndex, point, Core::C2DPoint(0, 0), kHitThreshold);
}

bool CMultiImageDrawer::IsTransparent() const
{
	return catalog.IsImageTransparent(m_ImageIndex);
}

void CMultiFilmStripDrawer::SetImageIndex(int32_t index)
{
	if (index == m_ImageIndex)
		return;
	const int32_t old = m_ImageIndex;
	m_ImageIndex = index;
	// Two states showing one file need no repaint.
	if (!catalog.IsSameImage(index, old))
		InvalidateAll();
}

void CMultiFilmStripDrawer::SetFrameIndex(int32_t index)
{
	if (index == m_FrameIndex)
		return;
	m_FrameIndex = index;
	InvalidateAll();
}

void CMultiFilmStripDrawer::FitSizeToFrames()
{
	Core::C2DPoint size = MaxImageSize(catalog);
	if (vertical)
		size.y /= GetFrameCount();
	else
		size.x /= GetFrameCount();
	SetSize(size);
}

Core::C2DPoint CMultiFilmStripDrawer::GetFrameOffset(const Core::C2DPoint& size) const
{
	// Along the strip: index × length / count, the product first, rounded toward zero.
	const int32_t length = vertical ? size.y : size.x;
	const int32_t count = GetFrameCount();
	if (length != m_SplitLength || count != m_SplitCount)
	{
		m_SplitLength = length;
		m_SplitCount = count;
		m_FrameLength = length % count == 0 ? length / count : -1;
	}
	// A strip of whole frames: index × length / count is exactly index × frame length.
	const int32_t start = m_FrameLength >= 0 ? Saturate(int64_t{m_FrameIndex} * m_FrameLength)
	                                         : ScaledFrameStart(m_FrameIndex, length, count);
	return vertical ? Core::C2DPoint(0, start) : Core::C2DPoint(start, 0);
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) const
{
	const Core::C2DRectangle rect = UpdateRectangle(region, GetSize());
	const Core::C2DPoint offset = GetFrameOffset(catalog.GetImageSize(m_ImageIndex));
	const Core::C2DRectangle source(Saturate(int64_t{rect.x} + offset.x),
	                                Saturate(int64_t{rect.y} + offset.y), rect.width, rect.height);
	catalog.DrawImage(m_ImageIndex, surface, source, Core::C2DPoint(rect.x, rect.y));
}

bool CMultiFilmStripDrawer::HitTest(const Core::C2DPoint& point) const
{
	// The slot is looked up once: a dragged knob is hit-tested at every event.
	const CImageElement* element = catalog.GetElement(m_ImageIndex);
	if (element == nullptr)
		return false;
	const Core::C2DPoint size = element->GetImage().GetSize();
	const Core::C2DPoint offset = GetFrameOffset(size);
	return element->HitTest(Saturate(int64_t{point.x} + offset.x), Saturate(int64_t{point.y} + offset.y),
	                        kHitThreshold, size);
}

bool CMultiFilmStripDrawer::IsTransparent() const
{
	return catalog.IsImageTransparent(m_ImageIndex);
}

} // namespace Graphics
} // namespace Pellix
