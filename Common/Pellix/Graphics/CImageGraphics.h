// The painter of one image: drawn once at its top-left corner, repeated as tiles anchored at the
// painter's (0, 0), or stretched over the painter (through a bitmap of the painter's size, rendered
// again only after the size or the image changed, while the process's drawing caches have room for
// it; directly otherwise). It hit-tests through its catalog with threshold 0.2.
#pragma once

#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CImageCatalog.h"

namespace Pellix
{
namespace Graphics
{

class CImageGraphics : public C2DGraphicsBase
{
public:
	enum EFillMode
	{
		Once = 0,
		Tiled = 1,
		Stretched = 2
	};

	// No image, fill mode once.
	CImageGraphics();
	CImageGraphics(const CImageGraphics&) = delete;
	CImageGraphics& operator=(const CImageGraphics&) = delete;
	~CImageGraphics() override;

	// The owner invalidates: these fire no event.
	void SetImage(const ISharedImage& image, const ISharedBitmap* mask);
	void SetAlphaImage(const ISharedImage& image, const ISharedBitmap* mask, unsigned char alpha);
	// Any value other than Tiled and Stretched draws once.
	void SetFillMode(int mode);
	// (0, 0) without an image.
	Core::C2DPoint GetImageSize() const;
	void FitSizeToImage();

	void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const override;
	bool HitTest(const Core::C2DPoint& point) const override;
	// True without an image or with an alpha image; the image's own alpha channel does not count.
	bool IsTransparent() const override;

private:
	void DrawTiles(IDrawSurface& surface, const Core::C2DRectangle& rect) const;
	// Follows the painter's size and renders the image again when needed; false when the drawing
	// caches have no room for a bitmap of that size (none is then kept).
	bool UpdateStretchedBitmap() const;
	void ReleaseStretchedBitmap() const;

	CImageCatalog m_Catalog;
	int m_FillMode = Once;
	mutable CDIBBitmap m_StretchedBitmap;
	mutable bool m_StretchedBitmapDirty = false;
	// What the bitmap holds of the drawing caches' budget.
	mutable size_t m_StretchedBytes = 0;
};

} // namespace Graphics
} // namespace Pellix
