/*
 * Tests text measuring and drawing through CDrawSurface with a DejaVu Sans font. Expected numbers
 * come from FreeType's unhinted metrics for the same font file. In most tests the surface draws
 * into a recording context that logs each call as a line with a name followed by numbers. Parse
 * and ExpectCalls compare that log with expected calls. The fixture installs the test fonts and
 * builds the context, surface and font in SetUp, and TearDown frees the surface and then the font.
 * The last tests draw into real bitmaps to check anti-aliasing, clipping of the extent and
 * underlines.
 */
#include "Graphics/GraphicsTestSupport.h"
#include "Graphics/TestFonts.h"

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CFont.h"
#include "Pellix/Graphics/DefaultFont.h"
#include "Platform/Pellix/Graphics/CDrawSurface.h"
#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"
#include "StandIn/CoreGraphics/CoreGraphics.h"
#include "StandIn/CoreText/CTFont.h"
#include "StandIn/CoreText/CTLine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <climits>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

using namespace Pellix::Graphics;
using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;

namespace
{

// The metrics of DejaVu Sans read with FreeType itself, unhinted, in points.
struct SReference
{
	double ascent = 0.0;
	double descent = 0.0;
	double width = 0.0;
};

// Returns all zeros if FreeType or the face cannot be loaded. Each byte of text is looked up as
// one character code.
SReference ReferenceMetrics(const char* text, double size)
{
	SReference reference;
	FT_Library library = nullptr;
	FT_Face face = nullptr;
	if (FT_Init_FreeType(&library) != 0)
		return reference;
	if (FT_New_Face(library, PellixTest::DejaVuFile("DejaVuSans.ttf").c_str(), 0, &face) == 0)
	{
		// Scales font units to points. For example, at 12 points an ascender of units_per_EM units
		// maps to 12.
		const double scale = size / face->units_per_EM;
		reference.ascent = face->ascender * scale;
		// FreeType's descender is negative below the baseline, so it is negated to a positive
		// depth.
		reference.descent = -face->descender * scale;
		for (const char* c = text; *c != '\0'; ++c)
		{
			FT_Fixed advance = 0;
			// FT_LOAD_NO_SCALE gives advances in font units, which the scale above turns into
			// points.
			FT_Get_Advance(face, FT_Get_Char_Index(face, static_cast<unsigned char>(*c)), FT_LOAD_NO_SCALE, &advance);
			reference.width += advance * scale;
		}
		FT_Done_Face(face);
	}
	FT_Done_FreeType(library);
	return reference;
}

// One logged call: its name and numbers.
struct SCall
{
	std::string name;
	std::vector<double> numbers;
};

// Reads each line as a name followed by numbers. Reading numbers stops at the first word that does
// not parse.
std::vector<SCall> Parse(const std::string& log)
{
	std::vector<SCall> calls;
	std::istringstream lines(log);
	std::string line;
	while (std::getline(lines, line))
	{
		std::istringstream words(line);
		SCall call;
		words >> call.name;
		double number;
		while (words >> number)
			call.numbers.push_back(number);
		calls.push_back(call);
	}
	return calls;
}

// Compares a log with expected calls, numbers within 1e-4 (the text stand-in keeps advances in 16.16
// fixed point).
void ExpectCalls(const std::string& log, const std::vector<SCall>& expected)
{
	SCOPED_TRACE(log);
	const std::vector<SCall> calls = Parse(log);
	// If the call counts differ, the ASSERT returns from this helper before the calls are compared
	// one by one.
	ASSERT_EQ(expected.size(), calls.size());
	for (size_t i = 0; i < calls.size(); ++i)
	{
		EXPECT_EQ(expected[i].name, calls[i].name);
		ASSERT_EQ(expected[i].numbers.size(), calls[i].numbers.size()) << calls[i].name;
		for (size_t k = 0; k < calls[i].numbers.size(); ++k)
			EXPECT_NEAR(expected[i].numbers[k], calls[i].numbers[k], 1e-4) << calls[i].name << " #" << k;
	}
}

class TextDrawing : public PellixTest::CGraphicsTest
{
protected:
	// The fonts must be installed before any font is used. The surface draws into a 200 × 100
	// recording context.
	void SetUp() override
	{
		ASSERT_TRUE(PellixTest::InstallTestFonts());
		GetDefaultFont();
		CGraphicsTest::SetUp();
		m_Context = CGRecordingContextCreate(200, 100);
		m_Surface.reset(new CDrawSurface(m_Context));
		m_Font.reset(new CFont());
		m_Font->SetFaceName("DejaVu Sans");
		// 12 points.
		m_Font->SetHeight(16);
	}

	// Frees the surface and font before the base TearDown runs.
	void TearDown() override
	{
		m_Surface.reset();
		m_Font.reset();
		CGraphicsTest::TearDown();
	}

	// Only calls made after recording is turned on appear in the log that Take returns.
	void Record() { CGContextSetRecording(m_Context, true); }
	std::string Take() { return CGContextTakeRecording(m_Context); }

	CGContextHandle m_Context = nullptr;
	std::unique_ptr<CDrawSurface> m_Surface;
	std::unique_ptr<CFont> m_Font;
};

TEST_F(TextDrawing, NothingIsDrawnOrMeasuredWithoutSingleLineFontTextOrValidUTF8)
{
	// Single-line text needs the SingleLine flag. A WordBreak format is expected to draw and
	// measure nothing.
	const CTextFormat singleLine(CTextFormat::SingleLine, 0, 0), multiLine(CTextFormat::WordBreak, 0, 0);
	m_Surface->SetTransparentTextBackground(false);
	Record();
	// No font yet.
	m_Surface->DrawText("Abc", C2DPoint(1, 2));
	m_Surface->DrawTextInBox("Abc", C2DRectangle(0, 0, 50, 20), singleLine);
	EXPECT_EQ(C2DPoint(0, 0), m_Surface->MeasureText("Abc"));
	m_Surface->SetFont(*m_Font);
	m_Surface->DrawTextInBox("Abc", C2DRectangle(0, 0, 50, 20), multiLine);
	EXPECT_EQ(C2DPoint(0, 0), m_Surface->GetTextBoxExtent("Abc", multiLine, 50));
	// Cases: a null text, a 0xC3 lead byte followed by "(" which is no continuation byte, and a
	// 0xFF byte, which never occurs in UTF-8.
	for (const char* text : {static_cast<const char*>(nullptr), "\xC3(", "ok\xFF"})
	{
		m_Surface->DrawText(text, C2DPoint(1, 2));
		m_Surface->DrawTextInBox(text, C2DRectangle(0, 0, 50, 20), singleLine);
		EXPECT_EQ(C2DPoint(0, 0), m_Surface->MeasureText(text));
	}
	EXPECT_EQ("", Take());
	// Detached: no context, no drawing.
	m_Surface->SetFont(*m_Font);
	// Recording is still on for this context, so an empty log proves the detached surface made no
	// call on it.
	CGContextHandle context = m_Surface->DetachNativeContext();
	m_Surface->DrawText("Abc", C2DPoint(1, 2));
	EXPECT_EQ("", CGContextTakeRecording(context));
	m_Surface->AttachNativeContext(context);
}

TEST_F(TextDrawing, MeasureTextIsTheCeiledTypographicBounds)
{
	m_Surface->SetFont(*m_Font);
	for (const char* text : {"", "A", "Hello, world", "gjpqy"})
	{
		SCOPED_TRACE(text);
		const SReference reference = ReferenceMetrics(text, 12.0);
		// Subtracting 1e-9 keeps a width that is already whole from being rounded up by
		// floating-point noise.
		const C2DPoint expected(static_cast<int>(std::ceil(reference.width - 1e-9)),
		                        static_cast<int>(std::ceil(reference.ascent + reference.descent)));
		EXPECT_EQ(expected, m_Surface->MeasureText(text));
		EXPECT_EQ(expected, m_Surface->GetTextExtent(text));
		EXPECT_EQ(expected, MeasureTextOnSurface(text, CTextFormat(CTextFormat::SingleLine, 1, 1), 0, m_Font.get(), nullptr));
	}
	// A format without SingleLine measures as 0 × 0.
	EXPECT_EQ(C2DPoint(0, 0), MeasureTextOnSurface("A", CTextFormat(0, 1, 1), 0, m_Font.get(), nullptr));
}

TEST_F(TextDrawing, OpaqueDrawTextFillsItsExtentThenDrawsAtTheBaseline)
{
	const char* text = "Text";
	const SReference r = ReferenceMetrics(text, 12.0);
	m_Surface->SetFont(*m_Font);
	m_Surface->SetTransparentTextBackground(false);
	Record();
	m_Surface->DrawText(text, C2DPoint(10, 20));
	// With an opaque background the extent is filled at the top-left point first. The line is then
	// drawn with its baseline one ascent lower, and CTLineDraw logs its glyph count, 4, and its
	// width.
	ExpectCalls(Take(), {{"FillRect", {10, 20, std::ceil(r.width), std::ceil(r.ascent + r.descent)}},
	                     {"SetShouldAntialias", {1}},
	                     {"SetTextPosition", {10, 20 + r.ascent}},
	                     {"CTLineDraw", {4, r.width}}});
	m_Surface->SetTransparentTextBackground(true);
	m_Surface->DrawText(text, C2DPoint(10, 20));
	// A transparent background leaves out the FillRect.
	ExpectCalls(Take(), {{"SetShouldAntialias", {1}}, {"SetTextPosition", {10, 20 + r.ascent}}, {"CTLineDraw", {4, r.width}}});
}

TEST_F(TextDrawing, BoxAlignsTheUnroundedLine)
{
	const char* text = "Box";
	const SReference r = ReferenceMetrics(text, 12.0);
	m_Surface->SetFont(*m_Font);
	const struct
	{
		int h;
		int v;
		double x;
		double y;
	} cases[] = {
	    {CTextFormat::Left, CTextFormat::Top, 0.0, r.ascent},
	    {CTextFormat::Right, CTextFormat::Bottom, 100.0 - r.width, 30.0 - r.descent},
	    {CTextFormat::HCenter, CTextFormat::VCenter, (100.0 - r.width) * 0.5, (30.0 - r.ascent - r.descent) * 0.5 + r.ascent},
	    // Unknown alignments centre.
	    {7, -1, (100.0 - r.width) * 0.5, (30.0 - r.ascent - r.descent) * 0.5 + r.ascent},
	};
	for (const auto& c : cases)
	{
		// Makes each case's trace unique from its two alignments.
		SCOPED_TRACE(c.h * 10 + c.v);
		Record();
		m_Surface->DrawTextInBox(text, C2DRectangle(5, 6, 100, 30), CTextFormat(CTextFormat::SingleLine, c.v, c.h));
		// After a move to the box's corner (5, 6), the alignment offset is applied unrounded. For
		// example, right alignment puts the line at 100 - width and bottom alignment puts the
		// baseline at 30 - descent.
		ExpectCalls(Take(), {{"SaveGState", {}},
		                     {"TranslateCTM", {5, 6}},
		                     {"TranslateCTM", {c.x, c.y}},
		                     {"SetShouldAntialias", {1}},
		                     {"SetTextPosition", {0, 0}},
		                     {"CTLineDraw", {3, r.width}},
		                     {"RestoreGState", {}}});
	}
}

TEST_F(TextDrawing, EscapementRotatesTheExtentAndTheBox)
{
	m_Surface->SetFont(*m_Font);
	const C2DPoint flat = m_Surface->MeasureText("Turned");
	m_Font->SetEscapement(90.0f);
	m_Surface->SetFont(*m_Font);
	// At 90 degrees GetTextExtent swaps width and height, while MeasureText keeps giving the
	// unrotated size.
	EXPECT_EQ(C2DPoint(flat.y, flat.x), m_Surface->GetTextExtent("Turned"));
	EXPECT_EQ(flat, m_Surface->MeasureText("Turned"));

	// At 45 degrees the unrotated box comes from the line's inked height.
	m_Font->SetEscapement(45.0f);
	m_Surface->SetFont(*m_Font);
	const SReference r = ReferenceMetrics("Turned", 12.0);
	CTFontHandle native = m_Font->GetNativeFont();
	CFStringHandle string = CFStringCreateWithCString("Turned");
	CFDictionaryHandle attributes = CFDictionaryCreateMutable();
	CFDictionarySetValue(attributes, kCTFontAttributeName, native);
	CFAttributedStringHandle attributed = CFAttributedStringCreate(string, attributes);
	CTLineHandle line = CTLineCreateWithAttributedString(attributed);
	// Ink height comes from a line built with the same native font and text.
	const double inkHeight = CTLineGetImageBounds(line, nullptr).height;
	CFRelease(line);
	CFRelease(attributed);
	CFRelease(attributes);
	CFRelease(string);
	ASSERT_GT(inkHeight, 5.0);
	// The angle goes through float arithmetic, so u and v carry float precision, which the 1e-4
	// tolerance absorbs.
	const float radians = static_cast<float>(45.0f * (1.0f / 180.0f)) * 3.14159265f;
	const double u = std::fabs(std::cos(radians)), v = std::fabs(std::sin(radians));
	// At 45 degrees u ≈ 0.7071, so a box 60 high gives 60 / u ≈ 84.85 before the ink height is
	// taken off.
	const double layoutWidth = 60.0 / u - inkHeight;
	Record();
	m_Surface->DrawTextInBox("Turned", C2DRectangle(0, 0, 80, 60), CTextFormat(CTextFormat::SingleLine, 0, 0));
	// The line is lowered by v * layoutWidth, rotated by -45 degrees in radians and then moved
	// down by its ascent to reach the baseline.
	ExpectCalls(Take(), {{"SaveGState", {}},
	                     {"TranslateCTM", {0, 0}},
	                     {"TranslateCTM", {0, v * layoutWidth}},
	                     {"RotateCTM", {-45.0 / 180.0 * 3.14159265358979}},
	                     {"TranslateCTM", {0, r.ascent}},
	                     {"SetShouldAntialias", {1}},
	                     {"SetTextPosition", {0, 0}},
	                     {"CTLineDraw", {6, r.width}},
	                     {"RestoreGState", {}}});
}

// Heights come from skins: a font above the largest size gives no native font and draws nothing; the
// largest one draws on a small bitmap, and a text too wide for int extents saturates them instead of
// converting an out-of-range value.
TEST_F(TextDrawing, HugeFontsAreRefusedOrSaturateTheirExtents)
{
	// 21845 is the largest height accepted and one more gives no native font.
	m_Font->SetHeight(21846);
	EXPECT_EQ(nullptr, m_Font->GetNativeFont());
	m_Font->SetHeight(21845);
	ASSERT_NE(nullptr, m_Font->GetNativeFont());
	m_Font->SetEscapement(45.0f);
	CDIBBitmap bitmap(C2DPoint(16, 16), 32);
	std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
	surface->SetFont(*m_Font);
	// Drawing far outside a 16 × 16 bitmap with the largest font, straight and in a box, must not
	// fail.
	surface->DrawText("Hg", C2DPoint(-300, -300));
	surface->DrawTextInBox("Hg", C2DRectangle(0, 0, 16, 16), CTextFormat(CTextFormat::SingleLine, 1, 1));

	// About 16000 units per character: 200000 of them overflow int.
	const std::string wide(200000, 'W');
	// At 90 degrees the saturated width comes back as the y of GetTextExtent.
	m_Font->SetEscapement(90.0f);
	m_Surface->SetFont(*m_Font);
	const C2DPoint measured = m_Surface->MeasureText(wide.c_str());
	// 200000 × about 16000 is about 3.2e9, over INT32_MAX (2147483647), so the extent is clamped
	// to INT32_MAX.
	EXPECT_EQ(INT32_MAX, measured.x);
	EXPECT_EQ(C2DPoint(measured.y, INT32_MAX), m_Surface->GetTextExtent(wide.c_str()));
}

TEST_F(TextDrawing, QualityThreeTurnsAntiAliasingOffForGood)
{
	m_Font->SetQuality(3);
	m_Surface->SetFont(*m_Font);
	m_Surface->DrawText("Sharp", C2DPoint(0, 0));
	// Anti-aliasing stays off after both a point draw and a box draw.
	EXPECT_FALSE(m_Context->GetState().antialias);
	m_Surface->DrawTextInBox("Sharp", C2DRectangle(0, 0, 80, 20), CTextFormat(CTextFormat::SingleLine, 1, 1));
	EXPECT_FALSE(m_Context->GetState().antialias);
}

// Pixels: the ink lies inside the measured extent; without anti-aliasing only the two colours appear;
// an underline adds ink below the baseline.
TEST_F(TextDrawing, InkStaysInsideTheExtentOnABitmap)
{
	for (int quality : {1, 3})
	{
		// The underline = false pass runs first and stores its count here, so the underline pass
		// can compare against it.
		int plainBelowBaseline = 0;
		for (bool underline : {false, true})
		{
			SCOPED_TRACE(quality * 10 + underline);
			CDIBBitmap bitmap(C2DPoint(80, 30), 32);
			std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
			ASSERT_NE(nullptr, surface);
			surface->SetFillColor(CColor(255, 255, 255));
			surface->FillRectangle(C2DRectangle(0, 0, 80, 30));
			CFont font(*m_Font);
			font.SetQuality(quality);
			font.SetUnderline(underline);
			surface->SetFont(font);
			surface->SetPenColor(CColor(0, 0, 0));
			const C2DPoint at(4, 5);
			surface->DrawText("Hgy", at);
			const C2DPoint extent = surface->GetTextExtent("Hgy");
			const uint32_t* pixels = static_cast<const uint32_t*>(bitmap.GetConstBits());
			int ink = 0, outside = 0, grey = 0, belowBaseline = 0;
			// The baseline lies in row at.y + 11 (ascent 11.14).
			const int baselineRow = at.y + 11;
			for (int y = 0; y < 30; ++y)
			{
				for (int x = 0; x < 80; ++x)
				{
					const uint32_t p = pixels[y * 80 + x];
					if (p == 0xFFFFFFFFu)
						continue;
					++ink;
					// Any ink pixel that is neither pure white nor pure black counts as grey, that
					// is, as anti-aliased.
					if (p != 0xFF000000u)
						++grey;
					// Ink is counted as outside when it falls beyond the rectangle from at to at
					// plus the measured extent.
					if (x < at.x || y < at.y || x >= at.x + extent.x || y >= at.y + extent.y)
						++outside;
					// Under the "H".
					if (y >= baselineRow && x >= at.x + 2 && x < at.x + 8)
						++belowBaseline;
				}
			}
			EXPECT_GT(ink, 20);
			EXPECT_EQ(0, outside);
			if (quality == 3)
			{
				EXPECT_EQ(0, grey);
			}
			else
			{
				EXPECT_GT(grey, 0);
			}
			if (underline)
			{
				// The underline must add more than 3 ink pixels below the baseline under the "H",
				// compared with the plain pass at the same quality.
				EXPECT_GT(belowBaseline, plainBelowBaseline + 3);
			}
			plainBelowBaseline = belowBaseline;
		}
	}
}

} // namespace
