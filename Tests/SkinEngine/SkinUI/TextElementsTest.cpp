/*
 * Loads small skin documents through a traced fixture and checks how text, parameter text, edit
 * box and tooltip elements are built, sized, styled, bound to model objects and reported when
 * wrong. A reader registered with the trace at static initialisation lets each traced text widget
 * line name the id of the object it shows; IdShowing finds that id by scanning the model. Measure
 * computes expected sizes with a drawer of its own, so expectations never come from the widget
 * under test. TextElements adds helpers that reach a widget's drawer, its laid-out size and the
 * log messages of type 0; EditBoxes adds access to native edit boxes. Tests that loop reload a
 * whole skin for each case and inspect that load's widgets.
 */
#include <gtest/gtest.h>

#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamTextControl.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamTextWidget.h"
#include "Pellix/DataModel/GUIWidgets/CGUIStringViewer.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/LightWidgets/CTextLightWidget.h"
#include "Pellix/Graphics/CFont.h"
#include "Pellix/Graphics/CTextDrawer.h"
#include "Pellix/Graphics/DefaultFont.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUIStringEditableViewer.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamTooltip.h"
#include "Platform/Pellix/GUI/Widgets/CTextEditBoxBase.h"
#include "Platform/Pellix/GUI/Widgets/CTooltip.h"
#include "StandIn/CoreText/CTFontFiles.h"

#include "Graphics/TestFonts.h"
#include "SkinEngine/SkinUI/SkinDocumentFixture.h"
#include "SkinEngine/SkinUI/SkinDocumentTrace.h"

#include <memory>
#include <string>

using namespace Pellix;
using Core::C2DPoint;
using DataModel::GUIWidgets::CGUIParamTextControl;
using DataModel::GUIWidgets::CGUIParamTextWidget;
using DataModel::GUIWidgets::CGUIStringViewer;
using Graphics::CTextDrawer;
using Graphics::CTextFormat;

namespace
{

// The id of the model object whose info the text shows: the trace names what text widgets are bound to.
template <class Object>
std::string IdShowing(SkinEngine::ISkinModel& model, const DataModel::IConstObjectInfo& info)
{
	// The iterator comes from CreateIdIterator and is owned here, so it is released on every
	// return path. Ids are tried in iteration order and the first match is returned.
	std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(model.GetObjects().CreateIdIterator());
	for (ids->First(); !ids->IsEnd(); ids->Next())
	{
		// An id whose object is not an Object gives nullptr and is skipped. The match is by the
		// address of the object info, so two objects with equal contents are still told apart.
		const Object* object = SkinEngine::FindDynamicObject<Object>(model.GetObjects(), ids->GetValue(), false);
		if (object != nullptr && &object->GetObjectInfo() == &info)
			return ids->GetValue();
	}
	// An empty id means no object of this type shows the info, and the trace then prints no
	// binding.
	return std::string();
}

// Runs once during static initialisation, before any test body, and appends one reader to the
// trace's shared list. The bool exists only so the lambda has somewhere to run.
const bool s_TextReadersAdded = []
{
	PellixTest::CSkinUITrace::BoundIdReaders().push_back(
	    [](GUI::ILightWidget& widget, SkinEngine::ISkinModel& model) -> std::string
	    {
		    // The casts are tried from string viewers to parameter controls. String widgets are
		    // looked up among capture strings and parameter widgets among capture params, through
		    // the viewer or control that holds the binding. Any other widget gets an empty id.
		    if (auto* viewer = dynamic_cast<CGUIStringViewer*>(&widget))
			    return IdShowing<DataModel::IConstCaptureString>(model, viewer->GetViewer().GetObjectInfo());
		    if (auto* field = dynamic_cast<DataModel::GUIWidgets::CGUIStringEditableViewer*>(&widget))
			    return IdShowing<DataModel::IConstCaptureString>(model, field->GetControl().GetObjectInfo());
		    if (auto* text = dynamic_cast<CGUIParamTextWidget*>(&widget))
			    return IdShowing<DataModel::IConstCaptureParam>(model,
			                                                    text->GetViewer().GetParam().GetObjectInfo());
		    if (auto* control = dynamic_cast<CGUIParamTextControl*>(&widget))
			    return IdShowing<DataModel::IConstCaptureParam>(model,
			                                                    control->GetControl().GetParam().GetObjectInfo());
		    return std::string();
	    });
	return true;
}();

// The extent of a text in a font and format, measured by a drawer of its own.
C2DPoint Measure(const std::string& text, const Graphics::IFont& font, int flags, int limit)
{
	// The value wraps text.c_str(), so text must outlive the drawer; both live only inside this
	// call.
	Core::TValue<const char*> value(text.c_str());
	CTextDrawer drawer(value);
	drawer.SetFont(font);
	// Only the flags vary: both alignments are always centred, so a measured size depends on text,
	// font, flags and limit alone.
	drawer.SetTextFormat(CTextFormat(flags, CTextFormat::VCenter, CTextFormat::HCenter));
	return drawer.ComputeTextSize(limit, nullptr);
}

// The defaults, single line with limit 0, are the format a TEXT element gets when it has no width.
C2DPoint MeasureDefault(const std::string& text, int flags = CTextFormat::SingleLine, int limit = 0)
{
	return Measure(text, Graphics::GetDefaultFont(), flags, limit);
}

class TextElements : public PellixTest::SkinDocumentTrace
{
protected:
	// Each widget kind keeps its drawer in a different place: a light text widget owns one, string
	// viewers and parameter text widgets hand it out through GetGraphics, and a parameter text
	// control reaches it through its graphics object. Any other kind fails the expectation below.
	CTextDrawer& Drawer(const SEntry& entry)
	{
		if (auto* text = dynamic_cast<GUI::LightWidgets::CTextLightWidget*>(entry.light))
			return text->GetTextDrawer();
		if (auto* viewer = dynamic_cast<CGUIStringViewer*>(entry.light))
			return *viewer->GetGraphics();
		if (auto* param = dynamic_cast<CGUIParamTextWidget*>(entry.light))
			return *param->GetGraphics();
		auto* control = dynamic_cast<CGUIParamTextControl*>(entry.light);
		EXPECT_NE(control, nullptr);
		return control->GetGraphics()->GetDrawer();
	}
	// The size is that of the n-th traced entry of this kind, as its graphics hold it after
	// layout.
	C2DPoint SizeOf(const char* kind, int n = 0) { return Entry(kind, n).light->GetGraphics()->GetSize(); }
	// Joins the text of every log message of type 0, each followed by a newline, so tests can
	// compare the exact sequence and order of reports; other types are skipped.
	std::string Errors()
	{
		std::string text;
		for (int i = 0; i < m_Trace.Log().GetMessagesCount(); ++i)
			if (m_Trace.Log().GetMessageAt(i).GetType() == 0)
				text += std::string(m_Trace.Log().GetMessageAt(i).GetText()) + "\n";
		return text;
	}
};

// Traced expectations: an empty TEXT measures as the empty string; width='100' gives x 100 and the
// height of the words broken at 100; height='7' keeps the measured width; width='-5' gives x 0
// while width='-1' keeps the measured width. Multiline without a width leaves flags 0, neither
// single line nor word break.
TEST_F(TextElements, ATextTakesTheSizeOfItsTextUnlessGivenOneAndBreaksOnlyWithinAGivenWidth)
{
	const std::string words = "one two three four five six";
	const C2DPoint line = MeasureDefault(words);
	// The lines are broken by the surface that measures them.
	const C2DPoint broken = MeasureDefault(words, CTextFormat::WordBreak, 100);
	const struct
	{
		std::string attributes;
		C2DPoint size;
		int flags;
	} cases[] = {
	    {"", MeasureDefault(""), CTextFormat::SingleLine},
	    {"value='" + words + "'", line, CTextFormat::SingleLine},
	    // An automatic width never breaks.
	    {"value='" + words + "' multiline='true' word_break='true'", MeasureDefault(words, 0),
	     0},
	    {"value='" + words + "' multiline='true' word_break='true' width='100'", C2DPoint(100, broken.y),
	     CTextFormat::WordBreak},
	    {"value='" + words + "' height='7'", C2DPoint(line.x, 7), CTextFormat::SingleLine},
	    // A width below -1 counts as none at all.
	    {"value='" + words + "' width='-5'", C2DPoint(0, line.y), CTextFormat::SingleLine},
	    {"value='" + words + "' width='-1'", line, CTextFormat::SingleLine},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.attributes);
		// Each case loads a fresh skin with a lone TEXT inside a COLUMN and then reads its size
		// and flags.
		ASSERT_TRUE(Load("<SKIN><COLUMN><TEXT " + c.attributes + "/></COLUMN></SKIN>")) << m_Trace.Problems();
		EXPECT_EQ(SizeOf("TEXT"), c.size);
		EXPECT_EQ(Drawer(Entry("TEXT")).GetTextFormat().flags, c.flags);
	}
}

// Alignment values are 0 for left or top, 1 for centre and 2 for right or bottom. Matching is case
// sensitive, so 'Left' and 'TOP' fall back to centre like an absent attribute.
TEST_F(TextElements, AlignmentsAreLeftAndRightOrTopAndBottomAndEverythingElseCentres)
{
	const struct
	{
		const char* attributes;
		int h;
		int v;
	} cases[] = {
	    {"", 1, 1},
	    {"text_h_align='left' text_v_align='top'", 0, 0},
	    {"text_h_align='right' text_v_align='bottom'", 2, 2},
	    {"text_h_align='center' text_v_align='middle'", 1, 1},
	    {"text_h_align='Left' text_v_align='TOP'", 1, 1},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.attributes);
		// TEXT is given param_id as well; the load must still succeed and the alignment still
		// apply.
		for (const char* element : {"TEXT", "PARAM_TEXT", "PARAM_TEXT_CONTROL"})
		{
			SCOPED_TRACE(element);
			ASSERT_TRUE(Load(std::string("<SKIN><PARAM id='p'/><") + element + " param_id='p' " + c.attributes +
			                 "/></SKIN>"))
			    << m_Trace.Problems();
			const CTextFormat& format = Drawer(Entry(element)).GetTextFormat();
			EXPECT_EQ(format.hAlignment, c.h);
			EXPECT_EQ(format.vAlignment, c.v);
		}
	}
}

TEST_F(TextElements, TextsShowTheirBoundObjectsInTheCurrentStyle)
{
	// Font size 20 comes from SKIN and the colour #405060 from ROW, which overrides SKIN's; the
	// second TEXT overrides the size with 10. The parameter's default 3 with unit dB is shown as
	// "3.00 dB".
	ASSERT_TRUE(Load("<SKIN font_size='20' text_color='#102030'>"
	                 "<STRING id='title' default='Bandora'/><PARAM id='gain' min='-24' max='24' default='3' unit='dB'/>"
	                 "<ROW text_color='#405060'><TEXT string_id='title'/><TEXT value='fixed' font_size='10'/>"
	                 "<PARAM_TEXT param_id='gain'/><PARAM_TEXT_CONTROL param_id='gain'/>"
	                 "</ROW></SKIN>"))
	    << m_Trace.Problems();
	const struct
	{
		const char* element;
		int n;
		const char* text;
		int height;
	} cases[] = {
	    {"TEXT", 0, "Bandora", 20},
	    {"TEXT", 1, "fixed", 10},
	    {"PARAM_TEXT", 0, "3.00 dB", 20},
	    {"PARAM_TEXT_CONTROL", 0, "3.00 dB", 20},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		CTextDrawer& drawer = Drawer(Entry(c.element, c.n));
		EXPECT_EQ(drawer.GetFont().GetHeight(), c.height);
		EXPECT_EQ(drawer.GetTextColor(), Graphics::CColor(0x40, 0x50, 0x60));
		EXPECT_TRUE(drawer.IsTransparent());
		// The shown text is checked through its size: the drawer's measured size must equal a
		// fresh measurement of the expected text in the same font.
		EXPECT_EQ(Drawer(Entry(c.element, c.n)).ComputeTextSize(0, nullptr),
		          Measure(c.text, drawer.GetFont(), CTextFormat::SingleLine, 0));
	}
	const std::string trace = m_Trace.Describe();
	// "TEXT 0 0 " is the first TEXT at the origin; the " id=..." endings come from the reader
	// registered above, which names the bound object on each line.
	for (const char* line : {"TEXT 0 0 ", " id=title\n", "PARAM_TEXT ", " id=gain\n", "PARAM_TEXT_CONTROL "})
		EXPECT_NE(trace.find(line), std::string::npos) << line << " in\n" << trace;
}

// Without a width, both parameter text kinds size to the shown value; with width 80 they keep x at
// 80 while the height still follows the font.
TEST_F(TextElements, AParamTextWithoutWidthFollowsItsValueAndOneWithAWidthKeepsIt)
{
	ASSERT_TRUE(Load("<SKIN><PARAM id='gain' min='-24' max='24' default='3' unit='dB'/><ROW>"
	                 "<PARAM_TEXT param_id='gain'/><PARAM_TEXT param_id='gain' width='80'/>"
	                 "<PARAM_TEXT_CONTROL param_id='gain'/><PARAM_TEXT_CONTROL param_id='gain' width='80'/>"
	                 "</ROW></SKIN>"))
	    << m_Trace.Problems();
	const Graphics::IFont& font = Drawer(Entry("PARAM_TEXT")).GetFont();
	const C2DPoint before = Measure("3.00 dB", font, CTextFormat::SingleLine, 0);
	for (const char* element : {"PARAM_TEXT", "PARAM_TEXT_CONTROL"})
	{
		SCOPED_TRACE(element);
		EXPECT_EQ(SizeOf(element, 0), before);
		EXPECT_EQ(SizeOf(element, 1), C2DPoint(80, before.y));
	}
	// -23.5 is shown as "-23.50 dB". The assertion that its width differs from "3.00 dB" is what
	// gives the resize check below any meaning.
	Param("gain")->SetValue(-23.5f);
	const C2DPoint after = Measure("-23.50 dB", font, CTextFormat::SingleLine, 0);
	ASSERT_NE(after.x, before.x);
	for (const char* element : {"PARAM_TEXT", "PARAM_TEXT_CONTROL"})
	{
		SCOPED_TRACE(element);
		EXPECT_EQ(SizeOf(element, 0), after);
		EXPECT_EQ(SizeOf(element, 1), C2DPoint(80, after.y));
	}
}

// A parameter text control reports twice: once as a parameter and once as a read-only parameter. A
// missing id therefore gives two identical lines, and a wrong type gives the parameter line before
// the read-only one. Every failing load ends with the fatal line.
TEST_F(TextElements, UnknownOrWrongIdsAreReportedWhenTheModelIsLinkedAndFailTheLoad)
{
	const struct
	{
		const char* element;
		std::string errors;
	} cases[] = {
	    // Present though empty: the viewer is built and the empty id looked up.
	    {"<TEXT string_id=''/>", ": Unknown identifier (object does not exist).\n"},
	    {"<TEXT string_id='gain'/>", "gain: Unknown read only string identifier (wrong object type).\n"},
	    {"<PARAM_TEXT param_id='title'/>", "title: Unknown read only parameter identifier (wrong object type).\n"},
	    {"<PARAM_TEXT_CONTROL param_id='missing'/>",
	     "missing: Unknown identifier (object does not exist).\nmissing: Unknown identifier (object does not "
	     "exist).\n"},
	    {"<PARAM_TEXT_CONTROL param_id='title'/>",
	     "title: Unknown parameter identifier (wrong object type).\ntitle: Unknown read only parameter "
	     "identifier (wrong object type).\n"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		// Clearing first means Errors sees only the messages of this case's load.
		m_Trace.Log().Clear();
		EXPECT_FALSE(Load(std::string("<SKIN><STRING id='title'/><PARAM id='gain'/>") + c.element + "</SKIN>"));
		EXPECT_EQ(Errors(), c.errors + "Fatal error: skin parsing failed\n");
	}
}

// Worked cases: hover alone sets focused, mouse over and pushed; focus alone sets focused and
// pushed and leaves mouse over at the element colour; disabled and pushed each set only their own
// look. A colour without "#" changes nothing.
TEST_F(TextElements, AParamTextControlColoursEachLookFromTheOnesReadBeforeIt)
{
	const Graphics::CColor element(0x11, 0x22, 0x33), hover(0xA0, 0, 0), focus(0, 0xB0, 0),
	    pushed(0, 0, 0xC0), disabled(1, 2, 3);
	const struct
	{
		const char* attributes;
		// Disabled, normal, focused, mouse over, pushed.
		Graphics::CColor looks[5];
	} cases[] = {
	    {"", {element, element, element, element, element}},
	    {"text_color_hover='#A00000'", {element, element, hover, hover, hover}},
	    {"text_color_focus='#00B000'", {element, element, focus, element, focus}},
	    {"text_color_disabled='#010203' text_color_pushed='#0000C0'", {disabled, element, element, element, pushed}},
	    // Without "#" the default stays.
	    {"text_color_hover='A00000'", {element, element, element, element, element}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.attributes);
		ASSERT_TRUE(Load(std::string("<SKIN><PARAM id='p'/><PARAM_TEXT_CONTROL param_id='p' text_color='#112233' ") +
		                 c.attributes + "/></SKIN>"))
		    << m_Trace.Problems();
		DataModel::GUIWidgets::CTextControlGraphics& painter =
		    *dynamic_cast<CGUIParamTextControl&>(*Entry("PARAM_TEXT_CONTROL").light).GetGraphics();
		for (int look = 0; look < 5; ++look)
			EXPECT_EQ(painter.GetStateTextColor(look), c.looks[look]) << "look " << look;
		// The drawer itself keeps text_color whatever the per-look colours are.
		EXPECT_EQ(painter.GetDrawer().GetTextColor(), element);
	}
}

// TEXT and PARAM_TEXT ignore the mouse unless told; the control takes it by default with a
// vertical pixel range of 60. Only lowercase 'false' and 'horizontal' and a positive range are
// accepted: 'no', -1 and 'Horizontal' leave the defaults, as the fifth case shows.
TEST_F(TextElements, OnlyTheParamTextControlTakesTheMouseByDefaultAndItDragsAsTold)
{
	const struct
	{
		const char* element;
		bool sensitive;
		float pixelRange;
		bool horizontal;
	} cases[] = {
	    {"<TEXT/>", false, 0, false},
	    {"<TEXT mouse_sensitive='true'/>", true, 0, false},
	    {"<PARAM_TEXT param_id='p'/>", false, 0, false},
	    {"<PARAM_TEXT_CONTROL param_id='p'/>", true, 60, false},
	    {"<PARAM_TEXT_CONTROL param_id='p' mouse_sensitive='no' pixel_range='-1' orientation='Horizontal'/>", true,
	     60, false},
	    {"<PARAM_TEXT_CONTROL param_id='p' mouse_sensitive='false' pixel_range='200' orientation='horizontal'/>",
	     false, 200, true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		ASSERT_TRUE(Load(std::string("<SKIN><PARAM id='p'/>") + c.element + "</SKIN>")) << m_Trace.Problems();
		// The element under test comes after the PARAM, so it is the last traced entry.
		GUI::ILightWidget& widget = *Entries().back().light;
		EXPECT_EQ(widget.IsMouseSensitive(), c.sensitive);
		if (auto* control = dynamic_cast<CGUIParamTextControl*>(&widget))
		{
			auto& mouse = dynamic_cast<DataModel::GUIWidgets::CParamKnobMouseControl&>(*control->GetCustomMouseTarget());
			auto& keys =
			    dynamic_cast<DataModel::GUIWidgets::CParamKnobKeyboardControl&>(*control->GetCustomKeyboardTarget());
			// The keyboard target must carry the same pixel range as the mouse target.
			EXPECT_EQ(mouse.GetPixelRange(), c.pixelRange);
			EXPECT_EQ(keys.GetPixelRange(), c.pixelRange);
			EXPECT_EQ(mouse.IsHorizontal(), c.horizontal);
		}
	}
}

TEST_F(TextElements, AParamTextControlIsAParameterControlLikeTheKnob)
{
	// The control's id 'c' exposes a parameter 'c.value' that another element can bind to.
	ASSERT_TRUE(Load("<SKIN><PARAM id='p' min='0' max='10'/><ROW>"
	                 "<PARAM_TEXT_CONTROL id='c' param_id='p' fine_ratio='4' positions_count='5'/>"
	                 "<PARAM_TEXT param_id='c.value'/></ROW></SKIN>"))
	    << m_Trace.Problems();
	auto& control = dynamic_cast<CGUIParamTextControl&>(*Entry("PARAM_TEXT_CONTROL").light).GetControl();
	EXPECT_EQ(control.GetFineFactor(), 4);
	EXPECT_EQ(control.GetStepsCount(), 5);
	Param("p")->SetValue(5.0f);
	ASSERT_NE(ConstParam("c.value"), nullptr);
	// p = 5 within 0..10 is 0.5 of the range, and c.value carries that normalised value.
	EXPECT_FLOAT_EQ(ConstParam("c.value")->GetValue(), 0.5f);
	// One gesture of the control is one of the skin.
	SkinEngine::ISkinUI& skinUI = m_Trace.Window().GetSkinUI();
	// Starting and stopping a capture on the control must start and stop it on the skin as a
	// whole.
	control.StartCapture();
	EXPECT_TRUE(skinUI.IsCapturing());
	control.StopCapture();
	EXPECT_FALSE(skinUI.IsCapturing());
}

TEST_F(TextElements, ATextInAnAbsentFaceTakesTheWidthOfTheSubstituteAndAHugeValueLoadsCut)
{
	ASSERT_TRUE(Load("<SKIN><ROW><TEXT value='Substitute' font_face='No Such Face'/>"
	                 "<TEXT value='Substitute'/></ROW></SKIN>"))
	    << m_Trace.Problems();
	// The font keeps the requested face name but measures like the default face, so both TEXTs get
	// the same size and a non-zero width.
	CTextDrawer& absent = Drawer(Entry("TEXT", 0));
	EXPECT_STREQ(absent.GetFont().GetFaceName(), "No Such Face");
	EXPECT_GT(SizeOf("TEXT", 0).x, 0);
	EXPECT_EQ(SizeOf("TEXT", 0), SizeOf("TEXT", 1));

	const std::string huge(1024 * 1024, 'w');
	ASSERT_TRUE(Load("<SKIN><TEXT value='" + huge + "'/></SKIN>")) << m_Trace.Problems();
	// A value of 1 MiB of 'w' still loads; its size equals the measurement of only the first
	// kMaxTextBytes bytes, so the shown text is cut to that length.
	EXPECT_EQ(SizeOf("TEXT"), MeasureDefault(huge.substr(0, CTextDrawer::kMaxTextBytes)));
}

TEST_F(TextElements, LoadFontReportsAMissingOrUnloadableFileAndKeepsItsPath)
{
	// Three kinds of bad source: a text file with a font extension, a name that does not exist,
	// and a folder holding a valid font file.
	const std::string text = m_Folder.WriteFile("text.ttf", "not a font");
	std::filesystem::create_directory(m_Folder.PathOf("fonts"));
	PellixTest::MakeRenamedFontFile("DejaVuSans.ttf", m_Folder.PathOf("fonts/face.ttf"));
	const struct
	{
		const char* element;
		std::string error;
		std::string path;
	} cases[] = {
	    {"<LOAD_FONT/>", "Cannot load font. \"file\" attribute missing.", ""},
	    {"<LOAD_FONT file='text.ttf'/>", "Could not load font " + text, text},
	    {"<LOAD_FONT file='none.ttf'/>", "Could not load font " + m_Folder.PathOf("none.ttf"),
	     m_Folder.PathOf("none.ttf")},
	    // A folder, even of fonts, is no font file.
	    {"<LOAD_FONT file='fonts'/>", "Could not load font " + m_Folder.PathOf("fonts"), m_Folder.PathOf("fonts")},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		m_Trace.Log().Clear();
		// A failed LOAD_FONT fails the whole load even with a valid TEXT after it, and only the
		// first logged line is compared.
		EXPECT_FALSE(Load(std::string("<SKIN>") + c.element + "<TEXT value='after'/></SKIN>"));
		EXPECT_EQ(Errors().substr(0, Errors().find('\n')), c.error);
		const auto& files = m_Trace.Window().GetTracedSkinUI().GetFontFiles();
		// Without a file attribute no path is recorded; otherwise the path, resolved against the
		// skin folder, is kept and marked not loaded.
		if (c.path.empty())
			EXPECT_TRUE(files.empty());
		else
		{
			ASSERT_EQ(files.size(), 1u);
			EXPECT_EQ(files[0].path.GetString(), c.path);
			EXPECT_FALSE(files[0].loaded);
		}
	}
}

TEST_F(TextElements, AFontFileServesItsSkinAndLeavesWithTheLastSkinThatLoadedIt)
{
	// The renamed font file is reached through its new family name; the two TEXTs measuring alike
	// shows that the loaded file serves the first one.
	const std::string path = PellixTest::MakeRenamedFontFile("DejaVuSansMono.ttf", m_Folder.PathOf("face.ttf"));
	ASSERT_FALSE(path.empty());
	const std::string skin = std::string("<SKIN><LOAD_FONT file='face.ttf'/><ROW>") + "<TEXT value='iiii' font_face='" +
	                         PellixTest::kRenamedFamilyMono + "'/><TEXT value='iiii' font_face='DejaVu Sans Mono'/>" +
	                         "</ROW></SKIN>";
	ASSERT_TRUE(Load(skin)) << m_Trace.Problems();
	EXPECT_EQ(SizeOf("TEXT", 0), SizeOf("TEXT", 1));
	EXPECT_EQ(CTFontGetFileUseCount(path.c_str()), 1);

	// A second editor on the same skin, and one whose file was missing when it loaded: closing
	// either leaves the file to the first.
	PellixTest::CSkinUITrace second;
	// Each skin that loads the file adds one use, and unloading a skin removes only its own use.
	ASSERT_TRUE(second.Load(m_Folder.WriteFile("second.xml", skin))) << second.Problems();
	EXPECT_EQ(CTFontGetFileUseCount(path.c_str()), 2);
	second.Unload();
	EXPECT_EQ(CTFontGetFileUseCount(path.c_str()), 1);
	PellixTest::CSkinUITrace late;
	// This skin fails because its file is absent; the file is then loaded directly, and unloading
	// the skin must leave that direct use at 1, since the skin never held it.
	EXPECT_FALSE(late.Load(m_Folder.WriteFile("late.xml", "<SKIN><LOAD_FONT file='late.ttf'/></SKIN>")));
	const std::string latePath =
	    PellixTest::MakeRenamedFontFile("DejaVuSansMono.ttf", m_Folder.PathOf("late.ttf"));
	ASSERT_TRUE(Graphics::LoadFontFile(latePath.c_str()));
	late.Unload();
	EXPECT_EQ(CTFontGetFileUseCount(latePath.c_str()), 1);
	Graphics::UnloadFontFile(latePath.c_str());

	m_Trace.Unload();
	// Once the last skin that loaded the file is gone, its use count is 0.
	EXPECT_EQ(CTFontGetFileUseCount(path.c_str()), 0);
}

TEST_F(TextElements, TooltipsStartFromTheDefaultFontAndOpenInTheWidgetAroundThem)
{
	// The skin's font size 30 and serif face must not reach the tooltips: their font starts from
	// the default description, and only a tooltip's own font_size changes the height.
	ASSERT_TRUE(Load("<SKIN font_size='30' font_face='DejaVu Serif'><ROW><IMAGE image='10x10.png'>"
	                 "<TOOLTIP text='first' font_size='20' text_color='#102030' delay_ms='5'/></IMAGE>"
	                 "<TOOLTIP tip_style='balloon' text='second'/></ROW><TOOLTIP/>"
	                 "<STRING id='s'/><TEXT_EDIT_BOX string_id='s'><TOOLTIP text='box'/></TEXT_EDIT_BOX></SKIN>"))
	    << m_Trace.Problems();
	// One window per TOOLTIP element, in document order, which is the order the cases below
	// follow.
	const auto& windows = m_Trace.Window().GetTracedSkinUI().GetWindows();
	ASSERT_EQ(windows.size(), 4u);
	const Graphics::IFontDescription& base = Graphics::GetDefaultFontDescription();
	const struct
	{
		const char* text;
		int height;
		GUI::ILightWidget* openedIn;
		GUI::IWidget* openedInNative;
	} cases[] = {
	    {"first", 20, Entry("IMAGE").light, nullptr},
	    {"second", base.GetHeight(), Entry("SKIN").light, nullptr},
	    {"", base.GetHeight(), Entry("SKIN").light, nullptr},
	    // A native parent without a light one.
	    {"box", base.GetHeight(), nullptr, Entry("TEXT_EDIT_BOX").native},
	};
	for (size_t i = 0; i < windows.size(); ++i)
	{
		SCOPED_TRACE(i);
		auto* tooltip = dynamic_cast<GUI::Widgets::CTooltip*>(windows[i].child);
		ASSERT_NE(tooltip, nullptr);
		EXPECT_STREQ(tooltip->GetText(), cases[i].text);
		ASSERT_NE(tooltip->GetFont(), nullptr);
		EXPECT_EQ(tooltip->GetFont()->GetHeight(), cases[i].height);
		EXPECT_STREQ(tooltip->GetFont()->GetFaceName(), base.GetFaceName());
		EXPECT_EQ(tooltip->GetAttachedLightWidget(), cases[i].openedIn);
		EXPECT_EQ(tooltip->GetAttachedWidget(), cases[i].openedInNative);
	}
}

} // namespace
namespace
{

class EditBoxes : public TextElements
{
protected:
	// The edit box is the native widget of the entry, not its light one; any other native kind
	// fails the expectation.
	GUI::Widgets::CTextEditBoxBase& Box(const char* kind, int n = 0)
	{
		auto* box = dynamic_cast<GUI::Widgets::CTextEditBoxBase*>(Entry(kind, n).native);
		EXPECT_NE(box, nullptr);
		return *box;
	}
};

TEST_F(EditBoxes, ColoursBorderTypingAndFontComeFromTheElementAndItsStyle)
{
	ASSERT_TRUE(Load("<SKIN><STRING id='s'/><PARAM id='p'/><TEXT_EDIT_BOX string_id='s'/></SKIN>"))
	    << m_Trace.Problems();
	// The box's own colours are read from a default box first, so the cases can express
	// 'unchanged'.
	const Graphics::CColor ownBackground = Box("TEXT_EDIT_BOX").GetBackgroundColor();
	const Graphics::CColor ownEdit = Box("TEXT_EDIT_BOX").GetEditBackgroundColor();
	const Graphics::CColor rest(0x10, 0x20, 0x30), editing(0x40, 0x50, 0x60);
	const struct
	{
		const char* attributes;
		Graphics::CColor background;
		Graphics::CColor edit;
		bool border;
		bool changeOnType;
	} cases[] = {
	    {"", ownBackground, ownEdit, true, false},
	    {"background_color='#102030'", rest, rest, true, false},
	    {"background_color='#102030' background_edit_color='#405060'", rest, editing, true, false},
	    {"background_edit_color='#405060' show_edges='false' change_on_type='true'", ownBackground, editing, false,
	     true},
	    {"show_edges='no' change_on_type='yes'", ownBackground, ownEdit, true, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.attributes);
		for (const char* element : {"TEXT_EDIT_BOX", "PARAM_TEXT_EDIT_BOX"})
		{
			SCOPED_TRACE(element);
			// Both element kinds get both a string_id and a param_id; each must load and take the
			// skin's text colour and font size 22.
			ASSERT_TRUE(Load(std::string("<SKIN text_color='#0A0B0C' font_size='22'><STRING id='s'/><PARAM id='p'/><") +
			                 element + " string_id='s' param_id='p' " + c.attributes + "/></SKIN>"))
			    << m_Trace.Problems();
			GUI::Widgets::CTextEditBoxBase& box = Box(element);
			EXPECT_EQ(box.GetBackgroundColor(), c.background);
			EXPECT_EQ(box.GetEditBackgroundColor(), c.edit);
			EXPECT_EQ(box.IsBorderShown(), c.border);
			EXPECT_EQ(box.IsChangeOnType(), c.changeOnType);
			EXPECT_EQ(box.GetTextColor(), Graphics::CColor(0x0A, 0x0B, 0x0C));
			ASSERT_NE(box.GetFont(), nullptr);
			EXPECT_EQ(box.GetFont()->GetHeight(), 22);
		}
	}
}

TEST_F(EditBoxes, BoxesAreNativeFixedCellsEvenInsideLightWidgetsAndBindTheirObjects)
{
	ASSERT_TRUE(Load("<SKIN><STRING id='name' default='Bandora'/><PARAM id='gain' min='-24' max='24' default='3'/>"
	                 "<ROW><IMAGE image='20x10.png'/><IMAGE image='40x30.png' v_align='top'>"
	                 "<TEXT_EDIT_BOX string_id='name'/></IMAGE>"
	                 "<PARAM_TEXT_EDIT_BOX param_id='gain' width='30' height='12' significant_digits='4'/>"
	                 "</ROW></SKIN>"))
	    << m_Trace.Problems();
	EXPECT_STREQ(Box("TEXT_EDIT_BOX").GetTextValue()->GetValue(), "Bandora");
	auto& paramBox = dynamic_cast<DataModel::GUIWidgets::CGUISysParamTextEditBox&>(Box("PARAM_TEXT_EDIT_BOX"));
	EXPECT_EQ(&paramBox.GetControl().GetParam(), Param("gain"));
	// The box inside the image is a native view of its own, centred on the light widget around it.
	EXPECT_EQ(m_Trace.Describe(), "WINDOW 0 0 90 30\n"
	                              "  SKIN 0 0 90 30 native\n"
	                              "    IMAGE 0 10 20 10\n"
	                              "    IMAGE 20 0 40 30\n"
	                              "      TEXT_EDIT_BOX -30 5 100 20 native\n"
	                              "    PARAM_TEXT_EDIT_BOX 60 9 30 12 native\n");
}

TEST_F(EditBoxes, TextFieldsAndEditBoxesAreCaptureSourcesOfTheSkin)
{
	ASSERT_TRUE(Load("<SKIN><STRING id='s'/><PARAM id='p'/><ROW><TEXT_FIELD string_id='s'/>"
	                 "<TEXT_EDIT_BOX string_id='s'/><PARAM_TEXT_EDIT_BOX param_id='p'/></ROW></SKIN>"))
	    << m_Trace.Problems();
	SkinEngine::ISkinUI& skinUI = m_Trace.Window().GetSkinUI();
	std::vector<Core::ICapture*> sources = {
	    &dynamic_cast<DataModel::GUIWidgets::CGUIStringEditableViewer&>(*Entry("TEXT_FIELD").light).GetControl(),
	    &dynamic_cast<DataModel::GUIWidgets::CGUISysStringEditBox&>(Box("TEXT_EDIT_BOX")).GetControl(),
	    &dynamic_cast<DataModel::GUIWidgets::CGUISysParamTextEditBox&>(Box("PARAM_TEXT_EDIT_BOX")).GetControl()};
	// Each source in turn must start and stop a capture of the whole skin, which is idle again
	// before the next source starts.
	for (Core::ICapture* source : sources)
	{
		EXPECT_FALSE(skinUI.IsCapturing());
		source->StartCapture();
		EXPECT_TRUE(skinUI.IsCapturing());
		source->StopCapture();
	}
	EXPECT_FALSE(skinUI.IsCapturing());
	EXPECT_TRUE(Entry("TEXT_FIELD").light->IsMouseSensitive());
}

TEST_F(EditBoxes, StringAndParameterTooltipsShowTheirObjects)
{
	// A string_id takes priority over text, so the string tooltip shows "hint" and not 'ignored';
	// only the parameter tooltip's font_size changes its height.
	ASSERT_TRUE(Load("<SKIN><STRING id='s' default='hint'/><PARAM id='p' min='0' max='10' default='2.5'/>"
	                 "<IMAGE image='10x10.png'><TOOLTIP string_id='s' text='ignored' tip_style='balloon'/>"
	                 "<PARAM_TOOLTIP param_id='p' significant_digits='3' font_size='18'/></IMAGE></SKIN>"))
	    << m_Trace.Problems();
	const auto& windows = m_Trace.Window().GetTracedSkinUI().GetWindows();
	ASSERT_EQ(windows.size(), 2u);
	auto* stringTip = dynamic_cast<DataModel::GUIWidgets::CGUISysStringTooltip*>(windows[0].child);
	auto* paramTip = dynamic_cast<DataModel::GUIWidgets::CGUISysParamTooltip*>(windows[1].child);
	ASSERT_NE(stringTip, nullptr);
	ASSERT_NE(paramTip, nullptr);
	EXPECT_STREQ(stringTip->GetViewer().GetValue(), "hint");
	EXPECT_EQ(&paramTip->GetViewer().GetParam(), ConstParam("p"));
	EXPECT_EQ(paramTip->GetFont()->GetHeight(), 18);
	EXPECT_EQ(stringTip->GetFont()->GetHeight(), Graphics::GetDefaultFontDescription().GetHeight());
	for (const auto& window : windows)
		EXPECT_EQ(dynamic_cast<GUI::Widgets::CTooltipBase*>(window.child)->GetAttachedLightWidget(),
		          Entry("IMAGE").light);

	m_Trace.Log().Clear();
	EXPECT_FALSE(Load("<SKIN><STRING id='s'/><TEXT_FIELD string_id='p'/><PARAM_TOOLTIP param_id='s'/>"
	                  "<TOOLTIP string_id='none'/><PARAM id='p'/></SKIN>"));
	// Each wrong binding is reported in document order. 'p' is reported as the wrong type, not as
	// missing, even though its PARAM comes after the TEXT_FIELD, so ids are checked against the
	// whole model.
	EXPECT_EQ(Errors(), "p: Unknown string identifier (wrong object type).\n"
	                    "s: Unknown read only parameter identifier (wrong object type).\n"
	                    "none: Unknown identifier (object does not exist).\n"
	                    "Fatal error: skin parsing failed\n");
}

class TooltipWithoutParent : public PellixTest::SkinDocumentFixture
{
};

TEST_F(TooltipWithoutParent, IsBuiltAndBoundButNeverOpened)
{
	// Both tooltips sit at the top level of a plain skin fixture, with no widget to open in.
	ASSERT_TRUE(Load("<SKIN><PARAM id='p'/><TOOLTIP text='x'/><PARAM_TOOLTIP param_id='p'/></SKIN>")) << Problems();
	ASSERT_EQ(m_SkinUI.widgets.size(), 2u);
	for (GUI::IChildCreate* widget : m_SkinUI.widgets)
	{
		auto* tooltip = dynamic_cast<GUI::Widgets::CTooltipBase*>(widget);
		ASSERT_NE(tooltip, nullptr);
		EXPECT_EQ(tooltip->GetAttachedLightWidget(), nullptr);
		EXPECT_EQ(tooltip->GetAttachedWidget(), nullptr);
	}
	// The parameter tooltip is still bound to the model's 'p' even though it can never be shown.
	EXPECT_EQ(&dynamic_cast<DataModel::GUIWidgets::CGUISysParamTooltip&>(*m_SkinUI.widgets[1]).GetViewer().GetParam(),
	          SkinEngine::FindDynamicObject<DataModel::IConstCaptureParam>(Model().GetObjects(), "p", false));
}

} // namespace
