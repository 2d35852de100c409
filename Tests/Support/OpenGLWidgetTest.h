// OpenGL views over the windowing stand-in, for tests: a widget that logs its InitializeGL and Paint
// calls ("gl: Init 1", "gl: Paint 1", the number saying whether a context was current) into the AppKit
// test log and paints a red triangle on its clear colour, and a fixture that puts the OpenGL stand-in
// back to its defaults around each test.
#pragma once

#include "Platform/Pellix/GUI/OpenGL/COpenGLWidgetBase.h"
#include "StandIn/AppKit/OpenGL/Testing.h"
#include "Support/GLTriangleFrame.h"
#include "Support/NativeWidgetTest.h"

#include <GL/osmesa.h>

#include <string>

namespace PellixTest
{

class CLoggingGLWidget : public Pellix::GUI::OpenGL::COpenGLWidgetBase
{
public:
	explicit CLoggingGLWidget(std::string name = "gl", float clearRed = 0.0f, float clearGreen = 0.0f,
	                          float clearBlue = 1.0f)
	    : m_Name(std::move(name)), m_Clear{clearRed, clearGreen, clearBlue}
	{
	}

	void InitializeGL() override
	{
		Add("Init");
		SetUpTriangleFrame(GetSize().x, GetSize().y);
	}

	// The clear colour with a red triangle over the middle of the view.
	void Paint() override
	{
		Add("Paint");
		PaintTriangleFrame(m_Clear[0], m_Clear[1], m_Clear[2]);
	}

	id View() const { return static_cast<id>(GetNativeHandle()); }

private:
	void Add(const char* what)
	{
		CAppKitTest::Log().push_back(m_Name + ": " + what +
		                             (OSMesaGetCurrentContext() != nullptr ? " 1" : " 0"));
	}

	std::string m_Name;
	float m_Clear[3];
};

class COpenGLWidgetTest : public CAppKitTest
{
protected:
	COpenGLWidgetTest() { StandIn::AppKit::Testing::GL::Reset(); }
	~COpenGLWidgetTest() override { StandIn::AppKit::Testing::GL::Reset(); }
};

} // namespace PellixTest
