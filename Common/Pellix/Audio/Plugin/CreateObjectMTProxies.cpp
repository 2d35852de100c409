#include "Pellix/Audio/Plugin/CreateObjectMTProxies.h"

#include "Pellix/Core/CCharString.h"
#include "Pellix/DataModel/TCaptureValueMTProxy.h"
#include "Pellix/DataModel/TObjectMTProxy.h"

#include <memory>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

using namespace DataModel;
using SkinEngine::ISkinModel;
using SkinEngine::ISkinModelExposure;

namespace
{

enum
{
	kFullMask = 7
};

struct SProxyContext
{
	ISkinModel& target;
	System::IThreadInvoker* targetInvoker;
	System::IThreadInvoker* sourceInvoker;
	const char* name;
};

// False when the object does not answer the kind I. Otherwise, unless the mask is 0, builds the proxy
// P over it and registers it with the model's entry for the kind, which owns it from then on.
template <class I, class P, class X>
bool TryKind(Runtime::IDynamicObject& object, const SProxyContext& context, int mask,
             bool (ISkinModel::*add)(const char*, X*, int, int), bool& ok)
{
	I* source = static_cast<I*>(object.GetInterface(I::GetInterfaceID()));
	if (source == nullptr)
		return false;
	if (mask != 0)
		ok = (context.target.*add)(context.name, new P(source, context.targetInvoker, context.sourceInvoker), mask, 1) &&
		     ok;
	return true;
}

int GetMask(const ISkinModelExposure* exposure, const char* name, int (ISkinModelExposure::*test)(const char*) const)
{
	return exposure != nullptr ? (exposure->*test)(name) : kFullMask;
}

} // namespace

bool CreateObjectMTProxies(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* exposure)
{
	System::IThreadInvoker* targetInvoker = target.GetThreadInvoker();
	System::IThreadInvoker* sourceInvoker = source.GetThreadInvoker();
	SkinEngine::ISkinDynamicObjectsDictionary& exposed = source.GetExposedObjects();
	std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> objects(exposed.CreateIterator());
	std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(exposed.CreateIdIterator());
	bool ok = true;
	const char* modelName = source.GetName();
	for (objects->First(), ids->First(); !objects->IsEnd() && !ids->IsEnd(); objects->Next(), ids->Next())
	{
		Runtime::IDynamicObject& object = objects->GetCurrent();
		Core::CCharString name(modelName);
		if (name.GetLength() > 0)
			name.Append(".");
		name.Append(ids->GetValue());
		const int surfaceMask = GetMask(exposure, name, &ISkinModelExposure::GetSurfaceFlags);
		const int curveMask = GetMask(exposure, name, &ISkinModelExposure::GetCurveFlags);
		const int paramMask = GetMask(exposure, name, &ISkinModelExposure::GetParamFlags);
		// The exposure only tells whether a string is referenced at all.
		const int stringMask = GetMask(exposure, name, &ISkinModelExposure::GetFlags) != 0 ? kFullMask : 0;

		// What the source keeps out of its state (the MIDI fields, which the plug-in state holds) a
		// skin must not write back through the proxy either.
		if (source.IsLeftOutOfState(ids->GetValue()))
			target.LeaveOutOfState(name);
		// The first kind the object answers, writable before read-only.
		const SProxyContext context{target, targetInvoker, sourceInvoker, name};
		TryKind<ICaptureSurface, CCaptureSurfaceMTProxy>(object, context, surfaceMask, &ISkinModel::AddSurfaceProxy, ok) ||
		    TryKind<IConstCaptureSurface, CConstCaptureSurfaceMTProxy>(object, context, surfaceMask,
		                                                               &ISkinModel::AddConstSurfaceProxy, ok) ||
		    TryKind<ICaptureCurve, CCaptureCurveMTProxy>(object, context, curveMask, &ISkinModel::AddCurveProxy, ok) ||
		    TryKind<IConstCaptureCurve, CConstCaptureCurveMTProxy>(object, context, curveMask,
		                                                           &ISkinModel::AddConstCurveProxy, ok) ||
		    TryKind<ICaptureParam, CCaptureParamMTProxy>(object, context, paramMask, &ISkinModel::AddParamProxy, ok) ||
		    TryKind<IConstCaptureParam, CConstCaptureParamMTProxy>(object, context, paramMask,
		                                                           &ISkinModel::AddConstParamProxy, ok) ||
		    TryKind<ICaptureString, CCaptureStringMTProxy>(object, context, stringMask, &ISkinModel::AddStringProxy, ok) ||
		    TryKind<IConstCaptureString, CConstCaptureStringMTProxy>(object, context, stringMask,
		                                                             &ISkinModel::AddConstStringProxy, ok);
	}
	return ok;
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
