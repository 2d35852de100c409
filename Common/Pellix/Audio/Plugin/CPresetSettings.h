// The preset's MIDI CC and automation settings with their use-global flags, each step taken whole
// under the lock given: the plug-in core's state lock, around which states are saved and restored.
// An editor connected to no plug-in core works over its connection table's entries without a lock.
#pragma once

#include "Pellix/Audio/Plugin/IPresetSettings.h"
#include "Pellix/Core/ILock.h"
#include "Pellix/Core/TValue.h"

#include <memory>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class IAudioPluginDefaultSettings;
class IPluginGUIConnections;

class CPresetSettings : public virtual IPresetSettings
{
public:
	// Nothing is owned; any may be null: a step that needs what is missing does nothing. The global
	// settings take their own list locks, always after this lock (the lock order of the plug-in
	// core's state lock).
	CPresetSettings(IMIDIController* controller, Core::TIValue<bool>* inputUseGlobal,
	                Core::TIValue<bool>* outputUseGlobal, Core::TIValue<bool>* automationUseGlobal,
	                IAudioPluginDefaultSettings* settings, Core::ILock* lock);

	bool GetPresetSettings(SPresetSettings& settings) const override;
	void ApplyPresetSettings(const SPresetSettings& settings) override;
	bool ResetPresetMIDISettings() override;
	float GetMIDIField(bool output, int index, EMIDIField field) const override;
	void EditMIDIField(bool output, int index, EMIDIField field, float value) override;

private:
	IMIDIController* m_Controller;
	Core::TIValue<bool>* m_InputUseGlobal;
	Core::TIValue<bool>* m_OutputUseGlobal;
	Core::TIValue<bool>* m_AutomationUseGlobal;
	IAudioPluginDefaultSettings* m_Settings;
	Core::ILock* m_Lock;
};

// The preset settings of the plug-in core behind the table (its state record) when it has them;
// otherwise `fallback` is made over the table's own entries and returned.
IPresetSettings& FindPresetSettings(const IPluginGUIConnections& connections,
                                    std::unique_ptr<CPresetSettings>& fallback);

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
