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

// Creates only what the exposure references ("midi.last_message" always, when there is a MIDI
// controller); without an exposure everything, with mask 7. Each object may also get its "paused"
// option. The model owns all it receives; the plug-in's objects and the commands (not owned, each may
// be null) must outlive it. The change listener follows every input parameter and MIDI field, the
// non-trigger listener the same without trigger parameters, the MIDI listeners the fields of their
// direction. A model without a timer provider gets nothing. Runs on the model's thread.
void CreatePluginSkinObjects(const IPluginGUIConnections* connections, SkinEngine::ISkinModel* model,
                             const SkinEngine::ISkinModelExposure* exposure, Core::ICommand* changeListener,
                             Core::ICommand* nonTriggerChangeListener, Core::ICommand* midiInputListener,
                             Core::ICommand* midiOutputListener);

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
