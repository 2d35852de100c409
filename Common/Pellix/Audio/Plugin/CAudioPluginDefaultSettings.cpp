/*
 * Keeps the process-wide default MIDI controller mappings, output automation choices, skin file
 * and output refresh rate, and reads and writes them as an XML document at the global settings
 * path. SetParamsInfo sizes the three lists from the host parameter infos and gives them factory
 * mappings. Load resets everything to those defaults, then reads the file over them and sets a
 * damaged file aside. Save writes the document back. Each list has its own lock and change event,
 * and the setters notify only after releasing that lock; the two rates are atomics and need no
 * lock.
 */
#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"

#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/PluginGUIFunctions.h"
#include "Pellix/Core/CAutoLock.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/Serialization/TVectorSerializer.h"
#include "Pellix/System/CFilePath.h"

#include "Pellix/System/ReadRegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{
// Root element of every document that Load and Save build.
const char* const kRootName = "GlobalSettings";
const char* const kItemPrefix = "item";
// Written as "version". DeSerialize uses the value it reads to decide which fields exist:
// automation choices from version 2, the refresh rate from version 3.
const int kVersion = 3;
// Starting value of both the current and the default rate, kept until SetDefaultOutputRefreshRate,
// SetOutputRefreshRate or a loaded file changes them.
const double kFactoryRefreshRate = 50.0;
// With kChannels, the running scheme covers 128 × 16 = 2048 positions before it starts again at
// channel 1.
const int kControllersPerChannel = 128;
const int kChannels = 16;

// Refuses NaN, both infinities, zero and negatives. For example, -5.0 fails, while 0.001 passes
// and HoldRate then raises it to 1.
bool IsValidRate(double rate)
{
	return std::isfinite(rate) && rate > 0.0;
}

// What the settings keep of a valid rate: whole refreshes per second from 1 to 500. Below 1 every
// meter would stand still for seconds (and show "0 Hz"), far above it the editor would be flooded.
double HoldRate(double rate)
{
	const double kMinRate = 1.0;
	const double kMaxRate = 500.0;
	// For example, 0.4 becomes 1, 49.6 becomes 50 and 1000 becomes 500.
	return std::round(std::min(std::max(rate, kMinRate), kMaxRate));
}

int GetSmallerCount(int a, int b)
{
	return a < b ? a : b;
}

// The running scheme of more than one channel: 128 controllers per channel, channels 1 to 16 in turn.
void GetRunningMapping(int position, int& channel, int& cc)
{
	// Position 130 gives channel 1 + (130 / 128) % 16 = 2 and controller 2. Position 2048 wraps
	// back to channel 1, controller 0.
	channel = 1 + (position / kControllersPerChannel) % kChannels;
	cc = position % kControllersPerChannel;
}

void ApplyMapping(IMIDICCSetting& setting, int channel, int cc,
                  const DataModel::Objects::IConstParamInfo& info)
{
	// Every mapping starts disabled. Only channel, controller and range are set; the setting's
	// other fields keep their values.
	setting.SetChannel(channel);
	setting.Enable(false);
	setting.SetCC(cc);
	setting.SetMin(info.GetMin());
	setting.SetMax(info.GetMax());
}

void CopyAutomationSettings(const Containers::IConstVector<IAutomationSetting>& source,
                            Containers::IVector<IAutomationSetting>& target)
{
	// Only the enabled flag is copied, over the shorter of the two vectors; target entries beyond
	// it are left untouched.
	const int count = GetSmallerCount(source.GetCount(), target.GetCount());
	for (int i = 0; i < count; ++i)
		target.GetAt(i).Enable(source.GetAt(i).IsEnabled());
}
} // namespace

// The default skin path is taken once here; Load takes it again through GetDefaultSkinFile before
// reading the file.
CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath* dataPaths)
    : m_SkinFile(dataPaths != nullptr ? dataPaths->GetDefaultSkinFilePath() : ""), m_DataPaths(dataPaths),
      m_OutputRefreshRate(kFactoryRefreshRate), m_DefaultOutputRefreshRate(kFactoryRefreshRate),
      m_OutputInfoCount(0)
{
	char* dataFolder = nullptr;
	// Found from the loaded module, independently of dataPaths. It is the base against which the
	// skin path is made relative in the file and absolute again on reading.
	GetPluginDataFolderPath(dataFolder);
	m_DataFolder.Attach(dataFolder);
}

const char* CAudioPluginDefaultSettings::GetGlobalSettingsFilePath() const
{
	// Empty text when there are no data paths. Load and Save test its first character and then do
	// nothing.
	return m_DataPaths != nullptr ? m_DataPaths->GetGlobalSettingsFilePath() : "";
}

void CAudioPluginDefaultSettings::SetParamsInfo(
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs)
{
	{
		Core::CAutoLock lock(m_InputCCLock);
		const int count = inputs.GetCount();
		// The infos are copied so that later resets can use them without the caller's vectors.
		m_InputInfos.SetSize(count);
		for (int i = 0; i < count; ++i)
			m_InputInfos[i] = inputs.GetAt(i);
		m_InputCCSettings.SetSize(count);
		// The reset takes this same lock again; the lock is recursive, so the thread does not
		// block on itself.
		ResetInputCCSettings(m_InputCCSettings);
	}
	{
		Core::CAutoLock lock(m_OutputCCLock);
		const int count = outputs.GetCount();
		m_OutputInfos.SetSize(count);
		for (int i = 0; i < count; ++i)
			m_OutputInfos[i] = outputs.GetAt(i);
		m_OutputCCSettings.SetSize(count);
		ResetOutputCCSettings(m_OutputCCSettings);
		// Stored before the automation block below, because that block's reset reads this count
		// rather than the infos.
		m_OutputInfoCount.store(count);
	}
	{
		Core::CAutoLock lock(m_AutomationLock);
		m_OutputAutomationSettings.SetSize(outputs.GetCount());
		ResetAutomationSettings(m_OutputAutomationSettings);
	}
}

void CAudioPluginDefaultSettings::ResetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const
{
	Core::CAutoLock lock(m_InputCCLock);
	// The scheme depends on this clamped count. With 200 infos, entry 128 gets channel 2,
	// controller 0. A caller's vector of 100 entries against the same infos gets channel 0 and
	// controller = index instead.
	const int count = GetSmallerCount(settings.GetCount(), m_InputInfos.GetCount());
	for (int i = 0; i < count; ++i)
	{
		int channel = 0;
		int cc = i;
		if (count > kControllersPerChannel)
			GetRunningMapping(i, channel, cc);
		ApplyMapping(settings.GetAt(i), channel, cc, m_InputInfos.GetAt(i));
	}
}

void CAudioPluginDefaultSettings::ResetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const
{
	Core::CAutoLock lock(m_OutputCCLock);
	const int count = GetSmallerCount(settings.GetCount(), m_OutputInfos.GetCount());
	for (int i = 0; i < count; ++i)
	{
		// Outputs start at controller 1 of channel 1 and never use channel 0.
		int channel = 0;
		int cc = 0;
		// Shifted by one position: entry 0 gets channel 1, controller 1, and entry 127 (position
		// 128) gets channel 2, controller 0.
		GetRunningMapping(i + 1, channel, cc);
		ApplyMapping(settings.GetAt(i), channel, cc, m_OutputInfos.GetAt(i));
	}
}

void CAudioPluginDefaultSettings::ResetAutomationSettings(
    Containers::IVector<IAutomationSetting>& settings) const
{
	// The count is kept apart from the infos so that no second lock is taken under the automation lock.
	const int count = GetSmallerCount(settings.GetCount(), m_OutputInfoCount.load());
	for (int i = 0; i < count; ++i)
		settings.GetAt(i).Enable(false);
}

void CAudioPluginDefaultSettings::Load()
{
	const char* path = GetGlobalSettingsFilePath();
	// Without a settings path nothing is reset either, so the lists keep what SetParamsInfo gave
	// them.
	if (path[0] == '\0')
		return;
	{
		char* skin = nullptr;
		// The skin returns to the default before the file is read, so a file without "skinFile"
		// leaves the default in place.
		GetDefaultSkinFile(skin);
		Core::CAutoLock lock(m_SkinLock);
		m_SkinFile.Attach(skin);
	}
	{
		Core::CAutoLock lock(m_InputCCLock);
		// Every list is reset first because DeSerialize only overwrites the entries that the file
		// holds.
		ResetInputCCSettings(m_InputCCSettings);
	}
	{
		Core::CAutoLock lock(m_OutputCCLock);
		ResetOutputCCSettings(m_OutputCCSettings);
	}
	{
		Core::CAutoLock lock(m_AutomationLock);
		ResetAutomationSettings(m_OutputAutomationSettings);
	}
	m_OutputRefreshRate.store(GetDefaultOutputRefreshRate());

	Serialization::CXmlDataObject document(kRootName, 0);
	// A successful read raises no change events, here or in DeSerialize. A failed read leaves the
	// defaults just set.
	if (document.LoadFromFile(path))
		DeSerialize(document);
	else
		SetAsideDamagedFile(path);
}

void CAudioPluginDefaultSettings::SetAsideDamagedFile(const char* path)
{
	// Missing or unreadable: the defaults, without a word.
	const System::EFileReadResult found = System::CheckRegularFile(path);
	if (found == System::kFileReadMissing || found == System::kFileReadFailed)
		return;
	std::string problem = std::string("the global settings file \"") + path + "\" is damaged (";
	// Any other result means something is at the path that is not a regular file. It is left where
	// it is and only reported.
	if (found != System::kFileReadOK)
		problem += "it is not a regular file); the defaults are used";
	else
	{
		// The defaults are written over the file the next time the settings are saved (the editor
		// saves them as it opens): what the user had is kept beside it, replacing an older copy.
		const std::string aside = std::string(path) + ".damaged";
		problem += "it is not a settings document); ";
		// std::rename returns 0 on success. Otherwise errno says why, and that reason is quoted in
		// the message.
		if (std::rename(path, aside.c_str()) == 0)
			problem += "it was moved aside as \"" + aside + "\" and the defaults are used";
		else
			problem += std::string("it could not be moved aside (") + std::strerror(errno) +
			           ") and the defaults are used";
	}
	Core::CAutoLock lock(m_SkinLock);
	// Kept under the skin lock, which GetLoadProblem takes as well; Load never clears it.
	m_LoadProblem = problem;
}

std::string CAudioPluginDefaultSettings::GetLoadProblem() const
{
	Core::CAutoLock lock(m_SkinLock);
	return m_LoadProblem;
}

bool CAudioPluginDefaultSettings::Save()
{
	const char* path = GetGlobalSettingsFilePath();
	// Having no path counts as success, since there is nothing to save.
	if (path[0] == '\0')
		return true;
	Serialization::CXmlDataObject document(kRootName, 0);
	Serialize(document);
	// The user folder is made only now, when there is something to keep in it.
	Core::CCharString folder(path);
	System::GetParentFolderPath(folder);
	// A bare file name has an empty parent, and then no folder is made.
	if (folder.GetLength() > 0)
		System::CreateFolders(folder.GetString());
	// What Save reports comes from the file write alone.
	return document.SaveToFile(path);
}

bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream& stream) const
{
	// Each write comes before the test in `ok = write && ok`, so one failed field does not stop
	// the rest from being written.
	bool ok = stream.WriteInt("version", kVersion);
	{
		Core::CCharString skin;
		{
			Core::CAutoLock lock(m_SkinLock);
			// Copied under the lock and made relative outside it, so the lock is held only for the
			// copy.
			skin = m_SkinFile;
		}
		System::MakeRelativePath(skin, m_DataFolder);
		ok = stream.WriteString("skinFile", skin) && ok;
	}
	{
		Core::CAutoLock lock(m_InputCCLock);
		const Serialization::TVectorSerializer<CMIDICCSettings> writer(m_InputCCSettings, kItemPrefix);
		ok = stream.WriteObject("inputCCSettings", writer) && ok;
	}
	{
		Core::CAutoLock lock(m_OutputCCLock);
		const Serialization::TVectorSerializer<CMIDICCSettings> writer(m_OutputCCSettings, kItemPrefix);
		ok = stream.WriteObject("outputCCSettings", writer) && ok;
	}
	{
		Core::CAutoLock lock(m_AutomationLock);
		const Serialization::TVectorSerializer<CAutomationSettings> writer(m_OutputAutomationSettings,
		                                                                   kItemPrefix);
		ok = stream.WriteObject("outputAutomationSettings", writer) && ok;
	}
	const double rate = GetOutputRefreshRate();
	ok = stream.WriteDouble("outputRefreshRate", rate) && ok;
	return ok;
}

bool CAudioPluginDefaultSettings::DeSerialize(const Serialization::IReadDataStream& stream)
{
	int version = 0;
	// A missing "version" leaves 0, which is read as the oldest format: automation choices are
	// reset and the rate returns to the default.
	bool ok = stream.ReadInt("version", version);

	char* skinText = nullptr;
	const bool skinRead = stream.ReadString("skinFile", skinText);
	if (skinRead)
	{
		Core::CCharString skin;
		// The read text is handed to the string, which then owns it.
		skin.Attach(skinText);
		System::MakeAbsolutePath(skin, m_DataFolder);
		Core::CAutoLock lock(m_SkinLock);
		m_SkinFile = skin;
	}
	// A missing skin keeps the current m_SkinFile but makes the result false.
	ok = skinRead && ok;

	{
		Core::CAutoLock lock(m_InputCCLock);
		Serialization::TVectorDeSerializer<CMIDICCSettings> reader(m_InputCCSettings, kItemPrefix);
		ok = stream.ReadObject("inputCCSettings", reader) && ok;
	}
	{
		Core::CAutoLock lock(m_OutputCCLock);
		Serialization::TVectorDeSerializer<CMIDICCSettings> reader(m_OutputCCSettings, kItemPrefix);
		ok = stream.ReadObject("outputCCSettings", reader) && ok;
	}
	{
		Core::CAutoLock lock(m_AutomationLock);
		// Files of version 0 or 1 hold no automation list, so every entry returns to disabled.
		if (version <= 1)
		{
			ResetAutomationSettings(m_OutputAutomationSettings);
		}
		else
		{
			Serialization::TVectorDeSerializer<CAutomationSettings> reader(m_OutputAutomationSettings,
			                                                               kItemPrefix);
			ok = stream.ReadObject("outputAutomationSettings", reader) && ok;
		}
	}

	if (version >= 3)
	{
		// The rate divides the sample rate into publication periods: a file's zero, negative or
		// infinite rate is refused and the current rate stays.
		double rate = 0.0;
		// A missing field and a refused value both count as a failure.
		const bool rateRead = stream.ReadDouble("outputRefreshRate", rate) && IsValidRate(rate);
		if (rateRead)
			m_OutputRefreshRate.store(HoldRate(rate));
		ok = rateRead && ok;
	}
	else
	{
		// Files before version 3 hold no rate, so the current rate takes the default.
		m_OutputRefreshRate.store(GetDefaultOutputRefreshRate());
	}
	// False when any expected field was missing or refused; Load does not look at this result.
	return ok;
}

void CAudioPluginDefaultSettings::SetSkinFile(const char* path)
{
	Core::CAutoLock lock(m_SkinLock);
	// Skin changes raise no event.
	m_SkinFile = path;
}

void CAudioPluginDefaultSettings::GetSkinFile(char*& path) const
{
	Core::CAutoLock lock(m_SkinLock);
	// Duplicated under the lock, so a concurrent SetSkinFile cannot change the text during the
	// copy.
	path = m_SkinFile.Duplicate();
}

void CAudioPluginDefaultSettings::GetDefaultSkinFile(char*& path) const
{
	// Needs no lock, because m_DataPaths is set once at construction.
	path = Core::CCharString(m_DataPaths != nullptr ? m_DataPaths->GetDefaultSkinFilePath() : "").Duplicate();
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings)
{
	{
		Core::CAutoLock lock(m_InputCCLock);
		// The caller's list is copied in under the lock; the event follows once the lock is
		// released.
		CopyMIDICCSettings(settings, m_InputCCSettings);
	}
	// After the list lock: the listeners take the plug-in cores' state locks, under which restores
	// read this list.
	m_InputCCSettingsChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(
    const Containers::IConstVector<IMIDICCSetting>& settings)
{
	{
		Core::CAutoLock lock(m_OutputCCLock);
		CopyMIDICCSettings(settings, m_OutputCCSettings);
	}
	// After the list lock, as above.
	m_OutputCCSettingsChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetOutputAutomationSettings(
    const Containers::IConstVector<IAutomationSetting>& settings)
{
	{
		Core::CAutoLock lock(m_AutomationLock);
		CopyAutomationSettings(settings, m_OutputAutomationSettings);
	}
	// After the list lock, as above.
	m_AutomationSettingsChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::GetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const
{
	Core::CAutoLock lock(m_InputCCLock);
	CopyMIDICCSettings(m_InputCCSettings, settings);
}

void CAudioPluginDefaultSettings::GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const
{
	Core::CAutoLock lock(m_OutputCCLock);
	CopyMIDICCSettings(m_OutputCCSettings, settings);
}

void CAudioPluginDefaultSettings::GetOutputAutomationSettings(
    Containers::IVector<IAutomationSetting>& settings) const
{
	Core::CAutoLock lock(m_AutomationLock);
	CopyAutomationSettings(m_OutputAutomationSettings, settings);
}

void CAudioPluginDefaultSettings::SetOutputRefreshRate(double rate)
{
	if (!IsValidRate(rate))
		return;
	rate = HoldRate(rate);
	// exchange returns the old value, so listeners hear only of a real change. Setting 49.6 while
	// 50 is stored holds it to 50 and raises no event.
	if (m_OutputRefreshRate.exchange(rate) != rate)
		m_OutputRefreshRateChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetDefaultOutputRefreshRate(double rate)
{
	// The current rate is left alone. Load and files older than version 3 are what make it take
	// this default.
	if (IsValidRate(rate))
		m_DefaultOutputRefreshRate.store(HoldRate(rate));
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
