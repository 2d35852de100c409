#include "Pellix/Audio/Plugin/ModelFiles/CSkinEnginePluginModelLoader.h"

#include "Pellix/Audio/Plugin/ModelFiles/LoadPluginSkinModel.h"
#include "Pellix/SkinEngine/CSkinModel.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{
namespace ModelFiles
{

namespace
{

// Start-up registration: every library is linked as object files, so this unit, and with it the
// installation, is part of every module that links the skin engine's loader.
struct SInstallLoader
{
	SInstallLoader() { SetDefaultPluginModelLoader(&CSkinEnginePluginModelLoader::GetInstance()); }
};

const SInstallLoader g_InstallLoader;

} // namespace

CSkinEnginePluginModelLoader& CSkinEnginePluginModelLoader::GetInstance()
{
	// Never destroyed: plug-in models hold the installed loader until the process ends, and the
	// exit-time destructors do not run in a fixed order across units.
	static CSkinEnginePluginModelLoader* const instance = new CSkinEnginePluginModelLoader();
	return *instance;
}

SkinEngine::ISkinModel* CSkinEnginePluginModelLoader::CreateSkinModel(System::ITimerProvider& timerProvider,
                                                                      System::IThreadInvoker& invoker)
{
	return new SkinEngine::CSkinModel(&timerProvider, &invoker, nullptr);
}

bool CSkinEnginePluginModelLoader::LoadPluginSkinModel(const char* path, SkinEngine::ISkinModel& model,
                                                       const IPluginGUIConnections& connections,
                                                       Core::IMessageLog& log, Core::ICommand& changedCommand,
                                                       Core::ICommand& flaggedCommand,
                                                       SkinEngine::ISkinModel* sharedModel)
{
	return ModelFiles::LoadPluginSkinModel(path, &model, &connections, &log, &changedCommand, &flaggedCommand,
	                                       sharedModel);
}

bool CSkinEnginePluginModelLoader::LoadSkinModel(const char* path, SkinEngine::ISkinModel& model,
                                                 Core::IMessageLog& log)
{
	return ModelFiles::LoadSkinModel(path, &model, &log);
}

} // namespace ModelFiles
} // namespace Plugin
} // namespace Audio
} // namespace Pellix
