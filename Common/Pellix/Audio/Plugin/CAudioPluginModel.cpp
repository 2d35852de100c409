#include "Pellix/Audio/Plugin/CAudioPluginModel.h"

#include "Pellix/Audio/Plugin/IAudioPluginDataPath.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/System/ReadRegularFile.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{

// One shared model and the plug-in models that use it.
struct SSharedModelEntry
{
	Core::CEventProvider event;
	std::unique_ptr<SkinEngine::ISkinModel> model;
	int useCount = 0;
};

// Keyed by the exact path text. Touched only on the message-loop thread, so it needs no lock of its
// own; a new loop thread is started only after the previous one has done its last job.
typedef std::unordered_map<std::string, std::unique_ptr<SSharedModelEntry>> CSharedModelTable;

CSharedModelTable& GetSharedModelTable()
{
	static CSharedModelTable table;
	return table;
}

// Loops whose last reference went away on their own thread: a thread cannot join itself, so they
// were only asked to end, and are destroyed by a later release on another thread or at unload.
struct SRetiredLoops
{
	System::CCriticalSection lock;
	std::vector<System::CMessageLoopThread*> loops;

	~SRetiredLoops()
	{
		for (System::CMessageLoopThread* loop : loops)
			delete loop;
	}
};

SRetiredLoops& GetRetiredLoops()
{
	static SRetiredLoops retired;
	return retired;
}

// Destroys the retired loops that do not run the calling thread.
void DeleteRetiredLoops()
{
	std::vector<System::CMessageLoopThread*> toDelete;
	{
		SRetiredLoops& retired = GetRetiredLoops();
		Core::CAutoLock guard(retired.lock);
		std::vector<System::CMessageLoopThread*> kept;
		for (System::CMessageLoopThread* loop : retired.loops)
			(loop->IsLoopThread() ? kept : toDelete).push_back(loop);
		retired.loops.swap(kept);
	}
	for (System::CMessageLoopThread* loop : toDelete)
		delete loop;
}

template <typename F> class TJobCommand : public virtual Core::ICommand
{
public:
	explicit TJobCommand(F job) : m_Job(std::move(job)) {}
	void Execute() override { m_Job(); }

private:
	F m_Job;
};

bool HasErrors(const Core::IMessageLog& log)
{
	return log.CountMessages(0) > 0;
}

// The first error a failed load logged, for the warning.
std::string FirstError(const CoreUtilities::CMemMessageLog& log)
{
	for (int i = 0; i < log.GetMessagesCount(); ++i)
	{
		if (log.GetMessageAt(i).GetType() == 0)
			return log.GetMessageAt(i).GetText();
	}
	return std::string();
}

} // namespace

void CAudioPluginModel::CMessageLoopDeleter::operator()(System::CMessageLoopThread* loop) const
{
	if (loop->IsLoopThread())
	{
		loop->Stop();
		SRetiredLoops& retired = GetRetiredLoops();
		Core::CAutoLock guard(retired.lock);
		retired.loops.push_back(loop);
		return;
	}
	delete loop;
	DeleteRetiredLoops();
}

System::CMessageLoopThread* CAudioPluginModel::CMessageLoopHolder::CreateInstance()
{
	std::unique_ptr<System::CMessageLoopThread> loop(new System::CMessageLoopThread());
	if (!loop->Start())
		return nullptr;
	return loop.release();
}

CAudioPluginModel::CAudioPluginModel() : CAudioPluginModel(GetDefaultPluginModelLoader()) {}

CAudioPluginModel::CAudioPluginModel(IPluginModelLoader& loader)
    : m_Loader(&loader), m_ChangedCommand(this, &CAudioPluginModel::OnModelChanged),
      m_FlaggedCommand(this, &CAudioPluginModel::OnModelFlaggedChanged)
{
}

CAudioPluginModel::~CAudioPluginModel()
{
	if (m_Model.load() != nullptr || m_SharedModel.load() != nullptr)
		RunOnLoop(
		    [this]
		    {
			    ReleaseModel();
			    ReleaseSharedModel();
		    });
	// The loop reference goes last, with the holder member.
}

template <typename F> bool CAudioPluginModel::RunOnLoop(F job) const
{
	System::CMessageLoopThread* loop = m_MessageLoop.Acquire();
	if (loop == nullptr)
		return false;
	return loop->InvokeAndWait(new TJobCommand<F>(std::move(job)), true);
}

void CAudioPluginModel::SetConnections(const IPluginGUIConnections* connections)
{
	// The old plug-in model goes before the entries change: the objects that the binding made for it
	// may still read the table on the loop thread.
	if (connections == nullptr)
	{
		if (m_Model.load() != nullptr || m_SharedModel.load() != nullptr)
			RunOnLoop(
			    [this]
			    {
				    ReleaseModel();
				    ReleaseSharedModel();
			    });
		m_Connections.CopyFrom(nullptr);
		return;
	}

	if (m_Model.load() != nullptr)
		RunOnLoop([this] { ReleaseModel(); });
	m_Connections.CopyFrom(connections);

	Core::CCharString path;
	if (m_SharedModel.load() == nullptr)
	{
		GetSharedModelFilePath(path);
		// A missing shared model leaves the skin without the objects it shows, as a damaged one does:
		// both are worth a word.
		const System::EFileReadResult found = System::CheckRegularFile(path.GetString());
		if (found == System::kFileReadOK)
		{
			System::CMessageLoopThread* loop = m_MessageLoop.Acquire();
			if (loop != nullptr)
				RunOnLoop([this, loop] { LoadSharedModel(*loop); });
		}
		else if (path.GetLength() > 0)
			WarnModelFile("the shared model file", path.GetString(),
			              found == System::kFileReadMissing ? nullptr : "it is not a regular file");
	}

	GetModelFilePath(path);
	// Opened without blocking and required to be a regular file, so that a FIFO or a device at the
	// path never stalls the opening of the plug-in.
	const System::EFileReadResult found = System::CheckRegularFile(path.GetString());
	if (found == System::kFileReadOK)
	{
		System::CMessageLoopThread* loop = m_MessageLoop.Acquire();
		if (loop != nullptr)
			RunOnLoop([this, loop] { LoadModel(*loop); });
	}
	else if (path.GetLength() > 0)
		WarnModelFile("the model file", path.GetString(),
		              found == System::kFileReadMissing ? nullptr : "it is not a regular file");
}

void CAudioPluginModel::WarnModelFile(const char* what, const char* path, const char* problem)
{
	if (m_MessageLog == nullptr)
		return;
	// Error texts of a parse may quote the file at length; one warning line stays readable.
	std::string reason = problem != nullptr ? problem : "";
	if (reason.size() > kMaxReasonBytes)
		reason = reason.substr(0, kMaxReasonBytes) + "...";
	std::string text = std::string(what) + " \"" + path + "\" " +
	                   (problem != nullptr ? "is damaged (" + reason + ")" : std::string("is missing")) +
	                   "; states keep the model's values as they come";
	m_MessageLog->AddMessage(1, text.c_str(), 0);
}

System::ITimerProvider* CAudioPluginModel::GetTimerProvider()
{
	return m_MessageLoop.Acquire();
}

void CAudioPluginModel::GetModelFilePath(Core::CCharString& path) const
{
	const IAudioPluginDataPath* dataPaths = m_Connections.GetDataPaths();
	path.Assign(dataPaths != nullptr ? dataPaths->GetModelFilePath() : "");
}

void CAudioPluginModel::GetSharedModelFilePath(Core::CCharString& path) const
{
	const IAudioPluginDataPath* dataPaths = m_Connections.GetDataPaths();
	path.Assign(dataPaths != nullptr ? dataPaths->GetSharedModelFilePath() : "");
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream& stream) const
{
	if (m_Model.load() == nullptr)
	{
		auto* xml = dynamic_cast<Serialization::CXmlBaseDataObject*>(&stream);
		if (xml != nullptr && m_KeptState != nullptr)
			xml->CopyValuesFrom(*m_KeptState);
		return true;
	}
	RunOnLoop(
	    [this, &stream]
	    {
		    const SkinEngine::ISkinModel* model = m_Model.load();
		    if (model == nullptr)
			    return;
		    const char* name = model->GetName();
		    stream.WriteObject(name != nullptr && name[0] != '\0' ? name : "model", *model);
	    });
	return true;
}

bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
	if (m_Model.load() == nullptr)
	{
		// Other streams (the undo history's snapshots) leave what is kept as it is.
		const auto* xml = dynamic_cast<const Serialization::CXmlBaseDataObject*>(&stream);
		if (xml != nullptr)
		{
			std::unique_ptr<Serialization::CXmlDataObject> kept(new Serialization::CXmlDataObject("model", 0));
			if (kept->CopyValuesFrom(*xml))
				m_KeptState = std::move(kept);
		}
		return true;
	}
	RunOnLoop(
	    [this, &stream]
	    {
		    SkinEngine::ISkinModel* model = m_Model.load();
		    if (model == nullptr)
			    return;
		    const char* name = model->GetName();
		    stream.ReadObject(name != nullptr && name[0] != '\0' ? name : "model", *model);
	    });
	return true;
}

void CAudioPluginModel::LoadModel(System::CMessageLoopThread& loop)
{
	std::unique_ptr<SkinEngine::ISkinModel> model(m_Loader->CreateSkinModel(*loop.GetTimerProvider(), loop));
	if (model == nullptr)
		return;
	GetModelFilePath(m_ModelFilePath);

	CoreUtilities::CMemMessageLog log;
	model->GetObjects().SetMessageLog(&log);
	m_Loader->LoadPluginSkinModel(m_ModelFilePath.GetString(), *model, m_Connections, log, m_ChangedCommand,
	                              m_FlaggedCommand, m_SharedModel.load());
	// Parsing may take longer than a period: the model's new timers start counting from now.
	loop.GetTimerProvider()->ResetElapsedTimes();
	model->GetObjects().SetMessageLog(nullptr);

	if (HasErrors(log))
	{
		WarnModelFile("the model file", m_ModelFilePath.GetString(), FirstError(log).c_str());
		m_ModelFilePath.Assign("");
		return;
	}
	model->GetFlaggedPersistentChangeEventProvider()->AddListener(m_FlaggedCommand);
	model->GetPersistentChangeEventProvider()->AddListener(m_ChangedCommand);
	// Published only once loaded, so that no reader ever sees a model that is about to be dropped.
	m_Model.store(model.release());
}

void CAudioPluginModel::LoadSharedModel(System::CMessageLoopThread& loop)
{
	Core::CCharString path;
	GetSharedModelFilePath(path);
	CSharedModelTable& table = GetSharedModelTable();
	const std::string key(path.GetString());

	SkinEngine::ISkinModel* model = nullptr;
	CSharedModelTable::iterator found = table.find(key);
	if (found != table.end())
	{
		SSharedModelEntry& entry = *found->second;
		++entry.useCount;
		entry.event.Notify();
		model = entry.model.get();
	}
	else
	{
		std::unique_ptr<SSharedModelEntry> entry(new SSharedModelEntry());
		entry->model.reset(m_Loader->CreateSkinModel(*loop.GetTimerProvider(), loop));
		if (entry->model == nullptr)
			return;
		entry->useCount = 1;
		CoreUtilities::CMemMessageLog log;
		m_Loader->LoadSkinModel(path.GetString(), *entry->model, log);
		loop.GetTimerProvider()->ResetElapsedTimes();
		// A failed shared model is not kept, so the next instance that connects tries again.
		if (HasErrors(log))
		{
			WarnModelFile("the shared model file", path.GetString(), FirstError(log).c_str());
			return;
		}
		model = entry->model.get();
		table.emplace(key, std::move(entry));
	}

	m_SharedModelFilePath.Assign(path);
	model->GetPersistentChangeEventProvider()->AddListener(m_ChangedCommand);
	model->GetFlaggedPersistentChangeEventProvider()->AddListener(m_FlaggedCommand);
	m_SharedModel.store(model);
}

void CAudioPluginModel::ReleaseModel()
{
	SkinEngine::ISkinModel* model = m_Model.exchange(nullptr);
	if (model != nullptr)
	{
		model->GetPersistentChangeEventProvider()->RemoveListener(&m_ChangedCommand);
		model->GetFlaggedPersistentChangeEventProvider()->RemoveListener(&m_FlaggedCommand);
		delete model;
	}
	m_ModelFilePath.Assign("");
}

void CAudioPluginModel::ReleaseSharedModel()
{
	SkinEngine::ISkinModel* model = m_SharedModel.exchange(nullptr);
	if (model == nullptr)
		return;
	model->GetPersistentChangeEventProvider()->RemoveListener(&m_ChangedCommand);
	model->GetFlaggedPersistentChangeEventProvider()->RemoveListener(&m_FlaggedCommand);

	CSharedModelTable& table = GetSharedModelTable();
	CSharedModelTable::iterator found = table.find(std::string(m_SharedModelFilePath.GetString()));
	m_SharedModelFilePath.Assign("");
	if (found == table.end() || found->second->model.get() != model)
		return;
	SSharedModelEntry* entry = found->second.get();
	std::unique_ptr<SSharedModelEntry> last;
	if (entry->useCount == 1)
	{
		last = std::move(found->second);
		table.erase(found);
	}
	--entry->useCount;
	entry->event.Notify();
	// Leaving this scope deletes the last user's entry with its model.
}

void CAudioPluginModel::OnModelChanged()
{
	m_ChangedEvent.Notify();
}

void CAudioPluginModel::OnModelFlaggedChanged()
{
	m_FlaggedEvent.Notify();
}

int CAudioPluginModel::GetMessageLoopUseCount()
{
	return CMessageLoopHolder::GetUseCount();
}

int CAudioPluginModel::GetSharedModelUseCount(const char* path)
{
	if (path == nullptr)
		return 0;
	CMessageLoopHolder holder;
	System::CMessageLoopThread* loop = holder.Acquire();
	if (loop == nullptr)
		return 0;
	int count = 0;
	const std::string key(path);
	auto query = [&count, &key]
	{
		const CSharedModelTable& table = GetSharedModelTable();
		CSharedModelTable::const_iterator found = table.find(key);
		count = found != table.end() ? found->second->useCount : 0;
	};
	loop->InvokeAndWait(new TJobCommand<decltype(query)>(query), true);
	return count;
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
