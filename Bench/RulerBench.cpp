// Cost of drawing a ruler, beside its floor:
//   - the ruler: 600 × 20, horizontal, centred, 11 labels of a parameter from −30 to 30 dB with its
//     default in the middle, on a software surface over a 32-bit bitmap of its size, in the test
//     fonts;
//   - measured: one whole draw: for each label, the value set on the ruler's private parameter, its
//     text formatted through the parameter's converter, measured, placed and drawn;
//   - floor: the same 11 texts formatted with snprintf, measured on the same surface and drawn at
//     the same places with the same surface calls as the text drawer.
// Counter: "allocs/iter", heap allocations per draw (the ruler's formatting and measuring allocate,
// as do the floor's measures and text draws). The ratio should stay at 1.3 or below. On a busy
// machine read it from interleaved repetitions:
//     RulerBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true

#include "Pellix/DataModel/GUIWidgets/CGUIRuler.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CTextFormat.h"
#include "Pellix/Graphics/DefaultFont.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/IFont.h"

#include "Graphics/TestFonts.h"
#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::DataModel::GUIWidgets::CGUIRuler;
using Pellix::Graphics::CColor;
using Pellix::Graphics::CTextFormat;

const C2DPoint kSize(600, 20);
const int kLabels = 11;

struct SRuler
{
	SRuler() : ruler((PellixTest::InstallTestFonts(), Describe(info))), target(kSize, 32)
	{
		ruler.SetSize(kSize);
		ruler.GetConfig().SetStepsCount(kLabels);
		ruler.GetGraphics()->SetColor(CColor(20, 30, 40));
		surface.reset(target.CreateDrawSurface());
	}
	static const Pellix::DataModel::Objects::CParamInfo&
	Describe(Pellix::DataModel::Objects::CParamInfo& info)
	{
		info.SetMin(-30.0f);
		info.SetMax(30.0f);
		info.SetUnit("dB");
		return info;
	}

	Pellix::DataModel::Objects::CParamInfo info;
	CGUIRuler ruler;
	Pellix::Graphics::CDIBBitmap target;
	std::unique_ptr<Pellix::Graphics::IDrawSurface> surface;
};

void RulerDrawn(benchmark::State& state)
{
	SRuler ruler;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		ruler.surface->SaveState();
		ruler.ruler.GetGraphics()->Draw(*ruler.surface, nullptr);
		ruler.surface->RestoreState();
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(RulerDrawn);

void FloorFormatMeasureAndDrawTexts(benchmark::State& state)
{
	SRuler ruler;
	Pellix::Graphics::IDrawSurface& surface = *ruler.surface;
	const std::unique_ptr<Pellix::Graphics::IFont> font(Pellix::Graphics::GetDefaultFont().Clone());
	const CTextFormat format(CTextFormat::SingleLine, CTextFormat::VCenter, CTextFormat::HCenter);
	// The labels in the ruler's order: the origin in the middle, then up, then down.
	float values[kLabels];
	int columns[kLabels];
	for (int i = 0; i < kLabels; ++i)
	{
		const int step = i <= kLabels / 2 ? kLabels / 2 + i : kLabels - 1 - i;
		values[i] = -30.0f + 6.0f * static_cast<float>(step);
		columns[i] = static_cast<int>(static_cast<float>(step) / (kLabels - 1) * (kSize.x - 1) + 0.5f);
	}
	char text[64];
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		surface.SaveState();
		surface.SetTransparentTextBackground(true);
		C2DPoint at(0, 0);
		for (int i = 0; i < kLabels; ++i)
		{
			std::snprintf(text, sizeof(text), "%.2f dB", static_cast<double>(values[i]));
			surface.SaveState();
			surface.SetFont(*font);
			const C2DPoint size = surface.GetTextBoxExtent(text, format, 0);
			surface.RestoreState();
			const C2DPoint corner(columns[i] - size.x / 2, 0);
			surface.TranslateOrigin(C2DPoint(corner.x - at.x, corner.y - at.y));
			at = corner;
			surface.SaveState();
			surface.SetPenColor(CColor(20, 30, 40));
			surface.SetTransparentTextBackground(true);
			surface.SetFont(*font);
			surface.DrawTextInBox(text, C2DRectangle(0, 0, size.x, size.y), format);
			surface.RestoreState();
		}
		surface.RestoreState();
		benchmark::ClobberMemory();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(FloorFormatMeasureAndDrawTexts);

} // namespace

BENCHMARK_MAIN();
