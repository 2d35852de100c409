/*
 * Checks how the skin handler turns element attributes into styles and resources: fonts, a stack
 * of styles that nested elements push and pop, text formats, pen and draw style words, cursors,
 * and the state images of pushable image painters. SkinDocumentFixture supplies the parser, the
 * handler, a temporary skin folder and the collected warnings; the StyleAttributes tests either
 * call the handler's readers directly or register an element whose begin function calls them while
 * a small SKIN text is parsed. ImageAttributes writes PNG files into the skin folder before any
 * load, builds one painter per BUTTON element, and then replays every look through a recording
 * surface whose log names images after their files. Files must exist before Load, because both the
 * image cache and the parser remember what they found for a path.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/GUIWidgets/CPushableImageWidgetGraphics.h"
#include "Pellix/GUI/CCursor.h"
#include "Pellix/Graphics/CFontDescription.h"
#include "Pellix/Graphics/CTextDrawer.h"
#include "Pellix/Graphics/IBitmap.h"
#include "Pellix/Graphics/IImage.h"
#include "Pellix/SkinEngine/AttributeReaders.h"

#include "Graphics/ImageFileWriting.h"
#include "SkinEngine/SkinUI/SkinDocumentFixture.h"
#include "Support/FakePlatformServices.h"
#include "Support/RecordingDrawSurface.h"

using namespace Pellix;
using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
using DataModel::GUIWidgets::CPushableImageWidgetGraphics;
using DataModel::GUIWidgets::PushableWidget::EStateValue;

namespace
{
// A vector rather than a map, so that the trace shows the attributes in the order the table lists
// them.
typedef std::vector<std::pair<const char*, const char*>> TAttributes;

// Each call builds a fresh set, so no case sees values left over from another.
CNamedAttributes Attributes(const TAttributes& pairs)
{
	CNamedAttributes attributes;
	for (const auto& pair : pairs)
		attributes.SetValue(pair.first, pair.second);
	return attributes;
}

// Gives "name=value " with a trailing space, e.g. "font_size=120% ", so the trace at the loop can
// append "width 8" directly.
std::string Describe(const TAttributes& pairs)
{
	std::string text;
	for (const auto& pair : pairs)
		text += std::string(pair.first) + "=" + pair.second + " ";
	return text;
}

// "face height/width weight [italic] [underline] quality escapement".
std::string DescribeFont(const Graphics::IFontDescription& font)
{
	// Height and width come out as "10/8"; a width of 0 in the results below means the size is set
	// by height alone.
	std::string text = std::string(font.GetFaceName()) + " " + std::to_string(font.GetHeight()) + "/" +
	                   std::to_string(font.GetWidth()) + " " + std::to_string(font.GetWeight());
	if (font.IsItalic())
		text += " italic";
	if (font.IsUnderline())
		text += " underline";
	// %g prints 22.5 as "22.5" and 0 as "0", matching the expected strings; snprintf keeps the
	// text inside the 32 bytes.
	char escapement[32];
	std::snprintf(escapement, sizeof escapement, " q%d e%g", font.GetQuality(), font.GetEscapement());
	return text + escapement;
}

// Empty: all state and helpers come from SkinDocumentFixture.
class StyleAttributes : public PellixTest::SkinDocumentFixture
{
};
} // namespace

// Sizes are read from the font as each attribute finds it, inherited values first; sizes stay within
// 0 and 4096 whatever the arithmetic gives; every word is compared exactly.
TEST_F(StyleAttributes, FontAttributesChangeTheInheritedFontInOrder)
{
	// width is the base font's starting width. Percentages scale height and width together, while
	// other size changes leave the width at 0: "50%" with width 8 gives 5/4, whereas "+2" with
	// width 8 gives 12/0. Results are clamped to 0..4096, so 10-20 gives 0 and 99999999% gives
	// 4096/4096. In the chained case, 20 gives 20/0, then 50% of the height gives 10/0, then +4 on
	// a width of 0 gives 10/4.
	const struct
	{
		TAttributes attributes;
		int width;
		const char* expected;
	} cases[] = {
	    {{{"font_size", "120%"}}, 0, "Base 12/0 400 q0 e0"},
	    {{{"font_size", "50%"}}, 8, "Base 5/4 400 q0 e0"},
	    {{{"font_size", "+2"}}, 8, "Base 12/0 400 q0 e0"},
	    {{{"font_size", "-20"}}, 0, "Base 0/0 400 q0 e0"},
	    {{{"font_size", "12"}}, 8, "Base 12/0 400 q0 e0"},
	    {{{"font_size", "big"}}, 8, "Base 10/8 400 q0 e0"},
	    {{{"font_size", "99999999%"}}, 8, "Base 4096/4096 400 q0 e0"},
	    {{{"font_size", "-2147483648%"}}, 8, "Base 0/0 400 q0 e0"},
	    {{{"font_size", "5000"}}, 0, "Base 4096/0 400 q0 e0"},
	    {{{"font_height", "-3"}}, 0, "Base 7/0 400 q0 e0"},
	    {{{"font_height", "50%"}}, 0, "Base 5/0 400 q0 e0"},
	    {{{"font_height", "-30"}}, 0, "Base 0/0 400 q0 e0"},
	    {{{"font_width", "50%"}}, 0, "Base 10/0 400 q0 e0"},
	    {{{"font_width", "+3"}}, 8, "Base 10/11 400 q0 e0"},
	    {{{"font_width", "2147483647"}}, 8, "Base 10/4096 400 q0 e0"},
	    // Each attribute sees what the one before left.
	    {{{"font_size", "20"}, {"font_height", "50%"}, {"font_width", "+4"}}, 8, "Base 10/4 400 q0 e0"},
	    {{{"font_face", "DejaVu Sans"},
	      {"font_weight", "bold"},
	      {"font_style", "italic"},
	      {"text_decoration", "underline"}},
	     0,
	     "DejaVu Sans 10/0 700 italic underline q0 e0"},
	    {{{"font_weight", "Bold"}, {"font_style", "Italic"}, {"text_decoration", "Underline"}},
	     0,
	     "Base 10/0 400 q0 e0"},
	    {{{"font_quality", "cleartype"}}, 0, "Base 10/0 400 q2 e0"},
	    {{{"font_quality", "anti_alias"}}, 0, "Base 10/0 400 q1 e0"},
	    {{{"font_quality", "no_anti_alias"}}, 0, "Base 10/0 400 q3 e0"},
	    {{{"font_quality", "ClearType"}}, 0, "Base 10/0 400 q0 e0"},
	    {{{"font_escapement", "x"}}, 0, "Base 10/0 400 q0 e0"},
	    {{{"font_escapement", "22.5"}}, 0, "Base 10/0 400 q0 e22.5"},
	    {{{"font_escapement", "inf"}}, 0, "Base 10/0 400 q0 e0"},
	};
	// Each case starts from a freshly built base font, so no case inherits another's result.
	for (const auto& test : cases)
	{
		SCOPED_TRACE(Describe(test.attributes) + "width " + std::to_string(test.width));
		// Every field that DescribeFont prints is set, so the text depends only on the attributes
		// being read.
		Graphics::CFontDescription font;
		font.SetFaceName("Base");
		font.SetHeight(10);
		font.SetWidth(test.width);
		font.SetWeight(400);
		font.SetQuality(0);
		font.SetEscapement(0.0f);
		m_Handler.ReadFontAttributes(font, Attributes(test.attributes));
		EXPECT_EQ(DescribeFont(font), test.expected);
	}

	// The states that can be undone: "normal" and "none" clear what an enclosing element set.
	Graphics::CFontDescription font;
	// The face alone is set here; the first reading switches bold, italic and underline on, and
	// the second must switch them off again.
	font.SetFaceName("Base");
	m_Handler.ReadFontAttributes(
	    font,
	    Attributes({{"font_weight", "bold"}, {"font_style", "italic"}, {"text_decoration", "underline"}}));
	// font_quality is read as well, but only weight, italic and underline are checked afterwards.
	m_Handler.ReadFontAttributes(font, Attributes({{"font_weight", "normal"},
	                                               {"font_style", "normal"},
	                                               {"text_decoration", "none"},
	                                               {"font_quality", "default"}}));
	EXPECT_EQ(font.GetWeight(), 400);
	EXPECT_FALSE(font.IsItalic());
	EXPECT_FALSE(font.IsUnderline());
}

// An element's style is its content's: relative sizes nest, and a sibling starts from the parent.
TEST_F(StyleAttributes, NestedElementsInheritTheFontAndTheTextColour)
{
	// One entry per GROUP begin: the current font height, then the text colour as r,g,b.
	std::vector<std::string> seen;
	AddElement(
	    "GROUP", nullptr,
	    [this, &seen](const IConstNamedAttributes& attributes)
	    {
		    // The style is pushed before it is read, so the recorded values already include this
		    // element's own attributes.
		    m_Handler.PushStyle(attributes);
		    const Graphics::CColor colour = m_Handler.GetCurrentTextColor();
		    seen.push_back(std::to_string(m_Handler.GetCurrentFont().GetHeight()) + " " +
		                   std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
		                   std::to_string(colour.b));
		    return true;
	    },
	    [this]() { return m_Handler.PopStyle(), true; });
	ASSERT_TRUE(Load("<SKIN><GROUP font_size='20' text_color='#102030'><GROUP font_size='50%'>"
	                 "<GROUP font_size='+1' text_color='red'/></GROUP><GROUP/></GROUP></SKIN>"));
	// Worked: 20; then 50% of 20 gives 10; then +1 gives 11; the sibling, after the pop, gives 20
	// again. #102030 reads as 16,32,48 and is carried into every nested level.
	EXPECT_EQ(seen, (std::vector<std::string>{"20 16,32,48", "10 16,32,48", "11 16,32,48", "20 16,32,48"}));
}

TEST_F(StyleAttributes, TextFormatsAreSingleLineAndCentredUnlessTheirWordsSayOtherwise)
{
	using Graphics::CTextFormat;
	// An absent attribute means single line, centred both ways. "true" must be spelled exactly:
	// multiline drops SingleLine and word_break adds WordBreak. Alignment words are matched
	// exactly too, so "Right" leaves the text centred.
	const struct
	{
		TAttributes attributes;
		int flags;
		int vAlign;
		int hAlign;
	} cases[] = {
	    {{}, CTextFormat::SingleLine, CTextFormat::VCenter, CTextFormat::HCenter},
	    {{{"multiline", "true"}}, 0, CTextFormat::VCenter, CTextFormat::HCenter},
	    {{{"multiline", "True"}}, CTextFormat::SingleLine, CTextFormat::VCenter, CTextFormat::HCenter},
	    {{{"word_break", "true"}},
	     CTextFormat::SingleLine | CTextFormat::WordBreak,
	     CTextFormat::VCenter,
	     CTextFormat::HCenter},
	    {{{"multiline", "true"}, {"word_break", "true"}},
	     CTextFormat::WordBreak,
	     CTextFormat::VCenter,
	     CTextFormat::HCenter},
	    {{{"text_h_align", "left"}, {"text_v_align", "top"}},
	     CTextFormat::SingleLine,
	     CTextFormat::Top,
	     CTextFormat::Left},
	    {{{"text_h_align", "right"}, {"text_v_align", "bottom"}},
	     CTextFormat::SingleLine,
	     CTextFormat::Bottom,
	     CTextFormat::Right},
	    {{{"text_h_align", "Right"}, {"text_v_align", "center"}},
	     CTextFormat::SingleLine,
	     CTextFormat::VCenter,
	     CTextFormat::HCenter},
	};
	// One style is pushed for all cases; every drawer must take height 17 and colour a0b0c0 from
	// it. The pop at the end keeps the handler's stack balanced for the next test.
	m_Handler.PushStyle(Attributes({{"font_size", "17"}, {"text_color", "#a0b0c0"}}));
	for (const auto& test : cases)
	{
		SCOPED_TRACE(Describe(test.attributes));
		// A new text value and drawer for each case, so format flags never carry over.
		Core::TValue<const char*> text("label");
		Graphics::CTextDrawer drawer(text);
		EXPECT_TRUE(m_Handler.ReadTextFormat(drawer, Attributes(test.attributes)));
		EXPECT_EQ(drawer.GetTextFormat().flags, test.flags);
		EXPECT_EQ(drawer.GetTextFormat().vAlignment, test.vAlign);
		EXPECT_EQ(drawer.GetTextFormat().hAlignment, test.hAlign);
		EXPECT_EQ(drawer.GetFont().GetHeight(), 17);
		EXPECT_EQ(drawer.GetTextColor(), Graphics::CColor(0xa0, 0xb0, 0xc0));
		// A drawer set up by ReadTextFormat is transparent in every case.
		EXPECT_TRUE(drawer.IsTransparent());
	}
	m_Handler.PopStyle();
}

TEST(StyleKeywords, PenAndDrawStylesReadTheirWordsExactly)
{
	// An absent value gives pen 0 and draw 2. Pen words map dash to 1 through dash_dot_dot to 4,
	// and draw words map points to 0 and wireframe to 1; every other word, including a case
	// variant or "solid", falls back to the default.
	const struct
	{
		const char* value;
		int pen;
		int draw;
	} cases[] = {
	    {nullptr, 0, 2},        {"dash", 1, 2},      {"dot", 2, 2},        {"dash_dot", 3, 2},
	    {"dash_dot_dot", 4, 2}, {"Dash", 0, 2},      {"solid", 0, 2},      {"points", 0, 0},
	    {"wireframe", 0, 1},    {"Wireframe", 0, 2}, {"solid_fill", 0, 2},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.value != nullptr ? test.value : "(absent)");
		CNamedAttributes attributes;
		// Only the exact names "origin_pen_style" and "surface.draw_style" are set, so the lookups
		// at 501 and 503 find nothing and must return the defaults.
		if (test.value != nullptr)
		{
			attributes.SetValue("origin_pen_style", test.value);
			attributes.SetValue("surface.draw_style", test.value);
		}
		EXPECT_EQ(SkinEngine::ReadPenStyleAttribute(attributes, "origin_pen_style"), test.pen);
		EXPECT_EQ(SkinEngine::ReadPenStyleAttribute(attributes, "pen_style"), 0);
		// The second argument is a prefix put in front of "draw_style": "surface." reads the
		// attribute set above.
		EXPECT_EQ(SkinEngine::ReadDrawStyleAttribute(attributes, "surface."), test.draw);
		EXPECT_EQ(SkinEngine::ReadDrawStyleAttribute(attributes, nullptr), 2);
	}
}

TEST_F(StyleAttributes, CursorsAreSystemCursorsByNameOrCursorFilesThatThePlatformMayNotBuild)
{
	// The fake platform builds the native cursors, records the id each one was made from and
	// counts the live ones, which is checked after the loop.
	PellixTest::CFakePlatformServices platform;
	const std::string folder = m_Folder.GetPath();
	// An id of -1 means no cursor is expected. The ids are what the fake records for each system
	// name. Names after "system::" are case-sensitive, and an empty name warns as well.
	const struct
	{
		const char* cursor;
		int id;
		std::string problems;
	} cases[] = {
	    {nullptr, -1, ""},
	    {"", -1, ""},
	    {"system::hand", 1, ""},
	    {"system::Ibeam", 12, ""},
	    // The text is a path first: the mark counts wherever it lands.
	    {"cursors/system::open_hand", 13, ""},
	    {"system::Hand", -1, "W 'Hand': unknown system cursor. Using default cursor instead."},
	    {"system::", -1, "W '': unknown system cursor. Using default cursor instead."},
	    {"arrow.cur", -1,
	     "W '" + folder + "/arrow.cur': could not load cursor. Using default cursor instead."},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.cursor != nullptr ? test.cursor : "(absent)");
		// Warnings and handlers are reset for each case, so Problems() holds only this parse's
		// output and only this WIDGET handler runs.
		Clear();
		m_Parser.ResetElementHandlers();
		// Owns the loaded cursor for this iteration only; it is released at the end of the
		// iteration, before the next case.
		std::unique_ptr<GUI::CCursor> cursor;
		PellixTest::RegisterElement(m_Parser, "WIDGET",
		                            [this, &cursor](const IConstNamedAttributes& attributes)
		                            {
			                            cursor = m_Handler.LoadCursorAttribute(attributes);
			                            return true;
		                            });
		const std::string attribute =
		    test.cursor != nullptr ? std::string(" cursor='") + test.cursor + "'" : std::string();
		ASSERT_TRUE(ParseText("<SKIN><WIDGET" + attribute + "/></SKIN>"));
		EXPECT_EQ(Problems(), test.problems);
		if (test.id < 0)
		{
			EXPECT_EQ(cursor, nullptr);
			continue;
		}
		ASSERT_NE(cursor, nullptr);
		// The native cursor here comes from the fake platform, so the cast reaches its recorded
		// id.
		EXPECT_EQ(static_cast<PellixTest::CFakeNativeCursor*>(cursor->GetNativeCursor())->GetId(), test.id);
	}
	// Every cursor has been released by now, so none may remain alive on the platform.
	EXPECT_EQ(PellixTest::CFakePlatformServices::GetLiveCursors(), 0);
}

namespace
{
// Images written as files beside the skin, read back through the image cache.
class ImageAttributes : public PellixTest::SkinDocumentFixture
{
protected:
	// knob_hover.png sits next to knob.png so that the hover look can be derived from the plain
	// name; plain.png has no such file until a test writes one. alpha.png is opaque only on its
	// left half (x < 2).
	ImageAttributes()
	{
		WriteRGB("knob.png", 4, 4);
		WriteRGB("knob_hover.png", 6, 6);
		WriteRGB("pushed.png", 8, 8);
		WriteRGBA("alpha.png", 4, 4, [](int x, int) { return x < 2 ? 255 : 0; });
		WriteRGB("plain.png", 4, 4);
		AddElement("BUTTON", nullptr,
		           [this](const IConstNamedAttributes& attributes)
		           {
			           // Every painter reads the shared m_Look, and the handler's return value
			           // becomes the result of the element's begin step.
			           m_Painters.emplace_back(new CPushableImageWidgetGraphics(m_Look));
			           return m_Handler.LoadPushableStateImages(*m_Painters.back(), attributes);
		           });
	}

	std::string PathOf(const char* name) const { return m_Folder.PathOf(name); }
	void WriteRGB(const char* name, uint32_t width, uint32_t height)
	{
		PellixTest::SPNGParams params;
		params.width = width;
		params.height = height;
		params.colorType = PNG_COLOR_TYPE_RGB;
		// Three bytes per pixel, all mid-grey, so a 4x4 image needs 48 bytes.
		params.rows.assign(width * height * 3, 0x80);
		ASSERT_TRUE(PellixTest::WritePNG(PathOf(name), params));
	}
	void WriteGrey(const char* name, uint32_t width, uint32_t height, std::function<int(int, int)> grey)
	{
		PellixTest::SPNGParams params;
		params.width = width;
		params.height = height;
		params.colorType = PNG_COLOR_TYPE_GRAY;
		// One byte per pixel, row by row, with the grey level given by the function for each x,y.
		for (uint32_t y = 0; y < height; ++y)
			for (uint32_t x = 0; x < width; ++x)
				params.rows.push_back(static_cast<uint8_t>(grey(static_cast<int>(x), static_cast<int>(y))));
		ASSERT_TRUE(PellixTest::WritePNG(PathOf(name), params));
	}
	void WriteRGBA(const char* name, uint32_t width, uint32_t height, std::function<int(int, int)> alpha)
	{
		std::vector<uint8_t> rgba;
		// Four bytes per pixel: a fixed colour, then an alpha that the function computes for each
		// x,y.
		for (uint32_t y = 0; y < height; ++y)
			for (uint32_t x = 0; x < width; ++x)
				for (uint8_t byte : {uint8_t(0x40), uint8_t(0x80), uint8_t(0xc0),
				                     static_cast<uint8_t>(alpha(static_cast<int>(x), static_cast<int>(y)))})
					rgba.push_back(byte);
		ASSERT_TRUE(PellixTest::WriteRGBAPNG(PathOf(name), width, height, rgba));
	}

	// How the painter draws each look, 0 to 4, with the images named after their files.
	std::vector<std::string> DrawLooks(const CPushableImageWidgetGraphics& painter)
	{
		// A new surface for each call, so the logs start empty and only the images named below
		// show up by file name.
		PellixTest::CRecordingDrawSurface surface;
		Graphics::CGraphicResourcesManager& cache =
		    GUI::CResourcesManager::GetInstance().GetGraphicResourcesManager();
		for (const char* name :
		     {"knob.png", "knob_hover.png", "pushed.png", "alpha.png", "plain.png", "plain_hover.png"})
		{
			// The cache remembers a file it could not load: only files already written are asked for.
			struct stat status;
			if (::stat(PathOf(name).c_str(), &status) != 0)
				continue;
			// The probe is released at the end of each iteration, so it adds nothing to the counts
			// that HoldersOf reads later.
			std::unique_ptr<Graphics::ISharedImage> image(cache.GetImage(PathOf(name).c_str(), nullptr));
			if (image != nullptr)
				surface.NameImage(*image, name);
		}
		bool masked = false;
		std::unique_ptr<Graphics::ISharedImage> maskedKnob(
		    cache.GetMaskedImage(PathOf("knob.png").c_str(), PathOf("knob_mask.png").c_str(), &masked));
		// The masked knob gets its own name only when a mask was actually applied; otherwise a
		// draw of it would not be named this way.
		if (maskedKnob != nullptr && masked)
			surface.NameImage(*maskedKnob, "knob.png+mask");
		std::vector<std::string> looks;
		// Looks 0 to 4, which the tests below use as disabled (0), the default (1), hover (3) and
		// pushed (4).
		for (EStateValue look :
		     {EStateValue(0), EStateValue(1), EStateValue(2), EStateValue(3), EStateValue(4)})
		{
			m_Look.SetValue(look);
			painter.Draw(surface, nullptr);
			looks.push_back(surface.TakeLog());
		}
		// Back to look 1, the value the painters start with, so hit tests that follow see the
		// default look.
		m_Look.SetValue(EStateValue(1));
		return looks;
	}
	// References to the file's image outside the cache and this probe.
	int HoldersOf(const char* name)
	{
		std::unique_ptr<Graphics::ISharedImage> probe(
		    GUI::CResourcesManager::GetInstance().GetGraphicResourcesManager().GetImage(PathOf(name).c_str(),
		                                                                                nullptr));
		// The 2 removed are the cache's own reference and this probe; -1 means the file gave no
		// image.
		return probe != nullptr ? probe->GetReferenceCount() - 2 : -1;
	}

	// Shared by every painter, so setting it once switches the look of all of them.
	Core::TValue<EStateValue> m_Look{EStateValue(1)};
	std::vector<std::unique_ptr<CPushableImageWidgetGraphics>> m_Painters;
};
} // namespace

TEST_F(ImageAttributes, EveryLookFallsBackToTheFilesOfThePlainImage)
{
	// Four kinds of button: the plain image only, plain plus a pushed image, a hover image only,
	// and no image at all.
	ASSERT_TRUE(Load("<SKIN><BUTTON image='knob.png'/><BUTTON image='plain.png' image_pushed='pushed.png'/>"
	                 "<BUTTON image_hover='plain.png'/><BUTTON/></SKIN>"));
	EXPECT_EQ(Problems(), "");
	ASSERT_EQ(m_Painters.size(), 4u);
	// knob_hover.png lies beside knob.png: the look of the mouse over takes it.
	const std::string knob = "DrawImage(knob.png, (0,0), (0,0), (4,4))";
	// The hover look takes knob_hover.png, so the painter's size is the larger 6x6 rather than
	// 4x4.
	EXPECT_EQ(
	    DrawLooks(*m_Painters[0]),
	    (std::vector<std::string>{knob, knob, knob, "DrawImage(knob_hover.png, (0,0), (0,0), (6,6))", knob}));
	EXPECT_EQ(m_Painters[0]->GetSize(), Core::C2DPoint(6, 6));
	const std::string plain = "DrawImage(plain.png, (0,0), (0,0), (4,4))";
	EXPECT_EQ(
	    DrawLooks(*m_Painters[1]),
	    (std::vector<std::string>{plain, plain, plain, plain, "DrawImage(pushed.png, (0,0), (0,0), (8,8))"}));
	// Without "image", a look of its own is the only image.
	EXPECT_EQ(DrawLooks(*m_Painters[2]), (std::vector<std::string>{"", "", "", plain, ""}));
	// With no image attributes every look is empty and the size is 0x0.
	EXPECT_EQ(DrawLooks(*m_Painters[3]), (std::vector<std::string>{"", "", "", "", ""}));
	EXPECT_EQ(m_Painters[3]->GetSize(), Core::C2DPoint(0, 0));

	// The painters hold the only references outside the cache.
	EXPECT_EQ(HoldersOf("knob.png"), 4);
	// Worked: painter 1 uses plain.png for looks 0 to 3 (4 references) and painter 2 uses it for
	// hover (1), which makes 5. For knob.png, painter 0 uses it for looks 0, 1, 2 and 4.
	EXPECT_EQ(HoldersOf("plain.png"), 5);
	// Destroying the painters must free every reference they held, derived hover images included.
	m_Painters.clear();
	EXPECT_EQ(HoldersOf("knob.png"), 0);
	EXPECT_EQ(HoldersOf("knob_hover.png"), 0);
	EXPECT_EQ(HoldersOf("plain.png"), 0);
	EXPECT_EQ(HoldersOf("pushed.png"), 0);
}

// The mask file gives the image its alpha, and its grey is what the mouse hits; an image with alpha
// of its own is hit through that alpha; an opaque image is hit anywhere on it.
TEST_F(ImageAttributes, MasksGiveAlphaAndHitMasksFollowTheMouseMaskOrTheImagesAlpha)
{
	// Opaque on the left half; the mouse mask of plain.png hits its top row.
	WriteGrey("knob_mask.png", 4, 4, [](int x, int) { return x < 2 ? 255 : 0; });
	// Only the top row (y = 0) of plain.png reacts to the mouse.
	WriteGrey("plain_mouse_mask.png", 4, 4, [](int, int y) { return y < 1 ? 255 : 0; });
	ASSERT_TRUE(
	    Load("<SKIN><BUTTON image='knob.png'/><BUTTON image='alpha.png'/>"
	         "<BUTTON image='plain.png' image_mask='missing.png' image_mouse_mask='plain_mouse_mask.png'/>"
	         "<BUTTON image_disabled='pushed.png'/></SKIN>"));
	ASSERT_EQ(m_Painters.size(), 4u);
	// knob_mask.png is picked up next to knob.png without being named, and the image is then drawn
	// with alpha.
	EXPECT_EQ(DrawLooks(*m_Painters[0])[1], "DrawImageWithAlpha(knob.png+mask, (0,0), (0,0), (4,4), 255)");
	EXPECT_EQ(DrawLooks(*m_Painters[1])[1], "DrawImageWithAlpha(alpha.png, (0,0), (0,0), (4,4), 255)");
	// image_mask names a file that does not exist, so plain.png is drawn without a mask.
	EXPECT_EQ(DrawLooks(*m_Painters[2])[1], "DrawImage(plain.png, (0,0), (0,0), (4,4))");
	// Worked: knob and alpha hit only where x < 2; plain hits only on its top row; painter 3 has
	// nothing in look 1, so it is not hit.
	const struct
	{
		size_t painter;
		Core::C2DPoint point;
		bool hit;
	} hits[] = {
	    {0, {1, 3}, true}, {0, {3, 0}, false}, {1, {0, 2}, true},  {1, {2, 2}, false},
	    {2, {3, 0}, true}, {2, {1, 2}, false}, {3, {3, 3}, false},
	};
	m_Look.SetValue(EStateValue(1));
	for (const auto& test : hits)
	{
		SCOPED_TRACE(std::to_string(test.painter) + " at " + std::to_string(test.point.x) + "," +
		             std::to_string(test.point.y));
		EXPECT_EQ(m_Painters[test.painter]->HitTest(test.point), test.hit);
	}
	// The disabled look alone: an opaque image without a mouse mask has no hit mask.
	m_Look.SetValue(EStateValue(0));
	// pushed.png is opaque 8x8, so every point within it is a hit.
	EXPECT_TRUE(m_Painters[3]->HitTest(Core::C2DPoint(7, 7)));
	EXPECT_TRUE(m_Painters[3]->HitTest(Core::C2DPoint(0, 0)));
}

// A file that an attribute names and that gives no image, missing or not an image, is one warning
// however many elements name it, and the skin loads; the looks and masks derived from a name are
// optional and say nothing when their files are absent.
TEST_F(ImageAttributes, AFileNamedThatGivesNoImageIsWarnedOnceAndDerivedFilesAreOptional)
{
	// A file with the right name but contents that are not a PNG.
	m_Folder.WriteFile("broken.png", "no picture here");
	ASSERT_TRUE(
	    Load("<SKIN><BUTTON image='missing.png'/><BUTTON image='broken.png'/><BUTTON image='missing.png'/>"
	         "<BUTTON image='plain.png' image_pushed='gone.png'/>"
	         "<BUTTON image='plain.png' image_mask='nomask.png' image_mouse_mask='nomouse.png'/>"
	         "<BUTTON image='alpha.png'/><BUTTON image='knob.png'/></SKIN>"))
	    << Problems();
	std::string expected;
	// Five warnings, in the order the files are first named and joined by newlines; missing.png is
	// named twice but warned once, and no derived file (hover or mask) is warned about.
	for (const char* name : {"missing.png", "broken.png", "gone.png", "nomask.png", "nomouse.png"})
		expected += std::string(expected.empty() ? "" : "\n") + "W image '" + PathOf(name) +
		            "' is missing or cannot be read: it is not shown";
	EXPECT_EQ(Problems(), expected);
	ASSERT_EQ(m_Painters.size(), 7u);
	const std::string plain = "DrawImage(plain.png, (0,0), (0,0), (4,4))";
	// gone.png gives no image, so only the pushed look is empty; the other looks still draw
	// plain.png.
	EXPECT_EQ(DrawLooks(*m_Painters[3]), (std::vector<std::string>{plain, plain, plain, plain, ""}));
	// Missing mask and mouse-mask files leave the plain drawing unchanged.
	EXPECT_EQ(DrawLooks(*m_Painters[4])[1], plain);
}

// What a skin names as an image may be no image file: a folder, a FIFO (a blocking read would hang the
// load) or the skin file itself. Each gives no image, or the image without its mask.
TEST_F(ImageAttributes, FoldersFifosAndTheSkinFileGiveNoImage)
{
	// Both entries are made under image names; knob_hover_mask.png is the mask that would be
	// derived for the hover image.
	ASSERT_EQ(::mkdir(PathOf("folder.png").c_str(), 0700), 0);
	ASSERT_EQ(::mkfifo(PathOf("fifo.png").c_str(), 0600), 0);
	ASSERT_EQ(::mkfifo(PathOf("knob_hover_mask.png").c_str(), 0600), 0);
	ASSERT_TRUE(
	    Load("<SKIN><BUTTON image='folder.png'/><BUTTON image='fifo.png'/><BUTTON image='main.xml'/>"
	         "<BUTTON image='knob.png' image_mask='fifo.png' image_mouse_mask='folder.png'/></SKIN>"));
	ASSERT_EQ(m_Painters.size(), 4u);
	// The folder, the FIFO and the skin file itself all draw nothing in every look.
	for (size_t i = 0; i < 3; ++i)
		EXPECT_EQ(DrawLooks(*m_Painters[i]), (std::vector<std::string>{"", "", "", "", ""}));
	// knob_hover.png has the FIFO for its own mask, which is looked for first and gives nothing.
	const std::string knob = "DrawImage(knob.png, (0,0), (0,0), (4,4))";
	EXPECT_EQ(
	    DrawLooks(*m_Painters[3]),
	    (std::vector<std::string>{knob, knob, knob, "DrawImage(knob_hover.png, (0,0), (0,0), (6,6))", knob}));
	// The FIFO mask gives nothing, so the knob is hit as an opaque image.
	EXPECT_TRUE(m_Painters[3]->HitTest(Core::C2DPoint(3, 3)));
}

// What a skin's attributes resolve to is the same at every reading of them until the parser forgets
// its answers about files, and it is the skin's own folder that counts.
TEST_F(ImageAttributes, FilesAreFoundAgainAfterTheParserForgetsItsAnswersAndInEachSkinsFolder)
{
	const std::string document = "<SKIN><BUTTON image='plain.png'/></SKIN>";
	const std::string plain = "DrawImage(plain.png, (0,0), (0,0), (4,4))";
	ASSERT_TRUE(Load(document));
	EXPECT_EQ(DrawLooks(*m_Painters.back())[3], plain);
	// The hover file now exists, but the next load still answers as it did before.
	WriteRGB("plain_hover.png", 6, 6);
	ASSERT_TRUE(Load(document));
	EXPECT_EQ(DrawLooks(*m_Painters.back())[3], plain);
	// Only after the parser forgets its file answers is plain_hover.png found.
	m_Parser.ClearFileCache();
	ASSERT_TRUE(Load(document));
	EXPECT_EQ(DrawLooks(*m_Painters.back())[3], "DrawImage(plain_hover.png, (0,0), (0,0), (6,6))");

	ASSERT_EQ(::mkdir(PathOf("other").c_str(), 0700), 0);
	WriteRGB("other/plain.png", 8, 8);
	// Loaded from "other", plain.png resolves to the 8x8 file in that folder, not the 4x4 one next
	// to the first skin.
	ASSERT_TRUE(Load(document, "other/skin.xml"));
	EXPECT_EQ(m_Painters.back()->GetSize(), Core::C2DPoint(8, 8));
}
