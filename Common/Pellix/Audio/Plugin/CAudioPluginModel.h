// The MODEL files of one plug-in instance: its own "model.model" and the process-wide "shared.model",
// loaded and used only on the process-wide message-loop thread, and the plug-in model's persistent
// values as part of the plug-in state.
#pragma once

#include "Pellix/Audio/Plugin/CGUIConnections.h"
#include "Pellix/Audio/Plugin/IAudioPluginModel.h"
#include "Pellix/Audio/Plugin/IPluginModelLoader.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/Serialization/ISerializable.h"
#include "Pellix/System/CCriticalSection.h"
#include "Pellix/System/CMTEventProvider.h"
#include "Pellix/System/CMessageLoop.h"
#include "Pellix/System/TSingletonInstance.h"

#include <atomic>
#include <memory>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// Every model operation (loading, releasing, writing and reading the state) runs on the message loop
// while the caller waits; a caller on the loop thread runs it at once. The loop starts with the first
// plug-in model of the process that needs it and stops when the last one is destroyed.
class CAudioPluginModel : public virtual IAudioPluginModel, public virtual Serialization::ISerializable
{
public:
	// Uses the process-wide default loader. Creates neither a model nor the loop.
	CAudioPluginModel();
	// The loader is not owned and must outlive this object.
	explicit CAudioPluginModel(IPluginModelLoader& loader);
	CAudioPluginModel(const CAudioPluginModel&) = delete;
	CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;
	// Releases both models on the loop, then this object's reference to the loop; the last reference
	// of the process stops the loop. Must not run on the loop thread while other work waits for it.
	~CAudioPluginModel() override;

	const SkinEngine::ISkinModel* GetModel() const override { return m_Model.load(); }
	SkinEngine::ISkinModel* GetModel() override { return m_Model.load(); }
	const SkinEngine::ISkinModel* GetSharedModel() const override { return m_SharedModel.load(); }
	SkinEngine::ISkinModel* GetSharedModel() override { return m_SharedModel.load(); }
	Core::IEventProvider& GetModelChangedEvent() const override { return m_ChangedEvent; }
	Core::IEventProvider& GetModelFlaggedChangedEvent() const override { return m_FlaggedEvent; }

	// Writes the plug-in model's state as an object named after the model ("model" when it has no
	// name). Without a plug-in model, an XML stream gets back what the last XML stream brought in, so
	// that a state passes through an instance whose model could not load without losing its values.
	// Always true.
	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	// Reads that object back into the plug-in model; a stream without it leaves the model as it was.
	// Without a plug-in model an XML stream's content is kept as it is for Serialize. Always true.
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	// Where a model file that is missing or fails to load is reported, as one warning each time it is
	// met (null: nowhere). Not owned; set before SetConnections.
	void SetMessageLog(Core::IMessageLog* log) { m_MessageLog = log; }

	// The data paths' model file paths from the connection table; "" without data paths.
	void GetModelFilePath(Core::CCharString& path) const;
	void GetSharedModelFilePath(Core::CCharString& path) const;

	// With a table: copies its entries, loads the shared model when none is used, then reloads the
	// plug-in model. With null: clears the entries and releases both models. Missing files leave the
	// models absent; a file whose load logs an error is dropped with its messages.
	void SetConnections(const IPluginGUIConnections* connections);

	// The message loop's own timers (acquiring the loop first); null when the loop cannot start.
	System::ITimerProvider* GetTimerProvider();

	// Plug-in models of the process that hold a reference to the message loop; 0 once it is stopped.
	static int GetMessageLoopUseCount();
	// The number of plug-in models that use the shared model loaded from the path; 0 when the path is
	// not in the table. Runs on the message loop, starting it for the query when needed.
	static int GetSharedModelUseCount(const char* path);

private:
	// Destroys the loop; from the loop's own thread it only asks the loop to end and leaves the join
	// to a later release or to unload.
	struct CMessageLoopDeleter
	{
		void operator()(System::CMessageLoopThread* loop) const;
	};

	class CMessageLoopHolder
	    : public System::TSingletonInstance<System::CMessageLoopThread, System::CCriticalSection,
	                                        CMessageLoopDeleter>
	{
	protected:
		// Starts the loop and returns once its thread runs; null when it cannot start.
		System::CMessageLoopThread* CreateInstance() override;
	};

	// Runs the job on the loop and waits for it; false (the job not run) without a loop.
	template <typename F> bool RunOnLoop(F job) const;

	// Loop thread only.
	void LoadModel(System::CMessageLoopThread& loop);
	void LoadSharedModel(System::CMessageLoopThread& loop);
	void ReleaseModel();
	void ReleaseSharedModel();

	void OnModelChanged();
	void OnModelFlaggedChanged();
	// Adds "<what> "<path>" is missing" (problem null) or "... is damaged (<problem>)" to the log.
	void WarnModelFile(const char* what, const char* path, const char* problem);

	static const std::size_t kMaxReasonBytes = 300;

	// Written on the loop thread only; atomic because the editor reads them from its own thread.
	std::atomic<SkinEngine::ISkinModel*> m_Model{nullptr};
	// Owned by the process-wide shared-model table.
	std::atomic<SkinEngine::ISkinModel*> m_SharedModel{nullptr};
	IPluginModelLoader* m_Loader;
	CGUIConnections m_Connections;
	mutable CMessageLoopHolder m_MessageLoop;
	// Loop thread only: the paths the models in use were loaded from, empty when none.
	Core::CCharString m_ModelFilePath;
	Core::CCharString m_SharedModelFilePath;
	Core::IMessageLog* m_MessageLog = nullptr;
	// What a state brought in for the plug-in model while there was none; used on the thread that
	// saves and restores states.
	std::unique_ptr<Serialization::CXmlDataObject> m_KeptState;
	mutable System::CMTEventProvider m_ChangedEvent;
	Core::TCommand<CAudioPluginModel> m_ChangedCommand;
	mutable System::CMTEventProvider m_FlaggedEvent;
	Core::TCommand<CAudioPluginModel> m_FlaggedCommand;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
