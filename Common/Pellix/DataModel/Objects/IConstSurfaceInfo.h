// The read-only description of a surface z = f(x, y): name, comment and the three axes.
#pragma once

#include "Pellix/DataModel/IObjectInfo.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class IConstSurfaceInfo : public virtual IConstObjectInfo
{
public:
	// The two variables.
	virtual const IConstParamInfo& GetXAxisInfo() const = 0;
	virtual const IConstParamInfo& GetYAxisInfo() const = 0;
	// The value.
	virtual const IConstParamInfo& GetZAxisInfo() const = 0;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
