// Publishes the live plug-in in a skin model: its input and output parameters, output curves,
// strings and surfaces under "dsp.*" ids, the last MIDI control change and the fields of every MIDI
// CC setting under "midi.*" ids, each as a timer proxy of the model's timer (or built on one).
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/SkinEngine/ISkinModel.h"
#include "Pellix/SkinEngine/ISkinModelExposure.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class IPluginGUIConnections;
class IPresetSettings;

// Creates only what the exposure references ("midi.last_message" always, when there is a MIDI
// controller); without an exposure everything, with mask 7. Each object may also get its "paused"
// option. The model owns all it receives; the plug-in's objects, the commands and the preset settings
// (not owned, each may be null) must outlive it. The change listener follows every input parameter and
// MIDI field, the non-trigger listener the same without trigger parameters. A model without a timer
// provider gets nothing. Runs on the model's thread.
//
// With preset settings (the editor's skin, on the GUI thread) the MIDI fields are read and written
// through them, and an edit of a field gives its list to the preset (its use-global flag false) in the
// same step; changes made elsewhere only reach the skin. Without (the plug-in model, on the
// message-loop thread, which must not take the plug-in core's state lock) the fields are the
// mappings' own. Either way the fields are left out of the model's state (the plug-in state holds the
// mappings), also when a skin makes them persistent.
void CreatePluginSkinObjects(const IPluginGUIConnections* connections, SkinEngine::ISkinModel* model,
                             const SkinEngine::ISkinModelExposure* exposure, Core::ICommand* changeListener,
                             Core::ICommand* nonTriggerChangeListener, IPresetSettings* presetSettings);

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
