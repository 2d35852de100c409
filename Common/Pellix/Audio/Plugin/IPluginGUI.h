// The editor object as the plug-in core drives it: it is handed the table of the instance's objects,
// opens inside a view of the host and closes again, and keeps its own state inside the plug-in state.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Core/IEventProvider.h"
#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class IPluginGUIConnections;

class IPluginGUI : public virtual Serialization::ISerialize, public virtual Serialization::IDeSerialize
{
public:
	// Called periodically on the host's main thread.
	virtual void OnIdle() = 0;
	~IPluginGUI() override = default;
	// The editor copies the table's entries; null disconnects it from them.
	virtual void SetConnections(const IPluginGUIConnections* connections) = 0;
	// parentView is the host's native view; false when no editor view could be opened in it.
	virtual bool Open(void* parentView) = 0;
	virtual void Close() = 0;
	// The view shows only after SetVisible(true).
	virtual void SetVisible(bool visible) = 0;
	// The view's place in the host view: left, top, right, bottom.
	virtual void SetBounds(int left, int top, int right, int bottom) = 0;
	virtual void AdjustParentSize() = 0;
	virtual Core::C2DPoint GetSize() const = 0;
	virtual const char* GetInfoText() const = 0;
	virtual void* GetNativeView() const = 0;
	// Notified on the GUI thread after the editor changed its size, and after its state changed.
	virtual Core::IEventProvider& GetSizeChangedEvent() = 0;
	virtual Core::IEventProvider& GetStateChangedEvent() = 0;
	virtual float GetOpacity() const = 0;
	virtual Core::IEventProvider& GetOpacityChangedEvent() = 0;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
