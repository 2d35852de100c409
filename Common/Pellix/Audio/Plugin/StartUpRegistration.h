// The registrations of every creatable class of the plug-in in the object factory, in the order in
// which the library's start-up runs them. The ids are a stored format: documents re-create their
// typed objects through these keys.
#pragma once

#include "Pellix/Runtime/IObjectFactory.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

struct SStartUpRegistration
{
	const char* classID;
	const char* interfaceID;
	Runtime::IObjectFactory* factory;
};

// Each class under (its id, its id), then most of them also under (its id, their interface's id).
// The table lives until unload.
const SStartUpRegistration* GetStartUpRegistrations(int& count);

// Runs the whole table once (later calls do nothing). The classes' own units register the same
// keys with the same factories while their libraries load, so whichever comes first, the registry
// ends up holding the table; a key already held is refused and keeps its first factory.
void RegisterStartUpClasses();

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
