// The plug-in core of the fuzz targets: the plug-in's file locations below a folder, host parameters,
// and one core over the product's filter and editor.
#pragma once

#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/CAudioPluginInternals.h"
#include "Pellix/Audio/Plugin/TAudioPluginConfig.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"

#include <memory>
#include <string>
#include <vector>

namespace PellixFuzz
{

// "Presets/factory.presets", "global.pref" ... below one folder.
class CFuzzDataPaths : public Pellix::Audio::Plugin::CAudioPluginFilePathsBase
{
public:
	explicit CFuzzDataPaths(const std::string& folder);
};

typedef Pellix::Audio::Plugin::TAudioPluginConfig<CFuzzDataPaths> CFuzzStaticSettings;

// Host parameters over a list of infos, each clamped to its info's range and at its default.
template <class Interface> class THostParams : public virtual Pellix::Containers::IVector<Interface>
{
public:
	explicit THostParams(
	    const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstParamInfo>& infos)
	{
		for (int i = 0; i < infos.GetCount(); ++i)
		{
			m_Params.emplace_back(new Pellix::DataModel::Objects::CCaptureParam());
			m_Params.back()->GetParamInfo().CopyFrom(infos.GetAt(i));
			m_Params.back()->SetValue(infos.GetAt(i).GetDefault());
		}
	}

	int GetCount() const override { return static_cast<int>(m_Params.size()); }
	const Interface& GetAt(int index) const override { return *m_Params[index]; }
	Interface& GetAt(int index) override { return *m_Params[index]; }

private:
	std::vector<std::unique_ptr<Pellix::DataModel::Objects::CCaptureParam>> m_Params;
};

// The product's filter and editor object in a core over static settings read from the folder
// (its "global.pref" and "Presets/factory.presets" when they are there), host parameters connected.
class CFuzzPluginCore
{
public:
	explicit CFuzzPluginCore(const std::string& folder);
	~CFuzzPluginCore();

	Pellix::Audio::Plugin::CAudioPluginInternalsBase& Core() { return *m_Core; }
	CFuzzStaticSettings& Settings() { return m_Settings; }

private:
	CFuzzStaticSettings m_Settings;
	std::unique_ptr<Pellix::Audio::Plugin::CAudioPluginInternalsBase> m_Core;
	std::unique_ptr<THostParams<Pellix::DataModel::ICaptureParam>> m_Inputs;
	std::unique_ptr<THostParams<Pellix::DataModel::IConstCaptureParam>> m_Outputs;
};

// The state record of the core as compact XML text (root "Preset", write mode 0).
std::string SaveStateText(const Pellix::Audio::Plugin::CAudioPluginInternalsBase& core);

} // namespace PellixFuzz
