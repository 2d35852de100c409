// The plug-in's data model as the editor sees it: the per-instance model and the model shared by all
// instances of the process, with the events of their persistent values.
#pragma once

#include "Pellix/Core/IEventProvider.h"
#include "Pellix/SkinEngine/ISkinModel.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class IAudioPluginModel
{
public:
	// The plug-in model, or null when none is loaded.
	virtual const SkinEngine::ISkinModel* GetModel() const = 0;
	virtual SkinEngine::ISkinModel* GetModel() = 0;
	// The shared model, or null when none is used.
	virtual const SkinEngine::ISkinModel* GetSharedModel() const = 0;
	virtual SkinEngine::ISkinModel* GetSharedModel() = 0;
	// Notified when a persistent value of either model or a plug-in object of the plug-in model
	// changes, on the thread of the change; the listeners run under the event's own lock.
	virtual Core::IEventProvider& GetModelChangedEvent() const = 0;
	// Notified for the flagged subset of those changes.
	virtual Core::IEventProvider& GetModelFlaggedChangedEvent() const = 0;
	virtual ~IAudioPluginModel() = default;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
