// Native controls over the windowing stand-in, for tests: a 300 × 200 key window whose content holds a
// host widget over all of it, user clicks on a control, the title and state of a native control.
#pragma once

#include "Platform/Pellix/GUI/COSXPlatformServices.h"
#include "Support/NativeWidgetTest.h"

#include <string>

namespace PellixTest
{

class CNativeControlTest : public CAppKitTest
{
protected:
	CNativeControlTest() : m_Window(NewWindow(NSMakeRect(0, 0, 300, 200)))
	{
		Pellix::GUI::EnsureApplicationLoaded();
		m_Host.SetSize(Pellix::Core::C2DPoint(300, 200));
		m_Host.CreateIn(ContentView(m_Window));
	}

	// A press and a release of the left button in the middle of the widget.
	void UserClick(const Pellix::GUI::IWidget& widget)
	{
		const Pellix::Core::C2DPoint size = widget.GetSize();
		const NSPoint at = InWindow(widget, Pellix::Core::C2DPoint(size.x / 2, size.y / 2));
		StandIn::AppKit::Testing::InjectMouse(m_Window, NSLeftMouseDown, at);
		StandIn::AppKit::Testing::InjectMouse(m_Window, NSLeftMouseUp, at);
	}

	static id View(const Pellix::GUI::IWidget& widget) { return static_cast<id>(widget.GetNativeHandle()); }

	// The UTF-8 text of an NSString answer; "(nil)" for nil.
	static std::string Text(id string)
	{
		return string != nullptr ? msg<const char*>(string, Sel("UTF8String")) : "(nil)";
	}
	static std::string Title(id control) { return Text(msg<id>(control, Sel("title"))); }

	id m_Window;
	CTestWidget m_Host;
};

} // namespace PellixTest
