/*
 * Runs one plug-in instance around a filter and an optional editor object. The host sees Bypass
 * followed by the filter's input parameters. Outputs reach the editor through curve, string and
 * surface factories, which PublishDirtyOutputs updates under m_Lock. Construction builds the
 * presets, copies the process-wide global settings into the instance's MIDI controller and listens
 * for their changes. The listeners take m_StateLock, which also guards the preset name and the
 * state record. ConnectHostParams hands every part to the editor, and the destructor disconnects
 * it before deleting it and the filter.
 */
#include "Pellix/Audio/Plugin/CAudioPluginInternals.h"

#include "Pellix/Audio/DSP/IFilter.h"
#include "Pellix/Audio/DSP/ILegacyPresets.h"
#include "Pellix/Audio/DSP/IProcessInfo.h"
#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/CAudioPluginLegacyPresets.h"
#include "Pellix/Audio/Plugin/CAudioPluginXMLPresets.h"
#include "Pellix/Audio/Plugin/IAudioPluginDataPath.h"
#include "Pellix/Audio/Plugin/IPluginGUI.h"
#include "Pellix/Audio/Plugin/IPreset.h"
#include "Pellix/Audio/Plugin/PluginGUIFunctions.h"
#include "Pellix/Audio/Plugin/TAudioPluginConfig.h"
#include "Pellix/Core/IDirty.h"
#include "Pellix/DataModel/Objects/CEnumToText.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/FormatIntToText.h"
#include "Pellix/Serialization/TVectorSerializer.h"
#include "Pellix/System/ReadRegularFile.h"

#include <cstring>
#include <memory>
#include <string>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{
// A damaged count is quoted in the warning at most this long.
const std::size_t kMaxQuotedCountBytes = 40;
} // namespace

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace
{
// Records below version 2 hold no automation choices; DeSerialize makes those follow the global
// list.
const int kStateVersion = 2;
// Upper bound handed to the undo history.
const int kMaxHistorySnapshots = 128;
// Length of the fade that the global bypass manager is given at every InitializeProcessing.
const float kBypassFadeMilliseconds = 10.0f;
// Item prefix for the lists inside the state record; the global settings file uses its own "item".
const char* const kSettingPrefix = "setting";

// What a missing filter offers: no outputs of any kind.
template <class Info> const Containers::IConstVector<Info>& NoInfos()
{
	// A function-local static, so the reference returned stays valid for as long as any factory
	// holds it.
	static const Containers::TConstVectorMux<Info> empty;
	return empty;
}

template <class V> const Containers::IConstValueVector<V>& NoValues()
{
	static const Containers::TConstValueVectorMux<V> empty;
	return empty;
}

// The "GUI" entry of an instance without an editor object: an object with nothing in it.
class CEmptyRecord : public virtual Serialization::ISerialize
{
public:
	// Writes nothing and reports success, so the record always holds a "GUI" object.
	bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
};

// The "Bypass" info every instance copies: a switch from 0 (Off) to 1 (On), Off by default.
const CParamInfo& GetBypassInfo()
{
	// A single shared object, built on first use; every instance's m_BypassInfo points at it.
	static const CParamInfo info(DataModel::Objects::kParamTypeBoolean, "Bypass", "", "",
	                             new DataModel::Objects::CEnumToText("Off;On", 0), 0.0f, 1.0f, 0.0f, true);
	return info;
}
} // namespace

// ---- CInputParamsSerializer

int CAudioPluginInternalsBase::CInputParamsSerializer::GetFilterParamsCount() const
{
	// Index 0 of the host list is Bypass. For example, 5 host parameters give 4 filter parameters,
	// stored as "param" items 0 to 3 from host indices 1 to 4. Null params give 0.
	return m_Params != nullptr ? m_Params->GetCount() - 1 : 0;
}

bool CAudioPluginInternalsBase::CInputParamsSerializer::Serialize(
    Serialization::IWriteDataStream& stream) const
{
	const int count = GetFilterParamsCount();
	// Without filter parameters not even "paramCount" is written, and DeSerialize mirrors this by
	// reading nothing.
	if (count < 1)
		return true;
	bool ok = stream.WriteInt("paramCount", count);
	Core::CCharString name;
	for (int k = 0; k < count; ++k)
	{
		Serialization::FormatItemName("param", k, name);
		ok = stream.WriteFloat(name, m_Params->GetAt(k + 1).GetValue()) && ok;
	}
	return ok;
}

bool CAudioPluginInternalsBase::CInputParamsSerializer::DeSerialize(
    const Serialization::IReadDataStream& stream)
{
	const int count = GetFilterParamsCount();
	if (count < 1)
		return true;
	// The stored count is not used: stored values beyond the instance's parameters are ignored and
	// missing ones give defaults. A list without it is not trusted: its values are not set (the host
	// would only see them undone at once) and every parameter takes its default.
	int storedCount = 0;
	// Read only to learn whether the list is trusted; the loop below runs over this instance's own
	// count.
	const bool counted = stream.ReadInt("paramCount", storedCount);
	Core::CCharString name;
	for (int k = 0; k < count; ++k)
	{
		DataModel::ICaptureParam& param = m_Params->GetAt(k + 1);
		Serialization::FormatItemName("param", k, name);
		// A stored text that is not a number leaves the default too.
		float value = param.GetInfo().GetDefault();
		if (!counted || !stream.ReadFloat(name, value))
			value = param.GetInfo().GetDefault();
		// Every parameter is set, so no value from the previous state survives a restore.
		param.SetValue(value);
	}
	// DeSerialize (the record) then runs this again on an empty stream. There "paramCount" is
	// missing, so every parameter takes its default.
	return counted;
}

// ---- Construction and destruction

CAudioPluginInternalsBase::CAudioPluginInternalsBase(DSP::IFilter* filter, IPluginGUI* gui,
                                                     const DataModel::Objects::IConstProductInfo* productInfo,
                                                     double refreshRate, IStaticSettings* staticSettings)
try : m_Filter(filter), m_GUI(gui), m_GlobalBypassManager(), m_BypassInfo(1, &GetBypassInfo()),
    m_HostInputParamsInfo(&m_BypassInfo, filter != nullptr ? &filter->GetInputParams() : nullptr),
    m_OutputParamsInfo(filter != nullptr ? &filter->GetOutputParams() : nullptr, nullptr), m_Connections(),
    m_PluginModel(), m_ProductInfo(),
    m_MIDIController(m_HostInputParamsInfo.GetCount(), m_OutputParamsInfo.GetCount()),
    m_MIDIInputUseDefault(true), m_MIDIOutputUseDefault(true), m_AutomationOutputUseDefault(true),
    m_PresetsDocument("Presets", 0), m_PresetName("User"), m_StateLock(), m_History(this, &m_StateLock), m_StaticSettings(staticSettings),
    m_PresetSettings(&m_MIDIController, &m_MIDIInputUseDefault, &m_MIDIOutputUseDefault, &m_AutomationOutputUseDefault,
                     staticSettings != nullptr ? staticSettings->GetDefaultSettings() : nullptr, &m_StateLock),
    m_Lock(),
    m_OutputCurveFactories(
        filter != nullptr ? filter->GetOutputCurves() : NoInfos<DataModel::Objects::IConstCurveInfo>(),
        filter != nullptr ? filter->GetOutputCurvesValues() : NoValues<const Math::IFunction&>(), &m_Lock),
    m_OutputStringFactories(filter != nullptr ? filter->GetOutputStrings()
                                              : NoInfos<DataModel::Objects::IConstStringInfo>(),
                            filter != nullptr ? filter->GetOutputStringsValues() : NoValues<const char*>(),
                            &m_Lock),
    m_OutputSurfaceFactories(filter != nullptr ? filter->GetOutputSurfaces()
                                               : NoInfos<DataModel::Objects::IConstSurfaceInfo>(),
                             filter != nullptr ? filter->GetOutputSurfacesValues()
                                               : NoValues<const Math::IBinaryFunction&>(),
                             &m_Lock),
    m_StringChangeMarks(),
    m_InputCCSettingsListener(this, &CAudioPluginInternalsBase::OnInputCCSettingsChanged),
    m_OutputCCSettingsListener(this, &CAudioPluginInternalsBase::OnOutputCCSettingsChanged),
    m_AutomationSettingsListener(this, &CAudioPluginInternalsBase::OnAutomationSettingsChanged),
    m_OutputRefreshRateListener(this, &CAudioPluginInternalsBase::OnOutputRefreshRateChanged),
    m_ListenedSettings(nullptr), m_OutputDataSync(), m_Presets()
{
	// Build runs inside the try block, so a throw from it reaches the handler below.
	Build(productInfo, refreshRate);
}
catch (...)
{
	// The filter and the editor object were handed over: a failed construction must not leak them.
	delete gui;
	// On leaving the handler, the exception is thrown on to the caller, as at the end of every
	// constructor's function-try-block.
	delete filter;
}

void CAudioPluginInternalsBase::Build(const DataModel::Objects::IConstProductInfo* productInfo,
                                      double refreshRate)
{
	const int stringCount = m_OutputStringFactories.GetCount();
	// At least one byte, so the array is never empty. Every mark starts at 1, so the first
	// PublishDirtyOutputs notifies each string once even when its value has not changed.
	m_StringChangeMarks.reset(new unsigned char[stringCount > 0 ? stringCount : 1]);
	std::memset(m_StringChangeMarks.get(), 1, stringCount > 0 ? stringCount : 1);

	// The listeners are added before the settings are read. On a throw they come off again, and
	// the exception then reaches the constructor's handler.
	AddSettingsListeners();
	try
	{
		BuildSettingsAndPresets(productInfo, refreshRate);
	}
	catch (...)
	{
		// The global settings outlive this object: they must not keep its listeners.
		RemoveSettingsListeners();
		throw;
	}
}

void CAudioPluginInternalsBase::BuildSettingsAndPresets(
    const DataModel::Objects::IConstProductInfo* productInfo, double refreshRate)
{

	if (productInfo != nullptr)
		m_ProductInfo.reset(new DataModel::Objects::CProductInfo(*productInfo));
	m_PluginModel.SetMessageLog(&m_MessageLog);

	// Caps the undo history at kMaxHistorySnapshots.
	m_History.SetMaxCount(kMaxHistorySnapshots);

	CAudioPluginDefaultSettings* settings = GetDefaultSettings();
	// Every instance built hands its own rate to the shared settings as their default.
	if (settings != nullptr)
		settings->SetDefaultOutputRefreshRate(refreshRate);
	if (m_StaticSettings != nullptr)
		m_StaticSettings->Initialize(m_HostInputParamsInfo, m_OutputParamsInfo);
	if (settings != nullptr)
	{
		// The message is kept by the settings, so each instance built after a damaged load logs it
		// into its own log.
		const std::string problem = settings->GetLoadProblem();
		if (!problem.empty())
			m_MessageLog.AddMessage(1, problem.c_str(), 0);
	}

	// The use-default flags start as true, so the instance opens with the global lists.
	CopyGlobalInputCCSettings();
	CopyGlobalOutputCCSettings();
	CopyGlobalAutomationSettings();

	// Without global settings the instance keeps the product's rate.
	const double rate = settings != nullptr ? settings->GetOutputRefreshRate() : refreshRate;
	// The member sync and any sync of the filter start at the same rate.
	m_OutputDataSync.SetRefreshRate(rate);
	DSP::IOutputDataSync* filterSync = m_Filter != nullptr ? m_Filter->GetOutputDataSync() : nullptr;
	if (filterSync != nullptr)
		filterSync->SetRefreshRate(rate);

	const IAudioPluginDataPath* paths = GetDataPaths();
	const char* presetsPath = paths != nullptr ? paths->GetFactoryPresetsFilePath() : nullptr;
	// The XML presets read the document loaded into m_PresetsDocument.
	if (presetsPath != nullptr && m_PresetsDocument.LoadFromFile(presetsPath))
	{
		std::unique_ptr<CAudioPluginXMLPresets> presets(new CAudioPluginXMLPresets(this));
		// The instance opens with the presets that are there; the user is told when the count and the
		// records disagree.
		const int announced = presets->GetAnnouncedCount();
		const int present = presets->GetCount();
		std::string problem;
		// A negative count means the PresetCount is either missing or not a number. A quoted text
		// longer than 40 bytes is cut and followed by "...".
		if (announced < 0)
		{
			std::string text = presets->GetCountText();
			if (text.size() > kMaxQuotedCountBytes)
				text = text.substr(0, kMaxQuotedCountBytes) + "...";
			problem = presets->GetCountText()[0] == '\0' ? "it has no PresetCount"
			                                             : "its PresetCount \"" + text + "\" is not a count";
			problem += " and holds " + std::to_string(present) + " presets";
		}
		else if (announced != present && (announced < present || present < CAudioPluginXMLPresets::kMaxCount))
			problem = "it announces " + std::to_string(announced) + " presets and holds " + std::to_string(present);
		// A file that offers nothing by mistake must not take the built-in presets away.
		if (present == 0 && announced != 0)
		{
			m_Presets.reset(new CAudioPluginLegacyPresets(this));
			problem += "; only the built-in presets are offered";
		}
		else
			m_Presets = std::move(presets);
		if (!problem.empty())
			LogDamagedPresets(presetsPath, problem.c_str());
	}
	else
	{
		m_Presets.reset(new CAudioPluginLegacyPresets(this));
		// A missing file is silent. A file that is there but does not load is reported, and the
		// built-in presets are used.
		if (presetsPath != nullptr && System::CheckRegularFile(presetsPath) != System::kFileReadMissing)
			LogDamagedPresets(presetsPath, "it is not a presets document; only the built-in presets are offered");
	}
}

void CAudioPluginInternalsBase::LogDamagedPresets(const char* path, const char* problem)
{
	const std::string text = std::string("the factory presets file \"") + path + "\" is damaged: " + problem;
	m_MessageLog.AddMessage(1, text.c_str(), 0);
}

CAudioPluginInternalsBase::~CAudioPluginInternalsBase()
{
	// The editor is disconnected before it and the filter are deleted, because its connections
	// point into both.
	DisconnectGUI(m_PluginModel, m_GUI);

	delete m_GUI;
	m_GUI = nullptr;
	delete m_Filter;
	m_Filter = nullptr;
	m_ProductInfo.reset();
	m_Presets.reset();

	// The settings object stays alive, and its events must not call into an instance that is being
	// destroyed.
	RemoveSettingsListeners();
	// The remaining members go in reverse order of declaration.
}

CAudioPluginDefaultSettings* CAudioPluginInternalsBase::GetDefaultSettings() const
{
	return m_StaticSettings != nullptr ? m_StaticSettings->GetDefaultSettings() : nullptr;
}

const IAudioPluginDataPath* CAudioPluginInternalsBase::GetDataPaths() const
{
	return m_StaticSettings != nullptr ? m_StaticSettings->GetDataPaths() : nullptr;
}

// ---- Global settings

void CAudioPluginInternalsBase::AddSettingsListeners()
{
	// Stored so that removal reaches the same object the listeners were added to.
	m_ListenedSettings = GetDefaultSettings();
	if (m_ListenedSettings == nullptr)
		return;
	m_ListenedSettings->GetInputCCSettingsChangedEvent().AddListener(m_InputCCSettingsListener);
	m_ListenedSettings->GetOutputCCSettingsChangedEvent().AddListener(m_OutputCCSettingsListener);
	m_ListenedSettings->GetAutomationSettingsChangedEvent().AddListener(m_AutomationSettingsListener);
	m_ListenedSettings->GetOutputRefreshRateChangedEvent().AddListener(m_OutputRefreshRateListener);
}

void CAudioPluginInternalsBase::RemoveSettingsListeners()
{
	if (m_ListenedSettings == nullptr)
		return;
	m_ListenedSettings->GetInputCCSettingsChangedEvent().RemoveListener(&m_InputCCSettingsListener);
	m_ListenedSettings->GetOutputCCSettingsChangedEvent().RemoveListener(&m_OutputCCSettingsListener);
	m_ListenedSettings->GetAutomationSettingsChangedEvent().RemoveListener(&m_AutomationSettingsListener);
	m_ListenedSettings->GetOutputRefreshRateChangedEvent().RemoveListener(&m_OutputRefreshRateListener);
	// Cleared so that a second removal, such as the destructor's after a Build that was undone,
	// does nothing.
	m_ListenedSettings = nullptr;
}

void CAudioPluginInternalsBase::CopyGlobalInputCCSettings()
{
	// The global getter copies under the global list's lock, into the instance's own controller
	// list.
	if (CAudioPluginDefaultSettings* settings = GetDefaultSettings())
		settings->GetInputCCSettings(m_MIDIController.GetInputCCSettings());
}

void CAudioPluginInternalsBase::CopyGlobalOutputCCSettings()
{
	if (CAudioPluginDefaultSettings* settings = GetDefaultSettings())
		settings->GetOutputCCSettings(m_MIDIController.GetOutputCCSettings());
}

void CAudioPluginInternalsBase::CopyGlobalAutomationSettings()
{
	if (CAudioPluginDefaultSettings* settings = GetDefaultSettings())
		settings->GetOutputAutomationSettings(m_MIDIController.GetAutomationSettings());
}

// The global lists change on the GUI thread while a restore may read the flags on another.
void CAudioPluginInternalsBase::OnInputCCSettingsChanged()
{
	// The order is the state lock, then the global list lock taken inside the copy. This is why
	// the settings notify only after releasing that list lock.
	const Core::CAutoLock lock(m_StateLock);
	if (m_MIDIInputUseDefault.GetValue())
		CopyGlobalInputCCSettings();
}

void CAudioPluginInternalsBase::OnOutputCCSettingsChanged()
{
	const Core::CAutoLock lock(m_StateLock);
	if (m_MIDIOutputUseDefault.GetValue())
		CopyGlobalOutputCCSettings();
}

void CAudioPluginInternalsBase::OnAutomationSettingsChanged()
{
	const Core::CAutoLock lock(m_StateLock);
	if (m_AutomationOutputUseDefault.GetValue())
		CopyGlobalAutomationSettings();
}

void CAudioPluginInternalsBase::OnOutputRefreshRateChanged()
{
	// Goes to the filter's sync when it has one, otherwise to the member sync; the state lock is
	// not needed.
	if (CAudioPluginDefaultSettings* settings = GetDefaultSettings())
		GetOutputDataSync().SetRefreshRate(settings->GetOutputRefreshRate());
}

// ---- The preset settings, for the editor

bool CAudioPluginInternalsBase::GetPresetSettings(SPresetSettings& settings) const
{
	// The preset settings object was given the same state lock and the use-default flags, so these
	// calls stay consistent with restores.
	return m_PresetSettings.GetPresetSettings(settings);
}

void CAudioPluginInternalsBase::ApplyPresetSettings(const SPresetSettings& settings)
{
	m_PresetSettings.ApplyPresetSettings(settings);
}

bool CAudioPluginInternalsBase::ResetPresetMIDISettings()
{
	return m_PresetSettings.ResetPresetMIDISettings();
}

float CAudioPluginInternalsBase::GetMIDIField(bool output, int index, EMIDIField field) const
{
	return m_PresetSettings.GetMIDIField(output, index, field);
}

void CAudioPluginInternalsBase::EditMIDIField(bool output, int index, EMIDIField field, float value)
{
	m_PresetSettings.EditMIDIField(output, index, field, value);
}

// ---- Host side

void CAudioPluginInternalsBase::ConnectHostParams(IInputParams* inputs, IOutputParams* outputs)
{
	CAudioPluginDefaultSettings* settings = GetDefaultSettings();
	// GetPluginInfo falls back through the product copy, then the filter's info, then an empty
	// info.
	m_Connections.m_PluginInfo = &GetPluginInfo();
	m_Connections.m_ProcessInfo = m_Filter != nullptr ? &m_Filter->GetProcessInfo() : nullptr;
	m_Connections.m_InputParams = inputs;
	m_Connections.m_OutputParams = outputs;
	m_Connections.m_OutputStrings = &m_OutputStringFactories;
	m_Connections.m_OutputCurves = &m_OutputCurveFactories;
	m_Connections.m_OutputSurfaces = &m_OutputSurfaceFactories;
	m_Connections.m_PluginModel = &m_PluginModel;
	m_Connections.m_PluginState = this;
	m_Connections.m_HistoryManager = &m_History;
	m_Connections.m_MIDIController = &m_MIDIController;
	m_Connections.m_DefaultSettings = settings;
	m_Connections.m_MIDIInputUseDefault = &m_MIDIInputUseDefault;
	m_Connections.m_MIDIOutputUseDefault = &m_MIDIOutputUseDefault;
	m_Connections.m_AutomationOutputUseDefault = &m_AutomationOutputUseDefault;
	m_Connections.m_DataPaths = GetDataPaths();
	m_Connections.m_Presets = m_Presets.get();
	// Every part the editor can reach is gathered here; until this call, m_Connections holds none
	// of the host lists.
	ConnectGUI(m_Connections, m_PluginModel, m_GUI);
}

void CAudioPluginInternalsBase::InitializeProcessing(double sampleRate)
{
	// Only the member sync: a filter's own sync follows the filter's initialisation.
	m_OutputDataSync.SetSampleRate(sampleRate);
	m_GlobalBypassManager.SetSampleRate(sampleRate);
	// Reset on every initialisation, after the new sample rate is set.
	m_GlobalBypassManager.SetFadeTime(kBypassFadeMilliseconds);
	if (m_Filter != nullptr)
		m_Filter->Initialize(sampleRate, false);
}

void CAudioPluginInternalsBase::OnBlockProcessed(int frames)
{
	// A filter with its own sync advances that sync itself; the member sync counts frames only
	// when the filter has none.
	if (m_Filter != nullptr && m_Filter->GetOutputDataSync() != nullptr)
		return;
	m_OutputDataSync.AddSamples(frames);
}

DSP::IOutputDataSync& CAudioPluginInternalsBase::GetOutputDataSync()
{
	DSP::IOutputDataSync* filterSync = m_Filter != nullptr ? m_Filter->GetOutputDataSync() : nullptr;
	// The sync that receives rate changes and counts samples.
	return filterSync != nullptr ? *filterSync : m_OutputDataSync;
}

void CAudioPluginInternalsBase::PublishDirtyOutputs()
{
	if (m_Filter == nullptr)
		return;
	const Containers::IConstValueVector<const Math::IFunction&>& curves = m_Filter->GetOutputCurvesValues();
	Containers::IVector<Core::IDirty>& curvesDirty = m_Filter->GetOutputCurvesDirty();
	const Containers::IConstValueVector<const Math::IBinaryFunction&>& surfaces =
	    m_Filter->GetOutputSurfacesValues();
	Containers::IVector<Core::IDirty>& surfacesDirty = m_Filter->GetOutputSurfacesDirty();
	const Containers::IConstValueVector<const char*>& strings = m_Filter->GetOutputStringsValues();

	// The counts were fixed when the factories were built; a filter's vectors are read no further.
	const int curveCount = m_OutputCurveFactories.GetCount();
	const int surfaceCount = m_OutputSurfaceFactories.GetCount();
	const int stringCount = m_OutputStringFactories.GetCount();

	// The same lock the factories were built with, so readers of a factory wait for the whole
	// update.
	Core::CAutoLock lock(m_Lock);
	// Every value first, every event after: a listener reading any factory sees the whole update.
	for (int i = 0; i < curveCount; ++i)
		if (curvesDirty.GetAt(i).IsDirty())
			m_OutputCurveFactories[i].StoreValue(curves.GetValue(i));
	for (int i = 0; i < surfaceCount; ++i)
		if (surfacesDirty.GetAt(i).IsDirty())
			m_OutputSurfaceFactories[i].StoreValue(surfaces.GetValue(i));
	for (int i = 0; i < stringCount; ++i)
		if (m_OutputStringFactories[i].StoreValue(strings.GetValue(i)))
			m_StringChangeMarks[i] = 1;

	for (int i = 0; i < curveCount; ++i)
	{
		Core::IDirty& dirty = curvesDirty.GetAt(i);
		if (dirty.IsDirty())
		{
			// The flag is cleared before the event, so a change made while a listener runs is
			// still seen on the next publish.
			dirty.Clear();
			m_OutputCurveFactories[i].NotifyValueChanged();
		}
	}
	for (int i = 0; i < surfaceCount; ++i)
	{
		Core::IDirty& dirty = surfacesDirty.GetAt(i);
		if (dirty.IsDirty())
		{
			dirty.Clear();
			m_OutputSurfaceFactories[i].NotifyValueChanged();
		}
	}
	for (int i = 0; i < stringCount; ++i)
	{
		if (m_StringChangeMarks[i] != 0)
		{
			m_OutputStringFactories[i].NotifyValueChanged();
			m_StringChangeMarks[i] = 0;
		}
	}
}

void CAudioPluginInternalsBase::GetChannelCounts(int& inputs, int& outputs) const
{
	if (m_Filter == nullptr)
	{
		// Without a filter the instance reports stereo in and stereo out.
		inputs = 2;
		outputs = 2;
		return;
	}
	GetProcessChannelCounts(m_Filter->GetProcessInfo(), inputs, outputs);
}

const DataModel::Objects::IConstProductInfo& CAudioPluginInternalsBase::GetPluginInfo() const
{
	// A copy of the product info given at construction comes first, then the filter's own info.
	if (m_ProductInfo)
		return *m_ProductInfo;
	if (m_Filter != nullptr)
		return m_Filter->GetInfo();
	// Built on first use, so it exists whenever an instance asks, even during start-up or exit.
	static const DataModel::Objects::CProductInfo empty("", "", "", "");
	return empty;
}

// ---- The state record

Core::CCharString CAudioPluginInternalsBase::GetPresetName() const
{
	// Guarded by the state lock, which the record's Serialize and DeSerialize also hold, so the
	// name cannot change halfway through a record.
	const Core::CAutoLock lock(m_StateLock);
	return m_PresetName;
}

void CAudioPluginInternalsBase::SetPresetName(const char* name)
{
	const Core::CAutoLock lock(m_StateLock);
	m_PresetName = name;
}

bool CAudioPluginInternalsBase::Serialize(Serialization::IWriteDataStream& stream) const
{
	typedef Serialization::TVectorSerializer<CMIDICCSettings> CCCSettingsWriter;
	typedef Serialization::TVectorSerializer<CAutomationSettings> CAutomationWriter;

	// Held for the whole record, so no global-settings listener can change the lists while they
	// are written.
	const Core::CAutoLock lock(m_StateLock);
	const CMIDIController& controller = m_MIDIController;
	bool ok = stream.WriteInt("version", kStateVersion);
	ok = stream.WriteString("progName", m_PresetName) && ok;
	// Bypass and parameter values are written only when the host's lists are connected.
	if (IsConnected())
	{
		// Host index 0 is always Bypass.
		ok = stream.WriteFloat("bypass", m_Connections.m_InputParams->GetAt(0).GetValue()) && ok;
		ok = stream.WriteObject("inputParams", CInputParamsSerializer(m_Connections.m_InputParams)) && ok;
	}

	const bool inputDefault = m_MIDIInputUseDefault.GetValue();
	ok = stream.WriteBool("MIDIInputDefault", inputDefault) && ok;
	// A list is written only when it does not follow the global settings; DeSerialize mirrors
	// this.
	if (!inputDefault)
		ok = stream.WriteObject("MIDIInputSettings",
		                        CCCSettingsWriter(controller.GetInputCCSettings(), kSettingPrefix)) &&
		     ok;

	const bool outputDefault = m_MIDIOutputUseDefault.GetValue();
	ok = stream.WriteBool("MIDIOutputDefault", outputDefault) && ok;
	if (!outputDefault)
		ok = stream.WriteObject("MIDIOutputSettings",
		                        CCCSettingsWriter(controller.GetOutputCCSettings(), kSettingPrefix)) &&
		     ok;

	// "GUI" is always written, as an empty object when there is no editor.
	if (m_GUI != nullptr)
		ok = stream.WriteObject("GUI", *m_GUI) && ok;
	else
		ok = stream.WriteObject("GUI", CEmptyRecord()) && ok;
	ok = stream.WriteObject("model", m_PluginModel) && ok;

	const bool automationDefault = m_AutomationOutputUseDefault.GetValue();
	ok = stream.WriteBool("AutomationOutputDefault", automationDefault) && ok;
	if (!automationDefault)
		ok = stream.WriteObject("AutomationOutputSettings",
		                        CAutomationWriter(controller.GetAutomationSettings(), kSettingPrefix)) &&
		     ok;
	return ok;
}

bool CAudioPluginInternalsBase::DeSerialize(const Serialization::IReadDataStream& stream)
{
	typedef Serialization::TVectorDeSerializer<CMIDICCSettings> CCCSettingsReader;
	typedef Serialization::TVectorDeSerializer<CAutomationSettings> CAutomationReader;

	const Core::CAutoLock lock(m_StateLock);
	// Reading from this stream gives each part its defaults when the record lacks that part.
	const Serialization::CMemDataObject empty;

	int version = 0;
	// A record without "version" counts as 0 and takes the pre-version-2 path for automation.
	stream.ReadInt("version", version);

	char* name = nullptr;
	if (stream.ReadString("progName", name))
	{
		m_PresetName = name;
		// The read text is freed with delete[] once it has been copied.
		delete[] name;
	}
	else
		m_PresetName = "Default";

	if (IsConnected())
	{
		IInputParams& params = *m_Connections.m_InputParams;
		float bypass = 0.0f;
		stream.ReadFloat("bypass", bypass);
		params.GetAt(0).SetValue(bypass);
		CInputParamsSerializer paramsReader(&params);
		// A missing or uncounted parameter list resets every parameter to its default.
		if (!stream.ReadObject("inputParams", paramsReader))
			paramsReader.DeSerialize(empty);
	}

	// The global lists come first, so that a record holding fewer settings than the instance leaves
	// the rest at the global values.
	CopyGlobalInputCCSettings();
	// A record without the flag follows the global list.
	bool inputDefault = true;
	stream.ReadBool("MIDIInputDefault", inputDefault);
	m_MIDIInputUseDefault.SetValue(inputDefault);
	if (!inputDefault)
	{
		CCCSettingsReader reader(m_MIDIController.GetInputCCSettings(), kSettingPrefix);
		stream.ReadObject("MIDIInputSettings", reader);
	}

	CopyGlobalOutputCCSettings();
	bool outputDefault = true;
	stream.ReadBool("MIDIOutputDefault", outputDefault);
	m_MIDIOutputUseDefault.SetValue(outputDefault);
	if (!outputDefault)
	{
		CCCSettingsReader reader(m_MIDIController.GetOutputCCSettings(), kSettingPrefix);
		stream.ReadObject("MIDIOutputSettings", reader);
	}

	// An editor whose part is missing or unreadable is reset from the empty stream.
	if (m_GUI != nullptr && !stream.ReadObject("GUI", *m_GUI))
		m_GUI->DeSerialize(empty);
	if (!stream.ReadObject("model", m_PluginModel))
		m_PluginModel.DeSerialize(empty);

	CopyGlobalAutomationSettings();
	// Set to true first, so a record below version 2 leaves automation following the global list.
	m_AutomationOutputUseDefault.SetValue(true);
	// Records before version 2 hold no automation choices: they follow the global settings.
	if (version >= 2)
	{
		bool automationDefault = true;
		stream.ReadBool("AutomationOutputDefault", automationDefault);
		m_AutomationOutputUseDefault.SetValue(automationDefault);
		if (!automationDefault)
		{
			CAutomationReader reader(m_MIDIController.GetAutomationSettings(), kSettingPrefix);
			stream.ReadObject("AutomationOutputSettings", reader);
		}
	}
	// Always reports success: each missing or unreadable part has already fallen back to defaults
	// or global values.
	return true;
}

// ---- The concrete core

CAudioPluginInternals::CAudioPluginInternals(DSP::IFilter* filter, IPluginGUI* gui,
                                             const DataModel::Objects::IConstProductInfo* productInfo,
                                             double refreshRate)
    : CAudioPluginInternalsBase(filter, gui, productInfo, refreshRate, &GetProcessStaticSettings())
{
}

CAudioPluginInternalsBase::IStaticSettings& CAudioPluginInternals::GetProcessStaticSettings()
{
	// Built by the first instance and shared by every instance in the process; it outlives them
	// all.
	static TAudioPluginConfig<CAudioPluginDllFilePaths> settings;
	return settings;
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
