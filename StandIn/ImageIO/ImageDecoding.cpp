#include "StandIn/ImageIO/ImageDecoding.h"

// libjpeg's header needs FILE and size_t declared first.
#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <png.h>

namespace StandIn
{
namespace ImageIO
{

namespace
{

SImageLimits s_Limits;

// Ancillary chunks (text, profiles) are limited so that a file cannot make the reader hold more than
// this much beside the pixels.
constexpr png_alloc_size_t kMaxPNGChunkBytes = 8u << 20;
constexpr png_uint_32 kMaxPNGCachedChunks = 128;

bool SizeAllowed(const SImageLimits& limits, uint32_t width, uint32_t height)
{
	if (width == 0 || height == 0 || width > limits.maxSide || height > limits.maxSide)
		return false;
	const size_t rowBytes = size_t{width} * 4;
	return rowBytes <= limits.maxBytes / height;
}

[[noreturn]] void PNGError(png_structp png, png_const_charp)
{
	png_longjmp(png, 1);
}

void PNGWarning(png_structp, png_const_charp) {}

// c·a/255 with integer division, in a form the compiler vectorises: for every product of two bytes,
// floor(t / 255) = (t + (t >> 8) + 1) >> 8.
inline uint32_t MultiplyByAlpha(uint32_t c, uint32_t a)
{
	const uint32_t t = c * a;
	return (t + (t >> 8) + 1) >> 8;
}

// The pixel words are little-endian; the loop below reads and writes them as native words.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words are stored little-endian");

// In place: each pixel word 0xAARRGGBB (bytes B, G, R, A) gets its colour premultiplied by its
// alpha. True when some alpha is not 255.
bool PremultiplyRow(uint8_t* row, uint32_t width)
{
	uint32_t notOpaque = 0;
	for (uint32_t x = 0; x < width; ++x)
	{
		uint32_t word;
		std::memcpy(&word, row + size_t{x} * 4, 4);
		const uint32_t a = word >> 24, r = (word >> 16) & 255, g = (word >> 8) & 255, b = word & 255;
		notOpaque |= a ^ 255u;
		word = (a << 24) | (MultiplyByAlpha(r, a) << 16) | (MultiplyByAlpha(g, a) << 8) | MultiplyByAlpha(b, a);
		std::memcpy(row + size_t{x} * 4, &word, 4);
	}
	return notOpaque != 0;
}

struct SJPEGError
{
	jpeg_error_mgr manager;
	std::jmp_buf jump;
};

[[noreturn]] void JPEGErrorExit(j_common_ptr info)
{
	std::longjmp(reinterpret_cast<SJPEGError*>(info->err)->jump, 1);
}

void JPEGOutputMessage(j_common_ptr) {}

} // namespace

SImageLimits GetImageLimits()
{
	return s_Limits;
}

void SetImageLimits(const SImageLimits& limits)
{
	s_Limits = limits;
}

// Everything the error path frees lives in plain pointers or volatile flags: libpng's errors jump
// back here past any destructor.
bool DecodePNG(FILE* file, IPixelSink& sink, SDecodedImage& image)
{
	image = SDecodedImage();
	if (file == nullptr)
		return false;
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PNGError, PNGWarning);
	if (png == nullptr)
		return false;
	png_infop info = png_create_info_struct(png);
	if (info == nullptr)
	{
		png_destroy_read_struct(&png, nullptr, nullptr);
		return false;
	}
	const SImageLimits limits = s_Limits;
	png_bytep* volatile rows = nullptr;
	volatile bool allocated = false;
	if (setjmp(png_jmpbuf(png)))
	{
		delete[] rows;
		if (allocated)
			sink.Discard();
		png_destroy_read_struct(&png, &info, nullptr);
		image = SDecodedImage();
		return false;
	}
	png_set_user_limits(png, limits.maxSide, limits.maxSide);
	png_set_chunk_cache_max(png, kMaxPNGCachedChunks);
	png_set_chunk_malloc_max(png, kMaxPNGChunkBytes);
	png_init_io(png, file);
	png_read_info(png, info);
	png_uint_32 width = 0, height = 0;
	int depth = 0, colorType = 0;
	png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
	if (!SizeAllowed(limits, width, height))
		png_error(png, "image too large");

	// Alpha after the transforms: an alpha channel, or a transparency chunk turned into one.
	const bool hasTRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
	const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTRNS;
	if (colorType == PNG_COLOR_TYPE_PALETTE)
		png_set_palette_to_rgb(png);
	if (hasTRNS)
		png_set_tRNS_to_alpha(png);
	if (depth == 16)
		png_set_strip_16(png);
	else if (depth < 8)
		png_set_packing(png);
	// Also scales grey samples below 8 bits up to full bytes (a 1-bit white becomes 255).
	if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
		png_set_gray_to_rgb(png);
	// The decoder writes the final byte order B, G, R, A itself; an opaque image gets its alpha byte
	// 255 from the filler and is then complete.
	png_set_bgr(png);
	if (!alpha)
		png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
	png_set_interlace_handling(png);
	png_read_update_info(png, info);
	if (png_get_rowbytes(png, info) != png_size_t{width} * 4)
		png_error(png, "unexpected row layout");

	size_t bytesPerRow = 0;
	uint8_t* pixels = sink.Allocate(width, height, bytesPerRow);
	if (pixels == nullptr)
		png_error(png, "no memory");
	allocated = true;
	if (bytesPerRow < size_t{width} * 4)
		png_error(png, "rows too short");
	rows = new (std::nothrow) png_bytep[height];
	if (rows == nullptr)
		png_error(png, "no memory");
	for (png_uint_32 y = 0; y < height; ++y)
		rows[y] = pixels + size_t{y} * bytesPerRow;
	png_read_image(png, rows);

	bool translucent = false;
	if (alpha)
	{
		for (png_uint_32 y = 0; y < height; ++y)
			translucent = PremultiplyRow(rows[y], width) || translucent;
	}
	delete[] rows;
	png_destroy_read_struct(&png, &info, nullptr);
	image.width = width;
	image.height = height;
	image.alphaChannel = alpha;
	image.translucent = translucent;
	return true;
}

bool DecodeJPEG(FILE* file, IPixelSink& sink, SDecodedImage& image)
{
	image = SDecodedImage();
	if (file == nullptr)
		return false;
	jpeg_decompress_struct info;
	std::memset(&info, 0, sizeof info);
	SJPEGError error;
	info.err = jpeg_std_error(&error.manager);
	error.manager.error_exit = JPEGErrorExit;
	error.manager.output_message = JPEGOutputMessage;
	const SImageLimits limits = s_Limits;
	volatile bool allocated = false;
	if (setjmp(error.jump))
	{
		if (allocated)
			sink.Discard();
		jpeg_destroy_decompress(&info);
		image = SDecodedImage();
		return false;
	}
	jpeg_create_decompress(&info);
	info.mem->max_memory_to_use = static_cast<long>(limits.maxBytes < (size_t{1} << 30) ? limits.maxBytes : (size_t{1} << 30));
	jpeg_stdio_src(&info, file);
	jpeg_read_header(&info, TRUE);
	if (!SizeAllowed(limits, info.image_width, info.image_height))
		JPEGErrorExit(reinterpret_cast<j_common_ptr>(&info));
	// Four bytes per pixel, B, G, R and an opaque A: the premultiplied layout of an opaque image.
	info.out_color_space = JCS_EXT_BGRA;
	info.scale_num = 1;
	info.scale_denom = 1;
	jpeg_start_decompress(&info);
	if (info.output_components != 4 || info.output_width != info.image_width ||
	    info.output_height != info.image_height)
		JPEGErrorExit(reinterpret_cast<j_common_ptr>(&info));
	const uint32_t width = info.output_width, height = info.output_height;
	size_t bytesPerRow = 0;
	uint8_t* pixels = sink.Allocate(width, height, bytesPerRow);
	if (pixels == nullptr)
		JPEGErrorExit(reinterpret_cast<j_common_ptr>(&info));
	allocated = true;
	if (bytesPerRow < size_t{width} * 4)
		JPEGErrorExit(reinterpret_cast<j_common_ptr>(&info));
	while (info.output_scanline < height)
	{
		JSAMPROW row = pixels + size_t{info.output_scanline} * bytesPerRow;
		if (jpeg_read_scanlines(&info, &row, 1) != 1)
			JPEGErrorExit(reinterpret_cast<j_common_ptr>(&info));
	}
	jpeg_destroy_decompress(&info);
	image.width = width;
	image.height = height;
	return true;
}

} // namespace ImageIO
} // namespace StandIn
