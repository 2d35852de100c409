// The plug-in model loader used while the product has no skin engine: it makes empty models and
// refuses every MODEL file, so that plug-ins without model files work and files that exist fail
// cleanly.
#pragma once

#include "Pellix/Audio/Plugin/IPluginModelLoader.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class CPluginModelLoader : public virtual IPluginModelLoader
{
public:
	// A model without a name or persistent values; its state record is empty.
	SkinEngine::ISkinModel* CreateSkinModel(System::ITimerProvider& timerProvider,
	                                        System::IThreadInvoker& invoker) override;
	// Both log one error naming the file and return false.
	bool LoadPluginSkinModel(const char* path, SkinEngine::ISkinModel& model,
	                         const IPluginGUIConnections& connections, Core::IMessageLog& log,
	                         Core::ICommand& changedCommand, Core::ICommand& flaggedCommand,
	                         SkinEngine::ISkinModel* sharedModel) override;
	bool LoadSkinModel(const char* path, SkinEngine::ISkinModel& model, Core::IMessageLog& log) override;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
