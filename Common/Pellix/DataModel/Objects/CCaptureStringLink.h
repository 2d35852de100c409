// A string object that shows the text of another; the destination notifies only when its text
// really changes.
#pragma once

#include "Pellix/DataModel/Objects/IConstStringInfo.h"
#include "Pellix/DataModel/TCaptureObjectLink.h"
#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CCaptureStringLink : public TCaptureObjectLink<const IConstCaptureString, ICaptureString>
{
public:
	CCaptureStringLink(const IConstCaptureString* source, ICaptureString* destination)
	    : TCaptureObjectLink<const IConstCaptureString, ICaptureString>(source, destination)
	{
	}
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
