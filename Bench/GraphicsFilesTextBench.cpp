// Cost of image files and text beside their floors, one pair per case:
// - PNGLoad: LoadPNGBitmap of a 1024 × 1024 RGBA file (decoding into a new bitmap context and
//   premultiplying) against libpng's simplified reader decoding the same file into a new BGRA buffer;
// - Text: DrawTextInBox of 16 characters, centred, on a 32-bit bitmap surface (string, attributes and
//   line made per call, then glyphs drawn through the drawing stand-in) against the drawing library
//   showing the same text with a scaled font prepared once, on the same pixels;
// - CacheHit: the image cache's GetImage of a file it already holds (the lookup under its lock, a new
//   reference handed out and deleted again) against one lookup of the same path in a bare hash map of
//   as many paths, both starting from the path as a C string; the 64 paths are asked in turn.
// Counter "allocs": heap allocations of ten calls of the measured operation made after the timed loop.

#include "Tests/Graphics/ImageFileWriting.h"
#include "Tests/Graphics/TestFonts.h"

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CFont.h"
#include "Pellix/Graphics/CGraphicResourcesManager.h"
#include "Pellix/Graphics/IImage.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Platform/Pellix/Graphics/ImageFileLoading.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unistd.h>
#include <vector>

namespace
{

using namespace Pellix::Graphics;
using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;

constexpr uint32_t kImageSide = 1024;
constexpr const char* kText = "Mid/side EQ 3.52";

template <class TOperation>
void Report(benchmark::State& state, double itemsPerIteration, const TOperation& operation)
{
	state.SetItemsProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * itemsPerIteration));
	const long long before = PellixBench::GetAllocationCount();
	for (int i = 0; i < 10; ++i)
		operation();
	state.counters["allocs"] = static_cast<double>(PellixBench::GetAllocationCount() - before);
}

// A 1024 × 1024 RGBA file with smooth colours and varied alpha, written once, removed at exit.
const std::string& ImageFile()
{
	static const std::string s_Path = [] {
		char name[] = "/tmp/pellix-bench-XXXXXX";
		const int handle = mkstemp(name);
		if (handle >= 0)
			close(handle);
		std::vector<uint8_t> rgba(size_t{kImageSide} * kImageSide * 4);
		for (uint32_t y = 0; y < kImageSide; ++y)
		{
			for (uint32_t x = 0; x < kImageSide; ++x)
			{
				uint8_t* p = &rgba[(size_t{y} * kImageSide + x) * 4];
				p[0] = static_cast<uint8_t>(x / 4);
				p[1] = static_cast<uint8_t>(y / 4);
				p[2] = static_cast<uint8_t>((x + y) / 8);
				p[3] = static_cast<uint8_t>(255 - (x ^ y) / 8);
			}
		}
		PellixTest::WriteRGBAPNG(name, kImageSide, kImageSide, rgba);
		return std::string(name);
	}();
	// Registered once the path is complete, so that it runs before the path is destroyed.
	static const bool s_RemovedAtExit = std::atexit([] { std::remove(ImageFile().c_str()); }) == 0;
	(void)s_RemovedAtExit;
	return s_Path;
}

void PNGLoad_LoadPNGBitmap(benchmark::State& state)
{
	const std::string& path = ImageFile();
	const auto operation = [&] {
		bool alpha = false;
		CGContextHandle context = LoadPNGBitmap(path.c_str(), &alpha);
		benchmark::DoNotOptimize(context);
		FreeBitmapContext(context);
	};
	for (auto _ : state)
		operation();
	Report(state, double{kImageSide} * kImageSide, operation);
}
BENCHMARK(PNGLoad_LoadPNGBitmap)->Unit(benchmark::kMillisecond);

void PNGLoad_SimplifiedReaderBGRA(benchmark::State& state)
{
	const std::string& path = ImageFile();
	const auto operation = [&] {
		png_image image;
		std::memset(&image, 0, sizeof image);
		image.version = PNG_IMAGE_VERSION;
		if (!png_image_begin_read_from_file(&image, path.c_str()))
			return;
		image.format = PNG_FORMAT_BGRA;
		std::unique_ptr<uint8_t[]> pixels(new uint8_t[PNG_IMAGE_SIZE(image)]);
		png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr);
		benchmark::DoNotOptimize(pixels.get());
	};
	for (auto _ : state)
		operation();
	Report(state, double{kImageSide} * kImageSide, operation);
}
BENCHMARK(PNGLoad_SimplifiedReaderBGRA)->Unit(benchmark::kMillisecond);

// 64 small files in a folder of their own, written once, removed at exit.
const std::vector<std::string>& CacheFiles()
{
	static std::string s_Folder;
	static const std::vector<std::string> s_Paths = [] {
		char folder[] = "/tmp/pellix-bench-XXXXXX";
		std::vector<std::string> paths;
		if (mkdtemp(folder) == nullptr)
			return paths;
		s_Folder = folder;
		for (int i = 0; i < 64; ++i)
		{
			paths.push_back(s_Folder + "/image-" + std::to_string(i) + ".png");
			PellixTest::WriteRGBAPNG(paths.back(), 4, 4, std::vector<uint8_t>(64, static_cast<uint8_t>(i)));
		}
		return paths;
	}();
	// Registered once the list is complete, so that it runs before the list is destroyed.
	static const bool s_RemovedAtExit = std::atexit([] {
		for (const std::string& path : CacheFiles())
			std::remove(path.c_str());
		if (!s_Folder.empty())
			rmdir(s_Folder.c_str());
	}) == 0;
	(void)s_RemovedAtExit;
	return s_Paths;
}

void CacheHit_GetImage(benchmark::State& state)
{
	const std::vector<std::string>& paths = CacheFiles();
	CGraphicResourcesManager cache;
	for (const std::string& path : paths)
		delete cache.GetImage(path.c_str(), nullptr);
	size_t next = 0;
	const auto operation = [&] {
		bool alpha = false;
		ISharedImage* image = cache.GetImage(paths[next].c_str(), &alpha);
		benchmark::DoNotOptimize(image);
		delete image;
		next = (next + 1) % paths.size();
	};
	for (auto _ : state)
		operation();
	Report(state, 1.0, operation);
}
BENCHMARK(CacheHit_GetImage);

void CacheHit_BareHashLookup(benchmark::State& state)
{
	const std::vector<std::string>& paths = CacheFiles();
	std::unordered_map<std::string, int> table;
	for (const std::string& path : paths)
		table.emplace(path, static_cast<int>(table.size()));
	size_t next = 0;
	const auto operation = [&] {
		const char* path = paths[next].c_str();
		auto found = table.find(path);
		benchmark::DoNotOptimize(found);
		next = (next + 1) % paths.size();
	};
	for (auto _ : state)
		operation();
	Report(state, 1.0, operation);
}
BENCHMARK(CacheHit_BareHashLookup);

struct SCanvas
{
	SCanvas() : bitmap(C2DPoint(200, 40), 32), surface(bitmap.CreateDrawSurface())
	{
		PellixTest::InstallTestFonts();
		font.SetFaceName("DejaVu Sans");
		font.SetHeight(16);
		surface->SetFont(font);
		surface->SetPenColor(CColor(20, 30, 40));
	}

	CDIBBitmap bitmap;
	std::unique_ptr<IDrawSurface> surface;
	CFont font;
};

void Text_DrawTextInBox(benchmark::State& state)
{
	SCanvas canvas;
	const CTextFormat format(CTextFormat::SingleLine, CTextFormat::VCenter, CTextFormat::HCenter);
	const auto operation = [&] { canvas.surface->DrawTextInBox(kText, C2DRectangle(0, 0, 200, 40), format); };
	for (auto _ : state)
	{
		operation();
		benchmark::ClobberMemory();
	}
	Report(state, 16.0, operation);
}
BENCHMARK(Text_DrawTextInBox);

void Text_CairoShowText(benchmark::State& state)
{
	SCanvas canvas;
	cairo_surface_t* surface = cairo_image_surface_create_for_data(
	    static_cast<unsigned char*>(canvas.bitmap.GetBits()), CAIRO_FORMAT_ARGB32, 200, 40, 200 * 4);
	cairo_t* cr = cairo_create(surface);
	FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
	FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	FcResult result;
	FcPattern* match = FcFontMatch(nullptr, pattern, &result);
	cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
	cairo_matrix_t fontMatrix, identity;
	cairo_matrix_init_scale(&fontMatrix, 12.0, 12.0);
	cairo_matrix_init_identity(&identity);
	cairo_font_options_t* options = cairo_font_options_create();
	cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
	cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
	cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
	cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &fontMatrix, &identity, options);
	cairo_set_scaled_font(cr, scaled);
	cairo_set_source_rgb(cr, 20 / 255.0, 30 / 255.0, 40 / 255.0);
	const auto operation = [&] {
		cairo_move_to(cr, 58.0, 24.0);
		cairo_show_text(cr, kText);
		cairo_surface_flush(surface);
	};
	for (auto _ : state)
	{
		operation();
		benchmark::ClobberMemory();
	}
	Report(state, 16.0, operation);
	cairo_scaled_font_destroy(scaled);
	cairo_font_options_destroy(options);
	cairo_font_face_destroy(face);
	FcPatternDestroy(match);
	FcPatternDestroy(pattern);
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
}
BENCHMARK(Text_CairoShowText);

} // namespace

BENCHMARK_MAIN();
