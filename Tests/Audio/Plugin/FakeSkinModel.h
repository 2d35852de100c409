// Stand-ins for the skin engine behind the plug-in model: skin models and a loader that record every
// call with the thread it ran on, and load files by a script instead of parsing them.
#pragma once

#include "Pellix/Audio/Plugin/CEmptySkinModel.h"
#include "Pellix/Audio/Plugin/IAudioPluginDataPath.h"
#include "Pellix/Audio/Plugin/IPluginModelLoader.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Serialization/IDataStream.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace PellixTest
{

class CFakePluginModelLoader;

// Its one persistent value is an int written as "state"; it registers nothing.
class CFakeSkinModel : public Pellix::Audio::Plugin::CEmptySkinModel
{
public:
	CFakeSkinModel(CFakePluginModelLoader& loader, int id, Pellix::System::ITimerProvider* timerProvider,
	               Pellix::System::IThreadInvoker* invoker);
	~CFakeSkinModel() override;

	const char* GetName() const override;
	Pellix::Core::IEventProvider* GetPersistentChangeEventProvider() override;
	Pellix::Core::IEventProvider* GetFlaggedPersistentChangeEventProvider() override;
	// Its all-objects dictionary records the log it is given.
	Pellix::SkinEngine::ISkinDynamicObjectsDictionary& GetObjects() override { return m_Objects; }
	const Pellix::SkinEngine::ISkinDynamicObjectsDictionary& GetObjects() const override { return m_Objects; }
	bool Serialize(Pellix::Serialization::IWriteDataStream& stream) const override;
	bool DeSerialize(const Pellix::Serialization::IReadDataStream& stream) override;

	int GetId() const { return m_Id; }
	// Test thread only, while the loop does no work for this model.
	std::string m_Name;
	std::atomic<int> m_Value{0};
	Pellix::Core::CEventProvider m_ChangeEvent;
	Pellix::Core::CEventProvider m_FlaggedChangeEvent;
	// A plug-in object made by the load: the changed command is attached to it.
	Pellix::Core::CEventProvider m_PluginObjectEvent;
	Pellix::Core::IMessageLog* m_Log = nullptr;
	Pellix::System::ITimerProvider* m_TimerProvider = nullptr;
	Pellix::System::IThreadInvoker* m_Invoker = nullptr;

private:
	class CRecordingDictionary : public Pellix::Runtime::CDynamicObjectsDictionary
	{
	public:
		explicit CRecordingDictionary(CFakeSkinModel& owner) : m_Owner(owner) {}
		Pellix::Core::IMessageLog* SetMessageLog(Pellix::Core::IMessageLog* log) override;

	private:
		CFakeSkinModel& m_Owner;
	};

	CFakePluginModelLoader& m_Loader;
	int m_Id;
	CRecordingDictionary m_Objects{*this};
};

// Models are numbered from 1 in creation order; calls are logged as "create 1", "shared 1 <file>",
// "plugin 2 <file> shared=1", "log 2 set", "delete 1" and so on. Loads return the opposite of what
// they logged, so that only the log can decide.
class CFakePluginModelLoader : public virtual Pellix::Audio::Plugin::IPluginModelLoader
{
public:
	Pellix::SkinEngine::ISkinModel* CreateSkinModel(Pellix::System::ITimerProvider& timerProvider,
	                                                Pellix::System::IThreadInvoker& invoker) override;
	bool LoadPluginSkinModel(const char* path, Pellix::SkinEngine::ISkinModel& model,
	                         const Pellix::Audio::Plugin::IPluginGUIConnections& connections,
	                         Pellix::Core::IMessageLog& log, Pellix::Core::ICommand& changedCommand,
	                         Pellix::Core::ICommand& flaggedCommand,
	                         Pellix::SkinEngine::ISkinModel* sharedModel) override;
	bool LoadSkinModel(const char* path, Pellix::SkinEngine::ISkinModel& model,
	                   Pellix::Core::IMessageLog& log) override;

	// Loads of a file with this name log an error.
	void FailFile(const std::string& fileName);
	// The name given to the plug-in models that load.
	void SetModelName(const std::string& name);

	void Record(const std::string& entry);
	std::string TakeLog();
	// The distinct threads on which any call ran.
	std::set<std::thread::id> GetThreads() const;
	int GetLiveModels() const { return m_LiveModels.load(); }

private:
	friend class CFakeSkinModel;

	mutable std::mutex m_Lock;
	std::string m_Log;
	std::set<std::thread::id> m_Threads;
	std::set<std::string> m_FailingFiles;
	std::string m_ModelName;
	int m_NextId = 1;
	std::atomic<int> m_LiveModels{0};
};

// The data paths of a plug-in whose model files lie in one folder.
class CFakeDataPaths : public virtual Pellix::Audio::Plugin::IAudioPluginDataPath
{
public:
	explicit CFakeDataPaths(const std::string& folder)
	    : m_Model(folder.empty() ? "" : folder + "/model.model"),
	      m_Shared(folder.empty() ? "" : folder + "/shared.model")
	{
	}
	const char* GetModelFilePath() const override { return m_Model.c_str(); }
	const char* GetSharedModelFilePath() const override { return m_Shared.c_str(); }
	const char* GetManualFilePath() const override { return ""; }
	const char* GetGlobalSettingsFilePath() const override { return ""; }
	const char* GetDefaultSkinFilePath() const override { return ""; }
	const char* GetFactoryPresetsFilePath() const override { return ""; }
	const char* GetLegalFolderPath() const override { return ""; }

	std::string m_Model;
	std::string m_Shared;
};

} // namespace PellixTest
