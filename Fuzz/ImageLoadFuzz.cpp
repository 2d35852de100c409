// Image files of skins through both loaders: the PNG reader (every byte string as if it were a
// ".png") and the loader that finds the format from the signature (PNG or JPEG). A small pixel cap
// keeps inputs that claim huge sizes cheap. Every decoded pixel must be premultiplied (no colour byte
// above its alpha), and the has-alpha answers must follow their rules: the PNG reader's is true
// exactly when some alpha is not 255; the other loader's may be false only for fully opaque pixels.
#include "FuzzSupport.h"

#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"
#include "Platform/Pellix/Graphics/ImageFileLoading.h"
#include "StandIn/CoreGraphics/CoreGraphics.h"
#include "StandIn/ImageIO/ImageDecoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{

using Pellix::Graphics::FreeBitmapContext;

// Checks the pixels; returns whether some alpha is not 255.
bool CheckPixels(CGContextHandle context)
{
	const size_t width = CGBitmapContextGetWidth(context), height = CGBitmapContextGetHeight(context);
	const size_t stride = CGBitmapContextGetBytesPerRow(context);
	PellixFuzz::Require(width > 0 && height > 0 && stride >= width * 4, "a loaded bitmap has a size");
	PellixFuzz::Require(CGBitmapContextGetBitsPerPixel(context) == 32, "a loaded bitmap is 32-bit");
	const uint8_t* data = static_cast<const uint8_t*>(CGBitmapContextGetData(context));
	bool translucent = false;
	for (size_t y = 0; y < height; ++y)
	{
		const uint8_t* pixel = data + y * stride;
		for (size_t x = 0; x < width; ++x, pixel += 4)
		{
			// Memory bytes B, G, R, A.
			PellixFuzz::Require(pixel[0] <= pixel[3] && pixel[1] <= pixel[3] && pixel[2] <= pixel[3],
			                    "colour is premultiplied");
			translucent = translucent || pixel[3] != 255;
		}
	}
	return translucent;
}

FILE* Open(const uint8_t* data, size_t size)
{
	// An empty stream cannot be opened in memory; a one-byte stream stands in for it.
	static const uint8_t kNothing = 0;
	if (size == 0)
		return fmemopen(const_cast<uint8_t*>(&kNothing), 1, "rb");
	return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	StandIn::ImageIO::SImageLimits limits;
	limits.maxSide = 1024;
	limits.maxBytes = 256 * 256 * 4;
	StandIn::ImageIO::SetImageLimits(limits);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (FILE* file = Open(data, size))
	{
		bool alpha = true;
		CGContextHandle context = Pellix::Graphics::LoadPNGBitmapFromStream(file, &alpha);
		std::fclose(file);
		if (context != nullptr)
		{
			PellixFuzz::Require(CheckPixels(context) == alpha, "the PNG reader's has-alpha follows the pixels");
			FreeBitmapContext(context);
		}
		else
			PellixFuzz::Require(!alpha, "a failed load has no alpha");
	}
	if (FILE* file = Open(data, size))
	{
		bool alpha = true;
		CGContextHandle context = Pellix::Graphics::LoadImageFileBitmapFromStream(file, &alpha);
		std::fclose(file);
		if (context != nullptr)
		{
			const bool translucent = CheckPixels(context);
			PellixFuzz::Require(alpha || !translucent, "an image without alpha is opaque");
			FreeBitmapContext(context);
		}
		else
			PellixFuzz::Require(!alpha, "a failed load has no alpha");
	}
	return 0;
}
