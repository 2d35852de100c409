// The user's defaults shared by every instance and preset of the plug-in: the global skin, the
// default MIDI CC mappings of inputs and outputs, the default automation choices and the refresh
// rate of the output data, kept in "global.pref".
#pragma once

#include "Pellix/Audio/Plugin/IAutomationSetting.h"
#include "Pellix/Audio/Plugin/IMIDICCSetting.h"
#include "Pellix/Containers/IVector.h"
#include "Pellix/Core/IEventProvider.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// Lists are copied entry by entry over the length both lists have, through the setters of the
// target, so the target's events fire on real changes only.
class IAudioPluginDefaultSettings
{
public:
	// Resets to the factory defaults, then reads the file over them; notifies nothing.
	virtual void Load() = 0;
	// Writes the file; false when it could not be written (true when there is no file to write). The
	// callers decide whether the user hears of it.
	virtual bool Save() = 0;
	virtual void SetSkinFile(const char* path) = 0;
	// These three notify their event after copying, with no lock of theirs held.
	virtual void SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) = 0;
	virtual void SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) = 0;
	virtual void
	SetOutputAutomationSettings(const Containers::IConstVector<IAutomationSetting>& settings) = 0;
	// Notifies on a real change; a rate that is not finite and positive changes nothing.
	virtual void SetOutputRefreshRate(double rate) = 0;
	// A new[] copy that the caller frees with delete[].
	virtual void GetSkinFile(char*& path) const = 0;
	virtual void GetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const = 0;
	virtual void GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const = 0;
	virtual void GetOutputAutomationSettings(Containers::IVector<IAutomationSetting>& settings) const = 0;
	// Refreshes per second.
	virtual double GetOutputRefreshRate() const = 0;
	// A new[] copy of the factory default skin path.
	virtual void GetDefaultSkinFile(char*& path) const = 0;
	// The factory default mappings and choices, given to any list of the plug-in's size.
	virtual void ResetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const = 0;
	virtual void ResetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const = 0;
	virtual void ResetAutomationSettings(Containers::IVector<IAutomationSetting>& settings) const = 0;
	virtual double GetDefaultOutputRefreshRate() const = 0;
	virtual Core::IEventProvider& GetInputCCSettingsChangedEvent() = 0;
	virtual Core::IEventProvider& GetOutputCCSettingsChangedEvent() = 0;
	virtual Core::IEventProvider& GetAutomationSettingsChangedEvent() = 0;
	// Nothing notifies it.
	virtual Core::IEventProvider& GetUnnotifiedEvent() = 0;
	virtual Core::IEventProvider& GetOutputRefreshRateChangedEvent() = 0;
	virtual ~IAudioPluginDefaultSettings() = default;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
