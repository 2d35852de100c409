/*
 * Picks a decoder from a stream's leading bytes and fills an SSourceImage from the result. The
 * path entry opens only regular files, decodes them, and closes the file whatever the outcome.
 */
#include "StandIn/ImageIO/ImageSource.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StandIn
{
namespace ImageIO
{

EImageFormat SniffImageFormat(FILE* file)
{
	if (file == nullptr)
		return EImageFormat::Unknown;
	// A stream that cannot report its position, such as a pipe, is refused, because the signature
	// bytes could not be put back for the decoder.
	const long start = std::ftell(file);
	if (start < 0)
		return EImageFormat::Unknown;
	unsigned char signature[8] = {};
	const size_t count = std::fread(signature, 1, sizeof signature, file);
	if (std::fseek(file, start, SEEK_SET) != 0)
		return EImageFormat::Unknown;
	static const unsigned char kPNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	// The PNG check needs all eight bytes, while JPEG needs only its first three, so a short read
	// can still match JPEG.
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

namespace
{
// Image files come from skins: a FIFO or a device at the path must neither block nor be read.
FILE* OpenRegularFile(const char* path)
{
	int descriptor;
	do
		descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
	while (descriptor < 0 && errno == EINTR);
	if (descriptor < 0)
		return nullptr;
	struct stat info;
	const int flags = fcntl(descriptor, F_GETFL);
	// Blocking mode is restored for the reads only once fstat shows a regular file.
	if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
	    fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
	{
		close(descriptor);
		return nullptr;
	}
	FILE* file = fdopen(descriptor, "rb");
	// On success the FILE owns the descriptor, and fclose closes both.
	if (file == nullptr)
		close(descriptor);
	return file;
}
} // namespace

bool DecodeImageFile(const char* path, IPixelSink& sink, SSourceImage& image)
{
	image = SSourceImage();
	if (path == nullptr || *path == '\0')
		return false;
	FILE* file = OpenRegularFile(path);
	if (file == nullptr)
		return false;
	const bool decoded = DecodeImageStream(file, sink, image);
	std::fclose(file);
	return decoded;
}

} // namespace ImageIO
} // namespace StandIn
