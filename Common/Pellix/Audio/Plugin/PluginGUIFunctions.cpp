/*
 * Works out the channel counts to report from a filter's process info, and copies MIDI CC mapping
 * lists entry by entry through the target's setters.
 */
#include "Pellix/Audio/Plugin/PluginGUIFunctions.h"

#include "Pellix/Audio/DSP/IProcessInfo.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

void GetProcessChannelCounts(const DSP::IProcessInfo& processInfo, int& inputs, int& outputs)
{
	inputs = processInfo.GetInputs().GetCount();
	outputs = processInfo.GetOutputs().GetCount();
	// A side with no streams mirrors the other: 0 inputs and 2 outputs become 2 and 2, and 1 input
	// with 0 outputs becomes 1 and 1. Only when both counts are 0 does the 2 and 2 fallback apply.
	if (inputs == 0)
		inputs = outputs;
	if (outputs == 0)
		outputs = inputs;
	if (inputs == 0 && outputs == 0)
	{
		inputs = 2;
		outputs = 2;
	}
}

void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& target)
{
	const int sourceCount = source.GetCount();
	const int targetCount = target.GetCount();
	const int count = sourceCount < targetCount ? sourceCount : targetCount;
	for (int i = 0; i < count; ++i)
	{
		const IMIDICCSetting& from = source.GetAt(i);
		IMIDICCSetting& to = target.GetAt(i);
		to.SetChannel(from.GetChannel());
		to.Enable(from.IsEnabled());
		to.SetCC(from.GetCC());
		to.SetResponse(from.GetResponse());
		to.SetMax(from.GetMax());
		to.SetMin(from.GetMin());
	}
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
