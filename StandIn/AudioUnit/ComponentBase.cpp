/*
 * Routes selector calls to a plug-in object; after close the object is deleted, so the caller's
 * pointer must not be used again.
 */
#include "StandIn/AudioUnit/ComponentBase.h"

namespace StandIn
{
namespace AudioUnit
{

OSStatus ComponentBase::ComponentEntryDispatch(ComponentParameters* params, ComponentBase* object)
{
	if (params == nullptr || object == nullptr)
		return kStatusBadArgument;
	switch (params->m_What)
	{
	case kSelectorClose:
		object->PreDestructor();
		delete object;
		return kStatusNoError;
	case kSelectorVersion:
		return object->Version();
	default:
		return kStatusUnknownSelector;
	}
}

} // namespace AudioUnit
} // namespace StandIn
