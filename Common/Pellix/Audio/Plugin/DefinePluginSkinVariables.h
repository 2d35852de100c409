// Publishes facts about the live plug-in as the "PLUGIN_*" variables that skins and model files use
// wherever the skin parser substitutes variables.
#pragma once

#include "Pellix/Containers/INamedAttributes.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class IPluginGUIConnections;

// Sets, in this order, "PLUGIN_AUDIO_INPUTS_COUNT" and "PLUGIN_AUDIO_OUTPUTS_COUNT" (with process
// info), "PLUGIN_NAME" (with plug-in info), "PLUGIN_INPUT_PARAMS_COUNT" and
// "PLUGIN_OUTPUT_PARAMS_COUNT" (with the parameter vectors). A variable whose source is missing keeps
// whatever the map held; counts are plain decimal text whatever the locale.
void DefinePluginSkinVariables(const IPluginGUIConnections* connections, Containers::INamedAttributes* variables);

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
