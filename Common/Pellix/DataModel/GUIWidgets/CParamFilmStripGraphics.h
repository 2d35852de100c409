// The base of the film-strip painters of parameter widgets (meters, knobs, parameter buttons): strips
// of equally sized frames, one per look of the widget, of which the frame of a viewer's normalised
// position shows in the strip the painter selects.
#pragma once

#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CMultiImageDrawer.h"

#include <cstdint>

namespace Pellix
{
namespace Graphics
{
class ISharedBitmap;
class ISharedImage;
} // namespace Graphics

namespace DataModel
{
namespace GUIWidgets
{

class CParamFilmStripGraphics : public Graphics::C2DGraphicsBase
{
public:
	// Frames per strip.
	int32_t GetImagesCount() const { return m_FrameCount; }
	// 0: frames side by side from left to right; anything else: stacked from top to bottom. Takes
	// effect at the next repaint.
	void SetImageOrientation(int orientation);
	// The slot of a strip; indexes outside the catalog are ignored. The mask, when given, is the
	// slot's hit mask.
	void SetImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
	void SetAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
	                   unsigned char alpha);
	// One frame of the largest strip.
	void FitSizeToImages();

	// The strip's own event: the strip is the whole picture, and its size is the painter's.
	Core::TIArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() const override;
	// Negative sides become 0; the strip and the painter each fire their size event on a real change.
	void SetSize(const Core::C2DPoint& size) override;
	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	// With a mask where its grey is above 0.2, else anywhere on the frame; never on an empty slot.
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override;

protected:
	// The viewer is not owned and must outlive the painter; its steps are left as they are.
	CParamFilmStripGraphics(Controls::IParamViewer& viewer, int32_t framesCount, int32_t slotsCount);

	// Frames per strip held to 1..32767 and given to the viewer as its step count, so that every
	// position it reaches is one frame; the catalog is resized to the slots.
	void ApplyImagesCount(int32_t count, int32_t slotsCount);
	// The frame of the viewer's position in the strip of the slot. Each part invalidates only on a
	// real change, and a slot showing the same image as the last one repaints nothing.
	void Select(int32_t slot);
	Controls::IParamViewer& GetViewer() const { return *m_Viewer; }

private:
	Controls::IParamViewer* m_Viewer;
	Graphics::CMultiFilmStripDrawer m_Strip;
	int32_t m_FrameCount;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
