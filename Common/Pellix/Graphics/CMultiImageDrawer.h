// Painters that show one of several images of a catalog: one per widget state chosen by an index, or
// one frame of one of several film strips (rows or columns of equally sized frames). The owning widget
// fills the catalog and sets the frame count and orientation directly, without any event, then fits
// the size and selects indexes through the setters. Both hit-test with threshold 0.2.
#pragma once

#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CImageCatalog.h"

#include <cstdint>

namespace Pellix
{
namespace Graphics
{

class CMultiImageDrawer : public C2DGraphicsBase
{
public:
	CMultiImageDrawer() = default;

	void SetImageIndex(int32_t index);
	// The largest width and, separately, the largest height of the images; (0, 0) without any.
	Core::C2DPoint GetMaxImageSize() const;
	void FitSizeToImages();

	// The part of the current image under the update region, its top-left corner at (0, 0).
	void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const override;
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override;

	CDynamicImageCatalog catalog;

private:
	int32_t m_ImageIndex = 0;
};

class CMultiFilmStripDrawer : public C2DGraphicsBase
{
public:
	CMultiFilmStripDrawer() = default;

	// Stores the index; invalidates unless both indexes show the same native image.
	void SetImageIndex(int32_t index);
	void SetFrameIndex(int32_t index);
	// The largest image size with the strip's direction divided by the frame count.
	void FitSizeToFrames();

	// The current frame under the update region; where the region reaches past the frame, the
	// neighbouring frames of the strip show.
	void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const override;
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override;

	CDynamicImageCatalog catalog;
	// Frames per strip; a count below 1 counts as 1.
	int32_t frameCount = 1;
	// Frames stacked from top to bottom, else side by side from left to right.
	bool vertical = true;

private:
	int32_t GetFrameCount() const { return frameCount < 1 ? 1 : frameCount; }
	// Where the current frame starts in the current strip, which has that size.
	Core::C2DPoint GetFrameOffset(const Core::C2DPoint& size) const;

	int32_t m_ImageIndex = 0;
	int32_t m_FrameIndex = 0;
	// The frame length of the last strip length and count asked, or -1 when the strip is not a whole
	// number of frames: the offset of a frame is then a product, not a division, at every hit test.
	mutable int32_t m_SplitLength = 0;
	mutable int32_t m_SplitCount = 1;
	mutable int32_t m_FrameLength = 0;
};

} // namespace Graphics
} // namespace Pellix
