// The two documents the plug-in reads from its folders when an instance is built: the factory
// presets ("Presets/factory.presets", each preset then named and applied) and the global settings
// ("global.pref", which must read back to itself once saved). The first byte picks the document.
#include "FuzzSupport.h"
#include "PluginFuzzSupport.h"

#include "Pellix/Audio/Plugin/IPreset.h"
#include "Pellix/Serialization/CXmlDataObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
using Pellix::Audio::Plugin::CAudioPluginDefaultSettings;

// Applying a preset reads a whole state record: a few are enough to reach every path.
const int kMaxAppliedPresets = 8;

std::string SettingsText(const CAudioPluginDefaultSettings& settings)
{
	Pellix::Serialization::CXmlDataObject document("GlobalSettings", 0);
	settings.Serialize(document);
	char* text = nullptr;
	PellixFuzz::Require(document.SaveToText(text), "SaveToText");
	const std::unique_ptr<char[]> owned(text);
	return owned.get();
}

void ReadFactoryPresets(PellixFuzz::CFuzzPluginCore& plugin)
{
	Pellix::Audio::Plugin::CAudioPluginInternalsBase::IPresets* presets = plugin.Core().GetPresets();
	PellixFuzz::Require(presets != nullptr, "an instance always has presets");
	const int count = presets->GetCount();
	PellixFuzz::Require(count >= 0, "preset count");
	for (int i = 0; i < count && i < kMaxAppliedPresets; ++i)
	{
		Pellix::Audio::Plugin::IPreset& preset = presets->GetAt(i);
		PellixFuzz::Require(preset.GetName() != nullptr, "a preset name is never null");
		preset.Apply();
		PellixFuzz::SaveStateText(plugin.Core());
	}
}

void ReadGlobalSettings(PellixFuzz::CFuzzPluginCore& plugin, const std::string& folder)
{
	CAudioPluginDefaultSettings* settings = plugin.Settings().GetDefaultSettings();
	const std::string loaded = SettingsText(*settings);
	settings->Save();
	PellixFuzz::CFuzzStaticSettings reread(folder);
	reread.Initialize(plugin.Core().GetHostInputParamsInfo(), plugin.Core().GetOutputParamsInfo());
	PellixFuzz::Require(SettingsText(*reread.GetDefaultSettings()) == loaded,
	                    "saved global settings read back to themselves");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	if (size < 2)
		return 0;
	const bool factoryPresets = (data[0] & 1) == 0;
	const std::string folder = PellixFuzz::ScratchFolder() + "/plugin";
	const std::string presetsPath = folder + "/Presets/factory.presets";
	const std::string settingsPath = folder + "/global.pref";
	std::remove(presetsPath.c_str());
	std::remove(settingsPath.c_str());
	PellixFuzz::WriteFileBytes(factoryPresets ? presetsPath : settingsPath, data + 1, size - 1);

	PellixFuzz::CFuzzPluginCore plugin(folder);
	if (factoryPresets)
		ReadFactoryPresets(plugin);
	else
		ReadGlobalSettings(plugin, folder);
	return 0;
}
