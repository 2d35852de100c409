// The audio inputs and outputs of a filter: how many there are and the name of each. The host's
// channel configuration and the silent streams of a silent block are sized from it.
#pragma once

#include "Pellix/Containers/IVector.h"
#include "Pellix/DataModel/IObjectInfo.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class IInputInfo : public virtual DataModel::IConstObjectInfo
{
};

class IOutputInfo : public virtual DataModel::IConstObjectInfo
{
};

class IProcessInfo
{
public:
	virtual const Containers::IConstVector<IInputInfo>& GetInputs() const = 0;
	virtual const Containers::IConstVector<IOutputInfo>& GetOutputs() const = 0;
	virtual ~IProcessInfo() = default;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
