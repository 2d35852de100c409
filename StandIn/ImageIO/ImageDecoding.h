// Decoding of PNG and JPEG streams into pixel memory that the caller provides, in the one layout the
// drawing code uses: 32-bit little-endian words 0xAARRGGBB with colour premultiplied by alpha (bytes
// B, G, R, A in memory), row 0 at the top. Image files are untrusted: every size is bounded before
// anything is allocated, and a decoder error ends in a clean failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace StandIn
{
namespace ImageIO
{

// Bounds on what one image may claim. The defaults match the largest bitmap context.
struct SImageLimits
{
	uint32_t maxSide = 32767;
	size_t maxBytes = size_t{1} << 28;
};

SImageLimits GetImageLimits();
// A seam for fuzzing: small limits keep inputs that claim huge sizes cheap.
void SetImageLimits(const SImageLimits& limits);

// Where the decoded pixels go.
class IPixelSink
{
public:
	// Memory for height rows of `bytesPerRow` bytes each, or null to refuse the size. Called at most
	// once per decode, after the size passed the limits.
	virtual uint8_t* Allocate(uint32_t width, uint32_t height, size_t& bytesPerRow) = 0;
	// Called when decoding fails after Allocate succeeded: the memory is given back.
	virtual void Discard() = 0;
	virtual ~IPixelSink() = default;
};

struct SDecodedImage
{
	uint32_t width = 0;
	uint32_t height = 0;
	// The image carries alpha: an alpha channel or a transparency chunk (PNG). JPEG never does.
	bool alphaChannel = false;
	// Some pixel's alpha is not 255.
	bool translucent = false;
};

// Reads a PNG stream from its current position; the stream stays open. Palette, grey, 1/2/4/16-bit and
// interlaced images are converted; 16-bit samples keep their high byte. Colour is premultiplied as
// c·a/255 with integer division.
bool DecodePNG(FILE* file, IPixelSink& sink, SDecodedImage& image);
// Reads a JPEG stream (grey, RGB or YCbCr) into opaque pixels.
bool DecodeJPEG(FILE* file, IPixelSink& sink, SDecodedImage& image);

} // namespace ImageIO
} // namespace StandIn
