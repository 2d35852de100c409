// What the tests of the linear course, the linear meter and the slider share: the log text of one
// piece of a course, and images for every entry of a course painter's sets, named by set and entry in
// the drawings ("E0", "F0", "T0", "E1", ...).
#pragma once

#include "Pellix/Graphics/I2DGraphics.h"

#include "Support/RecordingDrawSurface.h"
#include "Support/TestImages.h"

#include <initializer_list>
#include <string>

namespace PellixTest
{

// "DrawImage(F1, (10,0), (10,0), (40,20))": a piece of the named image drawn where it lies in the
// image.
inline std::string Piece(const std::string& image, int x, int y, int width, int height)
{
	const std::string at = CRecordingDrawSurface::Text(Pellix::Core::C2DPoint(x, y));
	return "DrawImage(" + image + ", " + at + ", " + at + ", " +
	       CRecordingDrawSurface::Text(Pellix::Core::C2DPoint(width, height)) + ")";
}

// The calls joined as the recording surface joins them.
inline std::string Join(std::initializer_list<std::string> calls)
{
	std::string log;
	for (const std::string& call : calls)
		log += (log.empty() ? "" : ", ") + call;
	return log;
}

template <int N> struct TCourseImages
{
	// New images in every entry of the painter's empty set, filled set and thumb, then the sizes as the
	// skin fits them: course, thumb, then the painter's preferred size. Orientation and margins are
	// set before. A thumb that is not hit has a mask that hits nowhere.
	template <class TPainter>
	void SetUp(TPainter& painter, const Pellix::Core::C2DPoint& course,
	           const Pellix::Core::C2DPoint& thumbSize, bool thumbHit = true)
	{
		for (int entry = 0; entry < N; ++entry)
		{
			empty[entry] = MakeTestImage(course.x, course.y);
			filled[entry] = MakeTestImage(course.x, course.y);
			thumb[entry] =
			    thumbHit ? MakeTestImage(thumbSize.x, thumbSize.y)
			             : MakeMaskedTestImage(thumbSize.x, thumbSize.y, [](int, int) { return false; });
			painter.GetCourse().emptySet.SetNormalImage(entry, empty[entry].Image(), nullptr);
			painter.GetCourse().filledSet.SetNormalImage(entry, filled[entry].Image(), nullptr);
			painter.GetThumb().catalog.SetNormalImage(entry, thumb[entry].Image(), thumb[entry].Mask());
		}
		painter.GetCourse().FitSizeToImages();
		painter.GetThumb().FitSizeToImages();
		painter.SetSize(painter.GetPreferredSize());
	}
	std::string DrawingOf(const Pellix::Graphics::I2DGraphics& painter) const
	{
		CRecordingDrawSurface surface;
		for (int entry = 0; entry < N; ++entry)
		{
			const std::string e = std::to_string(entry);
			if (empty[entry].image)
			{
				surface.NameImage(empty[entry].Image(), "E" + e);
				surface.NameImage(filled[entry].Image(), "F" + e);
				surface.NameImage(thumb[entry].Image(), "T" + e);
			}
		}
		painter.Draw(surface, nullptr);
		return surface.GetLog();
	}
	// Before a test counts the stand-in objects left alive.
	void Release()
	{
		for (int entry = 0; entry < N; ++entry)
		{
			empty[entry] = STestImage();
			filled[entry] = STestImage();
			thumb[entry] = STestImage();
		}
	}

	STestImage empty[N];
	STestImage filled[N];
	STestImage thumb[N];
};

} // namespace PellixTest
