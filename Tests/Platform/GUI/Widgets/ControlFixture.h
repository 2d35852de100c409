// The native controls' tests: a 300 × 200 key window whose content view holds the parent widget
// (300 × 200, unflipped) that each test creates its control in.
#pragma once

#include "Graphics/TestFonts.h"
#include "Support/NativeWidgetTest.h"

namespace PellixTest
{

class CControlTest : public CAppKitTest
{
protected:
	CControlTest() : m_Window(NewWindow(NSMakeRect(0, 0, 300, 200)))
	{
		InstallTestFonts();
		m_Parent.SetSize(Pellix::Core::C2DPoint(300, 200));
		m_Parent.CreateIn(ContentView(m_Window));
	}

	static id ViewOf(const Pellix::GUI::IWidget& widget) { return static_cast<id>(widget.GetNativeHandle()); }

	id m_Window;
	CTestWidget m_Parent;
};

} // namespace PellixTest
