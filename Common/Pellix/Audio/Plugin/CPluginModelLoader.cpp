/*
 * Implements a loader with no skin engine behind it. Creating a model yields an empty one over the
 * given timer and invoker, and both load calls log the file's path and return false. A
 * process-wide default sits beside it: lookups return whatever loader was installed, or this
 * refusing one when none is installed.
 */
#include "Pellix/Audio/Plugin/CPluginModelLoader.h"

#include "Pellix/Audio/Plugin/CEmptySkinModel.h"

#include "Pellix/Core/CCharString.h"

#include <atomic>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{

// Both load calls share this so their log entries read the same, with the path appended after a
// fixed prefix.
void LogNoSkinEngine(const char* path, Core::IMessageLog& log)
{
	Core::CCharString message("MODEL file not loaded, no skin engine available: ");
	message.Append(path);
	log.AddMessage(0, message.GetString(), 0);
}

} // namespace

SkinEngine::ISkinModel* CPluginModelLoader::CreateSkinModel(System::ITimerProvider& timerProvider,
                                                            System::IThreadInvoker& invoker)
{
	// The caller gets the new model; this loader keeps no pointer to it.
	return new CEmptySkinModel(&timerProvider, &invoker);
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

namespace
{

// A function-local static, so that an installation made by another unit's start-up code finds it
// ready whatever the order in which the units start.
std::atomic<IPluginModelLoader*>& GetInstalledLoader()
{
	static std::atomic<IPluginModelLoader*> installed{nullptr};
	return installed;
}

} // namespace

IPluginModelLoader& GetDefaultPluginModelLoader()
{
	// Serves only while nothing is installed; as a function-local static it is built on the first
	// lookup.
	static CPluginModelLoader refusing;
	IPluginModelLoader* installed = GetInstalledLoader().load();
	return installed != nullptr ? *installed : refusing;
}

// Storing null makes later lookups fall back to the refusing loader; nothing here deletes the
// given loader, so it must stay alive while it is the default.
void SetDefaultPluginModelLoader(IPluginModelLoader* loader)
{
	GetInstalledLoader().store(loader);
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
