// What the plug-in model needs of the skin engine: making an empty skin model and parsing MODEL files
// into it. The plug-in model reaches the skin engine only through this seam.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IMessageLog.h"
#include "Pellix/SkinEngine/ISkinModel.h"
#include "Pellix/System/IThreadInvoker.h"
#include "Pellix/System/ITimerProvider.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class IPluginGUIConnections;

// Every operation runs on the thread that the model's timers and invoker belong to. Problems go to
// the message log; callers judge a load by the log's error count, not by the bool result.
class IPluginModelLoader
{
public:
	// A new empty model without a parent, owned by the caller, or null when none can be made. The
	// timer provider and the invoker are not owned and outlive the model.
	virtual SkinEngine::ISkinModel* CreateSkinModel(System::ITimerProvider& timerProvider,
	                                                System::IThreadInvoker& invoker) = 0;
	// Parses a plug-in MODEL file: defines the PLUGIN_* variables from the table, creates the dsp.*
	// and midi.* objects the file references (attaching the changed command, and for some of them the
	// flagged command, to their value-changed events), exposes the shared model's objects when one is
	// given, then parses the file into the model. The commands are not owned.
	virtual bool LoadPluginSkinModel(const char* path, SkinEngine::ISkinModel& model,
	                                 const IPluginGUIConnections& connections, Core::IMessageLog& log,
	                                 Core::ICommand& changedCommand, Core::ICommand& flaggedCommand,
	                                 SkinEngine::ISkinModel* sharedModel) = 0;
	// Parses a MODEL file into the model in one pass, without plug-in objects.
	virtual bool LoadSkinModel(const char* path, SkinEngine::ISkinModel& model, Core::IMessageLog& log) = 0;
	virtual ~IPluginModelLoader() = default;
};

// The process-wide loader that plug-in models use unless they are given another: the one installed
// with SetDefaultPluginModelLoader. Without one (no skin engine linked in) it makes empty models and
// fails every load with an error in the log, so that missing model files change nothing and existing
// ones are refused cleanly.
IPluginModelLoader& GetDefaultPluginModelLoader();

// The start-up hook through which the skin engine, which this library cannot link, installs its real
// loader while the module loads, before any plug-in model exists. The loader is not owned and must
// live until the process ends; null brings the refusing loader back.
void SetDefaultPluginModelLoader(IPluginModelLoader* loader);

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
