// The platform service of the widget toolkit over Cocoa: system cursors and colours, widget points on
// the screen, the key window and centring windows. It is installed by EnsureApplicationLoaded, never
// at start-up, so that code without windows keeps the defaults.
#pragma once

#include "Pellix/GUI/PlatformServices.h"

namespace Pellix
{
namespace GUI
{

class COSXPlatformServices : public IPlatformServices
{
public:
	CFTypeHandle CreateSystemCursor(int id) override;
	// Null: the system's default.
	CFTypeHandle GetDefaultCursor() override;
	void ReleaseCursor(CFTypeHandle cursor) override;
	void ConvertWidgetPointToScreen(const IWidget& widget, Core::C2DPoint& point) override;
	// The object's native window (GetNativeWindow) is the key window.
	bool IsInKeyWindow(const IObject& object) override;
	void CenterWindow(IWindow& window) override;
	uint32_t GetSystemColor(int kind) override;
};

// Loads the application (NSApplicationLoad) and, the first time, installs the Cocoa platform service.
// Native widgets and windows call it when they are made. GUI thread.
void EnsureApplicationLoaded();

} // namespace GUI
} // namespace Pellix
