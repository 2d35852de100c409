/*
 * Checks the OpenGL widget over the StandIn AppKit layer with OSMesa behind it. It covers which
 * pixel formats the widget requests and how it falls back, the renderer strings it records, and
 * when its Init and Paint run. It also covers where its frame lands in the window, the messages
 * its context receives, and how it behaves with no context, after its own destruction and at zero
 * size. The fixture makes a 120 by 80 window with a parent widget, and each test places
 * CLoggingGLWidget instances in it. The tests read pixels through a display of the window and
 * compare the shared log of gl: and ctx: lines.
 */
#include "Support/OpenGLWidgetTest.h"
#include "StandIn/AppKit/OpenGL/Testing.h"
#include "Support/OSMesaContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using PellixTest::CAppKitTest;
using PellixTest::CLoggingGLWidget;
using PellixTest::CTestWidget;
using PellixTest::Sel;
namespace Testing = StandIn::AppKit::Testing;
typedef std::vector<std::string> Lines;
typedef std::vector<std::vector<uint32_t>> Lists;

constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBackground = 0xECECEC;

// kFourSamples and kTwoSamples differ in one entry only, and kNoMultisampling is shorter. The
// fallback test expects them to be requested in this order.
const std::vector<uint32_t> kFourSamples = {73, 5, 72, 12, 32, 55, 1, 56, 4, 0};
const std::vector<uint32_t> kTwoSamples = {73, 5, 72, 12, 32, 55, 1, 56, 2, 0};
const std::vector<uint32_t> kNoMultisampling = {73, 5, 12, 32, 0};

// A window with a plain parent widget over its content, in which the tests make their OpenGL widgets.
class OpenGLWidget : public PellixTest::COpenGLWidgetTest
{
protected:
	OpenGLWidget()
	{
		m_Window = NewWindow(NSMakeRect(0, 0, 120, 80));
		m_Parent.SetSize(C2DPoint(120, 80));
		m_Parent.CreateIn(ContentView(m_Window));
	}

	// The widget at (x, y) with the size, made in the parent.
	bool Place(CLoggingGLWidget& widget, int x, int y, int width, int height)
	{
		widget.SetPosition(C2DPoint(x, y));
		widget.SetSize(C2DPoint(width, height));
		return widget.Create(&m_Parent);
	}

	// Display what is marked and read one pixel, checking that no context is left current.
	uint32_t Pixel(int x, int y)
	{
		const uint32_t pixel = Testing::GetPixel(m_Window, x, y);
		EXPECT_EQ(OSMesaGetCurrentContext(), nullptr);
		return pixel;
	}

	id m_Window = nullptr;
	CTestWidget m_Parent;
};

TEST_F(OpenGLWidget, PixelFormatsFallBackFromFourSamplesToTwoToNoneThenToNoContext)
{
	const struct
	{
		const char* name;
		int samples;
		bool available;
		Lists lists;
		bool context;
	} cases[] = {{"four samples", 4, true, {kFourSamples}, true},
	             {"two samples", 2, true, {kFourSamples, kTwoSamples}, true},
	             {"no multisampling", 0, true, {kFourSamples, kTwoSamples, kNoMultisampling}, true},
	             {"nothing available", 4, false, {kFourSamples, kTwoSamples, kNoMultisampling}, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Reset clears what earlier cases recorded, so AttributeLists holds only this widget's
		// requests. The widget stops at the first list that is accepted. With nothing available it
		// tries all three and ends without a context, yet Create still succeeds.
		Testing::GL::Reset();
		Testing::GL::SetSupportedSamples(c.samples);
		Testing::GL::SetAvailable(c.available);
		CLoggingGLWidget widget;
		ASSERT_TRUE(Place(widget, 10, 10, 32, 24));
		EXPECT_EQ(Testing::GL::AttributeLists(), c.lists);
		EXPECT_EQ(widget.GetContext() != nullptr, c.context);
	}
}

TEST_F(OpenGLWidget, TheRenderersStringsAreOSMesasOnceCreatedBeforeAnyDrawing)
{
	std::string vendor, renderer, version;
	{
		PellixTest::COSMesaContext reference(1, 1);
		ASSERT_TRUE(reference.MakeCurrent());
		vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
		renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
		version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
		PellixTest::COSMesaContext::ClearCurrent();
	}
	CLoggingGLWidget widget;
	// The strings are empty before creation. After Place they equal the reference context's
	// strings, with no drawing done and no context left current. The only log line is the Init
	// from creation.
	EXPECT_STREQ(widget.GetGLVendor(), "");
	ASSERT_TRUE(Place(widget, 0, 0, 16, 16));
	EXPECT_FALSE(vendor.empty());
	EXPECT_FALSE(renderer.empty());
	EXPECT_FALSE(version.empty());
	EXPECT_EQ(widget.GetGLVendor(), vendor);
	EXPECT_EQ(widget.GetGLRenderer(), renderer);
	EXPECT_EQ(widget.GetGLVersion(), version);
	EXPECT_EQ(OSMesaGetCurrentContext(), nullptr);
	EXPECT_EQ(TakeLog(), (Lines{"gl: Init 1"}));
}

TEST_F(OpenGLWidget, TheContextIsInitialisedOnCreationAndAtTheFirstDrawingOnlyThenEveryDrawingPaints)
{
	// Creation logs one Init, the first display logs another before its Paint, and a resize before
	// that display adds one more. Later invalidations only paint. A later resize initialises
	// again, and the paint waits for the next display.
	const struct
	{
		const char* name;
		bool resizeFirst;
		Lines first;
	} cases[] = {
	    {"create, display", false, {"gl: Init 1", "gl: Init 1", "gl: Paint 1"}},
	    {"create, resize, display", true, {"gl: Init 1", "gl: Init 1", "gl: Init 1", "gl: Paint 1"}}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		TakeLog();
		CLoggingGLWidget widget;
		ASSERT_TRUE(Place(widget, 10, 10, 32, 24));
		// Neither creation nor a resize may leave the context current.
		EXPECT_EQ(OSMesaGetCurrentContext(), nullptr);
		if (c.resizeFirst)
			widget.SetSize(C2DPoint(40, 30));
		EXPECT_EQ(OSMesaGetCurrentContext(), nullptr);
		Pixel(0, 0);
		EXPECT_EQ(TakeLog(), c.first);
		for (int i = 0; i < 2; ++i)
		{
			widget.Invalidate();
			Pixel(0, 0);
			EXPECT_EQ(TakeLog(), (Lines{"gl: Paint 1"}));
		}
		widget.SetSize(C2DPoint(20, 20));
		EXPECT_EQ(OSMesaGetCurrentContext(), nullptr);
		Pixel(0, 0);
		EXPECT_EQ(TakeLog(), (Lines{"gl: Init 1", "gl: Paint 1"}));
	}
}

TEST_F(OpenGLWidget, TheFrameShowsInTheWindowAndEachWidgetFillsOnlyItsOwnArea)
{
	// The first widget keeps its default colours and the second is given green. In each case a
	// widget's centre reads red, its border pixels take its other colour, and one pixel past each
	// edge is the background. For example, the blue widget spans x 10 to 49 and y 10 to 39, and
	// (55, 30) lies between the two widgets.
	CLoggingGLWidget blue("a");
	CLoggingGLWidget green("b", 0.0f, 1.0f, 0.0f);
	ASSERT_TRUE(Place(blue, 10, 10, 40, 30));
	ASSERT_TRUE(Place(green, 60, 20, 50, 40));
	const struct
	{
		int x, y;
		uint32_t pixel;
	} cases[] = {{30, 25, kRed},         {10, 10, kBlue},       {49, 10, kBlue},       {10, 39, kBlue},
	             {49, 39, kBlue},        {9, 10, kBackground},  {50, 10, kBackground}, {10, 40, kBackground},
	             {85, 40, kRed},         {60, 20, kGreen},      {109, 59, kGreen},     {59, 20, kBackground},
	             {110, 59, kBackground}, {60, 19, kBackground}, {60, 60, kBackground}, {55, 30, kBackground}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
		EXPECT_EQ(Pixel(c.x, c.y), c.pixel);
	}
}

// A context class that logs the messages the widget sends it after its creation.
class OpenGLWidgetMessages : public OpenGLWidget
{
protected:
	// Installed on the subclass for update, clearDrawable and dealloc. It records the selector,
	// then sends the same message to the NSOpenGLContext implementation so the context still does
	// its work, including its deallocation.
	static void Log(id self, SEL cmd)
	{
		CAppKitTest::Log().push_back(std::string("ctx: ") + sel_getName(cmd));
		const objc_super super{self, objc_getClass("NSOpenGLContext")};
		msgSuper<void>(&super, cmd);
	}

	static Class LoggingClass()
	{
		// Built and registered once per process under a fixed name, because allocating a second
		// class pair with that name would fail.
		static const Class s_Class = []
		{
			Class cls =
			    objc_allocateClassPair(objc_getClass("NSOpenGLContext"), "TestKit_LoggingGLContext", 0);
			for (const char* name : {"update", "clearDrawable", "dealloc"})
				class_addMethod(cls, Sel(name), reinterpret_cast<IMP>(&Log), "v@:");
			objc_registerClassPair(cls);
			return cls;
		}();
		return s_Class;
	}

	static void Watch(const CLoggingGLWidget& widget)
	{
		// Swapping the class of the live context means only its later messages are logged. The
		// subclass adds no instance variables, so the object's layout still fits.
		object_setClass(widget.GetContext(), LoggingClass());
	}
};

TEST_F(OpenGLWidgetMessages, AMoveToAnotherWindowUpdatesTheContext)
{
	CLoggingGLWidget widget;
	ASSERT_TRUE(Place(widget, 0, 0, 16, 16));
	Pixel(0, 0);
	Watch(widget);
	id other = NewWindow(NSMakeRect(200, 0, 120, 80));
	TakeLog();
	// Out of the first window, then into the other.
	msg<void>(ContentView(other), Sel("addSubview:"), widget.View());
	// The move sends one update as the view leaves the first window and one as it joins the other.
	// Displaying the other window then updates once more before painting the red centre.
	EXPECT_EQ(TakeLog(), (Lines{"ctx: update", "ctx: update"}));
	EXPECT_EQ(Testing::GetPixel(other, 8, 8), kRed);
	EXPECT_EQ(TakeLog(), (Lines{"ctx: update", "gl: Paint 1"}));
}

TEST_F(OpenGLWidgetMessages, DestructionDetachesThenReleasesAndLeavesNoObjectBehind)
{
	const Class contextClass = objc_getClass("NSOpenGLContext");
	const Class formatClass = objc_getClass("NSOpenGLPixelFormat");
	// Live counts taken before the widget exists. Afterwards each count must return to its value,
	// and the view class must lose exactly the one view the widget made.
	const long contexts = StandIn::ObjC::GetLiveInstanceCount(LoggingClass());
	const long plainContexts = StandIn::ObjC::GetLiveInstanceCount(contextClass);
	const long formats = StandIn::ObjC::GetLiveInstanceCount(formatClass);
	Class viewClass = nullptr;
	long views = 0;
	{
		CLoggingGLWidget widget;
		ASSERT_TRUE(Place(widget, 0, 0, 16, 16));
		Pixel(0, 0);
		viewClass = object_getClass(widget.View());
		views = StandIn::ObjC::GetLiveInstanceCount(viewClass);
		Watch(widget);
		TakeLog();
	}
	// The context is detached from its view before it is released.
	EXPECT_EQ(TakeLog(), (Lines{"ctx: clearDrawable", "ctx: dealloc"}));
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(LoggingClass()), contexts);
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(contextClass), plainContexts);
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(formatClass), formats);
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(viewClass), views - 1);
}

TEST_F(OpenGLWidgetMessages, AWidgetMadeAgainGetsANewContextAndTheOldOneGoes)
{
	CLoggingGLWidget widget;
	ASSERT_TRUE(Place(widget, 0, 0, 16, 16));
	Pixel(0, 0);
	Watch(widget);
	TakeLog();
	// Creating again replaces the context. The watched old context is detached and then released
	// as its last messages. No instance of the logging class remains, since the new context is a
	// plain one.
	ASSERT_TRUE(widget.Create(&m_Parent));
	Lines log;
	for (const std::string& line : TakeLog())
		if (line.compare(0, 4, "ctx:") == 0)
			log.push_back(line);
	ASSERT_GE(log.size(), 2u);
	EXPECT_EQ(Lines(log.end() - 2, log.end()), (Lines{"ctx: clearDrawable", "ctx: dealloc"}));
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(LoggingClass()), 0);
	EXPECT_NE(widget.GetContext(), nullptr);
	EXPECT_EQ(Pixel(8, 8), kRed);
}

TEST_F(OpenGLWidget, WithoutAnyPixelFormatTheWidgetWorksAndDrawsNothingWithoutOpenGLCalls)
{
	// This is set before creation, so no pixel format is found.
	Testing::GL::SetAvailable(false);
	CLoggingGLWidget widget;
	ASSERT_TRUE(Place(widget, 10, 10, 32, 24));
	EXPECT_EQ(widget.GetContext(), nullptr);
	EXPECT_STREQ(widget.GetGLVendor(), "");
	EXPECT_STREQ(widget.GetGLRenderer(), "");
	EXPECT_STREQ(widget.GetGLVersion(), "");
	EXPECT_FALSE(widget.MakeCurrentContext());
	EXPECT_EQ(Pixel(26, 22), kBackground);
	widget.SetSize(C2DPoint(40, 30));
	widget.Invalidate();
	EXPECT_EQ(Pixel(26, 22), kBackground);
	// No Init or Paint is logged at any point, so no OpenGL call was made.
	EXPECT_EQ(TakeLog(), Lines{});
	// Still a widget: its view follows the record.
	EXPECT_EQ(msg<NSRect>(widget.View(), Sel("frame")).size.width, 40.0);
	widget.SetVisible(false);
	EXPECT_NE(msg<BOOL>(widget.View(), Sel("isHidden")), NO);
}

TEST_F(OpenGLWidget, AViewThatOutlivesItsWidgetDrawsAsAPlainView)
{
	id view = nullptr;
	{
		CLoggingGLWidget widget;
		ASSERT_TRUE(Place(widget, 10, 10, 32, 24));
		Pixel(0, 0);
		// The extra retain keeps the view alive after the widget is destroyed.
		view = CFRetain(widget.View());
	}
	TakeLog();
	msg<void>(ContentView(m_Window), Sel("addSubview:"), view);
	msg<void>(view, Sel("setNeedsDisplay:"), YES);
	// Displayed again with no widget behind it, the view draws nothing of its own and logs
	// nothing, so the window background shows through.
	EXPECT_EQ(Pixel(26, 22), kBackground);
	EXPECT_EQ(TakeLog(), Lines{});
	msg<void>(view, Sel("removeFromSuperview"));
	CFRelease(view);
}

TEST_F(OpenGLWidget, AZeroSizedViewKeepsAOnePixelBufferAndStillInitialisesWithAContext)
{
	CLoggingGLWidget widget;
	ASSERT_TRUE(Place(widget, 10, 10, 32, 24));
	Pixel(0, 0);
	TakeLog();
	// Resizing to zero initialises again with the context kept, and a display then shows only the
	// background. Growing to 16 by 16 draws red at its centre, which is (10 + 8, 10 + 8) in the
	// window.
	widget.SetSize(C2DPoint(0, 0));
	EXPECT_EQ(TakeLog(), (Lines{"gl: Init 1"}));
	msg<void>(widget.View(), Sel("display"));
	EXPECT_EQ(Pixel(26, 22), kBackground);
	widget.SetSize(C2DPoint(16, 16));
	EXPECT_EQ(Pixel(18, 18), kRed);
	EXPECT_EQ(TakeLog(), (Lines{"gl: Init 1", "gl: Paint 1"}));
}

} // namespace
