// Shows the exposed objects of a model that lives on one thread (the plug-in's models, on the
// message-loop thread) in a model of another thread (an editor's skin model), through cross-thread
// proxies.
#pragma once

#include "Pellix/SkinEngine/ISkinModel.h"
#include "Pellix/SkinEngine/ISkinModelExposure.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// For each exposed parameter, string, curve and surface of the source, in the source's order,
// registers in the target a proxy named by the source's name, "." and the object's id (the id alone
// for an unnamed source); a writable object gets a writable proxy. With an exposure, names it does
// not reference get no proxy. A name whose object the source leaves out of its state is left out of
// the target's. Returns the AND of the registrations (true when there was none); logs nothing. Runs on
// the target's thread while the source's thread runs its invoker; the source model must outlive the
// target's proxies.
bool CreateObjectMTProxies(SkinEngine::ISkinModel& target, SkinEngine::ISkinModel& source,
                           const SkinEngine::ISkinModelExposure* exposure);

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
