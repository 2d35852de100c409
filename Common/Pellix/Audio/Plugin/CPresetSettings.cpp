/*
 * Implements preset access to the plug-in's MIDI settings. Reading copies the three lists and the
 * three use-global flags out; applying writes them back or pulls in the global settings instead.
 * Single-field reads and edits go by direction and index. Every step past its null checks runs
 * under the one given lock, so a state save or restore never sees half an update. An edit that
 * really changes a value takes its list off the global settings, and FindPresetSettings prefers
 * the plug-in core's own implementation to a lock-free fallback.
 */
#include "Pellix/Audio/Plugin/CPresetSettings.h"

#include "Pellix/Audio/Plugin/IAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/IPluginGUIConnections.h"
#include "Pellix/Audio/Plugin/PluginGUIFunctions.h"
#include "Pellix/Core/CAutoLock.h"
#include "Pellix/Serialization/ISerializable.h"

#include <algorithm>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{

CMIDICCSettings& List(IMIDIController& controller, bool output)
{
	return output ? controller.GetOutputCCSettings() : controller.GetInputCCSettings();
}

} // namespace

CPresetSettings::CPresetSettings(IMIDIController* controller, Core::TIValue<bool>* inputUseGlobal,
                                 Core::TIValue<bool>* outputUseGlobal, Core::TIValue<bool>* automationUseGlobal,
                                 IAudioPluginDefaultSettings* settings, Core::ILock* lock)
    : m_Controller(controller), m_InputUseGlobal(inputUseGlobal), m_OutputUseGlobal(outputUseGlobal),
      m_AutomationUseGlobal(automationUseGlobal), m_Settings(settings), m_Lock(lock)
{
}

bool CPresetSettings::GetPresetSettings(SPresetSettings& settings) const
{
	// Reading needs the controller and all three flags, but not the global settings.
	if (m_Controller == nullptr || m_InputUseGlobal == nullptr || m_OutputUseGlobal == nullptr ||
	    m_AutomationUseGlobal == nullptr)
		return false;
	const Core::CAutoLock lock(m_Lock);
	settings.m_InputCC = m_Controller->GetInputCCSettings();
	settings.m_OutputCC = m_Controller->GetOutputCCSettings();
	settings.m_Automation = m_Controller->GetAutomationSettings();
	settings.m_InputUseGlobal = m_InputUseGlobal->GetValue();
	settings.m_OutputUseGlobal = m_OutputUseGlobal->GetValue();
	settings.m_AutomationUseGlobal = m_AutomationUseGlobal->GetValue();
	return true;
}

void CPresetSettings::ApplyPresetSettings(const SPresetSettings& settings)
{
	if (m_Controller == nullptr || m_InputUseGlobal == nullptr || m_OutputUseGlobal == nullptr ||
	    m_AutomationUseGlobal == nullptr)
		return;
	// A flag that is set while no global settings exist leaves that list as it is, and only the
	// flag is stored.
	const Core::CAutoLock lock(m_Lock);
	// With the global settings in use the preset takes them, whatever was edited.
	if (!settings.m_InputUseGlobal)
		CopyMIDICCSettings(settings.m_InputCC, m_Controller->GetInputCCSettings());
	else if (m_Settings != nullptr)
		m_Settings->GetInputCCSettings(m_Controller->GetInputCCSettings());
	if (!settings.m_OutputUseGlobal)
		CopyMIDICCSettings(settings.m_OutputCC, m_Controller->GetOutputCCSettings());
	else if (m_Settings != nullptr)
		m_Settings->GetOutputCCSettings(m_Controller->GetOutputCCSettings());
	if (!settings.m_AutomationUseGlobal)
	{
		CAutomationSettings& target = m_Controller->GetAutomationSettings();
		// Only the enabled state is copied, pairwise up to the shorter list; for example, a preset
		// with 3 entries applied to 5 leaves the last 2 untouched.
		const int count = std::min(settings.m_Automation.GetCount(), target.GetCount());
		for (int i = 0; i < count; ++i)
			target.GetAt(i).Enable(settings.m_Automation.GetAt(i).IsEnabled());
	}
	else if (m_Settings != nullptr)
		m_Settings->GetOutputAutomationSettings(m_Controller->GetAutomationSettings());
	m_InputUseGlobal->SetValue(settings.m_InputUseGlobal);
	m_OutputUseGlobal->SetValue(settings.m_OutputUseGlobal);
	m_AutomationUseGlobal->SetValue(settings.m_AutomationUseGlobal);
}

bool CPresetSettings::ResetPresetMIDISettings()
{
	// The global settings are the only source here; automation and its flag are left as they are.
	if (m_Settings == nullptr || m_Controller == nullptr)
		return false;
	const Core::CAutoLock lock(m_Lock);
	m_Settings->GetInputCCSettings(m_Controller->GetInputCCSettings());
	m_Settings->GetOutputCCSettings(m_Controller->GetOutputCCSettings());
	if (m_InputUseGlobal != nullptr)
		m_InputUseGlobal->SetValue(true);
	if (m_OutputUseGlobal != nullptr)
		m_OutputUseGlobal->SetValue(true);
	return true;
}

namespace
{

// Turns any of the five fields into a float so reads and edits share one comparison path; enabled
// reads as 1 or 0, and an unknown field reads as 0.
float ReadField(const IMIDICCSetting& setting, IPresetSettings::EMIDIField field)
{
	switch (field)
	{
	case IPresetSettings::kMIDIChannel:
		return static_cast<float>(setting.GetChannel());
	case IPresetSettings::kMIDICC:
		return static_cast<float>(setting.GetCC());
	case IPresetSettings::kMIDIMin:
		return setting.GetMin();
	case IPresetSettings::kMIDIMax:
		return setting.GetMax();
	case IPresetSettings::kMIDIEnabled:
		return setting.IsEnabled() ? 1.0f : 0.0f;
	}
	return 0.0f;
}

} // namespace

float CPresetSettings::GetMIDIField(bool output, int index, EMIDIField field) const
{
	if (m_Controller == nullptr)
		return 0.0f;
	const Core::CAutoLock lock(m_Lock);
	const CMIDICCSettings& list = List(*m_Controller, output);
	// An index outside the list, such as -1 or the count, reads 0 rather than failing.
	return index >= 0 && index < list.GetCount() ? ReadField(list.GetAt(index), field) : 0.0f;
}

void CPresetSettings::EditMIDIField(bool output, int index, EMIDIField field, float value)
{
	if (m_Controller == nullptr)
		return;
	const Core::CAutoLock lock(m_Lock);
	CMIDICCSettings& list = List(*m_Controller, output);
	if (index < 0 || index >= list.GetCount())
		return;
	IMIDICCSetting& setting = list.GetAt(index);
	// The value is read back through the setting rather than compared with the argument, since a
	// setter may keep the old value (CMIDICCSetting ignores a NaN min) and a channel of 3.7 is
	// stored as 3.
	const float before = ReadField(setting, field);
	switch (field)
	{
	case kMIDIChannel:
		setting.SetChannel(static_cast<int>(value));
		break;
	case kMIDICC:
		setting.SetCC(static_cast<int>(value));
		break;
	case kMIDIMin:
		setting.SetMin(value);
		break;
	case kMIDIMax:
		setting.SetMax(value);
		break;
	case kMIDIEnabled:
		setting.Enable(value != 0.0f);
		break;
	}
	// A write that changed nothing leaves the list following the global settings.
	const float after = ReadField(setting, field);
	// Two comparisons rather than !=, so a NaN on either side counts as no change and leaves the
	// use-global flag alone.
	if (before < after || before > after)
	{
		// Only the edited direction's CC flag is cleared; the automation flag is never touched by
		// a field edit.
		if (Core::TIValue<bool>* useGlobal = output ? m_OutputUseGlobal : m_InputUseGlobal)
			useGlobal->SetValue(false);
	}
}

IPresetSettings& FindPresetSettings(const IPluginGUIConnections& connections,
                                    std::unique_ptr<CPresetSettings>& fallback)
{
	// When the plug-in state record implements preset settings it is used directly, and the
	// fallback is not touched.
	if (auto* core = dynamic_cast<IPresetSettings*>(connections.GetPluginState()))
		return *core;
	// The fallback gets a null lock, so its steps are unguarded; it replaces any earlier fallback
	// held in the pointer, which must outlive the returned reference.
	fallback.reset(new CPresetSettings(connections.GetMIDIController(), connections.GetMIDIInputUseDefault(),
	                                   connections.GetMIDIOutputUseDefault(),
	                                   connections.GetAutomationOutputUseDefault(), connections.GetDefaultSettings(),
	                                   nullptr));
	return *fallback;
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
