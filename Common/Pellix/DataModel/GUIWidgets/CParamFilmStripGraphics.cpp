/*
 * Wraps a multi-film-strip drawer. Its catalog holds one strip per slot; Select takes the frame
 * from the viewer's position and the slot from the caller. Drawing, hit testing, transparency and
 * invalidation are passed to the strip, and SetSize keeps the strip's size and the painter's
 * equal. ApplyImagesCount sets the frame count here, in the strip and as the viewer's step count.
 */
#include "Pellix/DataModel/GUIWidgets/CParamFilmStripGraphics.h"

#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CParamFilmStripGraphics::CParamFilmStripGraphics(Controls::IParamViewer& viewer, int32_t framesCount,
                                                 int32_t slotsCount)
    : m_Viewer(&viewer), m_FrameCount(framesCount)
{
	// The frame count starts as given, unclamped; only ApplyImagesCount clamps it.
	m_Strip.catalog.SetCount(slotsCount);
	m_Strip.frameCount = m_FrameCount;
}

Core::TIArgEventProvider<const Core::C2DRectangle&>& CParamFilmStripGraphics::GetInvalidateEvent() const
{
	return m_Strip.GetInvalidateEvent();
}

void CParamFilmStripGraphics::ApplyImagesCount(int32_t count, int32_t slotsCount)
{
	// Clamped before the three copies are set, so the viewer, the strip and GetImagesCount agree:
	// with 100 frames the viewer gets 100 steps.
	count = ClampImagesCount(count);
	m_Strip.catalog.SetCount(slotsCount);
	m_FrameCount = count;
	m_Strip.frameCount = count;
	m_Viewer->SetStepsCount(count);
}

void CParamFilmStripGraphics::Select(int32_t slot)
{
	m_Strip.SetFrameIndex(PositionToIndex(m_Viewer->GetPosition(), m_FrameCount));
	m_Strip.SetImageIndex(slot);
}

void CParamFilmStripGraphics::SetImageOrientation(int orientation)
{
	m_Strip.vertical = orientation != 0;
}

void CParamFilmStripGraphics::SetImage(int index, const Graphics::ISharedImage& image,
                                       const Graphics::ISharedBitmap* mask)
{
	m_Strip.catalog.SetNormalImage(index, image, mask);
}

void CParamFilmStripGraphics::SetAlphaImage(int index, const Graphics::ISharedImage& image,
                                            const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
	m_Strip.catalog.SetAlphaImage(index, image, mask, alpha);
}

void CParamFilmStripGraphics::FitSizeToImages()
{
	m_Strip.FitSizeToFrames();
	SetSize(m_Strip.GetSize());
}

void CParamFilmStripGraphics::SetSize(const Core::C2DPoint& size)
{
	// Compared once the sides are held, so that a negative side asked for twice fires once.
	const Core::C2DPoint held(size.x < 0 ? 0 : size.x, size.y < 0 ? 0 : size.y);
	// Each side is compared on its own. After FitSizeToImages the strip already has this size, so
	// only the painter's event fires.
	if (m_Strip.GetSize() != held)
		m_Strip.SetSize(held);
	if (GetSize() != held)
		C2DGraphicsBase::SetSize(held);
}

void CParamFilmStripGraphics::Draw(Graphics::IDrawSurface& surface,
                                   const Graphics::ISimple2DRegion* region) const
{
	m_Strip.Draw(surface, region);
}

bool CParamFilmStripGraphics::HitTest(const Core::C2DPoint& point) const
{
	return m_Strip.HitTest(point);
}

bool CParamFilmStripGraphics::IsTransparent() const
{
	return m_Strip.IsTransparent();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
