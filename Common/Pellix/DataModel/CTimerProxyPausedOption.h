// The paused option of a timer proxy of the plug-in's inputs and outputs: a boolean parameter of the
// skin model that reads 1 while the proxy is paused and pauses it on any non-zero write.
#pragma once

#include "Pellix/DataModel/CCaptureTimerProxyBase.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/TCaptureValueWrapper.h"

namespace Pellix
{
namespace DataModel
{

// The proxy announces no change of its paused state, so every write announces itself; the option's
// gestures are its own.
typedef TCaptureValueWrapper<CCaptureTimerProxyBase, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool>
    CTimerProxyPausedOption;

// A new option over the proxy (not owned, must outlive the option), named by its full id: boolean,
// 0 to 1, default 0, its values shown with two decimals.
CTimerProxyPausedOption* CreateTimerProxyPausedOption(CCaptureTimerProxyBase& proxy, const char* id);

} // namespace DataModel
} // namespace Pellix
