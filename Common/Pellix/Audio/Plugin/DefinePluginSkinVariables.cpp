/*
 * Copies facts about the connected plug-in into a variable map: audio bus counts, product name and
 * parameter counts. Each value is read only when its source object exists. Every count goes
 * through one helper that turns it into text.
 */
#include "Pellix/Audio/Plugin/DefinePluginSkinVariables.h"

#include "Pellix/Audio/DSP/IProcessInfo.h"
#include "Pellix/Audio/Plugin/IPluginGUIConnections.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/DataModel/Objects/IProductInfo.h"
#include "Pellix/Serialization/FormatIntToText.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{

// Formats the count into a local string and stores that string's text under the given name.
void SetCount(Containers::INamedAttributes& variables, const char* name, int count)
{
	Core::CCharString text;
	Serialization::FormatIntToText(count, text, true);
	variables.SetValue(name, text.GetString());
}

} // namespace

void DefinePluginSkinVariables(const IPluginGUIConnections* connections, Containers::INamedAttributes* variables)
{
	// If either pointer is null, nothing is set.
	if (connections == nullptr || variables == nullptr)
		return;
	if (const DSP::IProcessInfo* process = connections->GetProcessInfo())
	{
		SetCount(*variables, "PLUGIN_AUDIO_INPUTS_COUNT", process->GetInputs().GetCount());
		SetCount(*variables, "PLUGIN_AUDIO_OUTPUTS_COUNT", process->GetOutputs().GetCount());
	}
	if (const DataModel::Objects::IConstProductInfo* info = connections->GetPluginInfo())
	{
		const char* name = info->GetName();
		// A product without a name still sets PLUGIN_NAME, to an empty string.
		variables->SetValue("PLUGIN_NAME", name != nullptr ? name : "");
	}
	// The two parameter vectors are checked separately. With only inputs connected, only
	// PLUGIN_INPUT_PARAMS_COUNT is set.
	if (const Containers::IVector<DataModel::ICaptureParam>* inputs = connections->GetInputParams())
		SetCount(*variables, "PLUGIN_INPUT_PARAMS_COUNT", inputs->GetCount());
	if (const Containers::IVector<DataModel::IConstCaptureParam>* outputs = connections->GetOutputParams())
		SetCount(*variables, "PLUGIN_OUTPUT_PARAMS_COUNT", outputs->GetCount());
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
