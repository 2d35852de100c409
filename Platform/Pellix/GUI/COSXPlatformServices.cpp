#include "Platform/Pellix/GUI/COSXPlatformServices.h"
#include "Platform/Pellix/GUI/CLightWidgetAdapter.h"

#include "Pellix/GUI/CWidgetRoot.h"
#include "Pellix/GUI/CWindowRoot.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "StandIn/ObjC/ObjCMessage.h"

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

void COSXPlatformServices::ConvertWidgetPointToScreen(const IWidget& widget, Core::C2DPoint& point)
{
	OSXGUIUtils::ViewToScreen(widget.GetNativeHandle(), point);
}

bool COSXPlatformServices::IsInKeyWindow(const IObject& object)
{
	return OSXGUIUtils::IsKeyWindow(object.GetNativeWindow());
}

void COSXPlatformServices::CenterWindow(IWindow& window)
{
	static const SEL s_Center = sel_registerName("center");
	msg<void>(static_cast<id>(OSXGUIUtils::CastToWindow(window.GetNativeHandle())), s_Center);
}

uint32_t COSXPlatformServices::GetSystemColor(int kind)
{
	return OSXGUIUtils::GetSystemColor(kind);
}

namespace
{
// The service installed for as long as the module is loaded. Made by the first widget or window, it
// goes after them at unload (a module copy leaves nothing of its own behind); what asks afterwards
// gets the defaults.
class CInstalledServices
{
public:
	CInstalledServices()
	    : m_Previous(SetPlatformServices(&m_Services)), m_PreviousHostMaker(SetLightWidgetHostMaker(&m_HostMaker))
	{
	}
	CInstalledServices(const CInstalledServices&) = delete;
	CInstalledServices& operator=(const CInstalledServices&) = delete;
	~CInstalledServices()
	{
		IPlatformServices* current = SetPlatformServices(m_Previous);
		// A service installed after this one stays.
		if (current != &m_Services)
			SetPlatformServices(current);
		ILightWidgetHostMaker* currentMaker = SetLightWidgetHostMaker(m_PreviousHostMaker);
		if (currentMaker != &m_HostMaker)
			SetLightWidgetHostMaker(currentMaker);
	}

private:
	COSXPlatformServices m_Services;
	IPlatformServices* m_Previous;
	CLightWidgetAdapter::CHostMaker m_HostMaker;
	ILightWidgetHostMaker* m_PreviousHostMaker;
};
} // namespace

void EnsureApplicationLoaded()
{
	NSApplicationLoad();
	static CInstalledServices s_Installed;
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

bool IsWindowOpaque(void* window)
{
	if (IWindow* framework = GetWindowFromNativeWindow(window))
		return !framework->IsTransparent();
	return OSXGUIUtils::IsWindowOpaque(window);
}

void SetWindowAlpha(void* window, float alpha)
{
	if (IWindow* framework = GetWindowFromNativeWindow(window))
		framework->SetOpacity(alpha);
	else
		OSXGUIUtils::SetWindowAlpha(window, alpha);
}

// The parent widget takes the child: its AddChildWidget moves the child's view into its own.
void SetNativeParent(void* view, void* parent)
{
	IWidget* child = GetWidgetFromNativeView(view);
	IWidget* parentWidget = GetWidgetFromNativeView(parent);
	if (child != nullptr && parentWidget != nullptr)
		parentWidget->AddChildWidget(child);
	else
		OSXGUIUtils::SetViewParent(view, parent);
}

} // namespace GUI
} // namespace Pellix
