// The course of the linear meter and the slider: the pieces cut from the empty and the filled set at
// the position, positions and margins beyond what can be drawn, hit testing and transparency; and the
// painter that lays the course and the thumb out against each other.

#include "Pellix/DataModel/GUIWidgets/CMultiBitmapLinearDrawer.h"
#include "Pellix/DataModel/GUIWidgets/TGUISkinParamLinearMeterGraphics.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/IDrawSurface.h"

#include "DataModel/GUIWidgets/CourseTestSupport.h"
#include "Support/PainterEvents.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/ReportingViewer.h"
#include "Support/TestImages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUIImageParamLinearMeterGraphics;
using Pellix::DataModel::GUIWidgets::CMultiBitmapLinearDrawer;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::GUI::IWidgetBase;

const int kMax = std::numeric_limits<int>::max();
const int kMin = std::numeric_limits<int>::min();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const uint32_t kEmptyColor = 0xFF0000FFu;
const uint32_t kFilledColor = 0xFFFF0000u;

STestImage MakeSolidImage(int width, int height, uint32_t color)
{
	STestImage made;
	made.image.reset(MakeImage(width, height, [color](int, int) { return color; }));
	return made;
}

// A course whose sets hold one image each at entry 1 (the enabled look), drawn from that entry.
class LinearCourse : public ::testing::Test
{
protected:
	void Build(bool horizontal, int width, int height, int before, int after)
	{
		empty = MakeSolidImage(width, height, kEmptyColor);
		filled = MakeSolidImage(width, height, kFilledColor);
		course.emptySet.SetCount(2);
		course.filledSet.SetCount(2);
		course.emptySet.SetNormalImage(1, empty.Image(), nullptr);
		course.filledSet.SetNormalImage(1, filled.Image(), nullptr);
		course.SetImageIndex(1);
		course.SetHorizontal(horizontal);
		course.SetMarginBefore(before);
		course.SetMarginAfter(after);
		course.FitSizeToImages();
	}
	// The draws of the course, its sets named E and F.
	std::string Drawing() const
	{
		CRecordingDrawSurface surface;
		surface.NameImage(empty.Image(), "E");
		surface.NameImage(filled.Image(), "F");
		course.Draw(surface, nullptr);
		return surface.GetLog();
	}

	STestImage empty;
	STestImage filled;
	CMultiBitmapLinearDrawer course;
};

TEST_F(LinearCourse, PiecesAreCutAtTheFilledLengthWithEachMarginFromItsOwnSet)
{
	struct SCase
	{
		const char* name;
		bool horizontal;
		int width, height, before, after;
		float position;
		bool reverse;
		std::string drawing;
	} const cases[] = {
	    {"horizontal, halfway", true, 100, 20, 10, 10, 0.5f, false,
	     Join({Piece("F", 0, 0, 10, 20), Piece("F", 10, 0, 40, 20), Piece("E", 50, 0, 40, 20),
	           Piece("E", 90, 0, 10, 20)})},
	    {"horizontal, no margins", true, 100, 20, 0, 0, 0.3f, false,
	     Join({Piece("F", 0, 0, 30, 20), Piece("E", 30, 0, 70, 20)})},
	    // The minimum at the bottom: the margin after is the top one.
	    {"vertical, a quarter of 40", false, 20, 60, 5, 15, 0.25f, false,
	     Join({Piece("E", 0, 0, 20, 15), Piece("E", 0, 15, 20, 30), Piece("F", 0, 45, 20, 10),
	           Piece("F", 0, 55, 20, 5)})},
	    {"reversed: the empty set fills from the far end", true, 100, 20, 10, 10, 0.25f, true,
	     Join({Piece("E", 0, 0, 10, 20), Piece("E", 10, 0, 20, 20), Piece("F", 30, 0, 60, 20),
	           Piece("F", 90, 0, 10, 20)})},
	    // Viewers with a response curve or a zoom report positions beyond the course.
	    {"horizontal, beyond the end", true, 100, 20, 10, 10, 1.5f, false,
	     Join({Piece("F", 0, 0, 10, 20), Piece("F", 10, 0, 80, 20), Piece("F", 90, 0, 10, 20)})},
	    {"horizontal, before the start", true, 100, 20, 10, 10, -0.5f, false,
	     Join({Piece("E", 0, 0, 10, 20), Piece("E", 10, 0, 80, 20), Piece("E", 90, 0, 10, 20)})},
	    {"vertical, beyond the end", false, 20, 60, 5, 15, 1.5f, false,
	     Join({Piece("F", 0, 0, 20, 15), Piece("F", 0, 15, 20, 40), Piece("F", 0, 55, 20, 5)})},
	    {"vertical, before the start", false, 20, 60, 5, 15, -0.5f, false,
	     Join({Piece("E", 0, 0, 20, 15), Piece("E", 0, 15, 20, 40), Piece("E", 0, 55, 20, 5)})},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		Build(c.horizontal, c.width, c.height, c.before, c.after);
		course.SetReverse(c.reverse);
		course.SetPosition(c.position);
		EXPECT_EQ(Drawing(), c.drawing);
		EXPECT_FALSE(course.IsTransparent());
	}
}

TEST_F(LinearCourse, TheEndsShowOneSetOverTheWholeCourseWhateverTheMargins)
{
	struct SMargins
	{
		int before, after;
	} const margins[] = {{0, 0}, {10, 10}, {0, 30}, {25, 5}, {50, 50}};
	for (bool horizontal : {true, false})
		for (const SMargins& m : margins)
			for (float position : {0.0f, 1.0f})
			{
				SCOPED_TRACE(std::string(horizontal ? "horizontal" : "vertical") + " margins " +
				             std::to_string(m.before) + "/" + std::to_string(m.after) + " at " +
				             std::to_string(position));
				const C2DPoint size = horizontal ? C2DPoint(100, 20) : C2DPoint(20, 100);
				Build(horizontal, size.x, size.y, m.before, m.after);
				course.SetPosition(position);
				Pellix::Graphics::CDIBBitmap target(size, 32);
				{
					std::unique_ptr<Pellix::Graphics::IDrawSurface> surface(target.CreateDrawSurface());
					course.Draw(*surface, nullptr);
				}
				const uint32_t expected = position == 0.0f ? kEmptyColor : kFilledColor;
				const uint32_t* pixels = static_cast<const uint32_t*>(target.GetConstBits());
				int others = 0;
				for (int i = 0; i < size.x * size.y; ++i)
					others += pixels[i] != expected ? 1 : 0;
				EXPECT_EQ(others, 0);
			}
}

TEST_F(LinearCourse, NegativeMarginsCountAsZeroAndMarginsThatDoNotFitDrawNothing)
{
	Build(true, 100, 20, -5, -1);
	course.SetPosition(0.5f);
	EXPECT_EQ(course.GetMarginBefore(), 0);
	EXPECT_EQ(Drawing(), Join({Piece("F", 0, 0, 50, 20), Piece("E", 50, 0, 50, 20)}));

	struct SMargins
	{
		int before, after;
	} const margins[] = {{kMax, 0}, {0, kMax}, {kMax, kMax}, {60, 41}};
	for (bool horizontal : {true, false})
		for (const SMargins& m : margins)
			for (float position : {0.0f, 0.5f, 1.0f})
			{
				SCOPED_TRACE(std::string(horizontal ? "horizontal" : "vertical") + " margins " +
				             std::to_string(m.before) + "/" + std::to_string(m.after) + " at " +
				             std::to_string(position));
				Build(horizontal, horizontal ? 100 : 20, horizontal ? 20 : 100, m.before, m.after);
				course.SetPosition(position);
				EXPECT_EQ(Drawing(), "");
				EXPECT_TRUE(course.IsTransparent());
				EXPECT_TRUE(course.HitTest(C2DPoint(5, 5)));
			}
}

TEST_F(LinearCourse, AnEntryWithoutAnImageDrawsNothingFromItsSetAndLetsTheBackgroundThrough)
{
	Build(true, 100, 20, 10, 10);
	course.SetPosition(0.5f);
	EXPECT_FALSE(course.IsTransparent());
	// Entry 1 of the filled set emptied.
	course.filledSet.SetCount(1);
	course.filledSet.SetCount(2);
	EXPECT_EQ(Drawing(), Join({Piece("E", 50, 0, 40, 20), Piece("E", 90, 0, 10, 20)}));
	EXPECT_TRUE(course.IsTransparent());
	course.SetImageIndex(0);
	EXPECT_EQ(Drawing(), "");
	EXPECT_TRUE(course.IsTransparent());
}

TEST_F(LinearCourse, OnlyARealChangeRepaintsTheCourseAndNotANumberIsIgnored)
{
	Build(true, 100, 20, 0, 0);
	CPainterEvents events(course);
	course.SetPosition(0.5f);
	course.SetPosition(0.5f);
	course.SetPosition(kNaN);
	EXPECT_EQ(course.GetPosition(), 0.5f);
	course.SetPosition(1.5f);
	// Held at 1 already.
	course.SetPosition(2.0f);
	course.SetHorizontal(true);
	course.SetMarginBefore(-3);
	course.SetMarginAfter(4);
	course.SetReverse(true);
	course.SetReverse(true);
	course.SetImageIndex(1);
	course.FitSizeToImages();
	EXPECT_EQ(events.Take(), "I 0,0,100,20, I 0,0,100,20, I 0,0,100,20, I 0,0,100,20");
}

TEST_F(LinearCourse, AHitIsTestedAgainstTheSetOnItsSideOfTheFilledLengthOfTheEmptyImage)
{
	struct SCase
	{
		bool horizontal;
		bool reverse;
		C2DPoint point;
		bool hit;
	} const cases[] = {
	    // 30 of 100 pixels filled; reverse and margins do not count.
	    {true, false, C2DPoint(29, 5), true},  {true, false, C2DPoint(30, 5), false},
	    {true, true, C2DPoint(29, 5), true},   {true, true, C2DPoint(30, 5), false},
	    {false, false, C2DPoint(5, 70), true}, {false, false, C2DPoint(5, 69), false},
	    {false, true, C2DPoint(5, 99), true},  {false, false, C2DPoint(5, 100), false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(std::string(c.horizontal ? "horizontal" : "vertical") +
		             (c.reverse ? " reversed " : " ") + CRecordingDrawSurface::Text(c.point));
		Build(c.horizontal, c.horizontal ? 100 : 20, c.horizontal ? 20 : 100, 10, 10);
		// The empty image is never hit, the filled one everywhere.
		const STestImage neverHit = MakeMaskedTestImage(c.horizontal ? 100 : 20, c.horizontal ? 20 : 100,
		                                                [](int, int) { return false; });
		course.emptySet.SetNormalImage(1, neverHit.Image(), neverHit.Mask());
		course.SetReverse(c.reverse);
		course.SetPosition(0.3f);
		EXPECT_EQ(course.HitTest(c.point), c.hit);
	}
}

// The meter's painter over a viewer that reports the positions the test gives, in the normal state,
// its images at entry 1: the course's named E and F, the thumb's T.
class LinearMeterPainter : public ::testing::Test
{
protected:
	LinearMeterPainter() : viewer(param), state(IWidgetBase::Normal), painter(viewer, state)
	{
		painter.OnStateChanged();
		painter.OnPositionChanged();
	}

	// As the skin sets a painter up: orientation, margins, centres, images, fitted sizes and then the
	// preferred size. A thumb of size 0 has no image.
	void Build(bool horizontal, const C2DPoint& courseSize, const C2DPoint& thumbSize, int before, int after,
	           const C2DPoint& courseCenter = C2DPoint(-1, -1),
	           const C2DPoint& thumbCenter = C2DPoint(-1, -1))
	{
		Pellix::DataModel::GUIWidgets::CMultiBitmapLinearDrawer& course = painter.GetCourse();
		course.SetHorizontal(horizontal);
		course.SetMarginBefore(before);
		course.SetMarginAfter(after);
		painter.SetCourseCenter(courseCenter);
		painter.SetThumbCenter(thumbCenter);
		empty = MakeTestImage(courseSize.x, courseSize.y);
		filled = MakeTestImage(courseSize.x, courseSize.y);
		course.emptySet.SetNormalImage(1, empty.Image(), nullptr);
		course.filledSet.SetNormalImage(1, filled.Image(), nullptr);
		if (thumbSize.x > 0)
		{
			thumb = MakeTestImage(thumbSize.x, thumbSize.y);
			painter.GetThumb().catalog.SetNormalImage(1, thumb.Image(), nullptr);
		}
		course.FitSizeToImages();
		painter.GetThumb().FitSizeToImages();
		painter.SetSize(painter.GetPreferredSize());
	}
	std::string Drawing() const
	{
		CRecordingDrawSurface surface;
		surface.NameImage(empty.Image(), "E");
		surface.NameImage(filled.Image(), "F");
		if (thumb.image)
			surface.NameImage(thumb.Image(), "T");
		painter.Draw(surface, nullptr);
		return surface.GetLog();
	}

	CCaptureParam param;
	CReportingViewer viewer;
	Pellix::Core::TValue<IWidgetBase::EWidgetState> state;
	STestImage empty;
	STestImage filled;
	STestImage thumb;
	CGUIImageParamLinearMeterGraphics painter;
};

TEST_F(LinearMeterPainter, LaysTheThumbOnTheCourseBetweenItsMarginsAndTheCourseAlongTheSize)
{
	struct SCase
	{
		const char* name;
		bool horizontal;
		C2DPoint course, thumb;
		int before, after;
		C2DPoint courseCenter, thumbCenter;
		C2DPoint preferred, coursePosition, thumbAtMinimum, thumbAtMaximum;
		// Then resized to this, the course takes this size.
		C2DPoint resized, resizedCourse;
	} const cases[] = {
	    // The thumb's centre runs from the first pixel after the margin before to the last one before
	    // the margin after: 15 to 89 across, 89 up to 15 along a vertical course.
	    {"horizontal, centred", true, C2DPoint(100, 20), C2DPoint(11, 30), 10, 10, C2DPoint(-1, -1),
	     C2DPoint(-1, -1), C2DPoint(100, 30), C2DPoint(0, 5), C2DPoint(5, 0), C2DPoint(84, 0),
	     C2DPoint(160, 30), C2DPoint(160, 20)},
	    {"vertical, centred", false, C2DPoint(20, 100), C2DPoint(30, 11), 10, 10, C2DPoint(-1, -1),
	     C2DPoint(-1, -1), C2DPoint(30, 100), C2DPoint(5, 0), C2DPoint(0, 84), C2DPoint(0, 5),
	     C2DPoint(30, 160), C2DPoint(20, 160)},
	    {"horizontal, a thumb wider than the margins", true, C2DPoint(100, 20), C2DPoint(31, 20), 10, 10,
	     C2DPoint(-1, -1), C2DPoint(-1, -1), C2DPoint(110, 20), C2DPoint(5, 0), C2DPoint(0, 0),
	     C2DPoint(79, 0), C2DPoint(200, 20), C2DPoint(190, 20)},
	    {"horizontal, an off-centre thumb and unequal margins", true, C2DPoint(100, 20), C2DPoint(21, 20), 2,
	     10, C2DPoint(-1, -1), C2DPoint(4, -1), C2DPoint(108, 20), C2DPoint(2, 0), C2DPoint(0, 0),
	     C2DPoint(87, 0), C2DPoint(208, 20), C2DPoint(200, 20)},
	    // The same turned upright: the preferred height counts the margin before, at the bottom, against
	    // the thumb's upper part, so at the minimum the thumb reaches 6 pixels below it.
	    {"vertical, an off-centre thumb and unequal margins", false, C2DPoint(20, 100), C2DPoint(20, 21), 2,
	     10, C2DPoint(-1, -1), C2DPoint(-1, 4), C2DPoint(20, 108), C2DPoint(0, 0), C2DPoint(0, 93),
	     C2DPoint(0, 6), C2DPoint(20, 208), C2DPoint(20, 200)},
	    {"horizontal, the course's centre above the middle", true, C2DPoint(100, 20), C2DPoint(10, 30), 10,
	     10, C2DPoint(-1, 2), C2DPoint(-1, -1), C2DPoint(100, 32), C2DPoint(0, 12), C2DPoint(6, 0),
	     C2DPoint(85, 0), C2DPoint(100, 32), C2DPoint(100, 20)},
	    // Without a thumb the course takes the painter's whole length.
	    {"horizontal, no thumb", true, C2DPoint(100, 20), C2DPoint(0, 0), 10, 10, C2DPoint(-1, -1),
	     C2DPoint(-1, -1), C2DPoint(100, 20), C2DPoint(0, 0), C2DPoint(10, 9), C2DPoint(89, 9),
	     C2DPoint(150, 20), C2DPoint(150, 20)},
	    {"vertical, no thumb", false, C2DPoint(20, 100), C2DPoint(0, 0), 10, 10, C2DPoint(-1, -1),
	     C2DPoint(-1, -1), C2DPoint(20, 100), C2DPoint(0, 0), C2DPoint(9, 89), C2DPoint(9, 10),
	     C2DPoint(20, 150), C2DPoint(20, 150)},
	    // Shorter than what the thumb needs beyond the course.
	    {"horizontal, too short for the thumb", true, C2DPoint(100, 20), C2DPoint(31, 20), 10, 10,
	     C2DPoint(-1, -1), C2DPoint(-1, -1), C2DPoint(110, 20), C2DPoint(5, 0), C2DPoint(0, 0),
	     C2DPoint(79, 0), C2DPoint(8, -4), C2DPoint(0, 20)},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		painter.GetThumb().catalog.SetCount(0);
		painter.GetThumb().catalog.SetCount(2);
		Build(c.horizontal, c.course, c.thumb, c.before, c.after, c.courseCenter, c.thumbCenter);
		EXPECT_EQ(painter.GetPreferredSize(), c.preferred);
		EXPECT_EQ(painter.GetSize(), c.preferred);
		EXPECT_EQ(painter.GetCourse().GetSize(), c.course);
		EXPECT_EQ(painter.GetCoursePosition(), c.coursePosition);
		viewer.Report(0.0f);
		EXPECT_EQ(painter.GetThumbPosition(), c.thumbAtMinimum);
		viewer.Report(1.0f);
		EXPECT_EQ(painter.GetThumbPosition(), c.thumbAtMaximum);

		// Resizing fires the size events of the painter and the course, and repaints nothing itself.
		CPainterEvents events(painter);
		CPainterEvents courseEvents(painter.GetCourse());
		painter.SetSize(c.resized);
		EXPECT_EQ(painter.GetCourse().GetSize(), c.resizedCourse);
		EXPECT_EQ(events.Take(), c.resized != c.preferred ? "S" : "");
		EXPECT_EQ(courseEvents.Take(), c.resizedCourse != c.course ? "S" : "");
	}
}

TEST_F(LinearMeterPainter, DrawsTheCourseAtItsPlaceThenTheThumbOverItAndHitsEither)
{
	Build(true, C2DPoint(100, 20), C2DPoint(11, 30), 10, 10);
	viewer.Report(0.5f);
	EXPECT_EQ(Drawing(), Join({"TranslateOrigin(0,5)", Piece("F", 0, 0, 10, 20), Piece("F", 10, 0, 40, 20),
	                           Piece("E", 50, 0, 40, 20), Piece("E", 90, 0, 10, 20), "TranslateOrigin(0,-5)",
	                           "TranslateOrigin(45,0)", Piece("T", 0, 0, 11, 30), "TranslateOrigin(-45,0)"}));
	// The thumb reaches above and below the course, which covers only its own rows.
	EXPECT_TRUE(painter.IsTransparent());
	EXPECT_TRUE(painter.HitTest(C2DPoint(0, 5)));
	EXPECT_FALSE(painter.HitTest(C2DPoint(0, 4)));
	EXPECT_TRUE(painter.HitTest(C2DPoint(45, 0)));
	EXPECT_TRUE(painter.HitTest(C2DPoint(55, 29)));
	EXPECT_FALSE(painter.HitTest(C2DPoint(56, 29)));

	// A thumb within the course's rows leaves the painter covered.
	Build(true, C2DPoint(100, 20), C2DPoint(11, 20), 10, 10);
	EXPECT_FALSE(painter.IsTransparent());
	// Sized by the skin beyond the course's rows.
	painter.SetSize(C2DPoint(100, 30));
	EXPECT_TRUE(painter.IsTransparent());
}

// Margins and centres come from skins as any int: the layout saturates instead of overflowing.
TEST_F(LinearMeterPainter, MarginsAndCentresAtTheEndsOfTheIntRangeLayOutWithoutOverflow)
{
	struct SCase
	{
		const char* name;
		bool horizontal;
		C2DPoint course, thumb;
		int before, after;
		C2DPoint thumbCenter;
		C2DPoint preferred, coursePosition, thumbAtMaximum;
	} const cases[] = {
	    {"horizontal, huge margins", true, C2DPoint(100, 20), C2DPoint(11, 30), kMax, kMax, C2DPoint(-1, -1),
	     C2DPoint(100, 30), C2DPoint(0, 5), C2DPoint(kMax - 5, 0)},
	    {"vertical, huge margins", false, C2DPoint(20, 100), C2DPoint(30, 11), kMax, kMax, C2DPoint(-1, -1),
	     C2DPoint(30, 100), C2DPoint(5, 0), C2DPoint(0, kMax - 5)},
	    // The preferred size leaves the course 10 pixels, less than its margins: the thumb stays at the
	    // start of the course.
	    {"horizontal, thumb centre at the ends of the range", true, C2DPoint(100, 20), C2DPoint(11, 30), 10,
	     10, C2DPoint(kMax, kMin), C2DPoint(kMax, kMax), C2DPoint(kMax - 10, 0), C2DPoint(0, kMax)},
	    {"vertical, thumb centre at the ends of the range", false, C2DPoint(20, 100), C2DPoint(30, 11), 10,
	     10, C2DPoint(kMin, kMax), C2DPoint(kMax, kMax), C2DPoint(0, kMax - 10), C2DPoint(kMax, 0)},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		Build(c.horizontal, c.course, c.thumb, c.before, c.after, C2DPoint(-1, -1), c.thumbCenter);
		viewer.Report(1.0f);
		EXPECT_EQ(painter.GetPreferredSize(), c.preferred);
		EXPECT_EQ(painter.GetCoursePosition(), c.coursePosition);
		EXPECT_EQ(painter.GetThumbPosition(), c.thumbAtMaximum);
		painter.SetSize(C2DPoint(kMax, kMax));
		painter.HitTest(C2DPoint(kMin, kMax));
		painter.IsTransparent();
		// Nothing of the course where its margins do not fit.
		const std::string drawing = Drawing();
		EXPECT_EQ(drawing.find("DrawImage(E"), std::string::npos) << drawing;
		EXPECT_EQ(drawing.find("DrawImage(F"), std::string::npos) << drawing;
	}
}

} // namespace
} // namespace PellixTest
