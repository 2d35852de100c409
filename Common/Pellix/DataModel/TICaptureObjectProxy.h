// The interfaces of objects that stand in one model for a capture object living elsewhere (on another
// thread, behind a timer): they answer like the object and publish its changes when told to.
#pragma once

#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{

class IProxyValueUpdate
{
public:
	// Takes over a change of the source that waits in the proxy, and publishes it.
	virtual void UpdateValue() = 0;
	virtual ~IProxyValueUpdate() = default;
};

// R is the read-only interface of the kind (a TIConstCaptureObject).
template <class R> class TIConstCaptureObjectProxy : public virtual R, public virtual IProxyValueUpdate
{
};

// W is the writable interface of the same kind (a TICaptureObject).
template <class R, class W>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<R>, public virtual W
{
};

} // namespace DataModel
} // namespace Pellix
