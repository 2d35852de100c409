#include "Pellix/DataModel/GUIWidgets/CMultiBitmapLinearDrawer.h"

#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"

#include <algorithm>
#include <cmath>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

const float kHitThreshold = 0.2f;

// One piece of the course, cut from the set at the same place it is drawn. The caller has made sure
// that every coordinate lies within the painter's size.
void DrawPiece(const Graphics::CImageCatalog& set, int32_t index, Graphics::IDrawSurface& surface, int64_t x,
               int64_t y, int64_t width, int64_t height)
{
	if (width <= 0 || height <= 0)
		return;
	const Core::C2DRectangle piece(static_cast<int32_t>(x), static_cast<int32_t>(y),
	                               static_cast<int32_t>(width), static_cast<int32_t>(height));
	set.DrawImage(index, surface, piece, Core::C2DPoint(piece.x, piece.y));
}

} // namespace

void CMultiBitmapLinearDrawer::SetHorizontal(bool horizontal)
{
	if (horizontal == m_Horizontal)
		return;
	m_Horizontal = horizontal;
	InvalidateAll();
}

void CMultiBitmapLinearDrawer::SetReverse(bool reverse)
{
	if (reverse == m_Reverse)
		return;
	m_Reverse = reverse;
	InvalidateAll();
}

void CMultiBitmapLinearDrawer::SetImageIndex(int32_t index)
{
	if (index == m_ImageIndex)
		return;
	m_ImageIndex = index;
	InvalidateAll();
}

void CMultiBitmapLinearDrawer::SetMarginBefore(int32_t margin)
{
	margin = std::max(margin, 0);
	if (margin == m_MarginBefore)
		return;
	m_MarginBefore = margin;
	InvalidateAll();
}

void CMultiBitmapLinearDrawer::SetMarginAfter(int32_t margin)
{
	margin = std::max(margin, 0);
	if (margin == m_MarginAfter)
		return;
	m_MarginAfter = margin;
	InvalidateAll();
}

void CMultiBitmapLinearDrawer::SetPosition(float position)
{
	// Viewers with a response curve or a zoom may report positions beyond the course; drawn as they
	// are, the filled piece would run past the margins and the empty piece would get a negative size.
	if (std::isnan(position))
		return;
	position = std::min(std::max(position, 0.0f), 1.0f);
	if (position == m_Position)
		return;
	m_Position = position;
	InvalidateAll();
}

int64_t CMultiBitmapLinearDrawer::GetCourseLength() const
{
	const Core::C2DPoint size = GetSize();
	return int64_t{m_Horizontal ? size.x : size.y} - m_MarginBefore - m_MarginAfter;
}

void CMultiBitmapLinearDrawer::FitSizeToImages()
{
	Core::C2DPoint size(0, 0);
	for (const Graphics::CImageCatalog* set : {&emptySet, &filledSet})
		for (int32_t i = 0; i < set->GetCount(); ++i)
		{
			const Core::C2DPoint image = set->GetImageSize(i);
			size.x = std::max(size.x, image.x);
			size.y = std::max(size.y, image.y);
		}
	SetSize(size);
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
	const int64_t length = GetCourseLength();
	if (length < 0)
		return;
	const Graphics::CImageCatalog& filled = m_Reverse ? emptySet : filledSet;
	const Graphics::CImageCatalog& empty = m_Reverse ? filledSet : emptySet;
	const Graphics::CImageCatalog& start = m_Position != 0.0f ? filled : empty;
	const Graphics::CImageCatalog& end = m_Position == 1.0f ? filled : empty;
	// Rounding may reach one pixel beyond a length that has no float of its own.
	const int64_t fill =
	    std::min<int64_t>(std::max(RoundPixelProduct(static_cast<float>(length) * m_Position), 0), length);
	const Core::C2DPoint size = GetSize();
	const int64_t m1 = m_MarginBefore;
	const int64_t m2 = m_MarginAfter;
	if (m_Horizontal)
	{
		DrawPiece(start, m_ImageIndex, surface, 0, 0, m1, size.y);
		DrawPiece(filled, m_ImageIndex, surface, m1, 0, fill, size.y);
		DrawPiece(empty, m_ImageIndex, surface, m1 + fill, 0, length - fill, size.y);
		DrawPiece(end, m_ImageIndex, surface, size.x - m2, 0, m2, size.y);
	}
	else
	{
		// The minimum is at the bottom: the margin after is the top one.
		DrawPiece(end, m_ImageIndex, surface, 0, 0, size.x, m2);
		DrawPiece(empty, m_ImageIndex, surface, 0, m2, size.x, length - fill);
		DrawPiece(filled, m_ImageIndex, surface, 0, m2 + length - fill, size.x, fill);
		DrawPiece(start, m_ImageIndex, surface, 0, size.y - m1, size.x, m1);
	}
}

bool CMultiBitmapLinearDrawer::HitTest(const Core::C2DPoint& point) const
{
	const Core::C2DPoint image = emptySet.GetImageSize(m_ImageIndex);
	const int64_t length = m_Horizontal ? image.x : image.y;
	const int64_t filledLength = RoundPixelProduct(static_cast<float>(length) * m_Position);
	const bool inFilled = m_Horizontal ? point.x < filledLength : point.y >= length - filledLength;
	const Graphics::CImageCatalog& set = inFilled ? filledSet : emptySet;
	return set.HitTest(m_ImageIndex, point, Core::C2DPoint(0, 0), kHitThreshold);
}

bool CMultiBitmapLinearDrawer::IsTransparent() const
{
	return emptySet.IsImageTransparent(m_ImageIndex) || filledSet.IsImageTransparent(m_ImageIndex) ||
	       GetCourseLength() < 0;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
