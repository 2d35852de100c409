// The 3-D viewer as a native widget over the windowing stand-in: its scene drawn into the view, its
// projection at the widget's size, the mouse reaching its view through injected events, and its
// behaviour without any OpenGL context.

#include "DataModel/Objects/ScopedListener.h"
#include "Support/OSMesaContext.h"
#include "Support/OpenGLWidgetTest.h"

#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/GUI/OpenGL/C3DCompositeObject.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Pellix/SkinEngine/View3DPropertyPublishers.h"
#include "Platform/Pellix/GUI/OpenGL/CGUI3DObjectViewer.h"
#include "StandIn/AppKit/OpenGL/Testing.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <memory>
#include <string>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::GUI::OpenGL::C3DCompositeObject;
using Pellix::GUI::OpenGL::CGUI3DObjectViewer;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;
using PellixTest::CTestWidget;
namespace Testing = StandIn::AppKit::Testing;

// kRed is the colour CSquareObject draws at full opacity, so a pixel reading exactly kRed means
// the square covers that pixel unblended.
constexpr uint32_t kRed = 0xFF0000;
// The colour the window shows where no OpenGL frame lands. The tests without a pixel format, and
// those after the viewer is destroyed, expect it inside the viewer's area.
constexpr uint32_t kBackground = 0xECECEC;
// The view's clear colour, transparent black, as the view's area of the window holds it.
constexpr uint32_t kClear = 0x000000;

// A square of side 2 around its origin in z = 0, in red at the object's opacity; records its
// destruction into the log.
class CSquareObject : public C3DCompositeObject
{
public:
	// The log may be null, and then destruction records nothing. The fixture passes its own log so
	// that the viewer's ownership of the scene can be checked.
	explicit CSquareObject(CEventRecorder* log = nullptr) : m_Log(log) {}
	~CSquareObject() override
	{
		if (m_Log != nullptr)
			m_Log->Record("~square");
	}
	// The vertices are in the object's local space. The first test relies on offsets and
	// visibility, set on this object or on its parent, moving or hiding them.
	void DrawContent() override
	{
		glColor4f(1.0f, 0.0f, 0.0f, GetOpacity());
		glBegin(GL_QUADS);
		glVertex3f(-1.0f, -1.0f, 0.0f);
		glVertex3f(1.0f, -1.0f, 0.0f);
		glVertex3f(1.0f, 1.0f, 0.0f);
		glVertex3f(-1.0f, 1.0f, 0.0f);
		glEnd();
	}

private:
	// Not owned, and may be null.
	CEventRecorder* m_Log;
};

// A window with a parent widget, and a viewer whose scene is one square, 5 units away as a skin
// sets it up (default position, then a reset).
class GUI3DObjectViewer : public PellixTest::COpenGLWidgetTest
{
protected:
	// The window is 120 by 80, and the viewer sits at (10, 10) with 64 by 32 pixels inside the
	// parent. That is why Pixel adds 10 to each coordinate, and why (32, 16) is the viewer's
	// centre.
	GUI3DObjectViewer() : m_Window(NewWindow(NSMakeRect(0, 0, 120, 80)))
	{
		m_Parent.SetSize(C2DPoint(120, 80));
		m_Parent.CreateIn(ContentView(m_Window));
		// Root and square go to the viewer as raw pointers and the fixture never deletes them. The
		// destruction test shows that the viewer deletes the scene.
		m_Root = new C3DCompositeObject;
		m_Square = new CSquareObject(&m_Log);
		m_Root->AddChild(m_Square);
		m_Viewer.reset(new CGUI3DObjectViewer(m_Root));
		// The default distance must be set before ResetView, which is what places the view at z =
		// -5. The right-click reset later returns to this same value.
		m_Viewer->SetDefaultPositionZ(-5.0f);
		m_Viewer->ResetView();
		m_Viewer->SetPosition(C2DPoint(10, 10));
		m_Viewer->SetSize(C2DPoint(64, 32));
	}

	// Creation is left to each test, so that listeners or OpenGL availability can be set up first.
	bool Create() { return m_Viewer->Create(&m_Parent); }

	// Display what is marked and read one pixel of the viewer, checking that no context is left current.
	uint32_t Pixel(int x, int y)
	{
		const uint32_t pixel = Testing::GetPixel(m_Window, 10 + x, 10 + y);
		EXPECT_EQ(OSMesaGetCurrentContext(), nullptr);
		return pixel;
	}

	void Mouse(NSEventType type, int x, int y, NSUInteger flags = 0)
	{
		// Coordinates are in the viewer's own space. InWindow maps them into the window before the
		// event is injected.
		Testing::InjectMouse(m_Window, type, PellixTest::InWindow(*m_Viewer, C2DPoint(x, y)), flags);
	}

	id m_Window;
	CTestWidget m_Parent;
	CEventRecorder m_Log;
	C3DCompositeObject* m_Root;
	CSquareObject* m_Square;
	std::unique_ptr<CGUI3DObjectViewer> m_Viewer;
};

TEST_F(GUI3DObjectViewer, TheVisibleSceneIsDrawnAndEveryChangeInItRedrawsTheView)
{
	ASSERT_TRUE(Create());
	// Each step applies its change on top of the earlier ones. At the last step the square's
	// offset of -2 and the root's offset of +2 cancel, which brings the square back over the
	// centre. Moving the square 2 units left takes it off the centre and over the column 16 pixels
	// left of it.
	const struct
	{
		const char* name;
		void (*change)(C3DCompositeObject& root, CSquareObject& square);
		uint32_t centre;
		uint32_t left;
	} steps[] = {
	    {"as made", [](C3DCompositeObject&, CSquareObject&) {}, kRed, kClear},
	    {"square moved left",
	     [](C3DCompositeObject&, CSquareObject& square) { square.SetOffset(-2.0f, 0.0f, 0.0f); }, kClear,
	     kRed},
	    {"square hidden", [](C3DCompositeObject&, CSquareObject& square) { square.SetVisible(false); },
	     kClear, kClear},
	    {"square shown", [](C3DCompositeObject&, CSquareObject& square) { square.SetVisible(true); }, kClear,
	     kRed},
	    {"root hidden", [](C3DCompositeObject& root, CSquareObject&) { root.SetVisible(false); }, kClear,
	     kClear},
	    {"root shown, moved back",
	     [](C3DCompositeObject& root, CSquareObject&)
	     {
		     root.SetVisible(true);
		     root.SetOffset(2.0f, 0.0f, 0.0f);
	     },
	     kRed, kClear},
	};
	for (const auto& step : steps)
	{
		SCOPED_TRACE(step.name);
		// There is no explicit invalidate here. The change itself must mark the view, or the pixel
		// read would show the previous frame.
		step.change(*m_Root, *m_Square);
		EXPECT_EQ(Pixel(32, 16), step.centre);
		EXPECT_EQ(Pixel(16, 16), step.left);
	}
}

TEST_F(GUI3DObjectViewer, TheProjectionFollowsTheWidgetSizeAndTheRenderersStringsStayOSMesas)
{
	std::string vendor;
	{
		// A separate OSMesa context supplies the vendor string that the viewer's recorded one is
		// compared with. It is cleared again so that no context stays current.
		PellixTest::COSMesaContext reference(1, 1);
		ASSERT_TRUE(reference.MakeCurrent());
		vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
		PellixTest::COSMesaContext::ClearCurrent();
	}
	ASSERT_TRUE(Create());
	// Draws once, so that the projection read below is the one left by a real frame.
	Pixel(0, 0);
	EXPECT_EQ(m_Viewer->GetGLVendor(), vendor);

	// The context must be current to read its matrices. It is cleared before any later Pixel call,
	// which expects no current context.
	ASSERT_TRUE(m_Viewer->MakeCurrentContext());
	double projection[16] = {};
	glGetDoublev(GL_PROJECTION_MATRIX, projection);
	// GLU must reach the same OpenGL as the context: its calls would otherwise go nowhere.
	const std::string current = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
	int viewport[4] = {};
	glGetIntegerv(GL_VIEWPORT, viewport);
	m_Viewer->ClearCurrentContext();

	EXPECT_EQ(current, vendor);
	// projection[0] is projection[5] divided by the aspect 64 / 32 = 2 (2.41421366 / 2 =
	// 1.20710683). This shows the matrix follows the widget's size, and the viewport likewise
	// covers 64 by 32 pixels.
	EXPECT_NEAR(projection[0], 1.20710683, 1e-6);
	EXPECT_NEAR(projection[5], 2.41421366, 1e-6);
	EXPECT_NEAR(projection[10], -1.002002, 1e-6);
	EXPECT_NEAR(projection[14], -0.2002002, 1e-6);
	EXPECT_EQ(viewport[2], 64);
	EXPECT_EQ(viewport[3], 32);
}

TEST_F(GUI3DObjectViewer, TheMouseTurnsPansMovesAndResetsTheViewInsideOneGestureEach)
{
	CEventRecorder log;
	Pellix::GUI::OpenGL::COpenGLViewTransform& view = m_Viewer->GetViewTransform();
	// One listener per coordinate, plus the capture's start and end, all write to one log, so each
	// gesture's events are checked in order.
	CScopedListener listeners[] = {{view.GetPositionXChangedEvent(), log, "PX"},
	                               {view.GetPositionYChangedEvent(), log, "PY"},
	                               {view.GetPositionZChangedEvent(), log, "PZ"},
	                               {view.GetRotationXChangedEvent(), log, "RX"},
	                               {view.GetRotationYChangedEvent(), log, "RY"},
	                               {view.GetRotationZChangedEvent(), log, "RZ"},
	                               {view.GetViewCapture().GetCaptureStartedEvent(), log, "S"},
	                               {view.GetViewCapture().GetCaptureEndedEvent(), log, "E"}};
	ASSERT_TRUE(Create());
	EXPECT_EQ(Pixel(32, 16), kRed);

	// A plain left drag rotates. The press opens a capture, and a single drag fires an event for
	// every rotation axis, though only y is expected to move.
	Mouse(NSLeftMouseDown, 32, 16);
	Mouse(NSLeftMouseDragged, 44, 16);
	EXPECT_EQ(log.TakeLog(), "S, RX, RY, RZ");
	// The stored angles are those that OpenGL applies negated: a drag to the right turns the scene
	// about y, to a negative stored angle.
	EXPECT_LT(m_Viewer->GetRotationY(), -1.0f);
	EXPECT_NEAR(m_Viewer->GetRotationX(), 0.0f, 1e-3f);

	// Control turns the same drag into a pan, and moving up by 6 pixels raises PositionY. No new S
	// appears: the pan stays inside the capture the press opened, and only the release ends it.
	Mouse(NSLeftMouseDragged, 44, 10, NSControlKeyMask);
	EXPECT_EQ(log.TakeLog(), "PY") << "a vertical pan moves y only";
	EXPECT_GT(m_Viewer->GetPositionY(), 0.0f);
	Mouse(NSLeftMouseUp, 44, 10);
	EXPECT_EQ(log.TakeLog(), "E");

	// Each scroll is a gesture of its own, with one PZ between start and end. The expected values
	// fit 0.3 per scroll unit, and a tenth of that with Shift: -5.0 - 1.0 × 0.3 = -5.3, then -5.3
	// + 2.0 × 0.03 = -5.24.
	Testing::InjectScroll(m_Window, PellixTest::InWindow(*m_Viewer, C2DPoint(32, 16)), 1.0);
	EXPECT_EQ(log.TakeLog(), "S, PZ, E");
	EXPECT_FLOAT_EQ(m_Viewer->GetPositionZ(), -5.3f);
	Testing::InjectScroll(m_Window, PellixTest::InWindow(*m_Viewer, C2DPoint(32, 16)), -2.0, NSShiftKeyMask);
	EXPECT_EQ(log.TakeLog(), "S, PZ, E");
	EXPECT_FLOAT_EQ(m_Viewer->GetPositionZ(), -5.24f);

	// A right click resets all six coordinates inside one capture, with the distance back to the
	// default of -5. The square is then drawn at the centre again.
	Mouse(NSRightMouseDown, 32, 16);
	Mouse(NSRightMouseUp, 32, 16);
	EXPECT_EQ(log.TakeLog(), "S, PX, PY, PZ, RX, RY, RZ, E");
	EXPECT_EQ(m_Viewer->GetRotationY(), 0.0f);
	EXPECT_EQ(m_Viewer->GetPositionY(), 0.0f);
	EXPECT_EQ(m_Viewer->GetPositionZ(), -5.0f);
	EXPECT_EQ(Pixel(32, 16), kRed);
}

TEST_F(GUI3DObjectViewer, WithoutAnyPixelFormatItDrawsNothingAndDragsChangeNothing)
{
	// This is set before Create, so the viewer finds no pixel format and gets no context.
	Testing::GL::SetAvailable(false);
	CEventRecorder log;
	CScopedListener started(m_Viewer->GetViewCapture().GetCaptureStartedEvent(), log, "S");
	CScopedListener ended(m_Viewer->GetViewCapture().GetCaptureEndedEvent(), log, "E");
	CScopedListener rotated(m_Viewer->GetRotationYChangedEvent(), log, "RY");
	CScopedListener panned(m_Viewer->GetPositionYChangedEvent(), log, "PY");
	ASSERT_TRUE(Create());
	EXPECT_STREQ(m_Viewer->GetGLVendor(), "");
	EXPECT_EQ(Pixel(32, 16), kBackground);

	// The drag still opens and closes a capture, but neither the rotation nor the pan changes a
	// value or fires its event.
	Mouse(NSLeftMouseDown, 32, 16);
	Mouse(NSLeftMouseDragged, 44, 16);
	Mouse(NSLeftMouseDragged, 44, 10, NSControlKeyMask);
	Mouse(NSLeftMouseUp, 44, 10);
	EXPECT_EQ(log.TakeLog(), "S, E");
	EXPECT_EQ(m_Viewer->GetRotationY(), 0.0f);
	EXPECT_EQ(m_Viewer->GetPositionY(), 0.0f);
	// A change to the scene draws nothing either, and the viewer's area keeps the window
	// background.
	m_Square->SetOffset(1.0f, 0.0f, 0.0f);
	EXPECT_EQ(Pixel(32, 16), kBackground);
}

TEST_F(GUI3DObjectViewer, DestroyingTheViewerInADragDeletesTheSceneAndLeavesTheWindowDrawable)
{
	ASSERT_TRUE(Create());
	EXPECT_EQ(Pixel(32, 16), kRed);
	const NSPoint release = PellixTest::InWindow(*m_Viewer, C2DPoint(40, 16));
	Mouse(NSLeftMouseDown, 32, 16);
	Mouse(NSLeftMouseDragged, 40, 16);
	// The viewer is invalidated and then destroyed in the middle of a drag. Destroying it deletes
	// the scene it owns, which the square records, and the next display must not reach the dead
	// viewer.
	m_Viewer->Invalidate();
	m_Viewer.reset();
	EXPECT_EQ(m_Log.TakeLog(), "~square");
	EXPECT_EQ(Pixel(32, 16), kBackground) << "the parent's area again";
	// The drag's release arrives after the viewer is gone, at the point where the viewer used to
	// be.
	Testing::InjectMouse(m_Window, NSLeftMouseUp, release);
}

TEST_F(GUI3DObjectViewer, ASkinModelReadsTheViewersTextsAndFollowsItsViewAsTheMouseChangesIt)
{
	ASSERT_TRUE(Create());
	Pellix::CoreUtilities::CMemMessageLog messages;
	Pellix::SkinEngine::CSkinModel model(nullptr, nullptr, &messages);
	// Exposes the three ids that the publications below make under the prefix v.
	for (const char* id : {"v.vendor", "v.transform.ry", "v.transform.tz"})
		model.GetExposure()->AddId(id);
	const Pellix::SkinEngine::SPublication where{&model, model.GetExposure(), "v", nullptr};
	ASSERT_TRUE(Pellix::SkinEngine::PublishGLVendor(where, *m_Viewer));
	ASSERT_TRUE(Pellix::SkinEngine::PublishViewRotation(where, m_Viewer->GetViewTransform(), 1));
	ASSERT_TRUE(Pellix::SkinEngine::PublishViewPosition(where, m_Viewer->GetViewTransform(), 2));
	using Pellix::SkinEngine::FindDynamicObject;
	auto* vendor =
	    FindDynamicObject<Pellix::DataModel::IConstCaptureString>(model.GetObjects(), "v.vendor", false);
	auto* rotation =
	    FindDynamicObject<Pellix::DataModel::ICaptureParam>(model.GetObjects(), "v.transform.ry", true);
	auto* distance =
	    FindDynamicObject<Pellix::DataModel::ICaptureParam>(model.GetObjects(), "v.transform.tz", true);
	ASSERT_NE(vendor, nullptr);
	ASSERT_NE(rotation, nullptr);
	ASSERT_NE(distance, nullptr);
	EXPECT_STREQ(vendor->GetValue(), m_Viewer->GetGLVendor());
	EXPECT_STRNE(vendor->GetValue(), "");
	// The published distance reads the -5 set by the fixture.
	EXPECT_EQ(distance->GetValue(), -5.0f);

	{
		CEventRecorder log;
		CScopedListener started(rotation->GetCaptureStartedEvent(), log, "S");
		CScopedListener changed(rotation->GetValueChangedEvent(), log, "V");
		CScopedListener ended(rotation->GetCaptureEndedEvent(), log, "E");
		// One drag is one capture on the parameter, with a single value change between start and
		// end, even though the view fired an event for each axis.
		Mouse(NSLeftMouseDown, 32, 16);
		Mouse(NSLeftMouseDragged, 44, 16);
		EXPECT_TRUE(rotation->IsCapturing());
		Mouse(NSLeftMouseUp, 44, 16);
		EXPECT_EQ(log.TakeLog(), "S, V, E");
		EXPECT_EQ(rotation->GetValue(), m_Viewer->GetRotationY());
		EXPECT_LT(rotation->GetValue(), -1.0f);
	}

	// The model's way back: the view turns and is drawn turned.
	rotation->SetValue(90.0f);
	EXPECT_FLOAT_EQ(m_Viewer->GetRotationY(), 90.0f);
	EXPECT_EQ(Pixel(32, 16), kClear) << "the square seen edge-on";
	// The distance flows back the same way.
	distance->SetValue(-6.0f);
	EXPECT_EQ(m_Viewer->GetPositionZ(), -6.0f);
	model.Clear();
}

TEST_F(GUI3DObjectViewer, AnOpenGLWidgetWithoutASceneOfItsOwnShowsThePyramidAndTheCube)
{
	// A bare widget with no scene of its own, placed where the viewer would be, so that Pixel's
	// offset of 10 still fits. The viewer is never created in this test, so only this widget draws
	// there.
	Pellix::GUI::OpenGL::COpenGLWidget widget;
	widget.SetDefaultPositionZ(-6.0f);
	widget.ResetView();
	widget.SetPosition(C2DPoint(10, 10));
	widget.SetSize(C2DPoint(64, 32));
	ASSERT_TRUE(widget.Create(&m_Parent));
	// The cube's red front face, right of the centre; the pyramid left of it; nothing at the corner.
	EXPECT_EQ(Pixel(44, 16), kRed);
	EXPECT_NE(Pixel(20, 18), kClear);
	EXPECT_EQ(Pixel(1, 1), kClear);
}

} // namespace
