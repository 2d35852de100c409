/*
 * Defines the helpers behind the plugin core tests: paths inside a temporary folder, fake
 * settings, GUI and host parameters that log into a CEventRecorder, and CPluginCore, which
 * assembles a CAudioPluginInternalsBase from them. Build creates the filter, the optional GUI, the
 * core and the host parameters, in that order, and may connect the parameters to the core; Destroy
 * takes them down, with the core first. A second CPluginCore can share the first one's folder and
 * settings to act as another instance in the same process. SaveStateText and ChildNames turn a
 * saved state into XML text and list element names in it.
 */
#include "PluginCoreFixture.h"

#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/Serialization/IDataStream.h"

#include "Support/FunctionCommand.h"

#include <tinyxml.h>

#include <fstream>

#include <sys/stat.h>

namespace PellixTest
{
using namespace Pellix;
using namespace Pellix::Audio::Plugin;

CTestDataPaths::CTestDataPaths(const std::string& folder)
{
	// Each data path lies under the given folder; CPluginCore passes its temporary folder here.
	m_ModelFile = (folder + "/Model/model.model").c_str();
	m_SharedModelFile = (folder + "/Model/shared.model").c_str();
	m_ManualFile = (folder + "/manual.pdf").c_str();
	m_GlobalSettingsFile = (folder + "/global.pref").c_str();
	m_DefaultSkinFile = (folder + "/Skins/default.xml").c_str();
	m_FactoryPresetsFile = (folder + "/Presets/factory.presets").c_str();
	m_LegalFolder = (folder + "/Legal").c_str();
}

void CTestStaticSettings::Initialize(
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs)
{
	if (m_Log != nullptr)
		m_Log->Record("Settings.Initialize");
	m_Config.Initialize(inputs, outputs);
}

CFakeGUI::~CFakeGUI()
{
	if (m_Log != nullptr)
		m_Log->Record("~GUI");
}

void CFakeGUI::SetConnections(const IPluginGUIConnections* connections)
{
	if (m_Log != nullptr)
		m_Log->Record(connections != nullptr ? "GUI.SetConnections" : "GUI.SetConnections null");
	m_Connections.CopyFrom(connections);
}

bool CFakeGUI::Serialize(Serialization::IWriteDataStream& stream) const
{
	return stream.WriteInt("zoom", m_Zoom);
}

bool CFakeGUI::DeSerialize(const Serialization::IReadDataStream& stream)
{
	if (m_Log != nullptr)
		m_Log->Record("GUI.DeSerialize");
	// Zoom starts from 100 on each read instead of keeping the previous state's value.
	m_Zoom = 100;
	return stream.ReadInt("zoom", m_Zoom);
}

template <class Interface>
THostParams<Interface>::THostParams(
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos, CEventRecorder* log)
    : m_Log(log)
{
	for (int i = 0; i < infos.GetCount(); ++i)
	{
		const DataModel::Objects::IConstParamInfo& info = infos.GetAt(i);
		// Each parameter lives on the heap, so the reference captured by its listener stays valid
		// while m_Params grows.
		m_Params.emplace_back(new DataModel::Objects::CCaptureParam());
		DataModel::Objects::CCaptureParam& param = *m_Params.back();
		param.GetParamInfo().CopyFrom(info);
		param.SetValue(info.GetDefault());
		const std::string name = info.GetName() != nullptr ? info.GetName() : "";
		m_Listeners.emplace_back(new CFunctionCommand(
		    [this, name, &param]()
		    {
			    // m_Quiet lets SetQuietly set a value without it showing in the log.
			    if (m_Log != nullptr && !m_Quiet)
				    m_Log->Record(name + "=", param.GetValue());
		    }));
		param.GetValueSetEvent().AddListener(*m_Listeners.back());
	}
}

template <class Interface> THostParams<Interface>::~THostParams()
{
	// m_Params and m_Listeners are filled in step, so index i pairs each parameter with its own
	// listener.
	for (size_t i = 0; i < m_Params.size(); ++i)
		m_Params[i]->GetValueSetEvent().RemoveListener(m_Listeners[i].get());
}

template <class Interface> void THostParams<Interface>::SetQuietly(int index, float value)
{
	m_Quiet = true;
	m_Params[index]->SetValue(value);
	m_Quiet = false;
}

// The template's members are defined in this file, so the two parameter interfaces used by the
// tests are instantiated here.
template class THostParams<DataModel::ICaptureParam>;
template class THostParams<DataModel::IConstCaptureParam>;

CPluginCore::CPluginCore(const SOptions& options)
    : m_Folder(std::make_shared<CTempFolder>()),
      m_Settings(std::make_shared<CTestStaticSettings>(m_Folder->GetPath(), &m_Log))
{
	Build(options);
}

CPluginCore::CPluginCore(const SOptions& options, CPluginCore& process)
    : m_Folder(process.m_Folder), m_Settings(process.m_Settings)
{
	// The shared settings log into the first instance's recorder.
	Build(options);
}

CPluginCore::~CPluginCore()
{
	Destroy();
}

std::string CPluginCore::PresetsPath() const
{
	return m_Folder->PathOf("Presets/factory.presets");
}

void CPluginCore::Build(const SOptions& options)
{
	if (!options.factoryPresets.empty())
	{
		// The result of mkdir is ignored; if it fails, the write below fails too.
		mkdir(m_Folder->PathOf("Presets").c_str(), 0700);
		std::ofstream(PresetsPath()) << options.factoryPresets;
	}
	m_Filter = new CFakeFilter(options.filter, &m_Log);
	m_GUI = options.withGUI ? new CFakeGUI(&m_Log) : nullptr;
	// The core gets the folder-backed settings, which are shared when this instance was made from
	// another one.
	m_Core.reset(new CAudioPluginInternalsBase(m_Filter, m_GUI, options.productInfo, options.refreshRate,
	                                           m_Settings.get()));
	// The host parameters mirror the core's parameter infos, so they are built after the core.
	m_Inputs.reset(new CHostInputParams(m_Core->GetHostInputParamsInfo(), &m_Log));
	m_Outputs.reset(new CHostOutputParams(m_Core->GetOutputParamsInfo(), &m_Log));
	if (options.connect)
		m_Core->ConnectHostParams(m_Inputs.get(), m_Outputs.get());
}

void CPluginCore::Destroy()
{
	// The core goes first, while the host parameters it may be connected to still exist.
	m_Core.reset();
	m_Filter = nullptr;
	m_GUI = nullptr;
	m_Outputs.reset();
	m_Inputs.reset();
}

std::string SaveStateText(const CAudioPluginInternalsBase& core)
{
	// "Preset" is the root element that ChildNames later starts from.
	Serialization::CXmlDataObject document("Preset", 0);
	if (!core.Serialize(document))
		return "(serialize failed)";
	char* text = nullptr;
	if (!document.SaveToText(text))
		return "(save failed)";
	std::unique_ptr<char[]> owned(text);
	// The text is copied into the returned string before owned frees it.
	return owned.get();
}

std::vector<std::string> ChildNames(const std::string& xmlText, const std::string& path)
{
	TiXmlDocument document;
	document.Parse(xmlText.c_str());
	const TiXmlElement* element = document.RootElement();
	if (element != nullptr && !path.empty())
		element = element->FirstChildElement(path.c_str());
	std::vector<std::string> names;
	if (element == nullptr)
		return names;
	for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
	     child = child->NextSiblingElement())
		names.push_back(child->Value());
	return names;
}
} // namespace PellixTest
