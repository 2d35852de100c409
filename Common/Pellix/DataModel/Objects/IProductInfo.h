// The description of a product or a DSP building block: name, version, rights notice, comment.
#pragma once

#include "Pellix/DataModel/IObjectInfo.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class IConstProductInfo : public virtual IConstObjectInfo
{
public:
	// Null when not given.
	virtual const char* GetVersion() const = 0;
	virtual const char* GetRightsNotice() const = 0;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
