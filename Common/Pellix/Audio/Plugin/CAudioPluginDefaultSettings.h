// The process-wide global settings of the plug-in, read from "global.pref" when the first instance
// is created and written back when the user confirms the editor's "Global Settings" dialog.
#pragma once

#include "Pellix/Audio/Plugin/IAudioPluginDataPath.h"
#include "Pellix/Audio/Plugin/IAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/IMIDIController.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/Serialization/ISerializable.h"
#include "Pellix/System/CCriticalSection.h"
#include "Pellix/System/CMTEventProvider.h"

#include <atomic>
#include <string>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// Four recursive locks guard the three lists and the skin file, at most one held at a time and
// nothing but the events of the mappings being written (the list's own or the caller's list's) taken
// under them. The list setters notify after releasing their list's lock: the listeners take the
// plug-in cores' state locks, and a core reads the lists under its state lock (the lock order is
// written beside that lock, CAudioPluginInternals.h).
class CAudioPluginDefaultSettings : public virtual Serialization::ISerializable,
                                    public virtual IAudioPluginDefaultSettings
{
public:
	static const char* GetStaticClassID() { return "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}"; }

	// The paths are not owned and may be null (then nothing is loaded or saved). The lists stay
	// empty until SetParamsInfo.
	explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath* dataPaths);
	CAudioPluginDefaultSettings(const CAudioPluginDefaultSettings&) = delete;
	CAudioPluginDefaultSettings& operator=(const CAudioPluginDefaultSettings&) = delete;
	~CAudioPluginDefaultSettings() override = default;

	// Root element "GlobalSettings": "version" 3, "skinFile" (relative to the data folder when it
	// lies below it), the three lists with the item prefix "item", "outputRefreshRate".
	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	// Reads into the existing list entries (the stored counts are not used); a document of version
	// 2 or less keeps the default rate, one of version 1 or less the default automation choices.
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;
	const char* GetTypeName() const { return GetStaticClassID(); }

	void Load() override;
	bool Save() override;
	void SetSkinFile(const char* path) override;
	void SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) override;
	void SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) override;
	void SetOutputAutomationSettings(const Containers::IConstVector<IAutomationSetting>& settings) override;
	// A finite rate above 0 is kept as a whole number from 1 to 500 (so is a rate read from the file);
	// any other is ignored.
	void SetOutputRefreshRate(double rate) override;
	void GetSkinFile(char*& path) const override;
	void GetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const override;
	void GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const override;
	void GetOutputAutomationSettings(Containers::IVector<IAutomationSetting>& settings) const override;
	double GetOutputRefreshRate() const override { return m_OutputRefreshRate.load(); }
	void GetDefaultSkinFile(char*& path) const override;
	// Up to 128 inputs: channel 0 (any) and controller = index. More: channels 1 to 16 in turn, 128
	// controllers each. All disabled, ranged as their parameters; the response is left alone.
	void ResetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const override;
	// Channel 1 from controller 1 on, then 128 controllers per channel, channels 1 to 16 in turn.
	void ResetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const override;
	// Disables every entry.
	void ResetAutomationSettings(Containers::IVector<IAutomationSetting>& settings) const override;
	// Stores the factory default rate (finite and positive only, held as the rate is) without an event.
	void SetDefaultOutputRefreshRate(double rate);
	double GetDefaultOutputRefreshRate() const override { return m_DefaultOutputRefreshRate.load(); }
	Core::IEventProvider& GetInputCCSettingsChangedEvent() override { return m_InputCCSettingsChangedEvent; }
	Core::IEventProvider& GetOutputCCSettingsChangedEvent() override
	{
		return m_OutputCCSettingsChangedEvent;
	}
	Core::IEventProvider& GetAutomationSettingsChangedEvent() override
	{
		return m_AutomationSettingsChangedEvent;
	}
	Core::IEventProvider& GetUnnotifiedEvent() override { return m_UnnotifiedEvent; }
	Core::IEventProvider& GetOutputRefreshRateChangedEvent() override
	{
		return m_OutputRefreshRateChangedEvent;
	}

	// Sizes the private parameter infos and the three lists for the plug-in's host input parameters
	// ("Bypass" first) and output parameters, and gives the lists their factory defaults.
	void SetParamsInfo(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
	                   const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs);

	// What Load met for the user to hear of: a damaged file (moved aside as "global.pref.damaged"); empty
	// when the file was fine, missing or unreadable.
	std::string GetLoadProblem() const;

private:
	typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo,
	                                          DataModel::Objects::IConstParamInfo>
	    CParamInfos;

	const char* GetGlobalSettingsFilePath() const;
	// A file that is there and does not load: renamed aside when it is a regular file, and noted.
	void SetAsideDamagedFile(const char* path);

	CMIDICCSettings m_InputCCSettings;
	CMIDICCSettings m_OutputCCSettings;
	CAutomationSettings m_OutputAutomationSettings;
	Core::CCharString m_SkinFile;
	const IAudioPluginDataPath* m_DataPaths;
	System::CMTEventProvider m_InputCCSettingsChangedEvent;
	System::CMTEventProvider m_OutputCCSettingsChangedEvent;
	System::CMTEventProvider m_AutomationSettingsChangedEvent;
	System::CMTEventProvider m_UnnotifiedEvent;
	System::CMTEventProvider m_OutputRefreshRateChangedEvent;
	CParamInfos m_InputInfos;
	CParamInfos m_OutputInfos;
	mutable System::CCriticalSection m_InputCCLock;
	mutable System::CCriticalSection m_OutputCCLock;
	mutable System::CCriticalSection m_AutomationLock;
	mutable System::CCriticalSection m_SkinLock;
	Core::CCharString m_DataFolder;
	std::atomic<double> m_OutputRefreshRate;
	std::atomic<double> m_DefaultOutputRefreshRate;
	std::atomic<int> m_OutputInfoCount;
	// Under the skin lock.
	std::string m_LoadProblem;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
