// The plug-in model's loader when the skin engine is part of the module: real skin models, and MODEL
// files read by the skin parser and the model factory. An instance installs itself as the process's
// default loader while the module loads, so every plug-in model of a module that links the skin engine
// uses it.
#pragma once

#include "Pellix/Audio/Plugin/IPluginModelLoader.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{
namespace ModelFiles
{

// Only adapts the seam's references to the loading functions' pointers; it keeps no state.
class CSkinEnginePluginModelLoader : public virtual IPluginModelLoader
{
public:
	SkinEngine::ISkinModel* CreateSkinModel(System::ITimerProvider& timerProvider,
	                                        System::IThreadInvoker& invoker) override;
	bool LoadPluginSkinModel(const char* path, SkinEngine::ISkinModel& model,
	                         const IPluginGUIConnections& connections, Core::IMessageLog& log,
	                         Core::ICommand& changedCommand, Core::ICommand& flaggedCommand,
	                         SkinEngine::ISkinModel* sharedModel) override;
	bool LoadSkinModel(const char* path, SkinEngine::ISkinModel& model, Core::IMessageLog& log) override;

	// The instance installed at start-up.
	static CSkinEnginePluginModelLoader& GetInstance();
};

} // namespace ModelFiles
} // namespace Plugin
} // namespace Audio
} // namespace Pellix
