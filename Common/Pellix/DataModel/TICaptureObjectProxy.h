// Capture objects that stand in for a source living elsewhere and republish its changes when told
// to (UpdateValue), or on a timer of their own for the timer proxies.
#pragma once

#include "Pellix/Core/IRefreshTime.h"
#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{

class IProxyValueUpdate
{
public:
	virtual void UpdateValue() = 0;
	virtual ~IProxyValueUpdate() = default;
};

// R is a read-only capture object (TIConstCaptureObject of a value and an info type), W the
// matching writable one.
template <class R> class TIConstCaptureObjectProxy : public virtual R, public virtual IProxyValueUpdate
{
};

template <class R, class W>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<R>, public virtual W
{
};

template <class R>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<R>, public virtual Core::IRefreshTime
{
};

template <class R, class W>
class TICaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<R>,
                                  public virtual TICaptureObjectProxy<R, W>
{
};

} // namespace DataModel
} // namespace Pellix
