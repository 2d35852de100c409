/*
 * Tests the text drawer against the installed test fonts. Its size follows its text value and font
 * through MeasureTextOnSurface, and its setters post events that CPainterEvents records as one
 * string. Drawing on a recording CoreGraphics context yields a command log that is compared as
 * text. CTestText supplies the drawer's text and fires its change event on every SetValue, so a
 * test can make the drawer measure again without changing the text.
 */
#include "Graphics/GraphicsTestSupport.h"
#include "Graphics/TestFonts.h"
#include "Support/PainterEvents.h"

#include "Pellix/Core/ICommand.h"
#include "Pellix/Graphics/CFont.h"
#include "Pellix/Graphics/CTextDrawer.h"
#include "Pellix/Graphics/DefaultFont.h"
#include "Platform/Pellix/Graphics/CDrawSurface.h"
#include "StandIn/CoreGraphics/CoreGraphics.h"

#include <memory>
#include <string>

using namespace Pellix::Graphics;
using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using PellixTest::CPainterEvents;

namespace
{

// A text value that notifies on every SetValue, changed or not, as the editable texts do.
class CTestText : public virtual Pellix::Core::TIConstValue<const char*>
{
public:
	explicit CTestText(const char* text) : m_Text(text) {}
	Pellix::Core::IEventProvider& GetValueChangedEvent() const override { return m_Changed; }
	const char* GetValue() const override { return m_Text.c_str(); }
	void SetValue(const char* text)
	{
		m_Text = text;
		m_Changed.Notify();
	}

private:
	std::string m_Text;
	// Mutable because the const GetValueChangedEvent hands out a non-const reference to it.
	mutable Pellix::Core::CEventProvider m_Changed;
};

class TextDrawer : public PellixTest::CGraphicsTest
{
protected:
	void SetUp() override
	{
		// The fonts must be in place before the first GetDefaultFont call, whose face the first
		// test expects to be DejaVu Sans; ASSERT ends the setup if installing fails.
		ASSERT_TRUE(PellixTest::InstallTestFonts());
		GetDefaultFont();
		CGraphicsTest::SetUp();
	}

	// Gives expected sizes from the same measuring call the drawer uses, single-line by default; a
	// positive width measures within that width, as the fixed-width case below does with 70.
	static C2DPoint Measure(const char* text, const IFont& font, int width = 0,
	                        const CTextFormat& format = CTextFormat(CTextFormat::SingleLine, 1, 1))
	{
		return MeasureTextOnSurface(text, format, width, &font, nullptr);
	}
};

TEST_F(TextDrawer, NewDrawerTakesTheSizeOfItsTextInTheDefaultFont)
{
	CTestText empty("");
	CTextDrawer drawer(empty);
	// An empty text is 0 wide but still has the line height of the default font, 14.
	EXPECT_EQ(C2DPoint(0, 14), drawer.GetSize());
	EXPECT_EQ(Measure("", GetDefaultFont()), drawer.GetSize());
	EXPECT_STREQ("DejaVu Sans", drawer.GetFont().GetFaceName());
	EXPECT_FALSE(drawer.IsTransparent());
	// The opaque drawer accepts a point outside its box, at negative x and far below it.
	EXPECT_TRUE(drawer.HitTest(C2DPoint(-5, 1000)));
}

TEST_F(TextDrawer, SettersRedrawAndResizeInOrder)
{
	CTestText text("Label");
	CTextDrawer drawer(text);
	const C2DPoint small = drawer.GetSize();
	CPainterEvents events(drawer);
	// The record of one invalidation of the whole box measured for "Label", written as "I
	// 0,0,w,h".
	const std::string all = "I 0,0," + std::to_string(small.x) + "," + std::to_string(small.y);

	// No event is expected from these three calls; the different text color that follows
	// invalidates the whole box.
	drawer.SetTextColor(CColor(0, 0, 0));
	drawer.SetBackgroundColor(CColor(0, 0, 0));
	drawer.SetTransparentBackground(false);
	EXPECT_EQ("", events.Take());
	drawer.SetTextColor(CColor(1, 0, 0));
	EXPECT_EQ(all, events.Take());
	// The same format and the same text still redraw (and measure again, to the same size).
	drawer.SetTextFormat(drawer.GetTextFormat());
	EXPECT_EQ(all, events.Take());
	// SetValue with the same text still notifies, so the drawer redraws and measures again.
	text.SetValue("Label");
	EXPECT_EQ(all, events.Take());

	CFont larger(drawer.GetFont());
	larger.SetHeight(32);
	drawer.SetFont(larger);
	// A new font first redraws the box and then reports the size change, in that order in the
	// record.
	EXPECT_EQ(all + ", S", events.Take());
	EXPECT_EQ(Measure("Label", larger), drawer.GetSize());

	// Multi-line text is not measured by the platform surface: the size becomes (0, 0).
	drawer.SetTextFormat(CTextFormat(0, 1, 1));
	EXPECT_EQ(C2DPoint(0, 0), drawer.GetSize());
}

TEST_F(TextDrawer, AutoFlagsDecideWhichSidesFollowTheText)
{
	CTestText text("Some text");
	CTextDrawer drawer(text);
	CPainterEvents events(drawer);

	drawer.SetAutoWidthAndHeight(false);
	// Turning auto sizing off records nothing; the Take after SetSize drops its events so that
	// only the two changes below are checked.
	EXPECT_EQ("", events.Take());
	drawer.SetSize(C2DPoint(70, 3));
	events.Take();
	CFont larger(drawer.GetFont());
	larger.SetHeight(40);
	drawer.SetFont(larger);
	text.SetValue("Other text entirely");
	EXPECT_EQ(C2DPoint(70, 3), drawer.GetSize());
	// With both auto flags off, the font and the text changes each invalidate the fixed box once
	// and leave its size alone.
	EXPECT_EQ("I 0,0,70,3, I 0,0,70,3", events.Take());

	// Auto height alone: the width stays, the height follows the text in that width.
	drawer.SetAutoSize(false, true);
	EXPECT_EQ(C2DPoint(70, Measure("Other text entirely", larger, 70).y), drawer.GetSize());
	// The height change is recorded as a size change without an invalidation entry.
	EXPECT_EQ("S", events.Take());

	drawer.SetAutoWidthAndHeight(true);
	// With both flags on again, the size is the natural single-line size of the text.
	EXPECT_EQ(Measure("Other text entirely", larger), drawer.GetSize());
}

TEST_F(TextDrawer, OpaqueDrawerFillsItsBoxBeforeTheTextAndTransparentOneDoesNot)
{
	CTestText text("Hi");
	CTextDrawer drawer(text);
	drawer.SetAutoWidthAndHeight(false);
	drawer.SetSize(C2DPoint(40, 20));
	// The red 255 appears in the record as fill color 1 0 0 1, because CoreGraphics color
	// components run from 0 to 1.
	drawer.SetBackgroundColor(CColor(255, 0, 0));
	CDrawSurface surface(CGRecordingContextCreate(100, 100));
	CGContextSetRecording(surface.GetNativeContext(), true);
	drawer.Draw(surface, nullptr);
	const std::string opaque = CGContextTakeRecording(surface.GetNativeContext());
	// Own fill, then the surface's background fill of the box, then the text inside a saved state.
	EXPECT_EQ(
	    0u, opaque.find("SaveGState\nSetRGBStrokeColor 0 0 0 1\nSetRGBFillColor 1 0 0 1\nFillRect 0 0 40 20\n"
	                    "FillRect 0 0 40 20\nSaveGState"))
	    << opaque;
	EXPECT_NE(std::string::npos, opaque.find("CTLineDraw 2"));

	drawer.SetTransparentBackground(true);
	EXPECT_TRUE(drawer.IsTransparent());
	drawer.Draw(surface, nullptr);
	const std::string transparent = CGContextTakeRecording(surface.GetNativeContext());
	// With a transparent background neither fill happens, yet the text is still drawn.
	EXPECT_EQ(std::string::npos, transparent.find("FillRect")) << transparent;
	EXPECT_NE(std::string::npos, transparent.find("CTLineDraw 2"));
}

TEST_F(TextDrawer, AHugeTextIsLaidOutOnlyUpToTheLimitAndCutBetweenCharacters)
{
	// One byte, then two-byte characters: the limit falls inside a character.
	std::string huge = "a";
	// After the leading "a", every character takes two bytes, so characters start at odd byte
	// offsets.
	while (huge.size() < 1024 * 1024)
		huge += "\xC3\xA9";
	CTestText text(huge.c_str());
	CTextDrawer drawer(text);
	// The reference holds the first kMaxTextBytes - 1 bytes; the huge text must be sized and drawn
	// exactly like this shorter one in both formats.
	const std::string cut = huge.substr(0, CTextDrawer::kMaxTextBytes - 1);
	CTestText cutText(cut.c_str());
	CTextDrawer reference(cutText);
	for (const int format : {static_cast<int>(CTextFormat::SingleLine), static_cast<int>(CTextFormat::WordBreak)})
	{
		SCOPED_TRACE(format);
		const CTextFormat layout(format, 0, 0);
		drawer.SetTextFormat(layout);
		reference.SetTextFormat(layout);
		// Both the size computed for a width of 300 and the drawn command logs must match the
		// reference.
		EXPECT_EQ(reference.ComputeTextSize(300, nullptr), drawer.ComputeTextSize(300, nullptr));
		EXPECT_EQ(reference.GetSize(), drawer.GetSize());
		CDrawSurface surface(CGRecordingContextCreate(100, 100));
		CGContextSetRecording(surface.GetNativeContext(), true);
		reference.Draw(surface, nullptr);
		const std::string expected = CGContextTakeRecording(surface.GetNativeContext());
		drawer.Draw(surface, nullptr);
		EXPECT_EQ(expected, CGContextTakeRecording(surface.GetNativeContext()));
	}
	// Up to the limit the text is laid out whole.
	const std::string whole = huge.substr(0, CTextDrawer::kMaxTextBytes - 1) + "b";
	const CTextFormat singleLine(CTextFormat::SingleLine, 0, 0);
	reference.SetTextFormat(singleLine);
	drawer.SetTextFormat(singleLine);
	// SetValue fires the change event, making the drawer measure the new text.
	text.SetValue(whole.c_str());
	EXPECT_GT(drawer.GetSize().x, reference.GetSize().x);
}

} // namespace
