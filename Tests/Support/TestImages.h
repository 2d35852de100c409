// Images made in memory for the tests of painters and widgets: 32-bit images from a pixel function,
// 8-bit grey hit masks, and a test image of a given size that may carry a hit mask, as the skin's
// image loading delivers them.
#pragma once

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CImage.h"

#include <cstdint>
#include <memory>

namespace PellixTest
{

// A 32-bit shared image of the size whose pixel (x, y) is the premultiplied word pixel(x, y); made
// through a bitmap, so it shares that bitmap's pixels.
template <class F> Pellix::Graphics::CSharedImage* MakeImage(int width, int height, F pixel)
{
	Pellix::Graphics::CDIBBitmap bitmap(Pellix::Core::C2DPoint(width, height), 32);
	uint32_t* bits = static_cast<uint32_t*>(bitmap.GetBits());
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			bits[y * width + x] = pixel(x, y);
	return dynamic_cast<Pellix::Graphics::CSharedImage*>(bitmap.CreateImage());
}

inline Pellix::Graphics::CSharedImage* MakeOpaqueImage(int width, int height)
{
	return MakeImage(width, height, [](int x, int y) { return 0xFF000000u | uint32_t(x * 7 + y * 13); });
}

// An 8-bit grey bitmap whose pixel (x, y) is grey(x, y).
template <class F> Pellix::Graphics::CDIBBitmap* MakeGreyMask(int width, int height, F grey)
{
	Pellix::Graphics::CDIBBitmap* mask =
	    new Pellix::Graphics::CDIBBitmap(Pellix::Core::C2DPoint(width, height), 8);
	uint8_t* bits = static_cast<uint8_t*>(mask->GetBits());
	const int stride = (width + 3) / 4 * 4;
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			bits[y * stride + x] = static_cast<uint8_t>(grey(x, y));
	return mask;
}

// An opaque image and, when asked for, its hit mask: what the skin hands to a widget's image setters.
struct STestImage
{
	const Pellix::Graphics::ISharedImage& Image() const { return *image; }
	// Null without a mask.
	const Pellix::Graphics::ISharedBitmap* Mask() const { return mask.get(); }

	std::unique_ptr<Pellix::Graphics::CSharedImage> image;
	std::unique_ptr<Pellix::Graphics::CDIBBitmap> mask;
};

// A width or height of 0 gives an empty image (no pixels, size 0 × 0).
inline STestImage MakeTestImage(int width, int height)
{
	STestImage made;
	if (width <= 0 || height <= 0)
		made.image.reset(new Pellix::Graphics::CSharedImage(nullptr));
	else
		made.image.reset(MakeOpaqueImage(width, height));
	return made;
}

// The mask hits (grey 255) only where hit(x, y) is true.
template <class F> STestImage MakeMaskedTestImage(int width, int height, F hit)
{
	STestImage made = MakeTestImage(width, height);
	made.mask.reset(MakeGreyMask(width, height, [&hit](int x, int y) { return hit(x, y) ? 255 : 0; }));
	return made;
}

} // namespace PellixTest
