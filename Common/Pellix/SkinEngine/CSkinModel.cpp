/*
 * Registers a skin model's objects (parameters, curves, strings, surfaces, actions and
 * collections) in its all-objects dictionary, each wrapped in a dynamic object that exposes the
 * interfaces of its kind, optionally with info entries and limit parameters under derived ids.
 * Every entry added during a parse counts against that file's element budget, and each
 * registration decides through its owned flag whether the model keeps the object as a destroy
 * adapter. Wrappers, collections and limit parameters go on a disconnect list and proxies on a
 * proxy list, so that DisconnectObjects can detach them. The persistent and exposed tables hold
 * entries of the all-objects dictionary, and RemoveObject runs an id's unbind commands before
 * taking the id out of every table. Clear disconnects first, then empties the tables, then
 * destroys the owned objects newest first.
 */
#include "Pellix/SkinEngine/CSkinModel.h"

#include "Pellix/DataModel/TCaptureValueWrapper.h"

#include "Pellix/CoreUtilities/TDestroyAdapter.h"
#include "Pellix/Runtime/CDynamicObject.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"

#include <algorithm>
#include <cfloat>
#include <memory>
#include <type_traits>

namespace Pellix
{
namespace SkinEngine
{

using DataModel::ICaptureCurve;
using DataModel::ICaptureParam;
using DataModel::ICaptureString;
using DataModel::ICaptureSurface;
using DataModel::IConstCaptureCurve;
using DataModel::IConstCaptureParam;
using DataModel::IConstCaptureString;
using DataModel::IConstCaptureSurface;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IParamInfo;

namespace
{

// Mask bits of AddObject.
enum
{
	// kRegisterObject adds the object's own entry and kRegisterInfos its info entries; each of the
	// other three bits adds one limit parameter, and only the parameter overloads read them.
	kRegisterObject = 1,
	kRegisterInfos = 2,
	kRegisterDefault = 4,
	kRegisterMin = 8,
	kRegisterMax = 16
};

// The implicit conversion of T* to I* checks at compile time that the object has the interface.
// The member is marked kBorrowed, and deleting the object is left to Register's ownership step.
template <class I, class T> void AddMemberAs(Runtime::CDynamicObject& dynamic, T* object)
{
	I* member = object;
	dynamic.AddMember(new Core::TOwnership<I>(member, Core::TOwnership<I>::kBorrowed),
	                  GetDynamicInterfaceID<I>());
}

// The dynamic object of a registered object: one member per interface of its kind; a refresh time
// for timer proxies.
template <class R, class W, bool refresh, class T> Runtime::IDynamicObject* MakeWritable(T* object)
{
	// Held in a unique_ptr until it is handed back, so a failing AddMember cannot leak it; the
	// caller passes it on to AddEntry.
	std::unique_ptr<Runtime::CDynamicObject> dynamic(new Runtime::CDynamicObject());
	AddMemberAs<Core::IValueChangedEventProvider>(*dynamic, object);
	AddMemberAs<R>(*dynamic, object);
	AddMemberAs<W>(*dynamic, object);
	// Only the timer-proxy overloads pass true, so only they expose IRefreshTime.
	if constexpr (refresh)
		AddMemberAs<Core::IRefreshTime>(*dynamic, object);
	return dynamic.release();
}

template <class R, bool refresh, class T> Runtime::IDynamicObject* MakeReadOnly(T* object)
{
	std::unique_ptr<Runtime::CDynamicObject> dynamic(new Runtime::CDynamicObject());
	AddMemberAs<Core::IValueChangedEventProvider>(*dynamic, object);
	AddMemberAs<R>(*dynamic, object);
	if constexpr (refresh)
		AddMemberAs<Core::IRefreshTime>(*dynamic, object);
	return dynamic.release();
}

// Every entry a registration adds to the all-objects dictionary counts against the budget of the
// file being read (none outside a parse): a file cannot make a model grow without bound.
bool AddEntry(ISkinDynamicObjectsDictionary& objects, const char* id, Runtime::IDynamicObject* dynamic)
{
	// GetCurrent is null outside a parse, and then the entry goes straight to the dictionary.
	if (CSkinParser::CElementBudget* budget = CSkinParser::CElementBudget::GetCurrent())
	{
		// The refusal message is logged only when TakeObject reports firstRefusal and the
		// dictionary has a log; other refusals are silent.
		bool firstRefusal = false;
		if (!budget->TakeObject(firstRefusal))
		{
			// AddEntry takes the dynamic object in every case, so a refused one is deleted here
			// and the caller must not touch it afterwards.
			delete dynamic;
			Core::IMessageLog* log = objects.GetMessageLog();
			if (firstRefusal && log != nullptr)
			{
				Core::CCharString message;
				message.Format(
				    "Too many objects: a model file may register %d; the rest of the file is ignored.",
				    static_cast<int>(budget->GetObjectLimit()));
				log->AddMessage(0, message.GetString(), 0);
			}
			return false;
		}
	}
	return objects.Add(id, dynamic, 1);
}

Runtime::IDynamicObject* MakeInfo(const IConstParamInfo& info)
{
	std::unique_ptr<Runtime::CDynamicObject> dynamic(new Runtime::CDynamicObject());
	// The const_cast only satisfies AddMemberAs, which takes a non-const pointer; the member is
	// exposed as IConstParamInfo alone.
	AddMemberAs<IConstParamInfo>(*dynamic, const_cast<IConstParamInfo*>(&info));
	return dynamic.release();
}

bool AddInfo(ISkinDynamicObjectsDictionary& objects, const char* id, const char* suffix,
             const IConstParamInfo& info)
{
	// The id and the suffix are joined: "gain" with ".info" gives "gain.info".
	Core::CCharString infoId(id);
	infoId.Append(suffix);
	return AddEntry(objects, infoId.GetString(), MakeInfo(info));
}

bool AddParamInfos(ISkinDynamicObjectsDictionary& objects, const char* id, const IConstCaptureParam& param)
{
	return AddInfo(objects, id, ".info", param.GetInfo());
}

bool AddCurveInfos(ISkinDynamicObjectsDictionary& objects, const char* id, const IConstCaptureCurve& curve)
{
	// Because of &&, the ".y_info" entry is not attempted once the ".x_info" entry is refused.
	return AddInfo(objects, id, ".x_info", curve.GetInfo().GetXAxisInfo()) &&
	       AddInfo(objects, id, ".y_info", curve.GetInfo().GetYAxisInfo());
}

bool AddSurfaceInfos(ISkinDynamicObjectsDictionary& objects, const char* id,
                     const IConstCaptureSurface& surface)
{
	// Surfaces get three axis entries, and the first refusal ends the chain the same way as for
	// curves.
	return AddInfo(objects, id, ".x_info", surface.GetInfo().GetXAxisInfo()) &&
	       AddInfo(objects, id, ".y_info", surface.GetInfo().GetYAxisInfo()) &&
	       AddInfo(objects, id, ".z_info", surface.GetInfo().GetZAxisInfo());
}

// Strings, actions and collections have no info entries.
struct SNoInfos
{
	// Matches the signature Register calls its infos functor with, and returns true so the result
	// of the object's entry stands.
	template <class T> bool operator()(ISkinDynamicObjectsDictionary&, const char*, const T&) const
	{
		return true;
	}
};
const SNoInfos NoInfos;

// Registers one object: the object under its id (bit 0), its info entries (bit 1, not after a
// refused id), then the ownership step. An owned object is kept even when its id was refused, so a
// caller never has to tell whether to delete it.
template <class T, class Make, class Infos>
bool Register(ISkinModel& model, const char* id, T* object, int flags, int owned, Make make, Infos infos)
{
	// With kRegisterObject clear, ok stays true, so the info entries are added even without the
	// object's own entry. For example, flags 2 gives only "id.info" for a parameter, and an owned
	// object is still kept.
	bool ok = true;
	if ((flags & kRegisterObject) != 0)
		ok = AddEntry(model.GetObjects(), id, make(object));
	if (ok && (flags & kRegisterInfos) != 0)
		ok = infos(model.GetObjects(), id, *object);
	// Only the exact value 1 means owned; for any other value the object is left to the caller.
	if (owned == 1)
	{
		// With flags 0 nothing refers to the object, so an owned one is deleted at once. The
		// callers check flags before touching it again.
		if (flags != 0)
			model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<T>(object));
		else
			delete object;
	}
	return ok;
}

// A limit parameter (".default", ".min", ".max") over a parameter's info: a value wrapper that reads,
// and for the writable kind writes, one bound of the info and announces every change of the info.
typedef DataModel::TConstCaptureValueWrapper<const IConstParamInfo, IConstParamInfo,
                                             DataModel::Objects::CParamInfo, float>
    CConstLimitParam;
typedef DataModel::TCaptureValueWrapper<IParamInfo, IConstParamInfo, DataModel::Objects::CParamInfo, float,
                                        float>
    CLimitParam;
typedef float (IConstParamInfo::*TLimitGetter)() const;
typedef void (IParamInfo::*TLimitSetter)(float);

// The info of a limit parameter: the parameter's info renamed, with the range the table of limits
// gives it.
DataModel::Objects::CParamInfo MakeLimitInfo(const IConstParamInfo& source, const char* suffix, int bit,
                                             bool writable)
{
	// The limit parameter starts as a copy of the source info, renamed with the suffix; "Gain"
	// with " Min" gives "Gain Min".
	DataModel::Objects::CParamInfo info(source);
	Core::CCharString name(source.GetName());
	name.Append(suffix);
	info.SetName(name.GetString());
	// A writable limit takes the bound it edits as its default, and its range is opened to
	// ±FLT_MAX so any bound can be written. The ".default" limit keeps the source default.
	if (writable)
	{
		if (bit == kRegisterMin)
			info.SetDefault(source.GetMin());
		else if (bit == kRegisterMax)
			info.SetDefault(source.GetMax());
		info.SetMin(-FLT_MAX);
		info.SetMax(FLT_MAX);
	}
	else if (bit == kRegisterMin)
	{
		// For a source range of 0 to 10, a read-only ".min" limit ends with range 0 to 0 and
		// default 0, so it can only show the bound.
		info.SetMax(source.GetMin());
		info.SetDefault(source.GetMin());
	}
	else if (bit == kRegisterMax)
	{
		// In the same way, a read-only ".max" limit over 0 to 10 ends with range 10 to 10 and
		// default 10.
		info.SetMin(source.GetMax());
		info.SetDefault(source.GetMax());
	}
	return info;
}

struct SLimit
{
	int bit;
	const char* idSuffix;
	const char* nameSuffix;
	TLimitGetter getter;
	TLimitSetter setter;
};

// Each entry ties a mask bit to its id suffix, its name suffix and the info getter and setter the
// wrapper reads and writes through. The order fixes the order in which limits are registered.
const SLimit kLimits[] = {
    {kRegisterDefault, ".default", " Default", &IConstParamInfo::GetDefault, &IParamInfo::SetDefault},
    {kRegisterMin, ".min", " Min", &IConstParamInfo::GetMin, &IParamInfo::SetMin},
    {kRegisterMax, ".max", " Max", &IConstParamInfo::GetMax, &IParamInfo::SetMax},
};

} // namespace

// m_Enabled starts false, so the first Enable(true) notifies. Every missing object built below is
// named "?".
CSkinModel::CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* invoker,
                       Core::IMessageLog* log)
    : m_TimerProvider(timerProvider), m_Invoker(invoker), m_Objects(log),
      m_PersistentChangeCommand(this), m_FlaggedPersistentChangeCommand(this), m_Enabled(false)
{
	m_Exposure.SetMessageLog(log);
	// A real parameter info with range and default all 0. It is the missing parameter's info and
	// also every axis of the missing curve and surface.
	const DataModel::Objects::CParamInfo missing(DataModel::Objects::kParamTypeReal, "?", "?", "", nullptr,
	                                             0.0f, 0.0f, 0.0f);
	m_MissingParam.GetParamInfo().CopyFrom(missing);
	m_MissingParam.GetParamInfo().SetComment("Parameter not found");

	m_MissingCurve.GetInfo().SetName("?");
	m_MissingCurve.GetInfo().SetComment("Curve not found");
	m_MissingCurve.GetInfo().SetXAxisInfo(missing);
	m_MissingCurve.GetInfo().SetYAxisInfo(missing);

	m_MissingSurface.GetInfo().SetName("?");
	m_MissingSurface.GetInfo().SetComment("Surface not found");
	m_MissingSurface.GetInfo().SetXAxisInfo(missing);
	m_MissingSurface.GetInfo().SetYAxisInfo(missing);
	m_MissingSurface.GetInfo().SetZAxisInfo(missing);

	m_MissingString.GetInfo().SetName("?");
	m_MissingString.GetInfo().SetComment("String not found");
	m_MissingString.SetValue("?");

	m_MissingAction.GetActionInfo().SetName("?");
	m_MissingAction.GetActionInfo().SetComment("Action not found");
}

CSkinModel::~CSkinModel()
{
	// Clear calls DisconnectObjects again, but the lists are already empty and the model already
	// disabled, so the second call does nothing and notifies no one.
	DisconnectObjects();
	Clear();
}

// Limit parameters are owned and also disconnected with the model, so that a parameter the model
// does not own may go once the model is disconnected.
template <class W> bool CSkinModel::AddLimit(const char* id, const char* suffix, W* wrapper)
{
	Core::CCharString limitId(id);
	limitId.Append(suffix);
	// The unique_ptr deletes the wrapper if its entry is refused. The dynamic object built over it
	// is deleted by AddEntry in that case.
	std::unique_ptr<W> owned(wrapper);
	Runtime::IDynamicObject* dynamic;
	// Only a wrapper with the writable parameter interface gets a writable dynamic object; the
	// const limit wrapper is exposed read-only.
	if constexpr (std::is_base_of<ICaptureParam, W>::value)
		dynamic = MakeWritable<IConstCaptureParam, ICaptureParam, false>(wrapper);
	else
		dynamic = MakeReadOnly<IConstCaptureParam, false>(wrapper);
	if (!AddEntry(m_Objects, limitId.GetString(), dynamic))
		return false;
	m_DisconnectList.push_back(owned.get());
	// The adapter takes the wrapper over only after a successful entry, so a refused limit is
	// neither listed nor owned.
	AddOwnedObject(new CoreUtilities::TDestroyAdapter<W>(owned.release()));
	return true;
}

bool CSkinModel::AddParamLimits(const char* id, DataModel::Objects::CCaptureParam& param, int flags)
{
	bool ok = true;
	// Unlike the chains of info entries, every requested limit is attempted even after one is
	// refused; ok only records that one failed.
	for (const SLimit& limit : kLimits)
	{
		if ((flags & limit.bit) == 0)
			continue;
		IParamInfo& target = param.GetParamInfo();
		// Copied into locals so that each lambda holds its own member pointer by value.
		const TLimitGetter getter = limit.getter;
		const TLimitSetter setter = limit.setter;
		// The wrapper reads and writes one bound of the parameter's own info and announces the
		// info's changed event, so editing ".max" changes the parameter's range.
		CLimitParam* wrapper = new CLimitParam(
		    &target, [getter](IParamInfo& info) { return (info.*getter)(); },
		    [setter](IParamInfo& info, float value) { (info.*setter)(value); }, nullptr, nullptr,
		    &target.GetChangedEvent(), nullptr, nullptr);
		wrapper->GetEditableInfo().CopyFrom(MakeLimitInfo(target, limit.nameSuffix, limit.bit, true));
		ok = AddLimit<ICaptureParamWrapper>(id, limit.idSuffix, wrapper) && ok;
	}
	return ok;
}

bool CSkinModel::AddParamLimits(const char* id, const DataModel::IConstCaptureParam& param, int flags)
{
	bool ok = true;
	for (const SLimit& limit : kLimits)
	{
		if ((flags & limit.bit) == 0)
			continue;
		// The const overload builds read-only limits through the getter alone.
		const IConstParamInfo& target = param.GetInfo();
		const TLimitGetter getter = limit.getter;
		CConstLimitParam* wrapper = new CConstLimitParam(
		    &target, [getter](const IConstParamInfo& info) { return (info.*getter)(); },
		    &target.GetChangedEvent(), nullptr, nullptr);
		wrapper->GetEditableInfo().CopyFrom(MakeLimitInfo(target, limit.nameSuffix, limit.bit, false));
		ok = AddLimit<IConstCaptureParamWrapper>(id, limit.idSuffix, wrapper) && ok;
	}
	return ok;
}

// Parameters --------------------------------------------------------------------------------------

bool CSkinModel::AddObject(const char* id, DataModel::Objects::CCaptureParam* object, int flags, int owned)
{
	// This is the only overload that builds writable limits, because it passes the parameter
	// itself to the non-const AddParamLimits.
	bool ok =
	    Register(*this, id, object, flags, owned,
	             MakeWritable<IConstCaptureParam, ICaptureParam, false, DataModel::Objects::CCaptureParam>,
	             AddParamInfos);
	// It tests the three limit bits by name; the other overloads test for any bit beyond object
	// and infos, which is the same for these masks.
	if (ok && (flags & (kRegisterDefault | kRegisterMin | kRegisterMax)) != 0)
		ok = AddParamLimits(id, *object, flags);
	return ok;
}

bool CSkinModel::AddObject(const char* id, ICaptureParamWrapper* object, int flags, int owned)
{
	bool ok =
	    Register(*this, id, object, flags, owned,
	             MakeWritable<IConstCaptureParam, ICaptureParam, false, ICaptureParamWrapper>, AddParamInfos);
	if (ok && (flags & ~(kRegisterObject | kRegisterInfos)) != 0)
		ok = AddParamLimits(id, static_cast<const IConstCaptureParam&>(*object), flags);
	// The test on flags keeps a wrapper that Register deleted (flags 0, owned) off the disconnect
	// list.
	if (ok && flags != 0)
		m_DisconnectList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, ICaptureParamProxy* object, int flags, int owned)
{
	bool ok =
	    Register(*this, id, object, flags, owned,
	             MakeWritable<IConstCaptureParam, ICaptureParam, false, ICaptureParamProxy>, AddParamInfos);
	if (ok && (flags & ~(kRegisterObject | kRegisterInfos)) != 0)
		ok = AddParamLimits(id, static_cast<const IConstCaptureParam&>(*object), flags);
	if (ok && flags != 0)
		m_ProxyList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, ICaptureParamTimerProxy* object, int flags, int owned)
{
	bool ok = Register(*this, id, object, flags, owned,
	                   MakeWritable<IConstCaptureParam, ICaptureParam, true, ICaptureParamTimerProxy>,
	                   AddParamInfos);
	if (ok && (flags & ~(kRegisterObject | kRegisterInfos)) != 0)
		ok = AddParamLimits(id, static_cast<const IConstCaptureParam&>(*object), flags);
	return ok;
}

bool CSkinModel::AddObject(const char* id, DataModel::IConstCaptureParam* object, int flags, int owned)
{
	bool ok = Register(*this, id, object, flags, owned,
	                   MakeReadOnly<IConstCaptureParam, false, IConstCaptureParam>, AddParamInfos);
	if (ok && (flags & ~(kRegisterObject | kRegisterInfos)) != 0)
		ok = AddParamLimits(id, *object, flags);
	return ok;
}

bool CSkinModel::AddObject(const char* id, IConstCaptureParamWrapper* object, int flags, int owned)
{
	bool ok = Register(*this, id, object, flags, owned,
	                   MakeReadOnly<IConstCaptureParam, false, IConstCaptureParamWrapper>, AddParamInfos);
	if (ok && (flags & ~(kRegisterObject | kRegisterInfos)) != 0)
		ok = AddParamLimits(id, static_cast<const IConstCaptureParam&>(*object), flags);
	if (ok && flags != 0)
		m_DisconnectList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, IConstCaptureParamProxy* object, int flags, int owned)
{
	bool ok = Register(*this, id, object, flags, owned,
	                   MakeReadOnly<IConstCaptureParam, false, IConstCaptureParamProxy>, AddParamInfos);
	if (ok && (flags & ~(kRegisterObject | kRegisterInfos)) != 0)
		ok = AddParamLimits(id, static_cast<const IConstCaptureParam&>(*object), flags);
	if (ok && flags != 0)
		m_ProxyList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, IConstCaptureParamTimerProxy* object, int flags, int owned)
{
	bool ok = Register(*this, id, object, flags, owned,
	                   MakeReadOnly<IConstCaptureParam, true, IConstCaptureParamTimerProxy>, AddParamInfos);
	if (ok && (flags & ~(kRegisterObject | kRegisterInfos)) != 0)
		ok = AddParamLimits(id, static_cast<const IConstCaptureParam&>(*object), flags);
	return ok;
}

// Curves ------------------------------------------------------------------------------------------

bool CSkinModel::AddObject(const char* id, DataModel::ICaptureCurve* object, int flags, int owned)
{
	// A plain curve goes on neither list; only wrappers and proxies are followed for
	// disconnection.
	return Register(*this, id, object, flags, owned,
	                MakeWritable<IConstCaptureCurve, ICaptureCurve, false, ICaptureCurve>, AddCurveInfos);
}

bool CSkinModel::AddObject(const char* id, ICaptureCurveProxy* object, int flags, int owned)
{
	const bool ok =
	    Register(*this, id, object, flags, owned,
	             MakeWritable<IConstCaptureCurve, ICaptureCurve, false, ICaptureCurveProxy>, AddCurveInfos);
	if (ok && flags != 0)
		m_ProxyList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, DataModel::IConstCaptureCurve* object, int flags, int owned)
{
	return Register(*this, id, object, flags, owned,
	                MakeReadOnly<IConstCaptureCurve, false, IConstCaptureCurve>, AddCurveInfos);
}

bool CSkinModel::AddObject(const char* id, IConstCaptureCurveWrapper* object, int flags, int owned)
{
	const bool ok =
	    Register(*this, id, object, flags, owned,
	             MakeReadOnly<IConstCaptureCurve, false, IConstCaptureCurveWrapper>, AddCurveInfos);
	if (ok && flags != 0)
		m_DisconnectList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, IConstCaptureCurveProxy* object, int flags, int owned)
{
	const bool ok = Register(*this, id, object, flags, owned,
	                         MakeReadOnly<IConstCaptureCurve, false, IConstCaptureCurveProxy>, AddCurveInfos);
	if (ok && flags != 0)
		m_ProxyList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, IConstCaptureCurveTimerProxy* object, int flags, int owned)
{
	return Register(*this, id, object, flags, owned,
	                MakeReadOnly<IConstCaptureCurve, true, IConstCaptureCurveTimerProxy>, AddCurveInfos);
}

// Strings (no info entries) -----------------------------------------------------------------------

bool CSkinModel::AddObject(const char* id, DataModel::ICaptureString* object, int flags, int owned)
{
	return Register(*this, id, object, flags, owned,
	                MakeWritable<IConstCaptureString, ICaptureString, false, ICaptureString>, NoInfos);
}

bool CSkinModel::AddObject(const char* id, ICaptureStringWrapper* object, int flags, int owned)
{
	const bool ok =
	    Register(*this, id, object, flags, owned,
	             MakeWritable<IConstCaptureString, ICaptureString, false, ICaptureStringWrapper>, NoInfos);
	if (ok && flags != 0)
		m_DisconnectList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, ICaptureStringProxy* object, int flags, int owned)
{
	const bool ok =
	    Register(*this, id, object, flags, owned,
	             MakeWritable<IConstCaptureString, ICaptureString, false, ICaptureStringProxy>, NoInfos);
	if (ok && flags != 0)
		m_ProxyList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, DataModel::IConstCaptureString* object, int flags, int owned)
{
	return Register(*this, id, object, flags, owned,
	                MakeReadOnly<IConstCaptureString, false, IConstCaptureString>, NoInfos);
}

bool CSkinModel::AddObject(const char* id, IConstCaptureStringWrapper* object, int flags, int owned)
{
	const bool ok = Register(*this, id, object, flags, owned,
	                         MakeReadOnly<IConstCaptureString, false, IConstCaptureStringWrapper>, NoInfos);
	if (ok && flags != 0)
		m_DisconnectList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, IConstCaptureStringProxy* object, int flags, int owned)
{
	const bool ok = Register(*this, id, object, flags, owned,
	                         MakeReadOnly<IConstCaptureString, false, IConstCaptureStringProxy>, NoInfos);
	if (ok && flags != 0)
		m_ProxyList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, IConstCaptureStringTimerProxy* object, int flags, int owned)
{
	return Register(*this, id, object, flags, owned,
	                MakeReadOnly<IConstCaptureString, true, IConstCaptureStringTimerProxy>, NoInfos);
}

// Surfaces ----------------------------------------------------------------------------------------

bool CSkinModel::AddObject(const char* id, ICaptureSurfaceProxy* object, int flags, int owned)
{
	const bool ok = Register(*this, id, object, flags, owned,
	                         MakeWritable<IConstCaptureSurface, ICaptureSurface, false, ICaptureSurfaceProxy>,
	                         AddSurfaceInfos);
	if (ok && flags != 0)
		m_ProxyList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, DataModel::IConstCaptureSurface* object, int flags, int owned)
{
	return Register(*this, id, object, flags, owned,
	                MakeReadOnly<IConstCaptureSurface, false, IConstCaptureSurface>, AddSurfaceInfos);
}

bool CSkinModel::AddObject(const char* id, IConstCaptureSurfaceWrapper* object, int flags, int owned)
{
	const bool ok =
	    Register(*this, id, object, flags, owned,
	             MakeReadOnly<IConstCaptureSurface, false, IConstCaptureSurfaceWrapper>, AddSurfaceInfos);
	if (ok && flags != 0)
		m_DisconnectList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, IConstCaptureSurfaceProxy* object, int flags, int owned)
{
	const bool ok =
	    Register(*this, id, object, flags, owned,
	             MakeReadOnly<IConstCaptureSurface, false, IConstCaptureSurfaceProxy>, AddSurfaceInfos);
	if (ok && flags != 0)
		m_ProxyList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, IConstCaptureSurfaceTimerProxy* object, int flags, int owned)
{
	return Register(*this, id, object, flags, owned,
	                MakeReadOnly<IConstCaptureSurface, true, IConstCaptureSurfaceTimerProxy>,
	                AddSurfaceInfos);
}

// Actions and collections (registered with every bit set) -----------------------------------------

bool CSkinModel::AddObject(const char* id, DataModel::Objects::IConstAction* object, int owned)
{
	auto make = [](DataModel::Objects::IConstAction* action)
	{
		std::unique_ptr<Runtime::CDynamicObject> dynamic(new Runtime::CDynamicObject());
		AddMemberAs<DataModel::Objects::IConstAction>(*dynamic, action);
		return static_cast<Runtime::IDynamicObject*>(dynamic.release());
	};
	// Mask 7 sets object, infos and default. NoInfos adds nothing and Register ignores the default
	// bit, so the only effects are the object's entry and that an owned action is kept.
	return Register(*this, id, object, 7, owned, make, NoInfos);
}

bool CSkinModel::AddObject(const char* id, DataModel::IConstCollection* object, int owned)
{
	auto make = [](DataModel::IConstCollection* collection)
	{
		std::unique_ptr<Runtime::CDynamicObject> dynamic(new Runtime::CDynamicObject());
		AddMemberAs<DataModel::IConstCollection>(*dynamic, collection);
		return static_cast<Runtime::IDynamicObject*>(dynamic.release());
	};
	// Collections are mask 7 too. Since that mask is never 0, a registered collection is always
	// followed for disconnection.
	const bool ok = Register(*this, id, object, 7, owned, make, NoInfos);
	if (ok)
		m_DisconnectList.push_back(object);
	return ok;
}

bool CSkinModel::AddObject(const char* id, DataModel::ICollection* object, int owned)
{
	auto make = [](DataModel::ICollection* collection)
	{
		std::unique_ptr<Runtime::CDynamicObject> dynamic(new Runtime::CDynamicObject());
		// Both interfaces are exposed, so a query for either finds the collection; GetChangeEvent
		// needs the writable one to reach its items-changed event.
		AddMemberAs<DataModel::IConstCollection>(*dynamic, collection);
		AddMemberAs<DataModel::ICollection>(*dynamic, collection);
		return static_cast<Runtime::IDynamicObject*>(dynamic.release());
	};
	const bool ok = Register(*this, id, object, 7, owned, make, NoInfos);
	if (ok)
		m_DisconnectList.push_back(object);
	return ok;
}

// Lists -------------------------------------------------------------------------------------------

void CSkinModel::AddDisconnectAndPause(DataModel::IDisconnectAndPause* object, int owned)
{
	// Listed whatever happens, with no entry and no budget; the pause list is disconnected after
	// the disconnect list.
	m_PauseList.push_back(object);
	if (owned == 1)
		AddOwnedObject(new CoreUtilities::TDestroyAdapter<DataModel::IDisconnectAndPause>(object));
}

void CSkinModel::AddDisconnect(Core::IDisconnect* object, int owned)
{
	m_DisconnectList.push_back(object);
	if (owned == 1)
		AddOwnedObject(new CoreUtilities::TDestroyAdapter<Core::IDisconnect>(object));
}

void CSkinModel::AddOwnedObject(Core::IDestroy* adapter)
{
	// Adapters are deleted by Clear in the reverse order of these calls.
	m_OwnedObjects.push_back(adapter);
}

// Persistence and exposure ------------------------------------------------------------------------

namespace
{
// The event a persistent object announces its changes with: its value-changed event, or the
// items-changed event of a writable collection; actions have none.
Core::IEventProvider* GetChangeEvent(Runtime::IDynamicObject& object)
{
	// A value-changed event takes precedence. A collection exposed only as IConstCollection, like
	// an action, yields null and is saved without change notification.
	if (Core::IValueChangedEventProvider* value =
	        QueryDynamicInterface<Core::IValueChangedEventProvider>(object))
		return &value->GetValueChangedEvent();
	if (DataModel::ICollection* collection = QueryDynamicInterface<DataModel::ICollection>(object))
		return &collection->GetItemsChangedEventProvider();
	return nullptr;
}
} // namespace

bool CSkinModel::MakePersistent(const char* id, bool flagged)
{
	Runtime::IDynamicObject* object = m_Objects.Find(id);
	// Fails for an unknown id, and when the persistent table refuses the id.
	if (object == nullptr || !m_PersistentObjects.Add(id, object, 0))
		return false;
	if (Core::IEventProvider* event = GetChangeEvent(*object))
	{
		event->AddListener(m_PersistentChangeCommand);
		// A flagged object notifies through both commands, so a change runs both the persistent
		// and the flagged persistent change commands.
		if (flagged)
			event->AddListener(m_FlaggedPersistentChangeCommand);
		// The event is recorded so that DisconnectObjects and RemoveObject can take both listeners
		// off it again.
		m_PersistentEvents.push_back(event);
	}
	return true;
}

void CSkinModel::LeaveOutOfState(const char* id)
{
	// A null id is ignored.
	if (id != nullptr)
		m_LeftOutOfState.insert(id);
}

bool CSkinModel::Expose(const char* id)
{
	Runtime::IDynamicObject* object = m_Objects.Find(id);
	return object != nullptr && m_ExposedObjects.Add(id, object, 0);
}

void CSkinModel::Unsubscribe(Core::IEventProvider& event)
{
	event.RemoveListener(&m_PersistentChangeCommand);
	event.RemoveListener(&m_FlaggedPersistentChangeCommand);
}

void CSkinModel::AddBinding(const char* id, const void* owner, Core::ICommand* unbind)
{
	// The model takes the unbind command over; it is deleted with its binding.
	m_Bindings.push_back(SBinding{Core::CCharString(id), owner, std::unique_ptr<Core::ICommand>(unbind)});
}

void CSkinModel::RemoveBindings(const void* owner)
{
	// Bindings removed here are destroyed without running their unbind command; only RemoveObject
	// runs them.
	m_Bindings.erase(std::remove_if(m_Bindings.begin(), m_Bindings.end(),
	                                [owner](const SBinding& binding) { return binding.owner == owner; }),
	                 m_Bindings.end());
}

void CSkinModel::RemoveObject(const char* id)
{
	// Taken out before they run: an unbinding may bind or remove again.
	std::vector<SBinding> undone;
	for (auto binding = m_Bindings.begin(); binding != m_Bindings.end();)
	{
		if (binding->id == id)
		{
			undone.push_back(std::move(*binding));
			binding = m_Bindings.erase(binding);
		}
		else
			++binding;
	}
	for (SBinding& binding : undone)
		binding.unbind->Execute();
	// The event is looked up before the entry is removed below, since it is reached through the
	// object.
	if (Runtime::IDynamicObject* object = m_Objects.Find(id))
	{
		if (Core::IEventProvider* event = GetChangeEvent(*object))
		{
			Unsubscribe(*event);
			// Every copy of the event's pointer leaves the list, so a later DisconnectObjects does
			// not unsubscribe from it again.
			m_PersistentEvents.erase(std::remove(m_PersistentEvents.begin(), m_PersistentEvents.end(), event),
			                         m_PersistentEvents.end());
		}
	}
	// The exposed and persistent tables are emptied of the id before the all-objects dictionary,
	// whose object both tables refer to.
	m_ExposedObjects.Remove(id);
	m_PersistentObjects.Remove(id);
	m_Objects.Remove(id);
}

// Life --------------------------------------------------------------------------------------------

void CSkinModel::Enable(bool enable)
{
	// Only a real change is stored and notified; repeating the current state is silent.
	if (enable == m_Enabled)
		return;
	m_Enabled = enable;
	m_EnabledChangedEvent.Notify();
}

void CSkinModel::DisconnectObjects()
{
	// Listeners of the enabled event see the model disabled before any object is disconnected.
	Enable(false);
	std::vector<Core::IEventProvider*> events;
	// After the swap m_PersistentEvents is empty. Persistent ids stay in their table but no longer
	// report changes until MakePersistent runs again.
	events.swap(m_PersistentEvents);
	for (Core::IEventProvider* event : events)
		Unsubscribe(*event);
	// Taken out first: a disconnection may register or remove things in this model again.
	std::vector<Core::IDisconnect*> disconnects;
	std::vector<DataModel::IDisconnectAndPause*> pauses;
	disconnects.swap(m_DisconnectList);
	pauses.swap(m_PauseList);
	// Proxies are only forgotten, not disconnected.
	m_ProxyList.clear();
	// Objects on the disconnect list are disconnected before those on the pause list, each in
	// registration order.
	for (Core::IDisconnect* object : disconnects)
		object->Disconnect();
	for (DataModel::IDisconnectAndPause* object : pauses)
		object->Disconnect();
}

void CSkinModel::Clear()
{
	DisconnectObjects();
	// Bindings are dropped without running their unbind commands.
	m_Bindings.clear();
	m_ExposedObjects.Clear();
	m_PersistentObjects.Clear();
	m_LeftOutOfState.clear();
	// The tables are emptied before any owned object is destroyed, so no entry is left pointing at
	// a deleted object.
	m_Objects.Clear();
	std::vector<Core::IDestroy*> owned;
	owned.swap(m_OwnedObjects);
	// Owned objects go newest first. An owned parameter registered with limits gets its adapter
	// before the two limit adapters, so the limits, which listen to its info's event, are deleted
	// before it.
	for (auto adapter = owned.rbegin(); adapter != owned.rend(); ++adapter)
		delete *adapter;
}

void RemoveModelObjects(ISkinModel& model, const ISkinModel& other)
{
	const ISkinDynamicObjectsDictionary& otherObjects = other.GetObjects();
	std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(otherObjects.CreateIdIterator());
	std::unique_ptr<Containers::IConstIterator<Runtime::IDynamicObject>> objects(
	    otherObjects.CreateConstIterator());
	// Collected first: removing from the model may reach the other model through listeners.
	std::vector<Core::CCharString> ours;
	// The id and object iterators are walked in step, which assumes the other dictionary lists
	// both in the same order.
	for (ids->First(), objects->First(); !ids->IsEnd(); ids->Next(), objects->Next())
	{
		// Identity, not the id, decides: if both models have "gain" but with different dynamic
		// objects, the model keeps its own.
		if (model.GetObjects().Find(ids->GetValue()) == &objects->GetCurrent())
			ours.emplace_back(ids->GetValue());
	}
	// Each id goes through RemoveObject, so its bindings are unbound and it leaves the persistent
	// and exposed tables too.
	for (const Core::CCharString& id : ours)
		model.RemoveObject(id.GetString());
}

} // namespace SkinEngine
} // namespace Pellix
