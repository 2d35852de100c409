#include "Pellix/Graphics/CMultiImageDrawer.h"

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

Core::C2DPoint CMultiFilmStripDrawer::GetFrameOffset() const
{
	const Core::C2DPoint size = catalog.GetImageSize(m_ImageIndex);
	// The product first, then the truncating division, in 64 bits.
	if (vertical)
		return Core::C2DPoint(0, Saturate(int64_t{size.y} * m_FrameIndex / GetFrameCount()));
	return Core::C2DPoint(Saturate(int64_t{m_FrameIndex} * size.x / GetFrameCount()), 0);
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) const
{
	const Core::C2DRectangle rect = UpdateRectangle(region, GetSize());
	const Core::C2DPoint offset = GetFrameOffset();
	const Core::C2DRectangle source(Saturate(int64_t{rect.x} + offset.x), Saturate(int64_t{rect.y} + offset.y),
	                                rect.width, rect.height);
	catalog.DrawImage(m_ImageIndex, surface, source, Core::C2DPoint(rect.x, rect.y));
}

bool CMultiFilmStripDrawer::HitTest(const Core::C2DPoint& point) const
{
	const Core::C2DPoint offset = GetFrameOffset();
	const Core::C2DPoint framePoint(Saturate(int64_t{point.x} + offset.x), Saturate(int64_t{point.y} + offset.y));
	return catalog.HitTest(m_ImageIndex, framePoint, Core::C2DPoint(0, 0), kHitThreshold);
}

bool CMultiFilmStripDrawer::IsTransparent() const
{
	return catalog.IsImageTransparent(m_ImageIndex);
}

} // namespace Graphics
} // namespace Pellix
