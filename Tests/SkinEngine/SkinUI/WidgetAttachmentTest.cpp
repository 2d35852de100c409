#include <gtest/gtest.h>

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/GUI/LightWidgetHosts.h"

#include "SkinEngine/SkinUI/LightRootFragment.h"
#include "SkinEngine/SkinUI/SkinDocumentTrace.h"

#include <string>
#include <vector>

using namespace Pellix;
using PellixTest::CFakeLightWidgetHost;

namespace
{

class WidgetAttachment : public PellixTest::LightRootFragment
{
protected:
	bool LoadElement(const std::string& element) { return Load("<SKIN>" + element + "</SKIN>"); }
	// The one widget a fragment attached: the root's only light child, or the root of the only host.
	GUI::ILightWidget& Widget()
	{
		if (!Hosts().empty())
			return *Hosts().front()->GetRootLightWidget();
		const std::vector<GUI::ILightWidget*> children = Children(*m_LightRoot);
		EXPECT_EQ(children.size(), 1u);
		return *children.front();
	}
	void Reset()
	{
		m_SkinUI.ClearUI();
		Hosts().clear();
		Clear();
		m_Cell = new PellixTest::CRecordingCell();
		m_SkinUI.AddLayoutCell(m_Cell);
		UseBase(true, true);
	}
};

// A widget stays a light child of its light parent unless there is none, light mode is off or it asks
// for a system widget; then it gets a native host of its own, opened in the light parent if any, else
// in the native parent, and the elements nested in it are drawn by that host's root.
TEST_F(WidgetAttachment, AWidgetIsHostedNativelyWithoutALightParentOrLightModeOrWhenItAsks)
{
	const struct
	{
		bool lightParent;
		bool lightMode;
		const char* systemWidget;
		bool native;
	} cases[] = {{true, true, "", false},
	             {true, true, "system_widget='true'", true},
	             {true, true, "system_widget='TRUE'", false},
	             {true, false, "", true},
	             {false, true, "", true},
	             {false, false, "system_widget='true'", true}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.lightParent ? "light parent, " : "") +
		             (c.lightMode ? "light mode, " : "") + c.systemWidget);
		Reset();
		UseBase(c.lightParent, c.lightMode);
		ASSERT_TRUE(LoadElement(std::string("<IMAGE image='20x10.png' ") + c.systemWidget +
		                        "><IMAGE image='10x10.png'/></IMAGE>"))
		    << Problems();
		if (!c.native)
		{
			EXPECT_TRUE(Hosts().empty());
			ASSERT_EQ(Children(*m_LightRoot).size(), 1u);
			EXPECT_EQ(Children(Widget()).size(), 1u);
			continue;
		}
		ASSERT_EQ(Hosts().size(), c.lightMode ? 1u : 2u);
		CFakeLightWidgetHost& host = *Hosts().front();
		EXPECT_EQ(host.GetOpenedInLightWidget(), c.lightParent ? m_LightRoot.get() : nullptr);
		EXPECT_EQ(host.GetOpenedInWidget(), c.lightParent ? nullptr : &m_Native);
		EXPECT_TRUE(Children(*m_LightRoot).empty());
		EXPECT_EQ(host.GetSize(), Core::C2DPoint(20, 10));
		// Nested: a light child of the host's root, or without light mode a host of its own in it.
		if (c.lightMode)
			EXPECT_EQ(Children(*host.GetRootLightWidget()).size(), 1u);
		else
			EXPECT_EQ(Hosts().back()->GetOpenedInLightWidget(), host.GetRootLightWidget());
	}
}

TEST_F(WidgetAttachment, ANativeHostTakesItsBufferingModeFromTheLastAttributeThatSetsOne)
{
	const struct
	{
		const char* attributes;
		std::vector<int> modes;
	} cases[] = {{"", {2}},
	             {"offscreen_type='card' anti_flicker='false'", {1, 0}},
	             {"anti_flicker='false' offscreen_type='card'", {1, 0}},
	             {"offscreen_type='card'", {1}},
	             {"offscreen_type='none'", {0}},
	             {"offscreen_type='other'", {2}},
	             {"buffered='no'", {2, 0}},
	             {"buffered='true' anti_flicker='true'", {2}}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.attributes);
		Reset();
		ASSERT_TRUE(LoadElement(std::string("<IMAGE system_widget='true' ") + c.attributes + "/>"));
		ASSERT_EQ(Hosts().size(), 1u);
		EXPECT_EQ(Hosts().front()->GetBufferingModes(), c.modes);
		EXPECT_FALSE(Hosts().front()->IsAsyncRefresh());
	}
	// A high refresh priority refreshes native widgets asynchronously; a normal one does not.
	for (int priority : {1, 2})
	{
		Reset();
		m_SkinUI.SetThreadedRefresh(priority);
		ASSERT_TRUE(LoadElement("<IMAGE system_widget='true'/>"));
		EXPECT_EQ(Hosts().front()->IsAsyncRefresh(), priority == 2) << priority;
	}
}

TEST_F(WidgetAttachment, ALightWidgetIsBufferedByBufferedAloneWhenGivenElseByAntiFlicker)
{
	const struct
	{
		const char* attributes;
		bool buffered;
	} cases[] = {{"", false},
	             {"anti_flicker='true'", true},
	             {"anti_flicker='true' buffered='false'", false},
	             {"buffered='true' anti_flicker='no'", true},
	             {"offscreen_type='card'", false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.attributes);
		Reset();
		ASSERT_TRUE(LoadElement(std::string("<IMAGE ") + c.attributes + "/>"));
		EXPECT_EQ(Widget().IsBuffered(), c.buffered);
	}
}

// The attributes every widget element reads, on a light widget and on a native host alike (where the
// host takes them and clamps the opacity itself).
TEST_F(WidgetAttachment, CommonAttributesAreReadExactlyAndOpacityIsClamped)
{
	const struct
	{
		const char* attributes;
		bool visible;
		bool enabled;
		float opacity;
	} cases[] = {{"", true, true, 1.0f},
	             {"visible='false'", false, true, 1.0f},
	             {"visible='False'", true, true, 1.0f},
	             {"enabled='false' opacity=''", true, false, 1.0f},
	             {"enabled='no' opacity='50%'", true, true, 0.5f},
	             {"opacity='200%'", true, true, 1.0f},
	             {"opacity='-2'", true, true, 0.0f},
	             {"opacity='abc'", true, true, 1.0f},
	             {"opacity='0.25'", true, true, 0.25f}};
	for (bool native : {false, true})
		for (const auto& c : cases)
		{
			SCOPED_TRACE(std::string(c.attributes) + (native ? " native" : ""));
			Reset();
			ASSERT_TRUE(LoadElement(std::string("<IMAGE ") + (native ? "system_widget='true' " : "") +
			                        c.attributes + "/>"));
			GUI::IWidgetBase& widget = native ? static_cast<GUI::IWidgetBase&>(*Hosts().front())
			                                  : static_cast<GUI::IWidgetBase&>(Widget());
			EXPECT_EQ(widget.IsVisible(), c.visible);
			EXPECT_EQ(widget.IsEnabled(), c.enabled);
			EXPECT_FLOAT_EQ(widget.GetOpacity(), c.opacity);
		}
}

// Images and group boxes take the mouse only when asked to; action buttons unless told "false".
TEST_F(WidgetAttachment, MouseSensitivityFollowsEachElementsDefault)
{
	const struct
	{
		const char* element;
		bool sensitive;
	} cases[] = {
	    {"<IMAGE/>", false},
	    {"<IMAGE mouse_sensitive='true'/>", true},
	    {"<IMAGE mouse_sensitive='1'/>", false},
	    {"<IMAGE mouse_sensitive='true' system_widget='true'/>", true},
	    {"<IMAGE_GROUP_BOX/>", false},
	    {"<IMAGE_ACTION_BUTTON action='a'/>", true},
	    {"<IMAGE_ACTION_BUTTON action='a' mouse_sensitive='0'/>", true},
	    {"<IMAGE_ACTION_BUTTON action='a' mouse_sensitive='false'/>", false},
	    {"<INVISIBLE_ACTION_BUTTON action='a' mouse_sensitive='False'/>", true},
	    {"<INVISIBLE_ACTION_BUTTON action='a' mouse_sensitive='false' system_widget='true'/>", false},
	    {"<IMAGE_PARAM_KNOB param_id='p'/>", true},
	    {"<IMAGE_PARAM_SLIDER param_id='p' mouse_sensitive='false'/>", false},
	    {"<INVISIBLE_PARAM_TOGGLE_SWITCH param_id='p'/>", true},
	    {"<IMAGE_PARAM_METER param_id='p'/>", false},
	    {"<IMAGE_PARAM_LINEAR_METER param_id='p' mouse_sensitive='yes'/>", false},
	    {"<IMAGE_PARAM_METER param_id='p' mouse_sensitive='true'/>", true}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		Reset();
		LoadElement(c.element);
		// On the widget itself, also when a host holds it.
		EXPECT_EQ(Widget().IsMouseSensitive(), c.sensitive);
	}
}

TEST_F(WidgetAttachment, ARefusedMouseOverStopsTheWidgetStateAndFailsTheElement)
{
	Model().AddObject("b.mouse_over", new DataModel::Objects::CCaptureParam(), 1, 1);
	EXPECT_FALSE(LoadElement("<IMAGE id='b' image='10x10.png'/>"
	                         "<EXPOSED_OBJECTS object_ids='b.mouse_over;b.focus;b.opacity'/>"));
	EXPECT_EQ(Model().GetObjects().Find("b.focus"), nullptr);
	EXPECT_EQ(Model().GetObjects().Find("b.opacity"), nullptr);
	// The widget stays attached and the stacks were unwound.
	EXPECT_EQ(Children(*m_LightRoot).size(), 1u);
	EXPECT_FALSE(m_Handler.HasOpenElements());

	// An id that nothing refers to publishes nothing.
	Reset();
	EXPECT_TRUE(LoadElement("<IMAGE id='c' image='10x10.png'/>"));
	EXPECT_EQ(Model().GetObjects().Find("c.opacity"), nullptr);
}

// Without a maker of native hosts the widget cannot be shown: the element fails, the widget and what
// is nested in it are kept (and released) with the skin UI, and the stacks stay balanced.
TEST_F(WidgetAttachment, WithoutNativeHostsAWidgetThatNeedsOneFailsItsElement)
{
	GUI::ILightWidgetHostMaker* maker = GUI::SetLightWidgetHostMaker(nullptr);
	UseBase(false, true);
	EXPECT_FALSE(LoadElement("<IMAGE image='20x10.png'><IMAGE image='10x10.png'/></IMAGE><IMAGE/>"));
	GUI::SetLightWidgetHostMaker(maker);
	EXPECT_EQ(Problems(), "E IMAGE: no native widget can host the widget\n"
	                      "E IMAGE: no native widget can host the widget");
	EXPECT_FALSE(m_Handler.HasOpenElements());
	EXPECT_EQ(m_Cell->inserted.size(), 2u);
}

class NativeViewPlacement : public PellixTest::SkinDocumentTrace
{
};

// The layout runs before the native views exist; once opened, a view inside a light widget is placed
// over that widget, in the coordinates of the host view it was opened in.
TEST_F(NativeViewPlacement, AViewOpenedInALightWidgetIsPlacedOverIt)
{
	ASSERT_TRUE(Load("<SKIN><ROW><IMAGE image='20x10.png'/><IMAGE_GROUP_BOX margin='3'>"
	                 "<IMAGE image='10x10.png' system_widget='true' id='n'/></IMAGE_GROUP_BOX></ROW></SKIN>"))
	    << m_Trace.Problems();
	const SEntry& box = Entry("IMAGE_GROUP_BOX");
	EXPECT_EQ(box.light->GetPosition(), Core::C2DPoint(20, 0));
	const SEntry& image = Entry("IMAGE", 1);
	ASSERT_NE(image.native, nullptr);
	EXPECT_EQ(image.native->GetPosition(), Core::C2DPoint(23, 3));
}

} // namespace
