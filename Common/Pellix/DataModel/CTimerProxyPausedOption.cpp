#include "Pellix/DataModel/CTimerProxyPausedOption.h"

namespace Pellix
{
namespace DataModel
{

CTimerProxyPausedOption* CreateTimerProxyPausedOption(CCaptureTimerProxyBase& proxy, const char* id)
{
	CTimerProxyPausedOption* option =
	    new CTimerProxyPausedOption(&proxy, &CCaptureTimerProxyBase::IsPaused, &CCaptureTimerProxyBase::SetPaused,
	                                nullptr, nullptr, nullptr, nullptr, nullptr);
	// Built as a real parameter and only then made boolean: it keeps the real parameter's "%.2f".
	Objects::CParamInfo info(Objects::kParamTypeReal, id, nullptr, nullptr, nullptr, 0.0f, 1.0f, 0.0f);
	info.SetType(Objects::kParamTypeBoolean);
	option->GetEditableInfo().CopyFrom(info);
	return option;
}

} // namespace DataModel
} // namespace Pellix
