/*
 * Test doubles for the skin engine that records each call, together with its thread, in the
 * loader's mutex-guarded log. The loader numbers models from m_NextId, creates CFakeSkinModel
 * objects that bump its live count and record their own deletion, and fakes loads by looking up
 * file names in a set of failing files. Each model's objects dictionary reports the message log it
 * receives back to the owning model, so a plug-in load can tell whether the core installed the log
 * before loading.
 */
#include "Audio/Plugin/FakeSkinModel.h"

namespace PellixTest
{

namespace
{
// Null gives an empty name; "dir/sub/model.model" gives "model.model", and a path with no '/'
// comes back unchanged.
std::string FileNameOf(const char* path)
{
	const std::string text(path != nullptr ? path : "");
	const std::string::size_type slash = text.rfind('/');
	return slash == std::string::npos ? text : text.substr(slash + 1);
}
} // namespace

CFakeSkinModel::CFakeSkinModel(CFakePluginModelLoader& loader, int id, Pellix::System::ITimerProvider* timerProvider,
                               Pellix::System::IThreadInvoker* invoker)
    : CEmptySkinModel(timerProvider, invoker), m_TimerProvider(timerProvider), m_Invoker(invoker), m_Loader(loader),
      m_Id(id)
{
	// Paired with the decrement in the destructor, so GetLiveModels counts models not yet deleted.
	++m_Loader.m_LiveModels;
}

CFakeSkinModel::~CFakeSkinModel()
{
	m_Loader.Record("delete " + std::to_string(m_Id));
	--m_Loader.m_LiveModels;
}

const char* CFakeSkinModel::GetName() const
{
	return m_Name.c_str();
}

Pellix::Core::IEventProvider* CFakeSkinModel::GetPersistentChangeEventProvider()
{
	return &m_ChangeEvent;
}

Pellix::Core::IEventProvider* CFakeSkinModel::GetFlaggedPersistentChangeEventProvider()
{
	return &m_FlaggedChangeEvent;
}

Pellix::Core::IMessageLog* CFakeSkinModel::CRecordingDictionary::SetMessageLog(Pellix::Core::IMessageLog* log)
{
	m_Owner.m_Loader.Record("log " + std::to_string(m_Owner.m_Id) + (log != nullptr ? " set" : " null"));
	// Stored on the owner so that LoadPluginSkinModel can compare it with the log it is given and
	// add " logged".
	m_Owner.m_Log = log;
	return CDynamicObjectsDictionary::SetMessageLog(log);
}

bool CFakeSkinModel::Serialize(Pellix::Serialization::IWriteDataStream& stream) const
{
	m_Loader.Record("write " + std::to_string(m_Id));
	return stream.WriteInt("state", m_Value.load());
}

bool CFakeSkinModel::DeSerialize(const Pellix::Serialization::IReadDataStream& stream)
{
	m_Loader.Record("read " + std::to_string(m_Id));
	int value = 0;
	// On a failed read, m_Value keeps its previous value.
	if (!stream.ReadInt("state", value))
		return false;
	m_Value = value;
	return true;
}

Pellix::SkinEngine::ISkinModel*
CFakePluginModelLoader::CreateSkinModel(Pellix::System::ITimerProvider& timerProvider,
                                        Pellix::System::IThreadInvoker& invoker)
{
	// The id is taken under the lock, but Record is called after the guard's scope because Record
	// locks the same non-recursive mutex. The first call gets id 1 and leaves m_NextId at 2.
	int id = 0;
	{
		std::lock_guard<std::mutex> guard(m_Lock);
		id = m_NextId++;
	}
	Record("create " + std::to_string(id));
	return new CFakeSkinModel(*this, id, &timerProvider, &invoker);
}

bool CFakePluginModelLoader::LoadPluginSkinModel(const char* path, Pellix::SkinEngine::ISkinModel& model,
                                                 const Pellix::Audio::Plugin::IPluginGUIConnections&,
                                                 Pellix::Core::IMessageLog& log,
                                                 Pellix::Core::ICommand& changedCommand,
                                                 Pellix::Core::ICommand&,
                                                 Pellix::SkinEngine::ISkinModel* sharedModel)
{
	// A reference dynamic_cast throws std::bad_cast if the core passes a model this loader did not
	// create.
	CFakeSkinModel& fake = dynamic_cast<CFakeSkinModel&>(model);
	const std::string shared =
	    sharedModel != nullptr ? std::to_string(dynamic_cast<CFakeSkinModel&>(*sharedModel).GetId()) : "none";
	Record("plugin " + std::to_string(fake.GetId()) + " " + FileNameOf(path) + " shared=" + shared +
	       (fake.m_Log == &log ? " logged" : ""));
	// The listener is attached to the model's own event, so a test can fire it to drive the core's
	// change handling.
	fake.m_PluginObjectEvent.AddListener(changedCommand);
	std::string name;
	bool fails = false;
	{
		std::lock_guard<std::mutex> guard(m_Lock);
		name = m_ModelName;
		fails = m_FailingFiles.count(FileNameOf(path)) != 0;
	}
	fake.m_Name = name;
	// A warning alone must not make the load fail.
	log.AddMessage(1, "a warning", 0);
	if (fails)
		log.AddMessage(0, "a parse error", 0);
	// The result says the opposite of the log: only the log's errors may decide.
	return fails;
}

bool CFakePluginModelLoader::LoadSkinModel(const char* path, Pellix::SkinEngine::ISkinModel& model,
                                           Pellix::Core::IMessageLog& log)
{
	CFakeSkinModel& fake = dynamic_cast<CFakeSkinModel&>(model);
	Record("shared " + std::to_string(fake.GetId()) + " " + FileNameOf(path));
	bool fails = false;
	{
		std::lock_guard<std::mutex> guard(m_Lock);
		fails = m_FailingFiles.count(FileNameOf(path)) != 0;
	}
	if (fails)
		log.AddMessage(0, "a parse error", 0);
	return fails;
}

void CFakePluginModelLoader::FailFile(const std::string& fileName)
{
	std::lock_guard<std::mutex> guard(m_Lock);
	m_FailingFiles.insert(fileName);
}

void CFakePluginModelLoader::SetModelName(const std::string& name)
{
	std::lock_guard<std::mutex> guard(m_Lock);
	m_ModelName = name;
}

void CFakePluginModelLoader::Record(const std::string& entry)
{
	std::lock_guard<std::mutex> guard(m_Lock);
	// Entries are joined with ", ": "create 1" followed by "create 2" gives "create 1, create 2".
	m_Log += (m_Log.empty() ? "" : ", ") + entry;
	m_Threads.insert(std::this_thread::get_id());
}

std::string CFakePluginModelLoader::TakeLog()
{
	std::lock_guard<std::mutex> guard(m_Lock);
	std::string log;
	// The swap empties the log, so each TakeLog returns only the entries recorded since the
	// previous one.
	log.swap(m_Log);
	return log;
}

std::set<std::thread::id> CFakePluginModelLoader::GetThreads() const
{
	std::lock_guard<std::mutex> guard(m_Lock);
	// Returns a copy made under the lock, so the caller can read it while other threads keep
	// recording.
	return m_Threads;
}

} // namespace PellixTest
