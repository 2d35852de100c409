// One entry of an image catalog: an image with an optional hit mask, drawn unchanged or with a
// constant opacity.
#pragma once

#include "Pellix/Core/C2DRectangle.h"

#include <cstdint>

namespace Pellix
{
namespace Graphics
{

class IDrawSurface;
class IImage;
class ISharedBitmap;

class CImageElement
{
public:
	CImageElement(const CImageElement&) = delete;
	CImageElement& operator=(const CImageElement&) = delete;
	// Deletes the image and the mask.
	virtual ~CImageElement();

	virtual void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const = 0;
	virtual void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
	                      const Core::C2DPoint& destination) const = 0;
	// DrawPart for a non-empty source the caller has found inside the image: nothing to cut, so the
	// image's size is not asked again (a tiled painter draws many such parts).
	virtual void DrawPartInside(IDrawSurface& surface, const Core::C2DRectangle& source,
	                            const Core::C2DPoint& destination) const = 0;
	virtual bool IsTransparent() const = 0;

	const IImage& GetImage() const { return *m_Image; }
	// Null without a mask.
	const ISharedBitmap* GetMask() const { return m_Mask; }
	// Whether the point of the image is hit: with a mask, where the mask's grey (R + 2G + B) / 4 over
	// 255 is strictly above the threshold; without one, anywhere inside the image.
	bool HitTest(int64_t x, int64_t y, float threshold) const;
	// The same, for a caller that has just read the image's size.
	bool HitTest(int64_t x, int64_t y, float threshold, const Core::C2DPoint& imageSize) const
	{
		if (m_Mask != nullptr)
			return HitTestMask(x, y, threshold);
		return x >= 0 && x < imageSize.x && y >= 0 && y < imageSize.y;
	}

protected:
	// Takes over both (the mask may be null).
	CImageElement(IImage* image, ISharedBitmap* mask) : m_Image(image), m_Mask(mask) {}

private:
	bool HitTestMask(int64_t x, int64_t y, float threshold) const;

	IImage* m_Image;
	ISharedBitmap* m_Mask;
};

class CNormalImageElement : public CImageElement
{
public:
	CNormalImageElement(IImage* image, ISharedBitmap* mask) : CImageElement(image, mask) {}

	void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const override;
	void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
	              const Core::C2DPoint& destination) const override;
	void DrawPartInside(IDrawSurface& surface, const Core::C2DRectangle& source,
	                    const Core::C2DPoint& destination) const override;
	// False: the image's own alpha channel does not count.
	bool IsTransparent() const override;
};

class CAlphaImageElement : public CImageElement
{
public:
	CAlphaImageElement(IImage* image, ISharedBitmap* mask, unsigned char alpha)
	    : CImageElement(image, mask), m_Alpha(alpha)
	{
	}

	void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) const override;
	void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
	              const Core::C2DPoint& destination) const override;
	void DrawPartInside(IDrawSurface& surface, const Core::C2DRectangle& source,
	                    const Core::C2DPoint& destination) const override;
	bool IsTransparent() const override;

private:
	unsigned char m_Alpha;
};

} // namespace Graphics
} // namespace Pellix
