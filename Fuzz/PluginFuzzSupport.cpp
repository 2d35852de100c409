#include "PluginFuzzSupport.h"

#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "PluginsFilters/CRuvoziviBandora.h"
#include "Tests/Graphics/TestFonts.h"

namespace PellixFuzz
{

CFuzzDataPaths::CFuzzDataPaths(const std::string& folder)
{
	m_ModelFile = (folder + "/Model/model.model").c_str();
	m_SharedModelFile = (folder + "/Model/shared.model").c_str();
	m_ManualFile = (folder + "/manual.pdf").c_str();
	m_GlobalSettingsFile = (folder + "/global.pref").c_str();
	m_DefaultSkinFile = (folder + "/Skins/default.xml").c_str();
	m_FactoryPresetsFile = (folder + "/Presets/factory.presets").c_str();
	m_LegalFolder = (folder + "/Legal").c_str();
}

CFuzzPluginCore::CFuzzPluginCore(const std::string& folder) : m_Settings(folder)
{
	// The editor looks up the default font: from a configuration that lives until the exit, so that
	// the leak checks after each input see nothing of it.
	PellixTest::InstallTestFonts();
	m_Core.reset(new Pellix::Audio::Plugin::CAudioPluginInternalsBase(
	    new PluginsFilters::CRuvoziviBandora(), new Pellix::Audio::Plugin::CAudioPluginSkinGUI(), nullptr,
	    50.0, &m_Settings));
	m_Inputs.reset(new THostParams<Pellix::DataModel::ICaptureParam>(m_Core->GetHostInputParamsInfo()));
	m_Outputs.reset(new THostParams<Pellix::DataModel::IConstCaptureParam>(m_Core->GetOutputParamsInfo()));
	m_Core->ConnectHostParams(m_Inputs.get(), m_Outputs.get());
}

CFuzzPluginCore::~CFuzzPluginCore()
{
	// The core keeps pointers to the host parameters until it is gone.
	m_Core.reset();
}

std::string SaveStateText(const Pellix::Audio::Plugin::CAudioPluginInternalsBase& core)
{
	Pellix::Serialization::CXmlDataObject document("Preset", 0);
	core.Serialize(document);
	char* text = nullptr;
	if (!document.SaveToText(text))
		return std::string();
	const std::unique_ptr<char[]> owned(text);
	return owned.get();
}

} // namespace PellixFuzz
