// The skin model: the registry of one skin's or model file's objects by id, with their persistent
// state, their exposure to other models and the lists of what it must disconnect, pause, refresh and
// delete. Everything runs on the thread that owns the model; it takes no locks.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Objects/CAction.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/Runtime/CDynamicObjectsDictionary.h"
#include "Pellix/Serialization/TSerializableNamedValue.h"
#include "Pellix/SkinEngine/CSkinModelExposure.h"
#include "Pellix/SkinEngine/ISkinModel.h"

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Pellix
{
namespace SkinEngine
{

using Runtime::CDynamicObjectsDictionary;

class CSkinModel : public virtual ISkinModel
{
public:
	// The values of a model's persistent objects by id, read and written as the record "state". It
	// owns the functions of its curve and surface items.
	class CState : public virtual Serialization::ISerializable
	{
	public:
		typedef Serialization::TSerializableNamedValue<float> TParamItem;
		typedef Serialization::TSerializableNamedTypedPointer<Math::IFunction> TCurveItem;
		typedef Serialization::TSerializableNamedTypedPointer<Math::IBinaryFunction> TSurfaceItem;
		typedef Serialization::TSerializableNamedValue<char*> TStringItem;
		typedef Serialization::TSerializableNamedValue<int> TCountItem;

		CState() = default;
		CState(const CState&) = delete;
		CState& operator=(const CState&) = delete;
		~CState() override;

		bool Serialize(Serialization::IWriteDataStream& stream) const override;
		// Empties the state first. A record without "version", or below 2, is read without its
		// collection counts.
		bool DeSerialize(const Serialization::IReadDataStream& stream) override;
		void Clear();

		std::list<TParamItem> m_Params;
		std::list<TCurveItem> m_Curves;
		std::list<TSurfaceItem> m_Surfaces;
		std::list<TStringItem> m_Strings;
		std::list<TCountItem> m_CollectionCounts;
	};

	// Neither the timer provider nor the invoker is owned; the log (may be null) receives the
	// duplicate-id errors of the all-objects dictionary.
	CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* invoker, Core::IMessageLog* log);
	CSkinModel(const CSkinModel&) = delete;
	CSkinModel& operator=(const CSkinModel&) = delete;
	// Disconnects, then clears.
	~CSkinModel() override;

	// Returns the previous log.
	Core::IMessageLog* SetMessageLog(Core::IMessageLog* log)
	{
		m_Exposure.SetMessageLog(log);
		return m_Objects.SetMessageLog(log);
	}

	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	const char* GetName() const override { return m_Name.GetString(); }
	void SetName(const char* name) override { m_Name.Assign(name); }

	DataModel::ICaptureParam* GetMissingParam() override { return &m_MissingParam; }
	DataModel::ICaptureCurve* GetMissingCurve() override { return &m_MissingCurve; }
	DataModel::ICaptureString* GetMissingString() override { return &m_MissingString; }
	DataModel::ICaptureSurface* GetMissingSurface() override { return &m_MissingSurface; }
	DataModel::Objects::IAction* GetMissingAction() override { return &m_MissingAction; }

	System::ITimerProvider* GetTimerProvider() override { return m_TimerProvider; }
	System::IThreadInvoker* GetThreadInvoker() override { return m_Invoker; }

	bool AddObject(const char* id, DataModel::Objects::CCaptureParam* object, int flags, int owned) override;
	bool AddObject(const char* id, ICaptureParamWrapper* object, int flags, int owned) override;
	bool AddObject(const char* id, ICaptureParamProxy* object, int flags, int owned) override;
	bool AddObject(const char* id, ICaptureParamTimerProxy* object, int flags, int owned) override;
	bool AddObject(const char* id, DataModel::IConstCaptureParam* object, int flags, int owned) override;
	bool AddObject(const char* id, IConstCaptureParamWrapper* object, int flags, int owned) override;
	bool AddObject(const char* id, IConstCaptureParamProxy* object, int flags, int owned) override;
	bool AddObject(const char* id, IConstCaptureParamTimerProxy* object, int flags, int owned) override;
	bool AddObject(const char* id, DataModel::ICaptureCurve* object, int flags, int owned) override;
	bool AddObject(const char* id, ICaptureCurveProxy* object, int flags, int owned) override;
	bool AddObject(const char* id, DataModel::IConstCaptureCurve* object, int flags, int owned) override;
	bool AddObject(const char* id, IConstCaptureCurveWrapper* object, int flags, int owned) override;
	bool AddObject(const char* id, IConstCaptureCurveProxy* object, int flags, int owned) override;
	bool AddObject(const char* id, IConstCaptureCurveTimerProxy* object, int flags, int owned) override;
	bool AddObject(const char* id, DataModel::ICaptureString* object, int flags, int owned) override;
	bool AddObject(const char* id, ICaptureStringWrapper* object, int flags, int owned) override;
	bool AddObject(const char* id, ICaptureStringProxy* object, int flags, int owned) override;
	bool AddObject(const char* id, DataModel::IConstCaptureString* object, int flags, int owned) override;
	bool AddObject(const char* id, IConstCaptureStringWrapper* object, int flags, int owned) override;
	bool AddObject(const char* id, IConstCaptureStringProxy* object, int flags, int owned) override;
	bool AddObject(const char* id, IConstCaptureStringTimerProxy* object, int flags, int owned) override;
	bool AddObject(const char* id, ICaptureSurfaceProxy* object, int flags, int owned) override;
	bool AddObject(const char* id, DataModel::IConstCaptureSurface* object, int flags, int owned) override;
	bool AddObject(const char* id, IConstCaptureSurfaceWrapper* object, int flags, int owned) override;
	bool AddObject(const char* id, IConstCaptureSurfaceProxy* object, int flags, int owned) override;
	bool AddObject(const char* id, IConstCaptureSurfaceTimerProxy* object, int flags, int owned) override;
	bool AddObject(const char* id, DataModel::Objects::IConstAction* object, int owned) override;
	bool AddObject(const char* id, DataModel::IConstCollection* object, int owned) override;
	bool AddObject(const char* id, DataModel::ICollection* object, int owned) override;

	void AddDisconnectAndPause(DataModel::IDisconnectAndPause* object, int owned) override;
	void AddDisconnect(Core::IDisconnect* object, int owned) override;
	void AddOwnedObject(Core::IDestroy* adapter) override;

	ISkinModelExposure* GetExposure() override { return &m_Exposure; }
	bool MakePersistent(const char* id, bool flagged) override;
	void LeaveOutOfState(const char* id) override;
	bool IsLeftOutOfState(const char* id) const override
	{
		return !m_LeftOutOfState.empty() && id != nullptr && m_LeftOutOfState.count(id) != 0;
	}
	bool Expose(const char* id) override;
	ISkinDynamicObjectsDictionary& GetExposedObjects() override { return m_ExposedObjects; }
	const ISkinDynamicObjectsDictionary& GetExposedObjects() const override { return m_ExposedObjects; }
	ISkinDynamicObjectsDictionary& GetPersistentObjects() override { return m_PersistentObjects; }
	const ISkinDynamicObjectsDictionary& GetPersistentObjects() const override { return m_PersistentObjects; }
	ISkinDynamicObjectsDictionary& GetObjects() override { return m_Objects; }
	const ISkinDynamicObjectsDictionary& GetObjects() const override { return m_Objects; }
	void RemoveObject(const char* id) override;
	void AddBinding(const char* id, const void* owner, Core::ICommand* unbind) override;
	void RemoveBindings(const void* owner) override;

	Core::IEventProvider* GetPersistentChangeEventProvider() override { return &m_PersistentChangeEvent; }
	Core::IEventProvider* GetFlaggedPersistentChangeEventProvider() override
	{
		return &m_FlaggedPersistentChangeEvent;
	}

	bool IsEnabled() const override { return m_Enabled; }
	void Enable(bool enable) override;
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }

	// Stops every link, wrapper and persistence notification and disables the model; ids stay
	// findable and owned objects alive.
	void DisconnectObjects();
	// Disconnects, forgets every id and deletes the owned objects, the last handed over first.
	void Clear();

	// Fills the state from the persistent objects (writable parameters, curves, surfaces, all strings
	// and writable collections), those left out of the state apart.
	void CollectState(CState& state) const;
	// Pauses the links, sets every persistent object the state does not mention back to its default,
	// applies the saved values, resumes the links and leaves the model enabled. Objects left out of the
	// state are not touched.
	void ApplyState(const CState& state);

private:
	template <class T> void TakeOwnership(T* object, int flags, int owned);
	bool AddParamLimits(const char* id, DataModel::Objects::CCaptureParam& param, int flags);
	bool AddParamLimits(const char* id, const DataModel::IConstCaptureParam& param, int flags);
	template <class W> bool AddLimit(const char* id, const char* suffix, W* wrapper);
	template <class T> bool RegisterInfos(const char* id, T& object);
	void OnPersistentChange() { m_PersistentChangeEvent.Notify(); }
	void OnFlaggedPersistentChange() { m_FlaggedPersistentChangeEvent.Notify(); }
	void Unsubscribe(Core::IEventProvider& event);

	std::vector<DataModel::IDisconnectAndPause*> m_PauseList;
	std::vector<Core::IDisconnect*> m_DisconnectList;
	std::vector<DataModel::IProxyValueUpdate*> m_ProxyList;
	// Kept in hand-over order; deleted from the back.
	std::vector<Core::IDestroy*> m_OwnedObjects;
	DataModel::Objects::CCaptureParam m_MissingParam;
	DataModel::Objects::CCaptureCurve m_MissingCurve;
	DataModel::Objects::CCaptureSurface m_MissingSurface;
	DataModel::Objects::CCaptureString m_MissingString;
	DataModel::Objects::CAction m_MissingAction;
	System::ITimerProvider* m_TimerProvider;
	System::IThreadInvoker* m_Invoker;
	CDynamicObjectsDictionary m_PersistentObjects;
	CDynamicObjectsDictionary m_ExposedObjects;
	CDynamicObjectsDictionary m_Objects;
	Core::CCharString m_Name;
	Core::CEventProvider m_FlaggedPersistentChangeEvent;
	Core::CEventProvider m_PersistentChangeEvent;
	mutable Core::CEventProvider m_EnabledChangedEvent;
	// Every change of a persistent value passes through these two.
	Core::TMethodCommand<CSkinModel, &CSkinModel::OnPersistentChange> m_PersistentChangeCommand;
	Core::TMethodCommand<CSkinModel, &CSkinModel::OnFlaggedPersistentChange> m_FlaggedPersistentChangeCommand;
	bool m_Enabled;
	CSkinModelExposure m_Exposure;
	struct SBinding
	{
		Core::CCharString id;
		const void* owner;
		std::unique_ptr<Core::ICommand> unbind;
	};
	std::vector<SBinding> m_Bindings;
	// The change events the persistence commands listen to. A disconnected model forgets them, so
	// that it never reaches an object that was allowed to go once the model was disconnected.
	std::vector<Core::IEventProvider*> m_PersistentEvents;
	std::set<std::string> m_LeftOutOfState;
};

// Reports, as one warning, the link updates dropped on the calling thread since the last report
// (links that set one another off too deeply or too often); nothing when there were none.
void ReportDroppedLinkUpdates(Core::IMessageLog* log);

// Removes from the model every id of the other model's all-objects dictionary under which the model
// holds the other model's own entry (the same dynamic object). An id that the model registered for
// an object of its own stays: the other model's copy of it was refused.
void RemoveModelObjects(ISkinModel& model, const ISkinModel& other);

} // namespace SkinEngine
} // namespace Pellix
