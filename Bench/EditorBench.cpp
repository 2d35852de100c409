// The product's editor on its factory default skin, reached as a host reaches it (the built plug-in
// library, its component entry, the editor object of property 64000) in a window of the windowing
// stand-in, each measure beside its floor:
//   - DefaultSkinOpen: a new instance's editor opened up to its first drawn frame (the instance made
//     and closed untimed); floor DefaultSkinBareParse, the same file read by the skin parser with no
//     handler registered. Report the ratio; it must stay under 25.
//   - DefaultSkinReopen: the same editor opened again after Close, up to its first drawn frame; at most
//     0.6 × DefaultSkinOpen.
//   - KnobRedraw: one knob turned by a wheel step and the window drawn again; floor KnobFrameDraw, the
//     knob strip's frame composited alone onto a surface of the window's size. At most 4 ×.
//   - RestoreWhileOpen: the host's restore of a saved state (the other of two, every parameter and the
//     editor's record) on its main thread while the editor shows, and the queue run after it; floor
//     RestoreWhileClosed, the same restores with the editor closed. At most 1.5 ×.
// On a busy machine read the ratios from interleaved repetitions:
//     EditorBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
// The plug-in's preferences go to a folder of the benchmark's own (XDG_CONFIG_HOME).

#include "Pellix/Audio/Plugin/IPluginGUI.h"
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "StandIn/AppKit/AppKit.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/ObjC/ObjCMessage.h"
#include "Tools/Host/CPluginHost.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

using Pellix::Audio::Plugin::IPluginGUI;
using Tools::Host::CPluginHost;
namespace Testing = StandIn::AppKit::Testing;

const std::string kDataFolder = std::string(BANDORA_DATA_FOLDER);
// "Gain 1 (M)" of the default skin, and its frame in the knob strip.
const NSPoint kKnobCentre = NSMakePoint(103.5, 640.0 - 489.5);

SEL Sel(const char* name)
{
	return sel_registerName(name);
}

// Preferences away from the user's, before the first instance reads them.
const bool kPreferencesAside = []
{
	const char* base = std::getenv("TMPDIR");
	std::string folder = std::string(base && *base ? base : "/tmp") + "/bandora-editor-bench-XXXXXX";
	if (!mkdtemp(&folder[0]))
		std::abort();
	return setenv("XDG_CONFIG_HOME", folder.c_str(), 1) == 0;
}();

// A plug-in instance, stereo at 48 kHz, and a window for its editor.
struct SInstance
{
	SInstance()
	{
		NSApplicationLoad();
		if (!kPreferencesAside || !host.Load(BANDORA_PLUGIN_PATH).IsOk() || !host.Configure(48000.0, 512).IsOk() ||
		    !host.Initialize().IsOk())
			std::abort();
		void* object = nullptr;
		if (!host.GetEditorObject(object).IsOk() || object == nullptr)
			std::abort();
		editor = static_cast<IPluginGUI*>(object);
		window = msg<id>(msg<id>(objc_getClass("NSWindow"), Sel("alloc")),
		                 Sel("initWithContentRect:styleMask:backing:defer:"), NSMakeRect(0, 0, 1000, 640),
		                 NSUInteger{NSTitledWindowMask}, NSUInteger{NSBackingStoreBuffered}, NO);
		msg<void>(window, Sel("makeKeyAndOrderFront:"), static_cast<id>(nullptr));
	}
	~SInstance()
	{
		editor->Close();
		msg<void>(window, Sel("orderOut:"), static_cast<id>(nullptr));
		CFRelease(window);
		Testing::RunUntilIdle();
	}
	SInstance(const SInstance&) = delete;
	SInstance& operator=(const SInstance&) = delete;

	// Opened and drawn: the first frame is there once a pixel can be read.
	bool OpenAndDraw()
	{
		if (!editor->Open(msg<id>(window, Sel("contentView"))))
			return false;
		editor->SetVisible(true);
		return Testing::GetPixel(window, 500, 320) != 0xFFFFFFFFu;
	}

	CPluginHost host;
	IPluginGUI* editor = nullptr;
	id window = nullptr;
};

void DefaultSkinBareParse(benchmark::State& state)
{
	const std::string path = kDataFolder + "/Skins/default.xml";
	Pellix::CoreUtilities::CMemMessageLog log;
	Pellix::SkinEngine::CSkinParser parser(&log);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		log.Clear();
		parser.ResetElementHandlers();
		parser.SetRootElementName("SKIN");
		if (!parser.Parse(path.c_str()))
		{
			state.SkipWithError("the default skin did not parse");
			break;
		}
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(DefaultSkinBareParse)->Unit(benchmark::kMicrosecond);

void DefaultSkinOpen(benchmark::State& state)
{
	for (auto _ : state)
	{
		state.PauseTiming();
		std::unique_ptr<SInstance> instance(new SInstance());
		state.ResumeTiming();
		if (!instance->OpenAndDraw())
		{
			state.SkipWithError("the editor did not open");
			break;
		}
		state.PauseTiming();
		instance.reset();
		state.ResumeTiming();
	}
}
BENCHMARK(DefaultSkinOpen)->Unit(benchmark::kMillisecond);

void DefaultSkinReopen(benchmark::State& state)
{
	SInstance instance;
	if (!instance.OpenAndDraw())
	{
		state.SkipWithError("the editor did not open");
		return;
	}
	for (auto _ : state)
	{
		state.PauseTiming();
		instance.editor->Close();
		Testing::RunUntilIdle();
		state.ResumeTiming();
		if (!instance.OpenAndDraw())
		{
			state.SkipWithError("the editor did not open again");
			break;
		}
	}
}
BENCHMARK(DefaultSkinReopen)->Unit(benchmark::kMillisecond);

void KnobRedraw(benchmark::State& state)
{
	SInstance instance;
	if (!instance.OpenAndDraw())
	{
		state.SkipWithError("the editor did not open");
		return;
	}
	double step = 1.0;
	for (auto _ : state)
	{
		Testing::InjectScroll(instance.window, kKnobCentre, step);
		Testing::RunUntilIdle();
		benchmark::DoNotOptimize(Testing::GetPixel(instance.window, 103, 489));
		step = -step;
	}
}
BENCHMARK(KnobRedraw)->Unit(benchmark::kMicrosecond);

// Two saved states of distinct values, restored in turn.
void Restores(benchmark::State& state, bool open)
{
	SInstance instance;
	std::string documents[2];
	for (int k = 0; k < 2; ++k)
	{
		for (const Tools::Host::SHostParameter& parameter : instance.host.GetParameters())
			if (!parameter.m_IsOutput)
				instance.host.SetParameter(parameter.m_Id, k == 0 ? parameter.m_Min : parameter.m_Max);
		if (!instance.host.SaveState(documents[k]).IsOk())
			state.SkipWithError("the state was not saved");
	}
	if (open && !instance.OpenAndDraw())
		state.SkipWithError("the editor did not open");
	int next = 0;
	for (auto _ : state)
	{
		if (!instance.host.RestoreState(documents[next]).IsOk())
		{
			state.SkipWithError("the state was refused");
			break;
		}
		Testing::RunUntilIdle();
		next = 1 - next;
	}
}

void RestoreWhileClosed(benchmark::State& state)
{
	Restores(state, false);
}
BENCHMARK(RestoreWhileClosed)->Unit(benchmark::kMicrosecond);

void RestoreWhileOpen(benchmark::State& state)
{
	Restores(state, true);
}
BENCHMARK(RestoreWhileOpen)->Unit(benchmark::kMicrosecond);

void KnobFrameDraw(benchmark::State& state)
{
	const std::string strip = kDataFolder + "/Skins/images/knob_mid.png";
	cairo_surface_t* image = cairo_image_surface_create_from_png(strip.c_str());
	cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1000, 640);
	cairo_t* context = cairo_create(target);
	if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
		state.SkipWithError("the knob strip did not load");
	int frame = 0;
	for (auto _ : state)
	{
		// One 48 × 48 frame of the 64 at the knob's place.
		cairo_save(context);
		cairo_rectangle(context, 79, 465, 48, 48);
		cairo_clip(context);
		cairo_set_source_surface(context, image, 79, 465 - 48.0 * frame);
		cairo_paint(context);
		cairo_restore(context);
		cairo_surface_flush(target);
		frame = (frame + 1) % 64;
	}
	cairo_destroy(context);
	cairo_surface_destroy(target);
	cairo_surface_destroy(image);
}
BENCHMARK(KnobFrameDraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
