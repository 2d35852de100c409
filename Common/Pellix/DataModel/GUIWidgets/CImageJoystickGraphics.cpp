/*
 * Places, draws and hit-tests the joystick's thumb. One command listens to both viewers' position
 * events and to the painter's size event; any of them recomputes the thumb's corner and
 * invalidates the old and new thumb rectangles. A second command repaints everything when the
 * pushable state, the look, changes. ComputeThumbPosition maps the two normalised positions into
 * the area inside the margins, with y inverted, and subtracts the hot spot. The image and margin
 * setters also recompute the stored corner, because Draw and HitTest read only that stored value.
 */
#include "Pellix/DataModel/GUIWidgets/CImageJoystickGraphics.h"

#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"
#include "Pellix/Graphics/ISimple2DRegion.h"
#include "Pellix/Layout/LayoutArithmetic.h"

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
// One catalog slot per look of the pushable state.
const int kLooks = 5;
}

CImageJoystickGraphics::CImageJoystickGraphics(const Core::TIConstValue<PushableWidget::EStateValue>& state,
                                               Controls::IParamViewer& xViewer,
                                               Controls::IParamViewer& yViewer)
    : m_ThumbPosition(0, 0), m_HotSpot(-1, -1), m_Thumbs(kLooks), m_State(&state), m_XViewer(&xViewer),
      m_YViewer(&yViewer), m_HMargin(0), m_VMargin(0),
      m_MoveCommand(this, &CImageJoystickGraphics::OnThumbMoved),
      m_LookCommand(this, &CImageJoystickGraphics::OnLookChanged)
{
	// Any of these three events repaints the old and new thumb. Each listener added here is
	// removed in the destructor.
	m_XViewer->GetPositionChangedEvent().AddListener(&m_MoveCommand);
	m_YViewer->GetPositionChangedEvent().AddListener(&m_MoveCommand);
	GetSizeChangedEvent().AddListener(&m_MoveCommand);
	m_State->GetValueChangedEvent().AddListener(&m_LookCommand);
	// With no images yet the thumb is 0 × 0 and the hot spot 0, so SetImage must place the thumb
	// again once images arrive.
	m_ThumbPosition = ComputeThumbPosition();
}

CImageJoystickGraphics::~CImageJoystickGraphics()
{
	// The viewers and the state outlive the painter, so every listener is detached here to stop
	// them calling a destroyed command.
	m_XViewer->GetPositionChangedEvent().RemoveListener(&m_MoveCommand);
	m_YViewer->GetPositionChangedEvent().RemoveListener(&m_MoveCommand);
	GetSizeChangedEvent().RemoveListener(&m_MoveCommand);
	m_State->GetValueChangedEvent().RemoveListener(&m_LookCommand);
}

Core::C2DPoint CImageJoystickGraphics::ComputeThumbPosition() const
{
	const Core::C2DPoint size = GetSize();
	const Core::C2DPoint thumb = m_Thumbs.GetImageSize(PushableWidget::Normal);
	// A hot spot of -1, the only value the constructor gives it, means the thumb's centre: a
	// 21-pixel-wide thumb gives 10.
	const int64_t hotX = m_HotSpot.x == -1 ? thumb.x / 2 : m_HotSpot.x;
	const int64_t hotY = m_HotSpot.y == -1 ? thumb.y / 2 : m_HotSpot.y;
	// In 64 bits, and the products held to the int range: margins and sizes from a skin may be anything
	// an int holds.
	const float freeWidth = static_cast<float>(int64_t{size.x} - 2 * int64_t{m_HMargin});
	const float freeHeight = static_cast<float>(int64_t{size.y} - 2 * int64_t{m_VMargin});
	// y = 1 is the top edge of the free area, y = 0 its bottom edge.
	const int64_t x = int64_t{m_HMargin} + RoundPixelProduct(freeWidth * m_XViewer->GetPosition()) - hotX;
	// Inverted: position 1 puts the hot spot on the free area's top edge (the margin), and
	// position 0 puts it at margin plus free height.
	const int64_t y =
	    int64_t{m_VMargin} + RoundPixelProduct((1.0f - m_YViewer->GetPosition()) * freeHeight) - hotY;
	return Core::C2DPoint(Layout::SaturateToInt(x), Layout::SaturateToInt(y));
}

void CImageJoystickGraphics::OnThumbMoved()
{
	const Core::C2DPoint thumb = m_Thumbs.GetImageSize(PushableWidget::Normal);
	const Core::C2DPoint position = ComputeThumbPosition();
	// The old rectangle comes from the stored corner, so the corner is stored only after both
	// rectangles are invalidated.
	GetInvalidateNotify().Notify(Core::C2DRectangle(m_ThumbPosition.x, m_ThumbPosition.y, thumb.x, thumb.y));
	GetInvalidateNotify().Notify(Core::C2DRectangle(position.x, position.y, thumb.x, thumb.y));
	m_ThumbPosition = position;
}

void CImageJoystickGraphics::OnLookChanged()
{
	// The look changes which image Draw picks, not where it goes.
	InvalidateAll();
}

void CImageJoystickGraphics::SetImage(int index, const Graphics::ISharedImage& image,
                                      const Graphics::ISharedBitmap* mask)
{
	m_Thumbs.SetNormalImage(index, image, mask);
	// The normal thumb's size places every thumb.
	m_ThumbPosition = ComputeThumbPosition();
}

void CImageJoystickGraphics::SetAlphaImage(int index, const Graphics::ISharedImage& image,
                                           const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
	m_Thumbs.SetAlphaImage(index, image, mask, alpha);
	// Recomputed as in SetImage, since the normal slot may be the one replaced.
	m_ThumbPosition = ComputeThumbPosition();
}

void CImageJoystickGraphics::SetHMargin(int margin)
{
	// An unchanged margin fires no event and repaints nothing.
	if (margin == m_HMargin)
		return;
	m_HMargin = margin;
	// Placed anew before the repaint, which would otherwise show the thumb where the old margin put it.
	m_ThumbPosition = ComputeThumbPosition();
	// Notified after the corner is stored, so a listener reading GetThumbPosition sees the new
	// place.
	m_MarginsChangedEvent.Notify();
	InvalidateAll();
}

void CImageJoystickGraphics::SetVMargin(int margin)
{
	if (margin == m_VMargin)
		return;
	m_VMargin = margin;
	m_ThumbPosition = ComputeThumbPosition();
	m_MarginsChangedEvent.Notify();
	InvalidateAll();
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface,
                                  const Graphics::ISimple2DRegion* region) const
{
	const Core::C2DPoint thumb = m_Thumbs.GetImageSize(PushableWidget::Normal);
	Core::C2DRectangle rect(m_ThumbPosition.x, m_ThumbPosition.y, thumb.x, thumb.y);
	if (region != nullptr)
		rect = rect.GetIntersection(region->GetBounds());
	if (rect.width <= 0 || rect.height <= 0)
		return;
	// Inside the thumb: the intersection starts at or after the thumb's corner.
	const Core::C2DRectangle source(rect.x - m_ThumbPosition.x, rect.y - m_ThumbPosition.y, rect.width,
	                                rect.height);
	// Example: a thumb at (90, 40) and a region starting at (100, 50) give source (10, 10), drawn
	// at (100, 50).
	m_Thumbs.DrawImage(m_State->GetValue(), surface, source, Core::C2DPoint(rect.x, rect.y));
}

bool CImageJoystickGraphics::HitTest(const Core::C2DPoint& point) const
{
	// Tested against the current look placed at the stored corner; nothing is recomputed here.
	return m_Thumbs.HitTest(m_State->GetValue(), point, m_ThumbPosition, 0.2f);
}

bool CImageJoystickGraphics::IsTransparent() const
{
	return true;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
