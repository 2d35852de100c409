// Reads the plug-in's MODEL files into skin models against the live plug-in: the plug-in's own model
// file with its "PLUGIN_*" variables and the "dsp.*" and "midi.*" objects it references, and files
// without plug-in objects (the shared model).
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IMessageLog.h"
#include "Pellix/SkinEngine/ISkinModel.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class IPluginGUIConnections;

namespace ModelFiles
{

// Pre-parses the file for the ids it references, creates the plug-in objects among them (the two
// listeners, each may be null, follow them as CreatePluginSkinObjects describes), shows the shared
// model's exposed objects (when one is given) and runs the full pass, which builds every object the
// file declares. False when either pass fails; after a failed pre-pass the model holds no plug-in
// object. Every message goes to the log; this function adds none. Runs on the model's thread.
bool LoadPluginSkinModel(const char* path, SkinEngine::ISkinModel* model, const IPluginGUIConnections* connections,
                         Core::IMessageLog* log, Core::ICommand* changeListener,
                         Core::ICommand* nonTriggerChangeListener, SkinEngine::ISkinModel* sharedModel);

// One full pass preceded by its own pre-pass: only the objects the file references are built.
bool LoadSkinModel(const char* path, SkinEngine::ISkinModel* model, Core::IMessageLog* log);

} // namespace ModelFiles
} // namespace Plugin
} // namespace Audio
} // namespace Pellix
