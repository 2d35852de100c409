// Writes small PNG and JPEG files for the image tests with the libraries themselves, so that every
// layout a decoder must handle (grey, palette, transparency chunk, 16-bit, packed, interlaced) is made
// on demand.
#pragma once

#include <png.h>
// libjpeg's header needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace PellixTest
{

struct SPNGParams
{
	uint32_t width = 0;
	uint32_t height = 0;
	int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
	int bitDepth = 8;
	bool interlaced = false;
	// Rows packed as the PNG stores them (16-bit samples big-endian).
	std::vector<uint8_t> rows;
	std::vector<png_color> palette;
	// Palette alphas, or for grey and RGB the one transparent colour in trnsColor.
	std::vector<uint8_t> trnsAlpha;
	bool trnsColorSet = false;
	png_color_16 trnsColor{};
};

inline bool WritePNG(const std::string& path, const SPNGParams& params)
{
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr)
		return false;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png_create_info_struct(png);
	if (setjmp(png_jmpbuf(png)))
	{
		png_destroy_write_struct(&png, &info);
		std::fclose(file);
		return false;
	}
	png_init_io(png, file);
	png_set_IHDR(png, info, params.width, params.height, params.bitDepth, params.colorType,
	             params.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
	             PNG_FILTER_TYPE_DEFAULT);
	if (!params.palette.empty())
		png_set_PLTE(png, info, params.palette.data(), static_cast<int>(params.palette.size()));
	if (!params.trnsAlpha.empty())
		png_set_tRNS(png, info, params.trnsAlpha.data(), static_cast<int>(params.trnsAlpha.size()), nullptr);
	else if (params.trnsColorSet)
		png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16*>(&params.trnsColor));
	png_write_info(png, info);
	const size_t rowBytes = params.rows.size() / params.height;
	std::vector<png_bytep> rows(params.height);
	for (uint32_t y = 0; y < params.height; ++y)
		rows[y] = const_cast<uint8_t*>(params.rows.data()) + y * rowBytes;
	png_write_image(png, rows.data());
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	return std::fclose(file) == 0;
}

// An 8-bit RGBA file from bytes R, G, B, A per pixel.
inline bool WriteRGBAPNG(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
	SPNGParams params;
	params.width = width;
	params.height = height;
	params.rows = rgba;
	return WritePNG(path, params);
}

// A baseline JPEG from bytes R, G, B per pixel.
inline bool WriteJPEG(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb)
{
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr)
		return false;
	jpeg_compress_struct info;
	jpeg_error_mgr error;
	info.err = jpeg_std_error(&error);
	jpeg_create_compress(&info);
	jpeg_stdio_dest(&info, file);
	info.image_width = width;
	info.image_height = height;
	info.input_components = 3;
	info.in_color_space = JCS_RGB;
	jpeg_set_defaults(&info);
	jpeg_set_quality(&info, 95, TRUE);
	jpeg_start_compress(&info, TRUE);
	while (info.next_scanline < height)
	{
		JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + size_t{info.next_scanline} * width * 3;
		jpeg_write_scanlines(&info, &row, 1);
	}
	jpeg_finish_compress(&info);
	jpeg_destroy_compress(&info);
	return std::fclose(file) == 0;
}

} // namespace PellixTest
