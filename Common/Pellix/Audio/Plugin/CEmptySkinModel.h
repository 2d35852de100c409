// A skin model that holds nothing: what the plug-in core makes when no skin engine is present. It
// refuses every registration (deleting what it was handed) and has no persistent values.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/DataModel/Objects/CAction.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/Runtime/CDynamicObjectsDictionary.h"
#include "Pellix/SkinEngine/ISkinModel.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// Every AddObject overload and both Add...Disconnect calls pass the object to Refuse, so each
// returns false. The model itself adds nothing to its three dictionaries. The missing-object
// getters return members, valid for as long as the model lives.
class CEmptySkinModel : public virtual SkinEngine::ISkinModel
{
public:
	// Both pointers are stored as given, possibly null, and only handed back by the getters; the
	// model never deletes them.
	CEmptySkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* invoker)
	    : m_TimerProvider(timerProvider), m_Invoker(invoker)
	{
	}
	CEmptySkinModel(const CEmptySkinModel&) = delete;
	CEmptySkinModel& operator=(const CEmptySkinModel&) = delete;

	// Writes nothing and reports success, so saving a state that includes this model's part does
	// not fail because of it.
	bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
	// Having no persistent values, it never finds a "state" record to read.
	bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }

	const char* GetName() const override { return m_Name.GetString(); }
	void SetName(const char* name) override { m_Name.Assign(name); }

	// These are real members, so a lookup that falls back to a missing object always gets a usable
	// one.
	DataModel::ICaptureParam* GetMissingParam() override { return &m_MissingParam; }
	DataModel::ICaptureCurve* GetMissingCurve() override { return &m_MissingCurve; }
	DataModel::ICaptureString* GetMissingString() override { return &m_MissingString; }
	DataModel::ICaptureSurface* GetMissingSurface() override { return &m_MissingSurface; }
	DataModel::Objects::IAction* GetMissingAction() override { return &m_MissingAction; }
	System::ITimerProvider* GetTimerProvider() override { return m_TimerProvider; }
	System::IThreadInvoker* GetThreadInvoker() override { return m_Invoker; }

	// The CCaptureParam overload is defined out of line but refuses the same way.
	bool AddObject(const char*, DataModel::Objects::CCaptureParam* o, int, int owned) override;
	bool AddObject(const char*, ICaptureParamWrapper* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, ICaptureParamProxy* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, ICaptureParamTimerProxy* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, DataModel::IConstCaptureParam* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, IConstCaptureParamWrapper* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, IConstCaptureParamProxy* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, IConstCaptureParamTimerProxy* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, DataModel::ICaptureCurve* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, ICaptureCurveProxy* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, DataModel::IConstCaptureCurve* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, IConstCaptureCurveWrapper* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, IConstCaptureCurveProxy* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, IConstCaptureCurveTimerProxy* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, DataModel::ICaptureString* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, ICaptureStringWrapper* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, ICaptureStringProxy* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, DataModel::IConstCaptureString* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, IConstCaptureStringWrapper* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, IConstCaptureStringProxy* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, IConstCaptureStringTimerProxy* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, ICaptureSurfaceProxy* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, DataModel::IConstCaptureSurface* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, IConstCaptureSurfaceWrapper* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, IConstCaptureSurfaceProxy* o, int, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, IConstCaptureSurfaceTimerProxy* o, int, int owned) override { return Refuse(o, owned); }
	// These three overloads have no int before owned; ownership is still decided by owned.
	bool AddObject(const char*, DataModel::Objects::IConstAction* o, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, DataModel::IConstCollection* o, int owned) override { return Refuse(o, owned); }
	bool AddObject(const char*, DataModel::ICollection* o, int owned) override { return Refuse(o, owned); }

	// Nothing is returned, but an object with owned equal to 1 is still deleted.
	void AddDisconnectAndPause(DataModel::IDisconnectAndPause* object, int owned) override { Refuse(object, owned); }
	void AddDisconnect(Core::IDisconnect* object, int owned) override { Refuse(object, owned); }
	// An owned adapter is deleted at once instead of being kept until the model goes.
	void AddOwnedObject(Core::IDestroy* adapter) override { delete adapter; }

	SkinEngine::ISkinModelExposure* GetExposure() override;
	// Nothing can become persistent, which is why Serialize has nothing to write.
	bool MakePersistent(const char*, bool) override { return false; }
	// Nothing is recorded, so IsLeftOutOfState below is false for every name, even one just passed
	// here.
	void LeaveOutOfState(const char*) override {}
	bool IsLeftOutOfState(const char*) const override { return false; }
	bool Expose(const char*) override { return false; }
	SkinEngine::ISkinDynamicObjectsDictionary& GetExposedObjects() override { return m_ExposedObjects; }
	const SkinEngine::ISkinDynamicObjectsDictionary& GetExposedObjects() const override { return m_ExposedObjects; }
	SkinEngine::ISkinDynamicObjectsDictionary& GetPersistentObjects() override { return m_PersistentObjects; }
	const SkinEngine::ISkinDynamicObjectsDictionary& GetPersistentObjects() const override
	{
		return m_PersistentObjects;
	}
	SkinEngine::ISkinDynamicObjectsDictionary& GetObjects() override { return m_Objects; }
	const SkinEngine::ISkinDynamicObjectsDictionary& GetObjects() const override { return m_Objects; }
	void RemoveObject(const char*) override {}
	// This model would never run the unbind command, so it is deleted at once; RemoveBindings then
	// has nothing to undo.
	void AddBinding(const char*, const void*, Core::ICommand* unbind) override { delete unbind; }
	void RemoveBindings(const void*) override {}

	// Nothing in this model notifies these two events; listeners can attach but are never called
	// by it.
	Core::IEventProvider* GetPersistentChangeEventProvider() override { return &m_ChangeEvent; }
	Core::IEventProvider* GetFlaggedPersistentChangeEventProvider() override { return &m_FlaggedChangeEvent; }

	bool IsEnabled() const override { return m_Enabled; }
	// Notifies only when the flag actually changes.
	void Enable(bool enable) override;
	// The event is mutable so that this const getter can hand it out.
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }

private:
	// A refused object handed over is deleted at once, so that nothing leaks.
	template <class T> static bool Refuse(T* object, int owned)
	{
		// Only owned equal to 1 deletes. For example, 0 or 2 leaves the object with the caller.
		// Either way the result is false.
		if (owned == 1)
			delete object;
		return false;
	}

	Core::CCharString m_Name;
	// Defaults handed out by the GetMissing... getters; they live and die with the model.
	DataModel::Objects::CCaptureParam m_MissingParam;
	DataModel::Objects::CCaptureCurve m_MissingCurve;
	DataModel::Objects::CCaptureSurface m_MissingSurface;
	DataModel::Objects::CCaptureString m_MissingString;
	DataModel::Objects::CAction m_MissingAction;
	System::ITimerProvider* m_TimerProvider;
	System::IThreadInvoker* m_Invoker;
	// Only the getters give these out; the model adds no entries itself.
	Runtime::CDynamicObjectsDictionary m_ExposedObjects;
	Runtime::CDynamicObjectsDictionary m_PersistentObjects;
	Runtime::CDynamicObjectsDictionary m_Objects;
	Core::CEventProvider m_ChangeEvent;
	Core::CEventProvider m_FlaggedChangeEvent;
	mutable Core::CEventProvider m_EnabledChangedEvent;
	// Starts disabled, so the first Enable(true) notifies and Enable(false) does nothing.
	bool m_Enabled = false;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
