/*
 * Lays out and paints the nine-part frame. SetSize stores the size and runs Layout, which gives
 * each part its image's own size, puts the corners at the box's corners and sizes the edges and
 * centre to fill the space the corners leave. Draw and HitTest work from the rectangles that
 * Layout kept, and IsTransparent checks whether the part images leave gaps. The widget connects
 * the painter as its graphics and starts without mouse sensitivity.
 */
#include "Pellix/DataModel/GUIWidgets/CGUIImageGroupBox.h"

#include "Pellix/Graphics/CSimple2DRegion.h"
#include "Pellix/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// Sizes come from skins: a difference of two ints may leave the int range.
int32_t Saturate(int64_t value)
{
	return static_cast<int32_t>(std::min<int64_t>(
	    std::max<int64_t>(value, std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::max()));
}

// The length left between two parts, never negative.
int32_t Between(int64_t total, int64_t first, int64_t second)
{
	return Saturate(std::max<int64_t>(total - first - second, 0));
}

bool IsEmptySize(const Core::C2DPoint& size)
{
	return size.x == 0 || size.y == 0;
}

bool IsValidPart(int part)
{
	return part >= 0 && part < CImageGroupBoxGraphics::PartsCount;
}

} // namespace

CImageGroupBoxGraphics::CImageGroupBoxGraphics()
{
	// Edges and centre tile their image over the size Layout gives them; the four corners, indices
	// 0 to 3, keep their fill mode.
	for (int part = Top; part <= Center; ++part)
		m_Parts[part].SetFillMode(Graphics::CImageGraphics::Tiled);
}

void CImageGroupBoxGraphics::SetImage(int part, const Graphics::ISharedImage& image,
                                      const Graphics::ISharedBitmap* mask)
{
	if (!IsValidPart(part))
		return;
	m_Parts[part].SetImage(image, mask);
	InvalidateAll();
}

void CImageGroupBoxGraphics::SetAlphaImage(int part, const Graphics::ISharedImage& image,
                                           const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
	if (!IsValidPart(part))
		return;
	m_Parts[part].SetAlphaImage(image, mask, alpha);
	InvalidateAll();
}

void CImageGroupBoxGraphics::SetSize(const Core::C2DPoint& size)
{
	// The base stores the size first, because Layout reads it back through GetSize.
	C2DGraphicsBase::SetSize(size);
	Layout();
}

void CImageGroupBoxGraphics::Layout()
{
	// Each part starts at its image's own size; below, each edge is widened or lengthened along
	// the frame, and the centre is sized both ways.
	for (int part = 0; part < PartsCount; ++part)
	{
		m_Sizes[part] = m_Parts[part].GetImageSize();
		m_Parts[part].SetSize(m_Sizes[part]);
	}
	const Core::C2DPoint box = GetSize();
	const int64_t W = box.x, H = box.y;
	const Core::C2DPoint* s = m_Sizes;
	// Right and Bottom are placed by their own size, the centre after the left edge and below the
	// top edge. Example: a 100×60 box with 10×10 corners puts TopRight at (90, 0) and Top at (10,
	// 0).
	m_Positions[TopLeft] = Core::C2DPoint(0, 0);
	m_Positions[TopRight] = Core::C2DPoint(Saturate(W - s[TopRight].x), 0);
	m_Positions[BottomLeft] = Core::C2DPoint(0, Saturate(H - s[BottomLeft].y));
	m_Positions[BottomRight] = Core::C2DPoint(Saturate(W - s[BottomRight].x), Saturate(H - s[BottomRight].y));
	m_Positions[Top] = Core::C2DPoint(s[TopLeft].x, 0);
	m_Positions[Left] = Core::C2DPoint(0, s[TopLeft].y);
	m_Positions[Right] = Core::C2DPoint(Saturate(W - s[Right].x), s[TopRight].y);
	m_Positions[Bottom] = Core::C2DPoint(s[BottomLeft].x, Saturate(H - s[Bottom].y));
	m_Positions[Center] = Core::C2DPoint(s[Left].x, s[Top].y);
	// Only the stretching dimension of an edge is replaced. Example: corners 60 and 50 wide in a
	// 100-wide box leave Top 0 wide, not −10. The centre reads only dimensions left untouched
	// here, although s aliases m_Sizes.
	m_Sizes[Top].x = Between(W, s[TopLeft].x, s[TopRight].x);
	m_Sizes[Left].y = Between(H, s[TopLeft].y, s[BottomLeft].y);
	m_Sizes[Right].y = Between(H, s[TopRight].y, s[BottomRight].y);
	m_Sizes[Bottom].x = Between(W, s[BottomLeft].x, s[BottomRight].x);
	m_Sizes[Center] = Core::C2DPoint(Between(W, s[Left].x, s[Right].x), Between(H, s[Top].y, s[Bottom].y));
}

Core::C2DRectangle CImageGroupBoxGraphics::GetPartRectangle(int part) const
{
	// An out-of-range part gets an empty rectangle instead of an index past the arrays.
	if (!IsValidPart(part))
		return Core::C2DRectangle();
	return Core::C2DRectangle(m_Positions[part].x, m_Positions[part].y, m_Sizes[part].x, m_Sizes[part].y);
}

void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface& surface,
                                  const Graphics::ISimple2DRegion* region) const
{
	const Core::C2DPoint size = GetSize();
	std::unique_ptr<Graphics::ISimple2DRegion> whole;
	// With no region the whole box is drawn, through a temporary region freed when Draw returns.
	if (region == nullptr)
	{
		whole.reset(new Graphics::CSimple2DRegion(Core::C2DRectangle(0, 0, size.x, size.y)));
		region = whole.get();
	}
	for (int part = 0; part < PartsCount; ++part)
	{
		const Core::C2DRectangle rect = GetPartRectangle(part);
		const Core::C2DRectangle bounds = region->GetIntersectionBounds(rect);
		// Parts outside the region, or of zero size, are skipped before any clone is made.
		if (bounds.width <= 0 || bounds.height <= 0)
			continue;
		// The part draws in its own coordinates: the clipped region is shifted back by its
		// position, the origin moved to it, then moved back so the next part starts from the box's
		// origin.
		std::unique_ptr<Graphics::ISimple2DRegion> partRegion(region->Clone());
		partRegion->IntersectWithRectangle(rect);
		Core::C2DPoint back = m_Positions[part];
		back.Negate();
		partRegion->Offset(back);
		surface.TranslateOrigin(m_Positions[part]);
		m_Parts[part].Draw(surface, partRegion.get());
		surface.TranslateOrigin(back);
	}
}

bool CImageGroupBoxGraphics::HitTest(const Core::C2DPoint& point) const
{
	// Parts are tried in index order; a point inside a rectangle whose image misses can still hit
	// a later part.
	for (int part = 0; part < PartsCount; ++part)
	{
		const Core::C2DRectangle rect = GetPartRectangle(part);
		if (!rect.Contains(point))
			continue;
		// Inside the rectangle, so the difference fits.
		if (m_Parts[part].HitTest(Core::C2DPoint(point.x - rect.x, point.y - rect.y)))
			return true;
	}
	return false;
}

bool CImageGroupBoxGraphics::IsTransparent() const
{
	// A part counts as empty when its image has zero width or height.
	bool empty[PartsCount];
	int emptyCount = 0;
	for (int part = 0; part < PartsCount; ++part)
	{
		// A part never given an image shows through.
		if (m_Parts[part].IsTransparent())
			return true;
		empty[part] = IsEmptySize(m_Parts[part].GetImageSize());
		emptyCount += empty[part] ? 1 : 0;
	}
	// With every part empty nothing is drawn.
	if (emptyCount == PartsCount)
		return true;
	// The centre alone fills the whole box.
	if (emptyCount == PartsCount - 1 && !empty[Center])
		return false;
	// A row or a column mixing empty and filled parts leaves a gap.
	static const int kLines[6][3] = {
	    {TopLeft, Top, TopRight},    {Left, Center, Right}, {BottomLeft, Bottom, BottomRight},
	    {TopLeft, Left, BottomLeft}, {Top, Center, Bottom}, {TopRight, Right, BottomRight},
	};
	// Example: TopLeft and TopRight filled with Top empty leaves a hole in the top row, so the box
	// shows through.
	for (const int* line : kLines)
		if (empty[line[0]] != empty[line[1]] || empty[line[1]] != empty[line[2]])
			return true;
	// Each of the six rows and columns is all filled or all empty.
	return false;
}

CGUIImageGroupBox::CGUIImageGroupBox()
{
	// The painter stays connected until the destructor disconnects it.
	ConnectGraphics();
	SetMouseSensitive(false);
}

CGUIImageGroupBox::~CGUIImageGroupBox()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
