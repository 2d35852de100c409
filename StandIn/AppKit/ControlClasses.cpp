// The classes of the controls, menus and file panels, built once when the library is loaded.
#include "StandIn/AppKit/ControlsState.h"

namespace StandIn
{
namespace AppKit
{

void InstallButtonClasses(const SControlClasses& classes);
void InstallPopUpButtonClasses(const SControlClasses& classes);
void InstallMenuClasses(const SControlClasses& classes);
void InstallPanelClasses(const SControlClasses& classes);

namespace
{
SControlClasses s_Classes{};

void Install()
{
	EnsureAppKitClasses();
	SControlClasses& c = s_Classes;
	const SClasses& base = Classes();
	c.m_Cell = MakeClass("NSCell", base.m_Object, "_cellState");
	c.m_ButtonCell = MakeClass("NSButtonCell", c.m_Cell, nullptr);
	c.m_PopUpButtonCell = MakeClass("NSPopUpButtonCell", c.m_ButtonCell, "_popUpState");
	c.m_Control = MakeClass("NSControl", base.m_View, "_controlState");
	c.m_Button = MakeClass("NSButton", c.m_Control, nullptr);
	c.m_PopUpButton = MakeClass("NSPopUpButton", c.m_Button, nullptr);
	c.m_Menu = MakeClass("NSMenu", base.m_Object, "_menuState");
	c.m_MenuItem = MakeClass("NSMenuItem", base.m_Object, "_menuItemState");
	c.m_SavePanel = MakeClass("NSSavePanel", base.m_Object, "_panelState");
	c.m_OpenPanel = MakeClass("NSOpenPanel", c.m_SavePanel, nullptr);
	InstallButtonClasses(c);
	InstallPopUpButtonClasses(c);
	InstallMenuClasses(c);
	InstallPanelClasses(c);
}

// The classes exist before any code of another module runs.
const bool s_Installed = (EnsureControlClasses(), true);
} // namespace

void EnsureControlClasses()
{
	static const bool s_Done = (Install(), true);
	(void)s_Done;
	(void)s_Installed;
}

const SControlClasses& ControlClasses()
{
	return s_Classes;
}

} // namespace AppKit
} // namespace StandIn
