#include "Pellix/Audio/Plugin/CPluginModelLoader.h"

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{

class CEmptySkinModel : public virtual SkinEngine::ISkinModel
{
public:
	const char* GetName() const override { return ""; }
	Core::IEventProvider& GetPersistentChangeEventProvider() override { return m_ChangeEvent; }
	Core::IEventProvider& GetFlaggedPersistentChangeEventProvider() override { return m_FlaggedChangeEvent; }
	void SetMessageLog(Core::IMessageLog*) override {}
	bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
	// Having no persistent values, it never finds a "state" record to read.
	bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }

private:
	Core::CEventProvider m_ChangeEvent;
	Core::CEventProvider m_FlaggedChangeEvent;
};

void LogNoSkinEngine(const char* path, Core::IMessageLog& log)
{
	Core::CCharString message("MODEL file not loaded, no skin engine available: ");
	message.Append(path);
	log.AddMessage(0, message.GetString(), 0);
}

} // namespace

SkinEngine::ISkinModel* CPluginModelLoader::CreateSkinModel(System::ITimerProvider&, System::IThreadInvoker&)
{
	return new CEmptySkinModel();
}

bool CPluginModelLoader::LoadPluginSkinModel(const char* path, SkinEngine::ISkinModel&,
                                             const IPluginGUIConnections&, Core::IMessageLog& log,
                                             Core::ICommand&, Core::ICommand&, SkinEngine::ISkinModel*)
{
	LogNoSkinEngine(path, log);
	return false;
}

bool CPluginModelLoader::LoadSkinModel(const char* path, SkinEngine::ISkinModel&, Core::IMessageLog& log)
{
	LogNoSkinEngine(path, log);
	return false;
}

IPluginModelLoader& GetDefaultPluginModelLoader()
{
	static CPluginModelLoader loader;
	return loader;
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
