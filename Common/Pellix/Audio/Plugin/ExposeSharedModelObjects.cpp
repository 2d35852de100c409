/*
 * Copies each object that the shared model exposes into this model's object dictionary, named
 * after the shared model and joined by a dot. Without a model name the bare id is used. When an
 * exposure is given, only names with nonzero curve flags are added. The objects are added by
 * pointer, not copied.
 */
#include "Pellix/Audio/Plugin/ExposeSharedModelObjects.h"

#include "Pellix/Core/CCharString.h"

#include <memory>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

bool ExposeSharedModelObjects(SkinEngine::ISkinModel& model, SkinEngine::ISkinModel& sharedModel,
                              const SkinEngine::ISkinModelExposure* exposure)
{
	SkinEngine::ISkinDynamicObjectsDictionary& exposed = sharedModel.GetExposedObjects();
	SkinEngine::ISkinDynamicObjectsDictionary& objects = model.GetObjects();
	std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> entries(exposed.CreateIterator());
	std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(exposed.CreateIdIterator());
	// A dictionary that gives no iterator adds nothing and counts as success.
	if (entries == nullptr || ids == nullptr)
		return true;

	const char* modelName = sharedModel.GetName();
	bool ok = true;
	// The object and id iterators advance together, and the loop stops when either ends.
	for (entries->First(), ids->First(); !entries->IsEnd() && !ids->IsEnd(); entries->Next(), ids->Next())
	{
		Core::CCharString name(modelName != nullptr ? modelName : "");
		if (name.GetLength() > 0)
			name.Append(".");
		name.Append(ids->GetValue());
		// Add is evaluated before the && so a failure does not skip the remaining entries. For a
		// shared model named Shared and an id Gain, the name added is Shared.Gain.
		if (exposure == nullptr || exposure->GetCurveFlags(name.GetString()) != 0)
			ok = objects.Add(name.GetString(), &entries->GetCurrent(), 0) && ok;
	}
	return ok;
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
