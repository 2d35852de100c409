// The read-only description of a curve y = f(x): name, comment, the two axes and the function a
// curve falls back to.
#pragma once

#include "Pellix/DataModel/IObjectInfo.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class IConstCurveInfo : public virtual IConstObjectInfo
{
public:
	// The variable.
	virtual const IConstParamInfo& GetXAxisInfo() const = 0;
	// The value.
	virtual const IConstParamInfo& GetYAxisInfo() const = 0;
	// Never null; belongs to the info and may be replaced by any change of an axis, so keepers clone it.
	virtual const Math::IFunction& GetDefaultFunction() const = 0;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
