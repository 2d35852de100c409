#include "Pellix/Audio/Plugin/ModelFiles/LoadPluginSkinModel.h"

#include "Pellix/Audio/Plugin/CreatePluginSkinObjects.h"
#include "Pellix/Audio/Plugin/DefinePluginSkinVariables.h"
#include "Pellix/Audio/Plugin/ExposeSharedModelObjects.h"
#include "Pellix/SkinEngine/CSkinModelFactory.h"
#include "Pellix/SkinEngine/CSkinParser.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{
namespace ModelFiles
{

bool LoadPluginSkinModel(const char* path, SkinEngine::ISkinModel* model, const IPluginGUIConnections* connections,
                         Core::IMessageLog* log, Core::ICommand* changeListener,
                         Core::ICommand* nonTriggerChangeListener, SkinEngine::ISkinModel* sharedModel)
{
	if (path == nullptr || model == nullptr)
		return false;
	// The factory goes before the parser that holds its handlers.
	SkinEngine::CSkinParser parser(log);
	SkinEngine::CSkinModelFactory factory(log, &parser, model, nullptr);
	DefinePluginSkinVariables(connections, &factory.GetPredefinedVariables());
	if (!factory.PreParse(path))
		return false;
	SkinEngine::ISkinModelExposure* referenced = model->GetExposure();
	// The message-loop thread's model: no preset settings, whose lock a restore holds while it waits
	// for this thread.
	CreatePluginSkinObjects(connections, model, referenced, changeListener, nonTriggerChangeListener, nullptr);
	if (sharedModel != nullptr)
		ExposeSharedModelObjects(*model, *sharedModel, referenced);
	return factory.Parse(path, true);
}

bool LoadSkinModel(const char* path, SkinEngine::ISkinModel* model, Core::IMessageLog* log)
{
	if (path == nullptr || model == nullptr)
		return false;
	SkinEngine::CSkinParser parser(log);
	SkinEngine::CSkinModelFactory factory(log, &parser, model, nullptr);
	return factory.Parse(path, true);
}

} // namespace ModelFiles
} // namespace Plugin
} // namespace Audio
} // namespace Pellix
