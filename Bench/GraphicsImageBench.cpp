// Cost of drawing images and bitmaps through the platform surface, each beside its floor:
//   - an opaque 256 × 256 DrawBitmap beside a memcpy of the same rows;
//   - DrawBitmapWithAlpha (128) beside one pixman OVER composite with a solid mask;
//   - a tiled image painter (16 × 16 tiles over 512 × 512) beside the same 1024 composites in a loop.
// Counters: ratio-ready times per iteration and heap allocations per iteration (operator new only;
// pixman's own image records use malloc).

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CImage.h"
#include "Pellix/Graphics/CImageGraphics.h"
#include "Pellix/Graphics/IDrawSurface.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <memory>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Graphics::CDIBBitmap;
using Pellix::Graphics::IDrawSurface;

// Writes premultiplied ARGB pixels, with each colour channel scaled by alpha/255 so that it never
// exceeds alpha. For example, alpha 200 and channel byte 255 give 255 × 200 / 255 = 200.
void Fill(CDIBBitmap& bitmap, uint32_t alpha)
{
	const C2DPoint size = bitmap.GetSize();
	uint32_t* pixels = static_cast<uint32_t*>(bitmap.GetBits());
	for (int i = 0; i < size.x * size.y; ++i)
	{
		// Multiplying the index by a fixed odd constant and shifting right by 8 leaves 24 bits,
		// one byte for each channel. Neighbouring pixels therefore differ, and no run of equal
		// values can shortcut the copy.
		const uint32_t v = static_cast<uint32_t>(i * 2654435761u) >> 8;
		const uint32_t r = (v & 255) * alpha / 255, g = ((v >> 8) & 255) * alpha / 255,
		               b = ((v >> 16) & 255) * alpha / 255;
		pixels[i] = (alpha << 24) | (r << 16) | (g << 8) | b;
	}
}

void DrawBitmapOpaque(benchmark::State& state)
{
	CDIBBitmap source(C2DPoint(256, 256), 32), target(C2DPoint(256, 256), 32);
	Fill(source, 255);
	std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
	// The count is read after the surface is made, so that CountAllocations sees only the timed
	// draws.
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		surface->DrawBitmap(source, C2DPoint(0, 0), C2DPoint(0, 0), C2DPoint(256, 256));
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(DrawBitmapOpaque);

void FloorMemcpyRows(benchmark::State& state)
{
	CDIBBitmap source(C2DPoint(256, 256), 32), target(C2DPoint(256, 256), 32);
	Fill(source, 255);
	// Each row is 256 × 4 = 1024 bytes, and the loop below also uses 1024 as the stride of both
	// bitmaps.
	const uint8_t* from = static_cast<const uint8_t*>(source.GetConstBits());
	uint8_t* to = static_cast<uint8_t*>(target.GetBits());
	for (auto _ : state)
	{
		for (int y = 0; y < 256; ++y)
			std::memcpy(to + y * 1024, from + y * 1024, 1024);
		benchmark::ClobberMemory();
	}
}
BENCHMARK(FloorMemcpyRows);

void DrawBitmapWithAlpha128(benchmark::State& state)
{
	CDIBBitmap source(C2DPoint(256, 256), 32), target(C2DPoint(256, 256), 32);
	// The source is partly transparent and the target opaque, so every pixel really blends.
	Fill(source, 200);
	Fill(target, 255);
	std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		surface->DrawBitmapWithAlpha(source, C2DPoint(0, 0), C2DPoint(0, 0), C2DPoint(256, 256), 128);
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(DrawBitmapWithAlpha128);

void FloorPixmanOverSolidMask(benchmark::State& state)
{
	CDIBBitmap source(C2DPoint(256, 256), 32), target(C2DPoint(256, 256), 32);
	Fill(source, 200);
	Fill(target, 255);
	// The pixman images wrap the bitmaps' own pixels with a 1024-byte stride, so the composite
	// writes into target.
	pixman_image_t* src =
	    pixman_image_create_bits(PIXMAN_a8r8g8b8, 256, 256, static_cast<uint32_t*>(source.GetBits()), 1024);
	pixman_image_t* dst =
	    pixman_image_create_bits(PIXMAN_a8r8g8b8, 256, 256, static_cast<uint32_t*>(target.GetBits()), 1024);
	// pixman colour channels are 16-bit. The factor 257 widens the 8-bit 128 to 32896, just as 255
	// × 257 gives 65535, so the mask weights the source like the alpha 128 above.
	const pixman_color_t weight{0, 0, 0, 128 * 257};
	pixman_image_t* mask = pixman_image_create_solid_fill(&weight);
	for (auto _ : state)
	{
		pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, 256, 256);
		benchmark::ClobberMemory();
	}
	// The images are released while source and target, whose pixels they use, are still alive.
	pixman_image_unref(mask);
	pixman_image_unref(src);
	pixman_image_unref(dst);
}
BENCHMARK(FloorPixmanOverSolidMask);

void TiledImageGraphics(benchmark::State& state)
{
	CDIBBitmap tile(C2DPoint(16, 16), 32), target(C2DPoint(512, 512), 32);
	Fill(tile, 255);
	std::unique_ptr<Pellix::Graphics::CSharedImage> image(
	    dynamic_cast<Pellix::Graphics::CSharedImage*>(tile.CreateImage()));
	Pellix::Graphics::CImageGraphics painter;
	painter.SetImage(*image, nullptr);
	painter.SetFillMode(Pellix::Graphics::CImageGraphics::Tiled);
	// A 512-pixel side holds 512 / 16 = 32 tiles, so the painter covers 32 × 32 = 1024 tiles, the
	// count the floor composites one by one.
	painter.SetSize(C2DPoint(512, 512));
	std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		painter.Draw(*surface, nullptr);
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(TiledImageGraphics);

void FloorTileComposites(benchmark::State& state)
{
	CDIBBitmap tile(C2DPoint(16, 16), 32), target(C2DPoint(512, 512), 32);
	Fill(tile, 255);
	pixman_image_t* src =
	    pixman_image_create_bits(PIXMAN_a8r8g8b8, 16, 16, static_cast<uint32_t*>(tile.GetBits()), 64);
	pixman_image_t* dst =
	    pixman_image_create_bits(PIXMAN_a8r8g8b8, 512, 512, static_cast<uint32_t*>(target.GetBits()), 2048);
	for (auto _ : state)
	{
		for (int y = 0; y < 512; y += 16)
			for (int x = 0; x < 512; x += 16)
				pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, x, y, 16, 16);
		benchmark::ClobberMemory();
	}
	pixman_image_unref(src);
	pixman_image_unref(dst);
}
BENCHMARK(FloorTileComposites);

} // namespace

BENCHMARK_MAIN();
