// Name-to-text attribute maps: every skin and model element hands its attributes to its handler
// as one. Names are case-sensitive; texts returned belong to the map.
#pragma once

#include "Pellix/Containers/IIterator.h"

namespace Pellix
{
namespace Containers
{

class IConstNamedAttributes
{
public:
	// Null when the name is null or absent; the empty text for an attribute set to an empty value.
	virtual const char* GetValue(const char* name) const = 0;
	// New iterators at the end, owned by the caller. A names and a values iterator created without
	// a change in between walk the entries in the same order.
	virtual IConstValueIterator<const char*>* CreateNamesIterator() const = 0;
	virtual IConstValueIterator<const char*>* CreateValuesIterator() const = 0;
	virtual ~IConstNamedAttributes() {}
};

class INamedAttributes : public virtual IConstNamedAttributes
{
public:
	// A null name does nothing; a null value is stored as the empty text.
	virtual void SetValue(const char* name, const char* value) = 0;
	virtual void RemoveValue(const char* name) = 0;
	virtual void Clear() = 0;
};

} // namespace Containers
} // namespace Pellix
