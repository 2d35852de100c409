#include "StandIn/ImageIO/ImageSource.h"

#include <cstring>

namespace StandIn
{
namespace ImageIO
{

EImageFormat SniffImageFormat(FILE* file)
{
	if (file == nullptr)
		return EImageFormat::Unknown;
	const long start = std::ftell(file);
	if (start < 0)
		return EImageFormat::Unknown;
	unsigned char signature[8] = {};
	const size_t count = std::fread(signature, 1, sizeof signature, file);
	if (std::fseek(file, start, SEEK_SET) != 0)
		return EImageFormat::Unknown;
	static const unsigned char kPNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	if (count == 8 && std::memcmp(signature, kPNG, 8) == 0)
		return EImageFormat::PNG;
	if (count >= 3 && signature[0] == 0xFF && signature[1] == 0xD8 && signature[2] == 0xFF)
		return EImageFormat::JPEG;
	return EImageFormat::Unknown;
}

bool DecodeImageStream(FILE* file, IPixelSink& sink, SSourceImage& image)
{
	image = SSourceImage();
	bool decoded = false;
	switch (SniffImageFormat(file))
	{
	case EImageFormat::PNG:
		decoded = DecodePNG(file, sink, image.decoded);
		break;
	case EImageFormat::JPEG:
		decoded = DecodeJPEG(file, sink, image.decoded);
		break;
	case EImageFormat::Unknown:
		break;
	}
	if (!decoded)
		return false;
	image.bitsPerPixel = image.decoded.alphaChannel ? 32 : 24;
	return true;
}

bool DecodeImageFile(const char* path, IPixelSink& sink, SSourceImage& image)
{
	image = SSourceImage();
	if (path == nullptr || *path == '\0')
		return false;
	FILE* file = std::fopen(path, "rb");
	if (file == nullptr)
		return false;
	const bool decoded = DecodeImageStream(file, sink, image);
	std::fclose(file);
	return decoded;
}

} // namespace ImageIO
} // namespace StandIn
