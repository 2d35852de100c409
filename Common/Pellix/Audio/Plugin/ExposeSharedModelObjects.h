// Shows the exposed objects of a shared model, a model that several plug-in models of one thread use,
// in another model of that thread, under the shared model's name, "." and the object's id.
#pragma once

#include "Pellix/SkinEngine/ISkinModel.h"
#include "Pellix/SkinEngine/ISkinModelExposure.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// Adds each exposed object of the shared model to the model's objects dictionary, borrowed (the shared
// model keeps owning it and must outlive the model, or the model removes the ids first); the bare id
// when the shared model has no name. With an exposure, only names it references (the name itself, or
// its ".x_info" or ".y_info") are added. Returns the AND of the additions: an id the model already
// holds fails that one addition (reported by the dictionary to its log) and the walk goes on.
bool ExposeSharedModelObjects(SkinEngine::ISkinModel& model, SkinEngine::ISkinModel& sharedModel,
                              const SkinEngine::ISkinModelExposure* exposure);

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
