// The grid, curves and surface objects, drawn into an off-screen context and read back through GL
// feedback: what reaches OpenGL, where and in which colour, and how often the data model is asked.

#include "Audio/DSP/AllocationCounter.h"
#include "DataModel/Objects/ScopedListener.h"
#include "Support/OSMesaFixture.h"

#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DColorSurface.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DGrid.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DXYZCurves.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/E3DDrawStyle.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/CConstantFunction.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::GUIWidgets;
using Pellix::DataModel::Objects::CCaptureCurve;
using Pellix::DataModel::Objects::CParamInfo;
using Pellix::Graphics::CColor;
using PellixTest::SFeedbackPrimitive;
using PellixTest::SFeedbackVertex;

constexpr float kByteToUnit = 0.003921569f;

// z = 0.85·(x + y) − 0.2: −0.2 at (0, 0), 1.5 at (1, 1). Its clones share the count of evaluations.
class CCountingSurfaceFunction : public virtual Pellix::Math::IBinaryFunction
{
public:
	// The counter is only pointed to: the fixture owns the int, and every clone keeps the same
	// pointer, so each copy the surface makes adds to one total, and that int must outlive all of
	// them.
	explicit CCountingSurfaceFunction(int* count) : m_Count(count) {}
	bool Serialize(Pellix::Serialization::IWriteDataStream&) const override { return false; }
	bool DeSerialize(const Pellix::Serialization::IReadDataStream&) override { return false; }
	const char* GetClassID() const override { return "{counting surface}"; }
	float Evaluate(float x, float y) const override
	{
		// The count goes up before the value is returned, so every call is counted, whichever
		// clone makes it.
		++*m_Count;
		return 1.7f * (x + y) * 0.5f - 0.2f;
	}
	IBinaryFunction* Clone() const override { return new CCountingSurfaceFunction(m_Count); }

private:
	int* m_Count;
};

// The default is 0 unless given, so on the 0..1 ranges used here it lies at the lower bound; the
// grid's planes and the curves' curtain are placed at these defaults.
void SetRange(CParamInfo& info, float min, float max, float def = 0.0f)
{
	info.SetMin(min);
	info.SetMax(max);
	info.SetDefault(def);
}

// The tolerance is absolute and applies to each coordinate on its own; only the position is
// compared, never the colour.
bool Near(const SFeedbackVertex& v, float x, float y, float z)
{
	return std::fabs(v.x - x) < 1e-4f && std::fabs(v.y - y) < 1e-4f && std::fabs(v.z - z) < 1e-4f;
}

class C3DObjects : public PellixTest::COSMesaTest
{
protected:
	// A colour and a mode nothing here sets, to show that a draw made no call.
	void Sentinel()
	{
		// Every component is an exact binary fraction, so the exact comparison in SentinelKept
		// cannot fail through rounding.
		glColor4f(0.125f, 0.25f, 0.375f, 0.5f);
		glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
	}
	// Only the front polygon mode is checked; a draw that leaves both the colour and that mode
	// unchanged counts as having made no call.
	bool SentinelKept()
	{
		float color[4];
		GLint mode[2];
		glGetFloatv(GL_CURRENT_COLOR, color);
		glGetIntegerv(GL_POLYGON_MODE, mode);
		return color[0] == 0.125f && color[1] == 0.25f && color[2] == 0.375f && color[3] == 0.5f &&
		       mode[0] == GL_POINT;
	}
};

class C3DGridTest : public C3DObjects
{
protected:
	// All three axes run from 0 to 1 with default 0, so every grid plane passes through the
	// origin.
	C3DGridTest()
	{
		for (CParamInfo* info : {&x, &y, &z})
			SetRange(*info, 0.0f, 1.0f);
	}

	CParamInfo x, y, z;
};

TEST_F(C3DGridTest, ContinuousAxesGetElevenLinesPerDirectionAndPlaneInTheGridColour)
{
	C3DGrid grid(x, y, z);
	grid.SetOpacity(0.75f);
	const std::vector<SFeedbackPrimitive>& lines = Capture([&] { grid.DrawContent(); });
	// Three directions × 11 positions (0 to 1 in tenths) × 2 planes each gives 66 lines.
	ASSERT_EQ(66u, lines.size());
	std::vector<float> positions; // every line's own coordinate, whichever axis it crosses
	for (const SFeedbackPrimitive& line : lines)
	{
		for (const SFeedbackVertex& v : line.vertices)
		{
			// Every vertex carries the grid colour's red and the opacity set above as its alpha.
			EXPECT_FLOAT_EQ(225 * kByteToUnit, v.r);
			EXPECT_FLOAT_EQ(0.75f, v.a);
		}
		const SFeedbackVertex &a = line.vertices[0], &b = line.vertices[1];
		// The coordinate that is the same at both ends and off the default plane, or 0.
		const float fixed[3] = {a.x, a.y, a.z};
		// Lines are captured as two-vertex primitives; a is one end and b the other.
		const float other[3] = {b.x, b.y, b.z};
		int varying = 0;
		float at = 0.0f;
		// A coordinate that differs between the ends counts as varying. One that matches and is
		// non-zero is the line's position: from (0.3, 0, 0) to (0.3, 1, 0), x gives 0.3, y varies
		// and z stays 0. A line at position 0 leaves at as 0.
		for (int i = 0; i < 3; ++i)
			if (std::fabs(fixed[i] - other[i]) > 1e-4f)
				++varying;
			else if (std::fabs(fixed[i]) > 1e-4f)
				at = fixed[i];
		// Exactly one varying coordinate means every grid line runs parallel to an axis.
		EXPECT_EQ(1, varying);
		positions.push_back(at);
	}
	// Each of the three directions draws 0, 0.1 … 1 in two planes: 6 lines at each position.
	std::sort(positions.begin(), positions.end());
	// The 66 sorted positions form 11 blocks of 6, so indices 18 to 23 must all be about 0.3.
	for (int k = 0; k <= 10; ++k)
		for (int n = 0; n < 6; ++n)
			EXPECT_NEAR(0.1f * k, positions[k * 6 + n], 1e-4f) << k;
}

TEST_F(C3DGridTest, DegenerateAxesDrawNothingOrOnlyWhatIsBounded)
{
	{
		SCOPED_TRACE("one step: no GL call at all");
		C3DGrid grid(x, y, z);
		// A single step on one axis leaves too few points for any line, and the whole grid is
		// skipped.
		grid.GetYAxisConfig().SetStepsCount(1);
		Sentinel();
		EXPECT_TRUE(Capture([&] { grid.DrawContent(); }).empty());
		EXPECT_TRUE(SentinelKept());
	}
	{
		SCOPED_TRACE("a billion steps: each run of lines is bounded, the other axes keep theirs");
		// An integer axis from 0 to 1e9 would ask for a billion positions.
		CParamInfo fine(Objects::kParamTypeInteger);
		SetRange(fine, 0.0f, 1e9f);
		C3DGrid grid(fine, y, z);
		const size_t lines = Capture([&] { grid.DrawContent(); }).size();
		// The fine axis is cut to kMaxLinesPerSide lines in each of its two planes; y and z keep
		// 11 positions × 2 planes = 44.
		EXPECT_EQ(2u * C3DGrid::kMaxLinesPerSide + 44u, lines);
	}
	{
		SCOPED_TRACE("a range that maps to no number: its lines and the lines through it are left out");
		CParamInfo endless;
		SetRange(endless, 0.0f, std::numeric_limits<float>::infinity());
		C3DGrid grid(endless, y, z);
		// Precondition: the axis really maps its maximum to a non-finite position, or the case
		// would prove nothing.
		ASSERT_FALSE(std::isfinite(grid.GetXAxisConfig().GetMaxPosition(false)));
		const std::vector<SFeedbackPrimitive>& lines = Capture([&] { grid.DrawContent(); });
		// Across y and z only the lines through x = default remain.
		EXPECT_EQ(22u, lines.size());
		// Besides the count, no vertex holding infinity or NaN reaches GL.
		for (const SFeedbackPrimitive& line : lines)
			for (const SFeedbackVertex& v : line.vertices)
				EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
	}
}

TEST_F(C3DObjects, CurvesDrawASegmentAndAHalfTransparentCurtainPerInterval)
{
	// Both curves get domain and range 0..1, with the range default at 0, which fixes where the
	// curtain ends.
	CCaptureCurve xCurve, yCurve;
	for (CCaptureCurve* curve : {&xCurve, &yCurve})
	{
		SetRange(curve->GetInfo().GetXAxisInfo(), 0.0f, 1.0f);
		SetRange(curve->GetInfo().GetYAxisInfo(), 0.0f, 1.0f, 0.0f);
	}
	yCurve.SetValue(Pellix::Math::CConstantFunction(0.25f)); // x curve: y = x
	C3DXYZCurves curves(xCurve, yCurve);
	curves.SetColor(CColor(255, 0, 0));
	curves.SetOpacity(0.5f);

	// Two positions make a single interval, so one segment from t = 0 to t = 1: (0, 0.25, 0) to
	// (1, 0.25, 1).
	curves.SetPositionsCount(2);
	const std::vector<SFeedbackPrimitive>& two = Capture([&] { curves.DrawContent(); });
	ASSERT_EQ(1, Count(GL_LINE_TOKEN));
	EXPECT_TRUE(Near(two[0].vertices[0], 0.0f, 0.25f, 0.0f));
	EXPECT_TRUE(Near(two[0].vertices[1], 1.0f, 0.25f, 1.0f));
	// The curve line takes the opacity unchanged.
	EXPECT_FLOAT_EQ(0.5f, two[0].vertices[0].a);
	// The curtain (C0, P0, P1, C1) between the curve and the line through the y axes' defaults.
	std::vector<SFeedbackVertex> curtain;
	// The curtain can reach feedback as one or more polygons; their vertices are pooled, so any
	// split is accepted.
	for (const SFeedbackPrimitive& p : two)
		if (p.token == GL_POLYGON_TOKEN)
			curtain.insert(curtain.end(), p.vertices.begin(), p.vertices.end());
	ASSERT_FALSE(curtain.empty());
	for (const SFeedbackVertex& v : curtain)
	{
		// The curtain is drawn at half the object's opacity, 0.5 × 0.5 = 0.25, in the same red.
		EXPECT_FLOAT_EQ(0.25f, v.a);
		EXPECT_FLOAT_EQ(1.0f, v.r);
		// Each curtain vertex must be one of the four corners; their order and how they are split
		// into polygons are left open.
		EXPECT_TRUE(Near(v, 0, 0, 0) || Near(v, 0, 0.25f, 0) || Near(v, 1, 0.25f, 1) || Near(v, 0, 0, 1))
		    << v.x << " " << v.y << " " << v.z;
	}

	curves.SetPositionsCount(5);
	Capture([&] { curves.DrawContent(); });
	// Five positions give four intervals, so four segments.
	EXPECT_EQ(4, Count(GL_LINE_TOKEN));

	// With one position there is no interval, and the draw makes no GL call at all.
	curves.SetPositionsCount(1);
	Sentinel();
	EXPECT_TRUE(Capture([&] { curves.DrawContent(); }).empty());
	EXPECT_TRUE(SentinelKept());
}

TEST_F(C3DObjects, CurvesPositionsCountFromASkinIsBounded)
{
	CCaptureCurve xCurve, yCurve;
	C3DXYZCurves curves(xCurve, yCurve);
	PellixTest::CEventRecorder recorder;
	PellixTest::CScopedListener listener(curves.GetChangedEvent(), recorder, "C");
	// The count is clamped to kMaxPositionsCount, never stored as given.
	curves.SetPositionsCount(2000000000);
	EXPECT_EQ(C3DXYZCurves::kMaxPositionsCount, curves.GetPositionsCount());
	curves.SetPositionsCount(C3DXYZCurves::kMaxPositionsCount + 1);
	curves.SetColor(CColor(0, 0, 0));
	// Three setter calls leave a single change event in the log.
	EXPECT_EQ("C", recorder.TakeLog());
}

class C3DColorSurfaceTest : public C3DObjects
{
protected:
	C3DColorSurfaceTest()
	{
		SetRange(surface.GetInfo().GetXAxisInfo(), 0.0f, 1.0f);
		SetRange(surface.GetInfo().GetYAxisInfo(), 0.0f, 1.0f);
		SetRange(surface.GetInfo().GetZAxisInfo(), 0.0f, 1.0f);
		// The function's counter points at the evaluations member, which is declared before
		// surface, so it is built before the surface and outlives it.
		surface.SetValue(CCountingSurfaceFunction(&evaluations));
		// Reset after SetValue, so that only evaluations made while drawing are counted.
		evaluations = 0;
	}

	int evaluations = 0;
	Objects::CCaptureSurface surface;
};

TEST_F(C3DColorSurfaceTest, ThreeByThreeStepsDrawFourQuadsColouredByClampedHeight)
{
	C3DColorSurface object(surface);
	object.GetSurfaceViewer().GetXAxisConfig().SetStepsCount(3);
	object.GetSurfaceViewer().GetYAxisConfig().SetStepsCount(3);
	object.SetLowColor(CColor(0, 0, 255));
	object.SetHighColor(CColor(255, 0, 0));
	object.SetOpacity(0.5f);

	const std::vector<SFeedbackPrimitive>& mesh = Capture([&] { object.DrawContent(); });
	// 3 × 3 grid points, each evaluated exactly once, even though most are shared by several
	// quads.
	EXPECT_EQ(9, evaluations);
	// Each quad reaches feedback as two triangles.
	EXPECT_EQ(8, Count(GL_POLYGON_TOKEN));
	// 2 × 2 quads, each split into two triangles, give 8 polygons and nothing else.
	EXPECT_EQ(8u, mesh.size());
	int low = 0, high = 0;
	for (const SFeedbackPrimitive& p : mesh)
		for (const SFeedbackVertex& v : p.vertices)
		{
			EXPECT_FLOAT_EQ(0.5f, v.a);
			// At (0, 0) the height is −0.2, below the z range's minimum of 0. The vertex keeps
			// that height, but its colour clamps to the low colour, blue.
			if (Near(v, 0.0f, 0.0f, -0.2f))
			{
				++low;
				EXPECT_NEAR(0.0f, v.r, 1e-6f);
				EXPECT_NEAR(1.0f, v.b, 1e-6f);
			}
			// At (1, 1) the height is 1.5, above the maximum of 1, and the colour clamps to the
			// high colour, red.
			if (Near(v, 1.0f, 1.0f, 1.5f))
			{
				++high;
				EXPECT_NEAR(1.0f, v.r, 1e-6f);
				EXPECT_NEAR(0.0f, v.b, 1e-6f);
			}
		}
	EXPECT_GE(low, 1);
	EXPECT_GE(high, 1);
	GLint mode[2];
	glGetIntegerv(GL_POLYGON_MODE, mode);
	// Whatever the draw sets, the polygon mode afterwards is fill.
	EXPECT_EQ(GL_FILL, mode[0]);
}

TEST_F(C3DColorSurfaceTest, ContinuousSurfaceEvaluatesEachPointOnceAndAllocatesOnlyAtFirst)
{
	C3DColorSurface object(surface);
	Capture([&] { object.DrawContent(); });
	// With no step count given, each axis has 128 points: 16384 evaluations and 2 × 127 × 127 =
	// 32258 triangles.
	EXPECT_EQ(128 * 128, evaluations);
	EXPECT_EQ(2 * 127 * 127, Count(GL_POLYGON_TOKEN));

	// One frame rendered for the renderer, which compiles code of its own at its first frame.
	object.DrawContent();
	// From the third frame on, drawing allocates nothing; any buffers come from the first frames.
	const long before = PellixTest::GetAllocationCount();
	object.DrawContent();
	object.DrawContent();
	EXPECT_EQ(before, PellixTest::GetAllocationCount());
	// Four draws, four full passes: heights are evaluated again on every frame, never reused
	// between frames.
	EXPECT_EQ(4 * 128 * 128, evaluations);
}

TEST_F(C3DColorSurfaceTest, DrawStyleSetsThePolygonModeAndLeavesIt)
{
	const struct
	{
		int style;
		GLint mode;
		int token;
	} cases[] = {{k3DDrawStylePoints, GL_POINT, GL_POINT_TOKEN},
	             {k3DDrawStyleWireframe, GL_LINE, GL_LINE_TOKEN},
	             {k3DDrawStyleSolid, GL_FILL, GL_POLYGON_TOKEN},
	             {7, GL_FILL, GL_POLYGON_TOKEN}};
	C3DColorSurface object(surface);
	object.GetSurfaceViewer().GetXAxisConfig().SetStepsCount(2);
	object.GetSurfaceViewer().GetYAxisConfig().SetStepsCount(2);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.style);
		object.SetDrawStyle(c.style);
		const std::vector<SFeedbackPrimitive>& drawn = Capture([&] { object.DrawContent(); });
		ASSERT_FALSE(drawn.empty());
		// Every primitive drawn has the style's token, so no fill leaks into a wireframe or points
		// draw.
		EXPECT_EQ(static_cast<int>(drawn.size()), Count(c.token));
		GLint mode[2];
		glGetIntegerv(GL_POLYGON_MODE, mode);
		// Both the front and back modes are set, and both stay set after the draw.
		EXPECT_EQ(c.mode, mode[0]);
		EXPECT_EQ(c.mode, mode[1]);
	}
}

TEST_F(C3DColorSurfaceTest, AnAxisWithFewerThanTwoPointsDrawsNothing)
{
	C3DColorSurface object(surface);
	object.GetSurfaceViewer().GetYAxisConfig().SetStepsCount(1);
	Sentinel();
	EXPECT_TRUE(Capture([&] { object.DrawContent(); }).empty());
	EXPECT_TRUE(SentinelKept());
	// With too few points the function is never called.
	EXPECT_EQ(0, evaluations);
}

TEST_F(C3DColorSurfaceTest, ViewerAndColourChangesFireTheChangeEvent)
{
	C3DColorSurface object(surface);
	PellixTest::CEventRecorder recorder;
	PellixTest::CScopedListener listener(object.GetChangedEvent(), recorder, "C");
	surface.SetValue(Pellix::Math::CConstantBinaryFunction(0.5f));
	object.SetLowColor(CColor(0, 0, 0));
	object.SetHighColor(CColor(1, 2, 3));
	object.SetDrawStyle(k3DDrawStyleSolid);
	object.SetDrawStyle(k3DDrawStyleWireframe);
	// Five calls log three events.
	EXPECT_EQ("C, C, C", recorder.TakeLog());
	object.SetVisible(false);
	// Clear drops anything that hiding the object logged, so the check below sees only the value
	// change.
	recorder.Clear();
	surface.SetValue(Pellix::Math::CConstantBinaryFunction(0.25f));
	// A hidden object does not forward changes to the surface's data.
	EXPECT_EQ("", recorder.TakeLog());
}

} // namespace
