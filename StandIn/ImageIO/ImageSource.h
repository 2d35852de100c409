// The image source of the stand-in: an image file whose format is found from its first bytes (not
// its name), decoded with the PNG or JPEG decoder.
#pragma once

#include "StandIn/ImageIO/ImageDecoding.h"

#include <cstdio>

namespace StandIn
{
namespace ImageIO
{

enum class EImageFormat
{
	Unknown,
	PNG,
	JPEG
};

// Reads the signature and puts the stream back where it was; Unknown when it cannot be read.
EImageFormat SniffImageFormat(FILE* file);

struct SSourceImage
{
	SDecodedImage decoded;
	// 32 for an image that carries alpha, 24 for an opaque one. Both are stored as 4-byte pixels; an
	// opaque image's alpha bytes are 255.
	int bitsPerPixel = 0;
};

// Decodes the stream in whichever format it holds; false for any other format or a decoding failure.
bool DecodeImageStream(FILE* file, IPixelSink& sink, SSourceImage& image);
// The same for a file path (UTF-8); false when it cannot be opened.
bool DecodeImageFile(const char* path, IPixelSink& sink, SSourceImage& image);

} // namespace ImageIO
} // namespace StandIn
