// One screen, the main one: 1920 × 1080 unless a test sets another frame.
#include "StandIn/AppKit/AppKitState.h"


namespace StandIn
{
namespace AppKit
{

namespace
{
// The one screen object, created by InstallScreen; it stays null until that runs.
id s_Screen = nullptr;

id MainScreen(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return s_Screen;
}

id Screens(id, SEL cmd)
{
	CheckGUIThread(cmd);
	// Always a one-element array holding that same screen.
	return NewAutoreleasedArray({s_Screen});
}

NSRect Frame(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return App().m_ScreenFrame;
}
} // namespace

id GetScreen()
{
	return s_Screen;
}

void InstallScreen(Class screen)
{
	s_Screen = class_createInstance(screen, 0);
	AddClassMethod(screen, "mainScreen", reinterpret_cast<IMP>(&MainScreen), "@@:");
	AddClassMethod(screen, "screens", reinterpret_cast<IMP>(&Screens), "@@:");
	AddMethod(screen, "frame", reinterpret_cast<IMP>(&Frame), "{CGRect={CGPoint=dd}{CGSize=dd}}@:");
	// visibleFrame shares the frame implementation, so it returns the whole screen frame with
	// nothing kept back.
	AddMethod(screen, "visibleFrame", reinterpret_cast<IMP>(&Frame), "{CGRect={CGPoint=dd}{CGSize=dd}}@:");
}

} // namespace AppKit
} // namespace StandIn
