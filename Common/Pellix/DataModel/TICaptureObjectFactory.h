// Sources that hand out copies of their value instead of the value itself, together with the edit
// gesture and the info of the object: how outputs computed on one thread are read on another.
#pragma once

#include "Pellix/Core/ICapture.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/IObjectInfo.h"

namespace Pellix
{
namespace DataModel
{

template <typename T>
class TIConstCaptureValueFactory : public virtual Core::TIConstValueFactory<T>,
                                   public virtual Core::IConstCapture
{
};

template <typename T>
class TICaptureValueFactory : public virtual Core::TIValueFactory<T>,
                              public virtual TIConstCaptureValueFactory<T>,
                              public virtual Core::ICapture
{
};

template <typename T, typename Info>
class TIConstCaptureObjectFactory : public virtual TIConstCaptureValueFactory<T>
{
public:
	// Both return the one info of the source, never a copy.
	virtual const IConstObjectInfo& GetObjectInfo() const = 0;
	virtual const Info& GetInfo() const = 0;
};

template <typename T, typename Info>
class TICaptureObjectFactory : public virtual TIConstCaptureObjectFactory<T, Info>,
                               public virtual TICaptureValueFactory<T>
{
};

} // namespace DataModel
} // namespace Pellix
