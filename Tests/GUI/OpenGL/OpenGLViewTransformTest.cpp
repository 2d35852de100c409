// The view transform of the 3-D viewer: its model and events, the mouse rules, the rotation matrices
// and their inversion, the arcball, and the OpenGL set-up and frame, over an off-screen context.

#include "DataModel/Objects/ScopedListener.h"
#include "Support/GUIEvents.h"
#include "Support/OSMesaFixture.h"

#include "Pellix/GUI/OpenGL/COpenGLViewTransform.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::GUI::kModifierControl;
using Pellix::GUI::kModifierShift;
using Pellix::GUI::OpenGL::COpenGLViewTransform;
using Pellix::GUI::OpenGL::IOpenGLView;
using PellixTest::CEventRecorder;
using PellixTest::COSMesaContext;
using PellixTest::CScopedListener;
using PellixTest::CTestMouseEvent;
using PellixTest::CTestWheelEvent;

// The widget around the transform: its size, the test's context (or none), and a log of redraws
// and scene draws.
class CTestView : public IOpenGLView
{
public:
	// Only pointers are kept, so the context and log must outlive the view.
	CTestView(COSMesaContext& context, CEventRecorder& log) : m_Context(&context), m_Log(&log) {}

	C2DPoint GetViewSize() const override { return size; }
	// Clearing hasContext lets a test simulate a view whose GL context cannot be made current.
	bool MakeCurrentContext() override { return hasContext && m_Context->MakeCurrent(); }
	void ClearCurrentContext() override { COSMesaContext::ClearCurrent(); }
	// Redraw requests go to the same log as the transform's events, so tests see their order, e.g.
	// "R, RX".
	void Redraw() override { m_Log->Record("R"); }
	// The scene is one point at (1, 0, 0), so feedback shows where the transform moved it.
	void DrawScene() override
	{
		m_Log->Record("Scene");
		glBegin(GL_POINTS);
		glVertex3f(1.0f, 0.0f, 0.0f);
		glEnd();
	}

	C2DPoint size{64, 32};
	bool hasContext = true;

private:
	COSMesaContext* m_Context;
	CEventRecorder* m_Log;
};

class COpenGLViewTransformTest : public PellixTest::COSMesaTest
{
protected:
	// Members are built in declaration order: the log comes before the view that stores its
	// address, and the listeners come after the transform whose events they join.
	COpenGLViewTransformTest()
	    : view(*s_Context, log), transform(view),
	      target(transform, nullptr), listeners{
	                                      {transform.GetPositionXChangedEvent(), log, "PX"},
	                                      {transform.GetPositionYChangedEvent(), log, "PY"},
	                                      {transform.GetPositionZChangedEvent(), log, "PZ"},
	                                      {transform.GetRotationXChangedEvent(), log, "RX"},
	                                      {transform.GetRotationYChangedEvent(), log, "RY"},
	                                      {transform.GetRotationZChangedEvent(), log, "RZ"},
	                                      {transform.GetViewCapture().GetCaptureStartedEvent(), log, "S"},
	                                      {transform.GetViewCapture().GetCaptureEndedEvent(), log, "E"}}
	{
	}

	// The projection and viewport the widget sets up at its size, as after a resize.
	void Initialize()
	{
		// A failed ASSERT here leaves only this helper, not the calling test.
		ASSERT_TRUE(view.MakeCurrentContext());
		transform.InitializeGL();
		// The context is released again so tests can check that drags also leave none current.
		view.ClearCurrentContext();
	}
	void Drag(int x, int y, unsigned buttons = 1, unsigned modifiers = 0)
	{
		// The button mask defaults to 1, the left button.
		target.OnMouseDrag(CTestMouseEvent(x, y, buttons, modifiers));
	}

	CEventRecorder log;
	CTestView view;
	COpenGLViewTransform transform;
	COpenGLViewTransform::CMouseTarget target;
	CScopedListener listeners[8];
};

TEST_F(COpenGLViewTransformTest, SettersChangeOnlyOnARealChangeAndFireTheirAxis)
{
	// A real change requests a redraw before firing the axis event; the repeated 90, the NaN
	// rotation, the repeated -2.5 and the NaN scale all leave the log untouched.
	transform.SetRotationX(90.0f);
	// The expected value is pi/2 rounded to float, as ToRadians returns a float.
	EXPECT_EQ(1.5707963705062866, static_cast<double>(COpenGLViewTransform::ToRadians(90.0f)));
	EXPECT_EQ(90.0f, transform.GetRotationX());
	transform.SetRotationX(90.0f);
	transform.SetRotationY(std::nanf(""));
	transform.SetPositionY(-2.5f);
	transform.SetPositionY(-2.5f);
	transform.SetScaleZ(2.0f);
	transform.SetScaleZ(std::nanf(""));
	EXPECT_EQ("R, RX, R, PY, R", log.TakeLog()) << "the scale redraws without an event";
	EXPECT_EQ(0.0f, transform.GetRotationY());
	EXPECT_EQ(2.0f, transform.GetScaleZ());

	// Defaults are only stored: they change no value and fire nothing until ResetView.
	transform.SetDefaultPositionX(1.0f);
	transform.SetDefaultRotationZ(45.0f);
	EXPECT_EQ("", log.TakeLog());

	// The reset requests one redraw, then fires all six axis events in the order PX, PY, PZ, RX,
	// RY, RZ; the scale keeps its 2.
	transform.ResetView();
	EXPECT_EQ("R, PX, PY, PZ, RX, RY, RZ", log.TakeLog());
	EXPECT_EQ(1.0f, transform.GetPositionX());
	EXPECT_EQ(0.0f, transform.GetPositionY());
	EXPECT_FLOAT_EQ(45.0f, transform.GetRotationZ());
	EXPECT_EQ(0.0f, transform.GetRotationX());
	EXPECT_EQ(2.0f, transform.GetScaleZ());
	transform.ResetView();
	EXPECT_EQ("R, PX, PY, PZ, RX, RY, RZ", log.TakeLog()) << "also when nothing changed";

	// A default that is no finite number (a skin's attribute) would be stored by the reset, and a NaN
	// could then never be replaced: it is ignored.
	const float inf = std::numeric_limits<float>::infinity();
	transform.SetDefaultPositionX(std::nanf(""));
	transform.SetDefaultPositionZ(-inf);
	transform.SetDefaultRotationY(std::nanf(""));
	transform.SetDefaultRotationZ(inf);
	// The earlier finite defaults survive, so the reset still gives x 1 and z rotation 45, and the
	// ignored axes stay 0.
	transform.ResetView();
	log.Clear();
	EXPECT_EQ(1.0f, transform.GetPositionX());
	EXPECT_EQ(0.0f, transform.GetPositionZ());
	EXPECT_EQ(0.0f, transform.GetRotationY());
	EXPECT_FLOAT_EQ(45.0f, transform.GetRotationZ());
}

TEST(COpenGLViewTransformMath, RotationMatricesTurnBackIntoTheirAngles)
{
	float m[16];
	COpenGLViewTransform::BuildRotationMatrix(0.0f, 0.0f, 0.0f, m);
	// Zero angles give the identity: i % 5 == 0 picks indices 0, 5, 10 and 15, the diagonal.
	for (int i = 0; i < 16; ++i)
		EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, m[i]) << i;

	// At y = ±pi/2 the x and z turns merge: for y = +pi/2 the inversion returns x - z (0.3 - 0.2 =
	// 0.1) with z 0, for y = -pi/2 it returns x + z (0.5). The two rounded cases move m[8] one
	// float step past ±1 and must still give those angles.
	const struct
	{
		const char* name;
		float x, y, z;
		// m[8] replaced before the inversion, when not 0.
		float m8;
		float ex, ey, ez;
	} cases[] = {
	    {"general", 0.3f, 0.5f, 0.7f, 0.0f, 0.3f, 0.5f, 0.7f},
	    {"beyond a quarter turn", 2.5f, 0.4f, -2.0f, 0.0f, 2.5f, 0.4f, -2.0f},
	    {"m[8] exactly -1", 0.3f, 1.5707964f, 0.2f, 0.0f, 0.1f, 1.5707964f, 0.0f},
	    {"m[8] exactly +1", 0.3f, -1.5707964f, 0.2f, 0.0f, 0.5f, -1.5707964f, 0.0f},
	    {"m[8] rounded past +1", 0.3f, -1.5707964f, 0.2f, std::nextafter(1.0f, 2.0f), 0.5f, -1.5707964f,
	     0.0f},
	    {"m[8] rounded past -1", 0.3f, 1.5707964f, 0.2f, std::nextafter(-1.0f, -2.0f), 0.1f, 1.5707964f,
	     0.0f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		float built[16];
		COpenGLViewTransform::BuildRotationMatrix(c.x, c.y, c.z, built);
		float input[16];
		std::copy(built, built + 16, input);
		if (c.m8 != 0.0f)
			input[8] = c.m8;
		// -9 marks outputs that were never written.
		float x = -9.0f, y = -9.0f, z = -9.0f;
		ASSERT_TRUE(COpenGLViewTransform::MatrixToAngles(input, x, y, z));
		EXPECT_NEAR(c.ex, x, 1e-6f);
		EXPECT_NEAR(c.ey, y, 1e-6f);
		EXPECT_NEAR(c.ez, z, 1e-6f);
		// Rebuilding from the recovered angles checks that they give the same rotation, also where
		// they differ from the input angles in the locked cases.
		float rebuilt[16];
		COpenGLViewTransform::BuildRotationMatrix(x, y, z, rebuilt);
		for (int i = 0; i < 16; ++i)
			EXPECT_NEAR(built[i], rebuilt[i], 1e-6f) << i;
	}

	// A matrix that is no rotation at all leaves the angles alone.
	COpenGLViewTransform::BuildRotationMatrix(0.1f, 0.2f, 0.3f, m);
	// A NaN entry makes MatrixToAngles fail and leaves the angles as they were.
	m[0] = std::nanf("");
	float x = 1.0f, y = 2.0f, z = 3.0f;
	EXPECT_FALSE(COpenGLViewTransform::MatrixToAngles(m, x, y, z));
	EXPECT_EQ(1.0f, x);
	EXPECT_EQ(2.0f, y);
	EXPECT_EQ(3.0f, z);
}

TEST(COpenGLViewTransformMath, ArcballMapsTheCentreToThePoleAndOutsidePointsToTheRim)
{
	const C2DPoint size(65, 33);
	const VMath::Vector3<float> centre(32.0f, 16.0f, 0.0f);
	const VMath::Vector3<float> pole = COpenGLViewTransform::MapToSphere(C2DPoint(32, 16), centre, size);
	EXPECT_EQ(0.0f, pole.x);
	EXPECT_EQ(0.0f, pole.y);
	EXPECT_EQ(1.0f, pole.z);

	// Half the width to the right is the rim already (the divisor is w − 1).
	const VMath::Vector3<float> rim = COpenGLViewTransform::MapToSphere(C2DPoint(64, 16), centre, size);
	EXPECT_FLOAT_EQ(1.0f, rim.x);
	EXPECT_EQ(0.0f, rim.z);
	// This point is 28 right of and 16 above the centre, outside the unit disc for this size, so
	// it lands on the rim: z is 0 and the vector has length 1.
	const VMath::Vector3<float> outside = COpenGLViewTransform::MapToSphere(C2DPoint(60, 0), centre, size);
	EXPECT_EQ(0.0f, outside.z);
	EXPECT_NEAR(1.0f, std::sqrt(VMath::Dot(outside, outside)), 1e-6f);
	EXPECT_GT(outside.y, 0.0f) << "screen up is sphere up";
}

TEST_F(COpenGLViewTransformTest, InitializeGLSetsThePerspectiveOfTheViewSize)
{
	// The vendor is read first so it can be compared after the transform's GLU calls.
	const std::string vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
	transform.InitializeGL();
	double p[16];
	glGetDoublev(GL_PROJECTION_MATRIX, p);
	// The 64 by 32 view has aspect ratio 2, so p[0] is half of p[5].
	EXPECT_NEAR(1.20710683, p[0], 1e-7);
	EXPECT_NEAR(2.41421366, p[5], 1e-7);
	EXPECT_NEAR(-1.002002, p[10], 1e-6);
	EXPECT_NEAR(-0.2002002, p[14], 1e-7);
	GLint viewport[4];
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(64, viewport[2]);
	EXPECT_EQ(32, viewport[3]);
	EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST) && glIsEnabled(GL_BLEND) && glIsEnabled(GL_LINE_SMOOTH));
	// GLU's own calls reached this context, not another GL library.
	ASSERT_NE(nullptr, glGetString(GL_VENDOR));
	EXPECT_EQ(vendor, reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
}

TEST_F(COpenGLViewTransformTest, PaintTranslatesRotatesAndScalesTheSceneInThatOrder)
{
	transform.SetPositionX(0.25f);
	transform.SetPositionY(0.5f);
	transform.SetRotationZ(90.0f);
	transform.SetScaleX(0.5f);
	log.Clear();
	// The scene's (1, 0, 0): scaled to (0.5, 0, 0), turned by −90° about z to (0, −0.5, 0), moved.
	const auto& points = Capture([&] { transform.Paint(); });
	// Paint draws the scene but requests no redraw and fires no event.
	EXPECT_EQ("Scene", log.TakeLog());
	ASSERT_EQ(1u, points.size());
	EXPECT_NEAR(0.25f, points[0].vertices[0].x, 1e-4f);
	EXPECT_NEAR(0.0f, points[0].vertices[0].y, 1e-4f);
	float modelView[16];
	glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
	EXPECT_EQ(0.0f, modelView[12]) << "the transform does not outlive the frame";

	// The demonstration scene, made small enough for the feedback cube: four triangles, six quads.
	const auto& scene = Capture(
	    []
	    {
		    // The scene is scaled down to fit inside the feedback cube.
		    glScalef(0.3f, 0.3f, 0.3f);
		    COpenGLViewTransform::DrawDemonstrationScene();
	    });
	// Each quad of the scene shows up as two polygon tokens, so 4 + 12 are expected.
	EXPECT_EQ(4 + 6 * 2, Count(GL_POLYGON_TOKEN));
	EXPECT_FLOAT_EQ(1.0f, scene.at(0).vertices.at(0).r) << "the apex is red";
}

TEST_F(COpenGLViewTransformTest, WheelMovesAlongZWithinItsRangeInsideOneGesture)
{
	// z ranges from -10 to 0; a turn that cannot move it still starts and ends a gesture.
	target.OnMouseWheel(CTestWheelEvent(-1));
	EXPECT_EQ("S, E", log.TakeLog()) << "already at 0";
	// One notch moves z by -0.3; with Shift the step is a tenth, taking it from -0.3 to -0.33.
	target.OnMouseWheel(CTestWheelEvent(1));
	EXPECT_EQ("S, R, PZ, E", log.TakeLog());
	EXPECT_FLOAT_EQ(-0.3f, transform.GetPositionZ());
	target.OnMouseWheel(CTestWheelEvent(1, 1u << kModifierShift));
	EXPECT_FLOAT_EQ(-0.33f, transform.GetPositionZ());
	// One hundred notches would pass -10, so z stops at -10.
	target.OnMouseWheel(CTestWheelEvent(100));
	EXPECT_EQ(-10.0f, transform.GetPositionZ());
	log.Clear();
	target.OnMouseWheel(CTestWheelEvent(1));
	EXPECT_EQ("S, E", log.TakeLog()) << "already at -10";

	// A turn during a drag ends the drag's gesture; the button's release then ends nothing.
	target.OnLeftButtonDown(CTestMouseEvent(5, 5, 1));
	target.OnMouseWheel(CTestWheelEvent(-2));
	target.OnLeftButtonUp(CTestMouseEvent(5, 5));
	EXPECT_EQ("S, R, PZ, E", log.TakeLog());

	// The right button resets the view inside its own gesture; the default z is 0.
	target.OnRightButtonDown(CTestMouseEvent(5, 5, 2));
	EXPECT_EQ("S, R, PX, PY, PZ, RX, RY, RZ, E", log.TakeLog());
	EXPECT_EQ(0.0f, transform.GetPositionZ());
}

TEST_F(COpenGLViewTransformTest, PanMovesInTheViewPlaneAndFiresOnlyWhatChanged)
{
	COSMesaContext::ClearCurrent();
	// Initialize makes the context current and releases it, so each drag must make it current
	// itself.
	Initialize();
	transform.SetPositionZ(-5.0f);
	// Control with the left button starts a pan.
	target.OnLeftButtonDown(CTestMouseEvent(20, 10, 1, 1u << kModifierControl));
	log.Clear();

	// A purely horizontal move changes only x, so PY does not fire.
	Drag(30, 10, 1, 1u << kModifierControl);
	EXPECT_EQ("R, PX", log.TakeLog());
	EXPECT_GT(transform.GetPositionX(), 0.0f) << "right is +x";
	// Both buttons pan too.
	Drag(30, 20, 3);
	EXPECT_EQ("R, PY", log.TakeLog());
	EXPECT_LT(transform.GetPositionY(), 0.0f) << "down the widget is −y";
	// Moving back to the press point returns both positions to 0 within 1e-6, and both axes fire.
	Drag(20, 10, 3);
	EXPECT_EQ("R, PX, R, PY", log.TakeLog());
	EXPECT_NEAR(0.0f, transform.GetPositionX(), 1e-6f);
	EXPECT_NEAR(0.0f, transform.GetPositionY(), 1e-6f);
	EXPECT_EQ(0.0f, transform.GetRotationX());
	// Each drag releases the context it made current.
	EXPECT_FALSE(COSMesaContext::IsAnyCurrent());
}

TEST_F(COpenGLViewTransformTest, RotationFollowsTheArcballAndFiresAllThreeAngles)
{
	COSMesaContext::ClearCurrent();
	Initialize();
	transform.SetPositionZ(-5.0f);
	target.OnLeftButtonDown(CTestMouseEvent(32, 16, 1));
	log.Clear();

	Drag(32, 16);
	EXPECT_EQ("", log.TakeLog()) << "no movement, no rotation";
	// Eight pixels right fires all three angles together, though x and z stay near 0.
	Drag(40, 16);
	EXPECT_EQ("R, RX, RY, RZ", log.TakeLog());
	// A move to the right turns the scene about the y axis, toward the viewer's right.
	EXPECT_NEAR(0.0f, transform.GetRotationX(), 1e-3f);
	EXPECT_NEAR(0.0f, transform.GetRotationZ(), 1e-3f);
	EXPECT_LT(transform.GetRotationY(), -1.0f);
	EXPECT_FALSE(COSMesaContext::IsAnyCurrent());

	// Releasing ends the gesture, and later drags are ignored.
	target.OnLeftButtonUp(CTestMouseEvent(40, 16));
	EXPECT_EQ("E", log.TakeLog());
	Drag(50, 16);
	EXPECT_EQ("", log.TakeLog()) << "not dragging";
}

TEST_F(COpenGLViewTransformTest, DragsChangeNothingWithoutAContextOrOnATinyView)
{
	COSMesaContext::ClearCurrent();
	Initialize();
	target.OnLeftButtonDown(CTestMouseEvent(32, 16, 1));
	log.Clear();

	// Without a context both rotation and pan drags change nothing.
	view.hasContext = false;
	Drag(40, 20);
	Drag(50, 20, 1, 1u << kModifierControl);
	EXPECT_EQ("", log.TakeLog());
	view.hasContext = true;

	// A view of one pixel's width ignores the drag but follows the mouse: the next drag starts there.
	view.size = C2DPoint(1, 32);
	Drag(10, 5);
	view.size = C2DPoint(64, 32);
	// The one-pixel drag still moved the last mouse position to (10, 5), so this drag to the same
	// point has no movement and fires nothing.
	Drag(10, 5);
	EXPECT_EQ("", log.TakeLog());
	EXPECT_EQ(0.0f, transform.GetRotationY());
	EXPECT_EQ(0.0f, transform.GetPositionX());
}

} // namespace
