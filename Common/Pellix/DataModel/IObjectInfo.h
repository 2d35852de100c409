// The name and comment that describe an observable object, with an event fired after any change.
// Every info of the data model (parameters, curves, surfaces, strings, actions, products) is one.
#pragma once

#include "Pellix/Core/IEventProvider.h"

namespace Pellix
{
namespace DataModel
{

class IConstObjectInfo
{
public:
	virtual const char* GetName() const = 0;
	virtual const char* GetComment() const = 0;
	// Watchers of a read-only info still add listeners, hence a non-const provider.
	virtual Core::IEventProvider& GetChangedEvent() const = 0;
	virtual ~IConstObjectInfo() = default;
};

class IObjectInfo : public virtual IConstObjectInfo
{
public:
	virtual void SetName(const char* name) = 0;
	virtual void SetComment(const char* comment) = 0;
};

} // namespace DataModel
} // namespace Pellix
