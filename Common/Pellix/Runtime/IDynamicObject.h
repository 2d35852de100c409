// An object that answers queries for interfaces by interface id; the skin model finds the
// capability it needs (a parameter, a curve, an event) by asking for its id.
#pragma once

#include "Pellix/Runtime/IRTTypeInfo.h"

namespace Pellix
{
namespace Runtime
{

class IDynamicObject
{
public:
	virtual const IRTTypeInfo& GetTypeInfo() const = 0;
	// The member that implements the interface (cast it to that interface), or null.
	virtual const void* GetInterface(const char* interfaceID) const = 0;
	virtual void* GetInterface(const char* interfaceID) = 0;
	virtual ~IDynamicObject() = default;
};

} // namespace Runtime
} // namespace Pellix
