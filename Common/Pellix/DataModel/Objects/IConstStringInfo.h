// The read-only description of a string object: name, comment and the text it starts from.
#pragma once

#include "Pellix/DataModel/IObjectInfo.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class IConstStringInfo : public virtual IConstObjectInfo
{
public:
	// Never null; "" when there is no default text.
	virtual const char* GetDefaultValue() const = 0;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
