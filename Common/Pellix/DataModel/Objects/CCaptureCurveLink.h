// A curve object that shows the function of another: the destination takes a clone of the source's
// function at every change of the source (and re-announces itself each time).
#pragma once

#include "Pellix/DataModel/Objects/IConstCurveInfo.h"
#include "Pellix/DataModel/TCaptureObjectLink.h"
#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CCaptureCurveLink : public TCaptureObjectLink<const IConstCaptureCurve, ICaptureCurve>
{
public:
	CCaptureCurveLink(const IConstCaptureCurve* source, ICaptureCurve* destination)
	    : TCaptureObjectLink<const IConstCaptureCurve, ICaptureCurve>(source, destination)
	{
	}
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
