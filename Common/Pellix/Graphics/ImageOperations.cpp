/*
 * Pixel-level helpers built on bitmaps. Pixels32 hands out raw 32-bit words only for 32-bit
 * bitmaps and null otherwise, and every helper that writes raw pixels checks for that null.
 * CreateMaskedImage chains the others: it draws the image and the mask into two new 32-bit bitmaps
 * of the image's size. CombineBitmapWithMask then merges them into premultiplied pixels, and the
 * result is turned into a shared image. CreateAlphaMask goes the other way and turns an image's
 * alpha into grey pixels.
 */
#include "Pellix/Graphics/ImageOperations.h"

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/IImage.h"
#include "Pellix/Graphics/IRGBPixelAccess.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace Pellix
{
namespace Graphics
{

namespace
{

// 32-bit bitmaps have rows of exactly 4·width bytes.
uint32_t* Pixels32(IBitmap& bitmap)
{
	return bitmap.GetBitsPerPixel() == 32 ? static_cast<uint32_t*>(bitmap.GetBits()) : nullptr;
}

const uint32_t* Pixels32(const IBitmap& bitmap)
{
	return bitmap.GetBitsPerPixel() == 32 ? static_cast<const uint32_t*>(bitmap.GetConstBits()) : nullptr;
}

} // namespace

CColor GetBitmapPixel(const IBitmap& bitmap, const Core::C2DPoint& point)
{
	const Core::C2DPoint size = bitmap.GetSize();
	// The pixel accessor checks no bounds, so the point is tested here before any read.
	if (point.x < 0 || point.x >= size.x || point.y < 0 || point.y >= size.y)
		return CColor(0, 0, 0);
	std::unique_ptr<IRGBPixelAccess> access(bitmap.CreateConstPixelAccess());
	if (!access)
		return CColor(0, 0, 0);
	return access->GetPixel(point);
}

void DrawImageIntoBitmap(const IImage& image, IBitmap& bitmap, const Core::C2DPoint& position)
{
	std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
	if (surface)
		surface->DrawImage(image, Core::C2DPoint(0, 0), position, image.GetSize());
}

CDIBBitmap* CombineBitmapWithMask(const IBitmap& color, const IBitmap& mask)
{
	const uint32_t* colorPixels = Pixels32(color);
	const uint32_t* maskPixels = Pixels32(mask);
	// Both bitmaps are read as raw 32-bit words; any other depth gives null.
	if (colorPixels == nullptr || maskPixels == nullptr)
		return nullptr;
	const Core::C2DPoint size = color.GetSize();
	const Core::C2DPoint maskSize = mask.GetSize();
	// Held by unique_ptr so the early return below frees it.
	std::unique_ptr<CDIBBitmap> result(new CDIBBitmap(size, 32));
	uint32_t* out = Pixels32(*result);
	if (out == nullptr)
		return nullptr;
	for (int32_t y = 0; y < size.y; ++y)
	{
		for (int32_t x = 0; x < size.x; ++x)
		{
			// Row index times width works because 32-bit rows are exactly 4·width bytes; size_t
			// keeps the product from overflowing int.
			const size_t i = static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x);
			uint32_t c = 0;
			// Outside a smaller mask the grey stays 0, so the pixel comes out fully transparent
			// and black.
			if (x < maskSize.x && y < maskSize.y)
			{
				const uint32_t m = maskPixels[static_cast<size_t>(y) * static_cast<size_t>(maskSize.x) +
				                              static_cast<size_t>(x)];
				// Weighted grey: a mask pixel with R 255, G 128, B 64 gives (255 + 256 + 64) >> 2
				// = 143; white gives 1020 >> 2 = 255.
				c = (((m >> 16) & 255) + 2 * ((m >> 8) & 255) + (m & 255)) >> 2;
			}
			const uint32_t p = colorPixels[i];
			// Premultiplies each channel by the grey: R 200 with grey 143 gives 28600 / 255 = 112.
			const uint32_t r = ((p >> 16) & 255) * c / 255, g = ((p >> 8) & 255) * c / 255,
			               b = (p & 255) * c / 255;
			out[i] = (c << 24) | (r << 16) | (g << 8) | b;
		}
	}
	// Ownership passes to the caller.
	return result.release();
}

ISharedBitmap* CreateAlphaMask(const IImage& image)
{
	const Core::C2DPoint size = image.GetSize();
	// A new bitmap's pixels start cleared.
	CDIBBitmap colors(size, 32);
	{
		std::unique_ptr<IDrawSurface> surface(colors.CreateDrawSurface());
		if (surface)
			surface->DrawImageWithAlpha(image, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), size, 255);
	}
	if (uint32_t* pixels = Pixels32(colors))
	{
		const size_t count = static_cast<size_t>(size.x) * static_cast<size_t>(size.y);
		for (size_t i = 0; i < count; ++i)
		{
			// Each pixel is read as alpha in the top byte and replaced by an opaque grey with all
			// three channels equal to it: alpha 0x80 gives 0xFF808080.
			const uint32_t a = pixels[i] >> 24;
			pixels[i] = 0xFF000000u | (a << 16) | (a << 8) | a;
		}
	}
	// Returned raw to the caller; the grey pixels are drawn into it from the 32-bit bitmap,
	// leaving the format conversion to DrawBitmap.
	CDIBBitmap* grey = new CDIBBitmap(size, 1);
	std::unique_ptr<IDrawSurface> surface(grey->CreateDrawSurface());
	if (surface)
		surface->DrawBitmap(colors, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), size);
	return grey;
}

ISharedImage* CreateMaskedImage(const IImage& image, const IImage& maskImage)
{
	const Core::C2DPoint size = image.GetSize();
	// Both bitmaps take the image's size and start cleared, so wherever the mask image is smaller
	// the mask stays 0 and the result is transparent.
	CDIBBitmap colors(size, 32);
	CDIBBitmap mask(size, 32);
	DrawImageIntoBitmap(image, colors, Core::C2DPoint(0, 0));
	DrawImageIntoBitmap(maskImage, mask, Core::C2DPoint(0, 0));
	// Null when either bitmap did not give 32-bit pixels.
	std::unique_ptr<CDIBBitmap> combined(CombineBitmapWithMask(colors, mask));
	if (!combined)
		return nullptr;
	// The image shares the combined pixels, which live on after the bitmap object goes.
	std::unique_ptr<IImage> result(combined->CreateImage());
	// If the image made is not shared, the unique_ptr deletes it and null is returned; otherwise
	// it is released to the caller.
	ISharedImage* shared = dynamic_cast<ISharedImage*>(result.get());
	if (shared != nullptr)
		result.release();
	return shared;
}

} // namespace Graphics
} // namespace Pellix
