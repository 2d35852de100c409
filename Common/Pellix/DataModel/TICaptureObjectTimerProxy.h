// Proxies that republish their source's changes on the ticks of a timer, with a settable period: the
// form in which skin models keep the plug-in's parameters and outputs.
#pragma once

#include "Pellix/Core/IRefreshTime.h"
#include "Pellix/DataModel/TICaptureObjectProxy.h"

namespace Pellix
{
namespace DataModel
{

template <class R>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<R>,
                                       public virtual Core::IRefreshTime
{
};

template <class R, class W>
class TICaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<R>,
                                  public virtual TICaptureObjectProxy<R, W>
{
};

} // namespace DataModel
} // namespace Pellix
