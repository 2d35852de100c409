// The registry of the data-model objects of one skin or model file: objects by id with the parts the
// skin's exposure asks for, the links and wrappers to disconnect, the persistent values that make up
// its "state" record, and the objects it owns. Header-only for its users: the plug-in core reaches a
// model only through this interface.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IDestroy.h"
#include "Pellix/Core/IEnable.h"
#include "Pellix/Core/IEventProvider.h"
#include "Pellix/DataModel/ICollection.h"
#include "Pellix/DataModel/IDisconnectAndPause.h"
#include "Pellix/DataModel/Objects/IAction.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/DataModel/TICaptureObjectTimerProxy.h"
#include "Pellix/DataModel/TICaptureObjectWrapper.h"
#include "Pellix/Runtime/IDynamicObjectsDictionary.h"
#include "Pellix/Serialization/ISerializable.h"
#include "Pellix/SkinEngine/ISkinModelExposure.h"
#include "Pellix/System/IThreadInvoker.h"
#include "Pellix/System/ITimerProvider.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{
class CCaptureParam;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstStringInfo;
} // namespace Objects
} // namespace DataModel

namespace SkinEngine
{

using Runtime::ISkinDynamicObjectsDictionary;

// Serialize writes the "state" record of the persistent values; DeSerialize reads one and applies it
// only when the whole record was read. Deleting a model disconnects and destroys what it owns.
//
// AddObject registers an object under its id: flags is the mask from the exposure (1 the object, 2
// its info entries, 4/8/16 a parameter's ".default"/".min"/".max"); owned 1 hands the object to the
// model (flags 0 with owned 1 deletes it at once). The overloads are reached through the named Add…
// helpers below: a class that implements several of the interfaces would make a plain AddObject
// call ambiguous.
class ISkinModel : public virtual Serialization::ISerializable, public virtual Core::IEnable
{
public:
	typedef DataModel::Objects::IConstParamInfo IParamInfoKind;
	typedef DataModel::Objects::IConstCurveInfo ICurveInfoKind;
	typedef DataModel::Objects::IConstSurfaceInfo ISurfaceInfoKind;
	typedef DataModel::Objects::IConstStringInfo IStringInfoKind;

	typedef DataModel::TICaptureObjectWrapper<float, IParamInfoKind> ICaptureParamWrapper;
	typedef DataModel::TICaptureObjectProxy<DataModel::IConstCaptureParam, DataModel::ICaptureParam> ICaptureParamProxy;
	typedef DataModel::TICaptureObjectTimerProxy<DataModel::IConstCaptureParam, DataModel::ICaptureParam>
	    ICaptureParamTimerProxy;
	typedef DataModel::TIConstCaptureObjectWrapper<float, IParamInfoKind> IConstCaptureParamWrapper;
	typedef DataModel::TIConstCaptureObjectProxy<DataModel::IConstCaptureParam> IConstCaptureParamProxy;
	typedef DataModel::TIConstCaptureObjectTimerProxy<DataModel::IConstCaptureParam> IConstCaptureParamTimerProxy;

	typedef DataModel::TICaptureObjectProxy<DataModel::IConstCaptureCurve, DataModel::ICaptureCurve> ICaptureCurveProxy;
	typedef DataModel::TIConstCaptureObjectWrapper<const Math::IFunction&, ICurveInfoKind> IConstCaptureCurveWrapper;
	typedef DataModel::TIConstCaptureObjectProxy<DataModel::IConstCaptureCurve> IConstCaptureCurveProxy;
	typedef DataModel::TIConstCaptureObjectTimerProxy<DataModel::IConstCaptureCurve> IConstCaptureCurveTimerProxy;

	typedef DataModel::TICaptureObjectWrapper<const char*, IStringInfoKind> ICaptureStringWrapper;
	typedef DataModel::TICaptureObjectProxy<DataModel::IConstCaptureString, DataModel::ICaptureString>
	    ICaptureStringProxy;
	typedef DataModel::TIConstCaptureObjectWrapper<const char*, IStringInfoKind> IConstCaptureStringWrapper;
	typedef DataModel::TIConstCaptureObjectProxy<DataModel::IConstCaptureString> IConstCaptureStringProxy;
	typedef DataModel::TIConstCaptureObjectTimerProxy<DataModel::IConstCaptureString> IConstCaptureStringTimerProxy;

	typedef DataModel::TICaptureObjectProxy<DataModel::IConstCaptureSurface, DataModel::ICaptureSurface>
	    ICaptureSurfaceProxy;
	typedef DataModel::TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, ISurfaceInfoKind>
	    IConstCaptureSurfaceWrapper;
	typedef DataModel::TIConstCaptureObjectProxy<DataModel::IConstCaptureSurface> IConstCaptureSurfaceProxy;
	typedef DataModel::TIConstCaptureObjectTimerProxy<DataModel::IConstCaptureSurface> IConstCaptureSurfaceTimerProxy;

	// The empty text when the model has no name; never null.
	virtual const char* GetName() const = 0;
	// Null makes the name empty.
	virtual void SetName(const char* name) = 0;

	// Placeholders ("?") that widgets and connect commands are bound to when an id is not
	// registered; never registered themselves.
	virtual DataModel::ICaptureParam* GetMissingParam() = 0;
	virtual DataModel::ICaptureCurve* GetMissingCurve() = 0;
	virtual DataModel::ICaptureString* GetMissingString() = 0;
	virtual DataModel::ICaptureSurface* GetMissingSurface() = 0;
	virtual DataModel::Objects::IAction* GetMissingAction() = 0;

	// Given at construction, not owned.
	virtual System::ITimerProvider* GetTimerProvider() = 0;
	virtual System::IThreadInvoker* GetThreadInvoker() = 0;

	virtual bool AddObject(const char* id, DataModel::Objects::CCaptureParam* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, ICaptureParamWrapper* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, ICaptureParamProxy* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, ICaptureParamTimerProxy* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, DataModel::IConstCaptureParam* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, IConstCaptureParamWrapper* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, IConstCaptureParamProxy* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, IConstCaptureParamTimerProxy* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, DataModel::ICaptureCurve* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, ICaptureCurveProxy* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, DataModel::IConstCaptureCurve* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, IConstCaptureCurveWrapper* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, IConstCaptureCurveProxy* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, IConstCaptureCurveTimerProxy* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, DataModel::ICaptureString* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, ICaptureStringWrapper* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, ICaptureStringProxy* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, DataModel::IConstCaptureString* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, IConstCaptureStringWrapper* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, IConstCaptureStringProxy* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, IConstCaptureStringTimerProxy* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, ICaptureSurfaceProxy* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, DataModel::IConstCaptureSurface* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, IConstCaptureSurfaceWrapper* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, IConstCaptureSurfaceProxy* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, IConstCaptureSurfaceTimerProxy* object, int flags, int owned) = 0;
	virtual bool AddObject(const char* id, DataModel::Objects::IConstAction* object, int owned) = 0;
	virtual bool AddObject(const char* id, DataModel::IConstCollection* object, int owned) = 0;
	virtual bool AddObject(const char* id, DataModel::ICollection* object, int owned) = 0;

	// Links and connections to pause and disconnect, and other things to disconnect; owned 1 also
	// hands them to the model.
	virtual void AddDisconnectAndPause(DataModel::IDisconnectAndPause* object, int owned) = 0;
	virtual void AddDisconnect(Core::IDisconnect* object, int owned) = 0;
	// Takes the adapter; owned objects are deleted in the reverse order of their hand-over.
	virtual void AddOwnedObject(Core::IDestroy* adapter) = 0;

	virtual ISkinModelExposure* GetExposure() = 0;
	// False for an unregistered id and for one already persistent. With flagged set, changes also
	// notify the flagged-persistent-change event.
	virtual bool MakePersistent(const char* id, bool flagged) = 0;
	// The object under the id (registered now or later) keeps its value elsewhere: the "state" record
	// neither collects nor applies it, nor sets it to its default, even when the skin makes it
	// persistent. Its changes still notify the persistent-change events. Forgotten when the model is
	// cleared.
	virtual void LeaveOutOfState(const char* id) = 0;
	virtual bool IsLeftOutOfState(const char* id) const = 0;
	// False for an unregistered id and for one already exposed.
	virtual bool Expose(const char* id) = 0;
	virtual ISkinDynamicObjectsDictionary& GetExposedObjects() = 0;
	virtual const ISkinDynamicObjectsDictionary& GetExposedObjects() const = 0;
	virtual ISkinDynamicObjectsDictionary& GetPersistentObjects() = 0;
	virtual const ISkinDynamicObjectsDictionary& GetPersistentObjects() const = 0;
	// All registered objects; its message log receives duplicate-id errors.
	virtual ISkinDynamicObjectsDictionary& GetObjects() = 0;
	virtual const ISkinDynamicObjectsDictionary& GetObjects() const = 0;
	// Forgets the id in the three dictionaries; the object itself is neither disconnected nor deleted.
	// The bindings to the object are undone first.
	virtual void RemoveObject(const char* id) = 0;
	// A binding to the object registered under the id: when the id leaves this model, the command
	// (taken over) binds the object's user to a placeholder instead, so that it never reaches the
	// object once it is gone. The owner is only a key: whatever decides when the user goes (the
	// model that holds it, or the skin UI's disconnection of a widget).
	virtual void AddBinding(const char* id, const void* owner, Core::ICommand* unbind) = 0;
	// Drops, unrun, the bindings of the owner (their users are going).
	virtual void RemoveBindings(const void* owner) = 0;

	// Notified when a persistent object changes its value (or a persistent collection its items).
	virtual Core::IEventProvider* GetPersistentChangeEventProvider() = 0;
	// Notified after the above for objects made persistent with the flag set.
	virtual Core::IEventProvider* GetFlaggedPersistentChangeEventProvider() = 0;

	~ISkinModel() override = default;

	// Named entries to the AddObject overloads, one per kind of object.
	bool AddCaptureParam(const char* id, DataModel::Objects::CCaptureParam* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddParamWrapper(const char* id, ICaptureParamWrapper* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddParamProxy(const char* id, ICaptureParamProxy* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddParamTimerProxy(const char* id, ICaptureParamTimerProxy* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstParam(const char* id, DataModel::IConstCaptureParam* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstParamWrapper(const char* id, IConstCaptureParamWrapper* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstParamProxy(const char* id, IConstCaptureParamProxy* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstParamTimerProxy(const char* id, IConstCaptureParamTimerProxy* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddCurve(const char* id, DataModel::ICaptureCurve* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddCurveProxy(const char* id, ICaptureCurveProxy* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstCurve(const char* id, DataModel::IConstCaptureCurve* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstCurveWrapper(const char* id, IConstCaptureCurveWrapper* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstCurveProxy(const char* id, IConstCaptureCurveProxy* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstCurveTimerProxy(const char* id, IConstCaptureCurveTimerProxy* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddString(const char* id, DataModel::ICaptureString* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddStringWrapper(const char* id, ICaptureStringWrapper* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddStringProxy(const char* id, ICaptureStringProxy* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstString(const char* id, DataModel::IConstCaptureString* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstStringWrapper(const char* id, IConstCaptureStringWrapper* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstStringProxy(const char* id, IConstCaptureStringProxy* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstStringTimerProxy(const char* id, IConstCaptureStringTimerProxy* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddSurfaceProxy(const char* id, ICaptureSurfaceProxy* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstSurface(const char* id, DataModel::IConstCaptureSurface* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstSurfaceWrapper(const char* id, IConstCaptureSurfaceWrapper* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstSurfaceProxy(const char* id, IConstCaptureSurfaceProxy* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddConstSurfaceTimerProxy(const char* id, IConstCaptureSurfaceTimerProxy* o, int flags, int owned)
	{
		return AddObject(id, o, flags, owned);
	}
	bool AddAction(const char* id, DataModel::Objects::IConstAction* o, int owned) { return AddObject(id, o, owned); }
	bool AddConstCollection(const char* id, DataModel::IConstCollection* o, int owned)
	{
		return AddObject(id, o, owned);
	}
	bool AddCollection(const char* id, DataModel::ICollection* o, int owned) { return AddObject(id, o, owned); }
};

} // namespace SkinEngine
} // namespace Pellix
