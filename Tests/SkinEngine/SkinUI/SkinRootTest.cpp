#include <gtest/gtest.h>

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/Graphics/I2DGraphics.h"

#include "SkinEngine/SkinUI/SkinDocumentTrace.h"
#include "Support/FunctionCommand.h"
#include "Support/RecordingDrawSurface.h"

#include <cmath>
#include <string>

using namespace Pellix;

namespace
{

class SkinRoot : public PellixTest::SkinDocumentTrace
{
protected:
	static std::string Paint(const Graphics::I2DGraphics& painter)
	{
		PellixTest::CRecordingDrawSurface surface;
		painter.Draw(surface, nullptr);
		return surface.GetLog();
	}
	int CountMessages(const std::string& text)
	{
		int count = 0;
		for (int i = 0; i < m_Trace.Log().GetMessagesCount(); ++i)
			count += text == m_Trace.Log().GetMessageAt(i).GetText();
		return count;
	}
	// Publishes an object of the host under the id before the skin is read, as the editor does with
	// its own objects after the pre-parse.
	void PublishHostParam(const char* id)
	{
		ASSERT_TRUE(m_Trace.Model().AddObject(id, new DataModel::Objects::CCaptureParam(), 1, 1));
	}
};

TEST_F(SkinRoot, WithoutAttributesTheRootIsALightWidgetOnABlackBackgroundThatFitsItsContent)
{
	ASSERT_TRUE(Load("<SKIN><IMAGE image='20x10.png'/></SKIN>")) << m_Trace.Problems();
	const PellixTest::CTestSkinWindow& window = m_Trace.Window();
	EXPECT_TRUE(window.showWarnings);
	EXPECT_FALSE(window.showInfo);
	EXPECT_EQ(window.engineLanguageVersion, "1.8");
	EXPECT_EQ(window.languageVersion, "");
	EXPECT_EQ(window.opacityCalls, 0);
	EXPECT_EQ(window.refreshPriorityCalls, 0);
	// The window paints nothing itself: the background is the root light widget, hosted natively.
	EXPECT_EQ(window.GetRootWidget(), nullptr);
	const SEntry& root = Entry("SKIN");
	ASSERT_NE(root.native, nullptr);
	EXPECT_EQ(Paint(*root.light->GetGraphics()), "SetFillColor(0,0,0), FillRectangle(0,0,20,10)");
	EXPECT_EQ(Entry("IMAGE").light->GetParent(), root.light);
	EXPECT_EQ(window.GetSize(), Core::C2DPoint(20, 10));
}

TEST_F(SkinRoot, WithoutLightModeTheWindowPaintsTheBackgroundAndHostsEveryWidget)
{
	ASSERT_TRUE(Load("<SKIN light_mode='false' background_color='#102030' name='n' author='a' comment='c' "
	                 "language_version='1.5'><IMAGE image='20x10.png'/><IMAGE image='10x10.png'/></SKIN>"))
	    << m_Trace.Problems();
	const PellixTest::CTestSkinWindow& window = m_Trace.Window();
	ASSERT_NE(window.GetRootWidget(), nullptr);
	EXPECT_EQ(Paint(*window.GetRootWidget()).substr(0, 23), "SetFillColor(16,32,48),");
	EXPECT_EQ(Entries().size(), 2u);
	EXPECT_EQ(m_Trace.HostsMade(), 2);
	EXPECT_EQ(window.name + window.author + window.comment + window.languageVersion, "nac1.5");
}

TEST_F(SkinRoot, TheWindowSizeIsFreeOnlyWithoutABackgroundImageOrWithATiledOne)
{
	const struct
	{
		const char* attributes;
		Core::C2DPoint expected;
	} cases[] = {
	    {"", {20, 10}},
	    {"background_image='bg.png'", {120, 80}},
	    {"background_image='bg.png' repeat='true'", {20, 10}},
	    {"background_image='bg.png' repeat='true' stretch='true'", {20, 10}},
	    {"background_image='bg.png' stretch='true'", {120, 80}},
	    {"background_image='missing.png'", {20, 10}},
	    // One side given: the other is the window's current one, and only follows the content while
	    // the size is free.
	    {"width='200'", {200, 10}},
	    {"background_image='bg.png' width='200'", {200, 40}},
	    {"background_image='bg.png' height='-7'", {30, 0}},
	    {"width='100000' height='50'", {16384, 50}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.attributes);
		m_Trace.Window().SetSize(Core::C2DPoint(30, 40));
		ASSERT_TRUE(Load(std::string("<SKIN ") + c.attributes + "><IMAGE image='20x10.png'/></SKIN>"))
		    << m_Trace.Problems();
		EXPECT_EQ(m_Trace.Window().GetSize(), c.expected);
	}
}

TEST_F(SkinRoot, TheWindowOpacityIsANumberOrAPercentageWithinZeroAndOne)
{
	const struct
	{
		const char* value;
		float expected;
	} cases[] = {{"50%", 0.5f},  {"150%", 1.0f}, {"-0.2", 0.0f}, {"0.25", 0.25f}, {"abc", 1.0f},
	             {"abc%", 1.0f}, {"nan", 1.0f},  {"-inf", 0.0f}, {"5 0%", 0.05f}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.value);
		m_Trace.Window().opacityCalls = 0;
		ASSERT_TRUE(Load(std::string("<SKIN window.opacity='") + c.value + "'/>")) << m_Trace.Problems();
		EXPECT_EQ(m_Trace.Window().opacityCalls, 1);
		EXPECT_FLOAT_EQ(m_Trace.Window().opacity, c.expected);
	}
	m_Trace.Window().opacityCalls = 0;
	ASSERT_TRUE(Load("<SKIN window.opacity=''/>"));
	EXPECT_EQ(m_Trace.Window().opacityCalls, 0);
}

TEST_F(SkinRoot, WindowParametersArePublishedOnlyWhenTheSkinRefersToThem)
{
	ASSERT_TRUE(Load("<SKIN window.opacity='30%'/>"));
	EXPECT_EQ(ConstParam("window.opacity"), nullptr);
	EXPECT_EQ(ConstParam("window.loaded"), nullptr);

	ASSERT_TRUE(Load("<SKIN window.opacity='30%'>"
	                 "<EXPOSED_OBJECTS object_ids='window.opacity;window.loaded'/></SKIN>"))
	    << m_Trace.Problems();
	DataModel::ICaptureParam* opacity = Param("window.opacity");
	ASSERT_NE(opacity, nullptr);
	EXPECT_STREQ(opacity->GetInfo().GetName(), "Window Opacity");
	EXPECT_FLOAT_EQ(opacity->GetInfo().GetDefault(), 0.3f);
	opacity->SetValue(0.7f);
	EXPECT_FLOAT_EQ(m_Trace.Window().opacity, 0.7f);

	// Read-only: the skin reads whether it is loaded, it never drives it.
	EXPECT_EQ(Param("window.loaded"), nullptr);
	DataModel::IConstCaptureParam* loaded = ConstParam("window.loaded");
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(loaded->GetValue(), 0.0f);
	int changes = 0;
	PellixTest::CFunctionCommand counter([&changes]() { ++changes; });
	loaded->GetValueChangedEvent().AddListener(&counter);
	m_Trace.Window().SetLoaded(true);
	EXPECT_EQ(loaded->GetValue(), 1.0f);
	EXPECT_EQ(changes, 1);
	loaded->GetValueChangedEvent().RemoveListener(&counter);
}

TEST_F(SkinRoot, TheRefreshPriorityIsSetOnlyWhenGiven)
{
	const struct
	{
		const char* attribute;
		int calls;
		int priority;
	} cases[] = {{"", 0, 0},
	             {"refresh_priority='normal'", 1, 1},
	             {"refresh_priority='high'", 1, 2},
	             {"refresh_priority='High'", 1, 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.attribute);
		PellixTest::CSkinUITrace trace;
		ASSERT_TRUE(trace.Load(Write(std::string("<SKIN ") + c.attribute + "/>")));
		EXPECT_EQ(trace.Window().refreshPriorityCalls, c.calls);
		EXPECT_EQ(trace.Window().refreshPriority, c.priority);
		EXPECT_EQ(trace.Window().GetSkinUI().IsThreadedRefresh(), c.priority);
	}
}

TEST_F(SkinRoot, EveryParsePreParsesFirstUnlessThatWasJustDoneAndAFailureSaysSo)
{
	const std::string path = Write("<SKIN><IMAGE image='10x10.png'/></SKIN>");
	SkinEngine::CSkinUIFactory& factory = m_Trace.Factory();
	EXPECT_TRUE(factory.Parse(path.c_str()));
	m_Trace.Unload();
	EXPECT_TRUE(factory.Parse(path.c_str()));
	EXPECT_EQ(CountMessages("Pre-Parsing the model..."), 1);
	EXPECT_EQ(CountMessages("Parsing the skin..."), 1);
	m_Trace.Unload();
	EXPECT_TRUE(factory.PreParse(path.c_str()));
	EXPECT_TRUE(factory.Parse(path.c_str()));
	EXPECT_EQ(CountMessages("Pre-Parsing the model..."), 1);
	EXPECT_EQ(CountMessages("Fatal error: skin parsing failed"), 0);

	// A pre-parse that fails stops there.
	m_Trace.Unload();
	EXPECT_FALSE(factory.Parse(Write("<SKIN><IMAGE></SKIN>", "broken.xml").c_str()));
	EXPECT_EQ(CountMessages("Parsing the skin..."), 0);
	EXPECT_EQ(CountMessages("Fatal error: skin parsing failed"), 1);
	// A full pass that fails ran to its end.
	m_Trace.Unload();
	EXPECT_FALSE(factory.Parse(Write("<SKIN><TABLE_ROW/><IMAGE image='10x10.png'/></SKIN>").c_str()));
	EXPECT_EQ(CountMessages("Fatal error: skin parsing failed"), 1);
	EXPECT_FALSE(factory.GetHandler().HasOpenElements());
	EXPECT_EQ(Entries().size(), 2u);
}

// A full pass that stops early (the file changed after its pre-parse) leaves stacks, widgets waiting
// to be opened and connections waiting for the link pass; once its skin UI is cleared, the next pass
// must reach none of them, even when nobody reset the factory in between.
TEST_F(SkinRoot, APassThatStoppedEarlyLeavesNothingForTheNextOne)
{
	SkinEngine::CSkinUIFactory& factory = m_Trace.Factory();
	const std::string path = Write("<SKIN><ROW><IMAGE image='10x10.png'/></ROW></SKIN>");
	ASSERT_TRUE(factory.PreParse(path.c_str()));
	Write("<SKIN><FUNCTION_INVOKE_ACTION id='a' function='OpenUrl' arg_url='x'/><ROW>"
	      "<IMAGE_ACTION_BUTTON action='a' system_widget='true'><IMAGE image='10x10.png'/><BROKEN");
	EXPECT_FALSE(factory.Parse(path.c_str()));
	EXPECT_TRUE(factory.GetHandler().HasOpenElements());
	m_Trace.Unload();
	Write("<SKIN><IMAGE image='20x10.png'/></SKIN>");
	EXPECT_TRUE(factory.Parse(path.c_str())) << m_Trace.Problems();
	EXPECT_EQ(m_Trace.Window().GetSize(), Core::C2DPoint(20, 10));
}

// A skin whose root cannot publish what it refers to (the host holds the id already) fails, and its
// end still unwinds everything its begin pushed, in both forms of the root. The root cell and the
// widgets built stay the skin UI's until it is cleared; a later load starts clean.
TEST_F(SkinRoot, ARootThatFailsHalfWayIsUnwoundAndLeavesNothingBehind)
{
	const struct
	{
		const char* document;
		const char* hostId;
	} cases[] = {
	    {"<SKIN><IMAGE image='10x10.png'/><EXPOSED_OBJECTS object_ids='window.opacity'/></SKIN>",
	     "window.opacity"},
	    {"<SKIN light_mode='false'><IMAGE image='10x10.png'/><EXPOSED_OBJECTS object_ids='window.loaded'/>"
	     "</SKIN>",
	     "window.loaded"},
	    {"<SKIN id='s' light_mode='false'><IMAGE image='10x10.png'/><EXPOSED_OBJECTS "
	     "object_ids='s.h_margin'/>"
	     "</SKIN>",
	     "s.h_margin"},
	    {"<SKIN id='s'><IMAGE image='10x10.png'/><EXPOSED_OBJECTS object_ids='s.opacity'/></SKIN>",
	     "s.opacity"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.document);
		m_Trace.Unload();
		const std::string path = Write(c.document);
		SkinEngine::CSkinUIFactory& factory = m_Trace.Factory();
		ASSERT_TRUE(factory.PreParse(path.c_str()));
		PublishHostParam(c.hostId);
		EXPECT_FALSE(factory.Parse(path.c_str()));
		EXPECT_FALSE(factory.GetHandler().HasOpenElements());
		EXPECT_EQ(CountMessages("Fatal error: skin parsing failed"), 1);
		factory.ResetState();
		m_Trace.Unload();
		ASSERT_TRUE(Load("<SKIN><ROW><IMAGE image='10x10.png'/><IMAGE image='20x10.png'/></ROW></SKIN>"))
		    << m_Trace.Problems();
		EXPECT_EQ(m_Trace.Window().GetSize(), Core::C2DPoint(30, 10));
	}
}

} // namespace
