/*
 * Turns RGBA bytes into an in-memory PNG through libpng. The encoder writes through a callback
 * that appends to a byte vector. A libpng error leaves by longjmp back into EncodePNG, which then
 * frees the structures and returns an empty vector.
 */
#include "Tools/SkinArt/PNGEncoding.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace Tools
{
namespace SkinArt
{

namespace
{

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
	// The io pointer is the output vector that EncodePNG hands to png_set_write_fn.
	auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
	out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng requires the error handler not to return, so this jumps to the setjmp in EncodePNG.
[[noreturn]] void Failed(png_structp png, png_const_charp)
{
	png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

} // namespace

std::vector<uint8_t> EncodePNG(int width, int height, const std::vector<uint8_t>& rgba)
{
	std::vector<uint8_t> out;
	// The buffer must hold exactly width x height x 4 bytes before libpng reads rows from it. For
	// example, a 48 x 3072 knob strip needs 589824 bytes.
	if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
		return out;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Failed, IgnoreWarning);
	if (png == nullptr)
		return out;
	png_infop info = png_create_info_struct(png);
	// setjmp returns nonzero when Failed jumps back. Any partial output is then discarded.
	if (info == nullptr || setjmp(png_jmpbuf(png)))
	{
		png_destroy_write_struct(&png, &info);
		out.clear();
		return out;
	}
	png_set_write_fn(png, &out, AppendBytes, NoFlush);
	png_set_compression_level(png, Z_BEST_COMPRESSION);
	png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
	png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
	png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
	             PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	// Rows are taken top to bottom and tightly packed, with no padding between them.
	const size_t rowBytes = static_cast<size_t>(width) * 4;
	for (int y = 0; y < height; ++y)
		png_write_row(png, rgba.data() + static_cast<size_t>(y) * rowBytes);
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	return out;
}

} // namespace SkinArt
} // namespace Tools
