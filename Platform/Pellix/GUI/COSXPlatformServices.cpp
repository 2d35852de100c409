#include "Platform/Pellix/GUI/COSXPlatformServices.h"

#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"

namespace Pellix
{
namespace GUI
{

CFTypeHandle COSXPlatformServices::CreateSystemCursor(int id)
{
	return OSXGUIUtils::CreateCursor(id);
}

CFTypeHandle COSXPlatformServices::GetDefaultCursor()
{
	return OSXGUIUtils::GetDefaultCursor();
}

void COSXPlatformServices::ReleaseCursor(CFTypeHandle cursor)
{
	CFRelease(cursor);
}

void COSXPlatformServices::ConvertWidgetPointToScreen(const IWidget&, Core::C2DPoint&)
{
}

bool COSXPlatformServices::IsInKeyWindow(const IObject&)
{
	return false;
}

uint32_t COSXPlatformServices::GetSystemColor(int kind)
{
	return OSXGUIUtils::GetSystemColor(kind);
}

void EnsureApplicationLoaded()
{
	NSApplicationLoad();
	// Never destroyed: widgets may reach the service from exit-time destructors.
	static const bool s_Installed = (SetPlatformServices(new COSXPlatformServices()), true);
	(void)s_Installed;
}

// ---- entry points of PlatformServices.h that the platform serves itself

Core::C2DPoint GetMouseScreenPosition()
{
	return OSXGUIUtils::GetMouseScreenPosition();
}

void SetCurrentCursor(CFTypeHandle cursor)
{
	OSXGUIUtils::SetCursor(cursor);
}

CFTypeHandle GetCurrentCursor()
{
	return OSXGUIUtils::GetCurrentCursor();
}

void ConvertScreenToView(void* view, Core::C2DPoint& point)
{
	OSXGUIUtils::ScreenToView(view, point);
}

} // namespace GUI
} // namespace Pellix
