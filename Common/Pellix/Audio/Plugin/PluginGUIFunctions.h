// Helpers of the editor host that the plug-in core shares: the audio channel counts it reports, and
// the field-by-field copy of MIDI CC mapping lists.
#pragma once

#include "Pellix/Audio/Plugin/IMIDICCSetting.h"
#include "Pellix/Containers/IVector.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{
class IProcessInfo;
}

namespace Plugin
{

// The numbers of input and output streams; a side without streams takes the other side's count, and
// a filter without any reports 2 and 2.
void GetProcessChannelCounts(const DSP::IProcessInfo& processInfo, int& inputs, int& outputs);

// For each index both lists have: channel, enabled, controller, response, maximum, then minimum, set
// through the target's setters so that its events fire on real changes only. The maximum goes before
// the minimum. Entries beyond the shorter list are left alone.
void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& target);

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
