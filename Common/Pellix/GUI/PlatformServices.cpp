/*
 * Routes each platform call of the toolkit to one service object: either the one installed by
 * SetPlatformServices or a built-in default. The default makes no cursor, leaves points and
 * windows as they are, and answers false and black. The free functions add two rules of their own:
 * a null cursor is never passed on for release, and colours are masked to 24 bits.
 */
#include "Pellix/GUI/PlatformServices.h"

namespace Pellix
{
namespace GUI
{

namespace
{

class CDefaultPlatformServices : public IPlatformServices
{
public:
	CFTypeHandle CreateSystemCursor(int) override { return nullptr; }
	CFTypeHandle GetDefaultCursor() override { return nullptr; }
	void ReleaseCursor(CFTypeHandle cursor) override { CFRelease(cursor); }
	void ConvertWidgetPointToScreen(const IWidget&, Core::C2DPoint&) override {}
	bool IsInKeyWindow(const IObject&) override { return false; }
	void CenterWindow(IWindow&) override {}
	uint32_t GetSystemColor(int) override { return 0; }
};

CDefaultPlatformServices g_DefaultServices;
// Null means the defaults answer; an installed service is not owned and has to stay alive for as
// long as it is installed.
IPlatformServices* g_Services = nullptr;

IPlatformServices& Services()
{
	return g_Services != nullptr ? *g_Services : g_DefaultServices;
}

} // namespace

IPlatformServices* SetPlatformServices(IPlatformServices* services)
{
	IPlatformServices* previous = g_Services;
	g_Services = services;
	return previous;
}

CFTypeHandle CreateSystemCursor(int id)
{
	return Services().CreateSystemCursor(id);
}

CFTypeHandle GetDefaultCursor()
{
	return Services().GetDefaultCursor();
}

void ReleaseCursor(CFTypeHandle cursor)
{
	// Because of this check, no service's ReleaseCursor, including the default's CFRelease, ever
	// receives null.
	if (cursor != nullptr)
		Services().ReleaseCursor(cursor);
}

void ConvertWidgetPointToScreen(const IWidget& widget, Core::C2DPoint& point)
{
	Services().ConvertWidgetPointToScreen(widget, point);
}

bool IsInKeyWindow(const IObject& object)
{
	return Services().IsInKeyWindow(object);
}

void CenterWindow(IWindow& window)
{
	Services().CenterWindow(window);
}

uint32_t GetSystemColor(int kind)
{
	// The mask drops any bits above the three colour bytes that a service may return.
	return Services().GetSystemColor(kind) & 0xFFFFFFu;
}

Graphics::CColor GetSystemColorRGB(int kind)
{
	// 0xBBGGRR.
	const uint32_t number = GetSystemColor(kind);
	// Red comes from the low byte, so 0x0000FF gives red 255, green 0 and blue 0.
	return Graphics::CColor(static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>((number >> 8) & 0xFF),
	                        static_cast<uint8_t>((number >> 16) & 0xFF));
}

} // namespace GUI
} // namespace Pellix
