// The native widget that hosts one skin, as the SKIN root element sees it while the skin is read: the
// skin's information and report options, its refresh priority, the background the window paints
// itself, the window's opacity and whether a skin is loaded.
#pragma once

#include "Pellix/Core/IEventProvider.h"
#include "Pellix/GUI/IWidget.h"

namespace Pellix
{
namespace Graphics
{
class I2DGraphics;
}

namespace SkinEngine
{

class ISkinUI;

class ISkinWindow : public virtual GUI::ICreatableWidget
{
public:
	// Texts are copied; null stores "".
	virtual void SetAuthor(const char* author) = 0;
	virtual void SetComment(const char* comment) = 0;
	virtual void SetName(const char* name) = 0;
	// The language version the skin was written for.
	virtual void SetLanguageVersion(const char* version) = 0;
	// The language version of the engine that reads it.
	virtual void SetEngineLanguageVersion(const char* version) = 0;
	// Whether the parse report shows information and warnings.
	virtual void SetShowInfo(bool show) = 0;
	virtual void SetShowWarnings(bool show) = 0;
	// The registry of the skin's UI objects and its model.
	virtual ISkinUI& GetSkinUI() = 0;
	// 0 model timers on the GUI thread, 1 "normal", 2 "high": a thread of the window's own.
	virtual void SetRefreshPriority(int priority) = 0;
	virtual bool IsLoaded() const = 0;
	// Notified when IsLoaded changes.
	virtual Core::IEventProvider& GetLoadedEvent() const = 0;
	// The painter the window draws as its own content (the background when the skin's widgets are
	// native); the window owns it and deletes the one it replaces.
	virtual void SetRootWidget(Graphics::I2DGraphics* graphics) = 0;
	// The opacity of the native window the skin is shown in, 0 to 1; on the skin window these are
	// its widget opacity too.
	void SetOpacity(float opacity) override = 0;
	float GetOpacity() const override = 0;
};

} // namespace SkinEngine
} // namespace Pellix
