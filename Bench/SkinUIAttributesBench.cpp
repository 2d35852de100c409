// The state images of 100 pressable buttons read from their attributes, beside their floor, the image
// cache asked directly for the same 500 images:
//   - measured: LoadPushableStateImages on 100 painters, each look's file found from the button's
//     attributes (the look's own attribute, else a file beside the plain image, else the plain image),
//     its mask file and its mouse mask looked for, the image and its hit mask taken from the cache and
//     installed, the painter sized;
//   - floor: GetMaskedImage for the 500 image and mask paths those searches give, each reference
//     released at once.
// Every file is in the caches before timing starts (the image cache and the parser's file-existence
// cache), as when a skin is loaded again. The ratio should stay at 3 or below.

#include "Tests/Graphics/ImageFileWriting.h"

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"
#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/Graphics/IImage.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/SkinEngine/CGUISkinData.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Support/AllocationCounter.h"
#include "Support/BenchFiles.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace SkinEngine = Pellix::SkinEngine;
using Pellix::DataModel::GUIWidgets::CPushableImageWidgetGraphics;
using Pellix::DataModel::GUIWidgets::PushableWidget::EStateValue;

const int kButtons = 100;
const int kFiles = 10;
const int kLooks = 5;

// The skin's folder: ten 32 × 32 button images, a hover image beside every other one and a mask
// beside every third; the skin file itself is empty.
const std::string& SkinPath()
{
	static std::string path;
	if (path.empty())
	{
		path = PellixBench::WriteBenchFile("skin.xml", "<SKIN/>\n");
		const std::string folder = path.substr(0, path.rfind('/') + 1);
		std::vector<uint8_t> rgba(32 * 32 * 4, 0xC0);
		for (int i = 0; i < kFiles; ++i)
		{
			const std::string name = folder + "button" + std::to_string(i);
			bool ok = PellixTest::WriteRGBAPNG(name + ".png", 32, 32, rgba);
			if (i % 2 == 0)
				ok = PellixTest::WriteRGBAPNG(name + "_hover.png", 32, 32, rgba) && ok;
			if (i % 3 == 0)
				ok = PellixTest::WriteRGBAPNG(name + "_mask.png", 32, 32, rgba) && ok;
			if (!ok)
				std::abort();
		}
		if (!PellixTest::WriteRGBAPNG(folder + "pushed.png", 32, 32, rgba))
			std::abort();
	}
	return path;
}

// A parser whose root folder is the skin's, as during its parse (the state a replay of recorded
// content takes over), and the buttons' attributes: every fourth names its pushed image as well.
struct CStage
{
	CStage()
	    : parser(&log), skinUI(nullptr, nullptr, &log),
	      handler(log, parser, skinUI, Pellix::GUI::CResourcesManager::GetInstance(), nullptr)
	{
		const std::string& path = SkinPath();
		Pellix::Serialization::CMemDataObject where;
		where.WriteString("rootFilePath", path.substr(0, path.rfind('/')).c_str());
		where.WriteString("currentFile", path.c_str());
		if (!parser.GetPublicState().DeSerialize(where))
			std::abort();
		for (int i = 0; i < kButtons; ++i)
		{
			buttons.emplace_back();
			buttons.back().SetValue("image", ("button" + std::to_string(i % kFiles) + ".png").c_str());
			if (i % 4 == 0)
				buttons.back().SetValue("image_pushed", "pushed.png");
			painters.emplace_back(new CPushableImageWidgetGraphics(look));
		}
	}

	Pellix::CoreUtilities::CMemMessageLog log;
	SkinEngine::CSkinParser parser;
	SkinEngine::CGUISkinData skinUI;
	SkinEngine::CSkinUIElementsHandler handler;
	Pellix::Core::TValue<EStateValue> look{EStateValue(1)};
	std::vector<Pellix::Containers::CNamedAttributes> buttons;
	std::vector<std::unique_ptr<CPushableImageWidgetGraphics>> painters;
};

void LoadPushableStateImages(benchmark::State& state)
{
	CStage stage;
	for (int i = 0; i < kButtons; ++i)
		stage.handler.LoadPushableStateImages(*stage.painters[i], stage.buttons[i]);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (int i = 0; i < kButtons; ++i)
			stage.handler.LoadPushableStateImages(*stage.painters[i], stage.buttons[i]);
	}
	state.SetItemsProcessed(state.iterations() * kButtons * kLooks);
	PellixBench::CountAllocations(state, before);
	if (stage.painters[0]->GetSize().x != 32)
		state.SkipWithError("no image was installed");
}
BENCHMARK(LoadPushableStateImages)->Unit(benchmark::kMicrosecond);

// Floor: the cache alone, given the paths that the attribute searches give.
void GetMaskedImage(benchmark::State& state)
{
	CStage stage;
	typedef SkinEngine::CSkinUIElementsHandler H;
	const H::TNameParts mask = H::MakeNameParts({"_mask"});
	const char* const suffixes[kLooks] = {nullptr, "_disabled", "_hover", "_focus", "_pushed"};
	std::vector<std::pair<std::unique_ptr<char[]>, std::unique_ptr<char[]>>> paths;
	for (const auto& button : stage.buttons)
		for (const char* suffix : suffixes)
		{
			const H::TNameParts parts =
			    suffix != nullptr ? H::MakeNameParts({"image", suffix}) : H::MakeNameParts({"image"});
			paths.emplace_back(stage.parser.FindFilePathAttribute(button, parts),
			                   stage.parser.FindFilePathAttributeCombination(button, parts, mask));
		}
	Pellix::Graphics::CGraphicResourcesManager& cache =
	    Pellix::GUI::CResourcesManager::GetInstance().GetGraphicResourcesManager();
	for (const auto& path : paths)
		delete cache.GetMaskedImage(path.first.get(), path.second.get(), nullptr);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (const auto& path : paths)
		{
			bool alpha = false;
			std::unique_ptr<Pellix::Graphics::ISharedImage> image(
			    cache.GetMaskedImage(path.first.get(), path.second.get(), &alpha));
			benchmark::DoNotOptimize(image.get());
		}
	}
	state.SetItemsProcessed(state.iterations() * kButtons * kLooks);
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(GetMaskedImage)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
