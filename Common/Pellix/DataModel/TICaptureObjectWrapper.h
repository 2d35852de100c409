// Value objects that present a value taken from other objects and can be cut loose from them with
// Disconnect: property wrappers, formula objects, animations. Skin models disconnect every such
// object before they destroy what it follows.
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
