// The root of every plug-in object of the stand-in interface: the instance record it belongs to, the
// version, and the close selector that destroys it.
#pragma once

#include "StandIn/AudioUnit/AUComponent.h"

namespace StandIn
{
namespace AudioUnit
{

class ComponentBase
{
public:
	explicit ComponentBase(AUComponentInstance* instance) : m_Instance(instance) {}
	ComponentBase(const ComponentBase&) = delete;
	ComponentBase& operator=(const ComponentBase&) = delete;
	virtual ~ComponentBase() = default;

	// Called once after construction by the entry, before the object is stored.
	virtual void PostConstructor() {}
	// Called by close before the object is deleted.
	virtual void PreDestructor() {}
	virtual OSStatus Version() { return 0; }

	AUComponentInstance* GetComponentInstance() const { return m_Instance; }

	// Close (PreDestructor, then delete) and version; anything else gives kStatusUnknownSelector.
	static OSStatus ComponentEntryDispatch(ComponentParameters* params, ComponentBase* object);

private:
	AUComponentInstance* m_Instance;
};

} // namespace AudioUnit
} // namespace StandIn
