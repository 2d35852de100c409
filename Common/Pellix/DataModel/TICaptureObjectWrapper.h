// Capture objects that present a value taken from other objects and can be cut from them: after
// Disconnect they no longer follow or write anything they were built over.
#pragma once

#include "Pellix/Core/IDisconnect.h"
#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{

template <typename T, typename Info>
class TIConstCaptureObjectWrapper : public virtual Core::IDisconnect, public virtual TIConstCaptureObject<T, Info>
{
};

template <typename T, typename Info>
class TICaptureObjectWrapper : public virtual TIConstCaptureObjectWrapper<T, Info>,
                               public virtual TICaptureObject<T, Info>
{
};

} // namespace DataModel
} // namespace Pellix
