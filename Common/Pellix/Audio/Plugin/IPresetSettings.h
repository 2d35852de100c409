// What a preset holds besides its parameters and its editor record: the MIDI CC mappings of the input
// and output parameters, the automation choices and the three flags telling that each list follows
// the global settings. The editor reads and writes them only through this interface, one whole step
// at a time, so that a state saved or restored on another thread meanwhile sees all of a step or none.
#pragma once

#include "Pellix/Audio/Plugin/IMIDIController.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// The preset's lists and flags as one value: the working copies of the preset settings dialog.
struct SPresetSettings
{
	CMIDICCSettings m_InputCC;
	CMIDICCSettings m_OutputCC;
	CAutomationSettings m_Automation;
	bool m_InputUseGlobal = true;
	bool m_OutputUseGlobal = true;
	bool m_AutomationUseGlobal = true;
};

class IPresetSettings
{
public:
	// The field of one MIDI CC mapping that the skin's objects show and edit.
	enum EMIDIField
	{
		kMIDIChannel,
		kMIDICC,
		kMIDIMin,
		kMIDIMax,
		kMIDIEnabled
	};

	// Copies of the three lists and the three flags, taken together. False, with nothing copied,
	// when the preset has no MIDI settings.
	virtual bool GetPresetSettings(SPresetSettings& settings) const = 0;
	// The preset settings dialog's "Ok": each list from the global settings when its flag says so,
	// else from the copy (the automation list only its enabled states), then the three flags, in
	// the order input, output, automation. Entries beyond the shorter of two lists stay as they are.
	virtual void ApplyPresetSettings(const SPresetSettings& settings) = 0;
	// The input and output mappings become copies of the global ones and follow them again; the
	// automation choices stay. False, with nothing changed, without global settings.
	virtual bool ResetPresetMIDISettings() = 0;
	// One field of the input (or output) mapping at the index; 0 outside the list.
	virtual float GetMIDIField(bool output, int index, EMIDIField field) const = 0;
	// Sets one field of a mapping, as the skin's object of that field does: the list then belongs
	// to the preset (its flag becomes false) in the same step. Nothing outside the list.
	virtual void EditMIDIField(bool output, int index, EMIDIField field, float value) = 0;

	virtual ~IPresetSettings() = default;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
