#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamToggleSwitch.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/GUI/CLightWidgetLayoutCell.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"

#include "SkinEngine/SkinModelFactoryFixture.h"
#include "SkinEngine/SkinUI/SkinDocumentFixture.h"
#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"
#include "Support/GUIEvents.h"

using namespace Pellix;
using Containers::IConstNamedAttributes;
using DataModel::ICaptureParam;
using DataModel::IConstCaptureParam;
using SkinEngine::CSkinUIElementsHandler;

namespace
{
// A pressable widget whose pushed state the element reaches, as the SKIN elements of switches do.
class CTestSwitch : public DataModel::GUIWidgets::CGUIImageParamToggleSwitch
{
public:
	using CBaseParamToggleSwitch::GetPushableState;
	using CGUIImageParamToggleSwitch::CGUIImageParamToggleSwitch;
};

// Elements built as the SKIN elements build theirs, publishing through the handler's readers:
//   - GROUP: a group cell ("layout_type" "row" 0, "layer_stack" 2, else 1; margins 2, spacing 4) in
//     the current cell, with its options, its layout and its placement in the parent;
//   - SWITCH: a pressable light widget whose state is published, in a widget cell published as a
//     group cell is, with the widget's visibility ("opacity" sets the widget's at once). The widgets
//     are the skin UI's, except those of LONE_SWITCH, which the test holds.
class PublishedParameters : public PellixTest::SkinDocumentFixture
{
protected:
	PublishedParameters()
	{
		AddElement(
		    "GROUP", nullptr,
		    [this](const IConstNamedAttributes& attributes)
		    {
			    m_Handler.PushStyle(attributes);
			    const char* type = attributes.GetValue("layout_type");
			    const int layout = type == nullptr                      ? 1
			                       : std::string(type) == "row"         ? 0
			                       : std::string(type) == "layer_stack" ? 2
			                                                            : 1;
			    Layout::CGroupLayoutCell* cell = new Layout::CGroupLayoutCell(0, 0, 2, 2, 4, layout);
			    groups.push_back(cell);
			    Layout::ILayoutOptions* options =
			        m_Handler.GetCurrentCell()->AddCell(cell, Layout::CLayoutOptions(), 1);
			    m_Handler.PushCell(cell);
			    return m_Handler.PublishGroupCellOptions(*cell, attributes) &&
			           m_Handler.PublishGroupCellLayout(*cell, attributes) &&
			           m_Handler.PublishLayoutOptions(*options, attributes);
		    },
		    [this]() { return m_Handler.PopStyle(), true; });
		AddElement("SWITCH", nullptr,
		           [this](const IConstNamedAttributes& a) { return BuildSwitch(a, false); });
		AddElement("LONE_SWITCH", nullptr,
		           [this](const IConstNamedAttributes& a) { return BuildSwitch(a, true); });
	}

	bool BuildSwitch(const IConstNamedAttributes& attributes, bool held)
	{
		CTestSwitch* widget = new CTestSwitch(*Model().GetMissingParam());
		if (held)
			heldSwitches.emplace_back(widget);
		else
			m_SkinUI.AddLightWidget(widget);
		switches.push_back(widget);
		const float opacity = Containers::GetFloatAttribute(attributes, "opacity", -1.0f);
		if (opacity >= 0.0f)
			widget->SetOpacity(opacity);
		GUI::CLightWidgetLayoutCell* cell = new GUI::CLightWidgetLayoutCell(widget, 0, 0, 0, 1);
		Layout::ILayoutOptions* options =
		    m_Handler.GetCurrentCell()->AddCell(cell, Layout::CLayoutOptions(), 1);
		return m_Handler.PublishWidgetState(*widget, attributes) &&
		       m_Handler.PublishPushedState(widget->GetPushableState(), attributes) &&
		       m_Handler.PublishGroupCellOptions(*cell, attributes) &&
		       m_Handler.PublishGroupCellLayout(*cell, attributes) &&
		       m_Handler.PublishLayoutOptions(*options, attributes) &&
		       m_Handler.PublishWidgetVisible(*cell, attributes);
	}

	const IConstCaptureParam* Read(const char* id)
	{
		return SkinEngine::FindDynamicObject<IConstCaptureParam>(Model().GetObjects(), id, false);
	}
	ICaptureParam* Write(const char* id)
	{
		return SkinEngine::FindDynamicObject<ICaptureParam>(Model().GetObjects(), id, false);
	}
	// The registered ids, in the dictionary's order, joined with " ".
	std::string Ids()
	{
		std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(
		    Model().GetObjects().CreateIdIterator());
		std::vector<std::string> all;
		for (ids->First(); !ids->IsEnd(); ids->Next())
			all.push_back(ids->GetValue());
		std::sort(all.begin(), all.end());
		std::string text;
		for (const std::string& id : all)
			text += (text.empty() ? "" : " ") + id;
		return text;
	}

	// Destroyed after the skin UI has let go of them; the skin UI's own go with it.
	std::vector<std::unique_ptr<CTestSwitch>> heldSwitches;
	std::vector<CTestSwitch*> switches;
	std::vector<Layout::CGroupLayoutCell*> groups;
};

const char* const kEveryProperty = "k1.mouse_over;k1.focus;k1.opacity;k1.pushed;k1.visible;k1.h_align;"
                                   "k1.v_align;k1.flex;r.h_margin;r.v_margin;r.internal_h_align;"
                                   "r.internal_v_align;r.display;r.layout_type;r.spacing";
} // namespace

// Without a reference nothing is built; a reference to a part of the parameter (its ".info") is
// enough to build the parameter, and only the parts referred to are registered.
TEST_F(PublishedParameters, OnlyWhatTheSkinRefersToIsPublished)
{
	ASSERT_TRUE(Load("<SKIN><GROUP id='r'><SWITCH id='k1'/><SWITCH/></GROUP>"
	                 "<EXPOSED_OBJECTS object_ids='k1.h_align.info;r.spacing;k2.opacity'/></SKIN>"));
	EXPECT_EQ(Problems(), "W k2.opacity: cannot expose object (already exposed or unknown object).");
	EXPECT_EQ(Ids(), "k1.h_align.info r.spacing");
	const auto* info = SkinEngine::FindDynamicObject<DataModel::Objects::IConstParamInfo>(
	    Model().GetObjects(), "k1.h_align.info", false);
	ASSERT_NE(info, nullptr);
	EXPECT_STREQ(info->GetName(), "H Align");
	EXPECT_EQ(info->GetDefault(), 1.0f);
}

TEST_F(PublishedParameters, DescriptionsNameTypeRangeTextAndTheCurrentValueAsDefault)
{
	ASSERT_TRUE(Load(std::string("<SKIN><GROUP id='r' layout_type='row' min_h_margin='-10' max_h_margin='40'>"
	                             "<SWITCH id='k1' opacity='0.25'/></GROUP>"
	                             "<EXPOSED_OBJECTS object_ids='") +
	                 kEveryProperty + "'/></SKIN>"));
	EXPECT_EQ(Problems(), "");
	const struct
	{
		const char* id;
		const char* name;
		int type;
		float minimum;
		float maximum;
		float defaultValue;
		float value;
		float shown;
		const char* text;
	} cases[] = {
	    {"k1.mouse_over", "k1.mouse_over", 0, 0, 1, 0, 0, 1, "1.00"},
	    {"k1.focus", "k1.focus", 0, 0, 1, 0, 0, 0, "0.00"},
	    {"k1.opacity", "k1.opacity", 2, 0, 1, 0.25f, 0.25f, 0.5f, "0.50"},
	    {"k1.pushed", "Pushed", 0, 0, 2, 1, 0, 1, "down"},
	    {"k1.visible", "k1.visible", 0, 0, 1, 1, 1, 0, "Hide"},
	    {"k1.h_align", "H Align", 1, 0, 2, 1, 1, 2, "right"},
	    {"k1.v_align", "V Align", 1, 0, 2, 1, 1, 0, "top"},
	    {"k1.flex", "Flex", 2, 0, 100, 0, 0, 12.6f, "13"},
	    {"r.h_margin", "H Margin", 1, -10, 40, 2, 2, 7, "7"},
	    {"r.v_margin", "V Margin", 1, -100, 100, 2, 2, -3, "-3"},
	    {"r.internal_h_align", "Internal H-Align", 1, 0, 2, 0, 0, 1, "center"},
	    {"r.internal_v_align", "Internal V-Align", 1, 0, 2, 0, 0, 2, "bottom"},
	    {"r.display", "Display", 0, 0, 1, 1, 1, 0, "false"},
	    {"r.layout_type", "Layout", 1, 0, 2, 0, 0, 2, "stack"},
	    {"r.spacing", "Spacing", 1, -100, 100, 4, 4, 4, "4"},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.id);
		const IConstCaptureParam* param = Read(test.id);
		ASSERT_NE(param, nullptr);
		const DataModel::Objects::IConstParamInfo& info = param->GetInfo();
		EXPECT_STREQ(info.GetName(), test.name);
		EXPECT_EQ(info.GetType(), test.type);
		EXPECT_EQ(info.GetMin(), test.minimum);
		EXPECT_EQ(info.GetMax(), test.maximum);
		EXPECT_EQ(info.GetDefault(), test.defaultValue);
		EXPECT_EQ(param->GetValue(), test.value);
		EXPECT_EQ(PellixTest::ValueText(info, test.shown), test.text);
	}
	// The pushed state's default is the widget's look at rest (normal), its value the flag.
	// The widget's state is looked at, never driven, by the skin.
	EXPECT_EQ(Write("k1.mouse_over"), nullptr);
	EXPECT_EQ(Write("k1.pushed"), nullptr);
	EXPECT_NE(Write("k1.focus"), nullptr);
}

TEST_F(PublishedParameters, TheTypeOfAGroupIsItsPublishedLayoutAndWritesReachTheTargetsUnclamped)
{
	ASSERT_TRUE(
	    Load("<SKIN><GROUP id='c'><GROUP id='r' layout_type='row'/><GROUP id='s' layout_type='layer_stack'/>"
	         "<SWITCH id='k1'/></GROUP>"
	         "<EXPOSED_OBJECTS object_ids='c.layout_type;r.layout_type;s.layout_type;k1.h_align;"
	         "k1.opacity;c.spacing'/></SKIN>"));
	ASSERT_EQ(groups.size(), 3u);
	EXPECT_EQ(Read("r.layout_type")->GetValue(), 0.0f);
	EXPECT_EQ(Read("c.layout_type")->GetValue(), 1.0f);
	EXPECT_EQ(Read("s.layout_type")->GetValue(), 2.0f);

	Write("r.layout_type")->SetValue(2.9f);
	EXPECT_EQ(groups[1]->GetLayoutType(), 2);
	Write("c.spacing")->SetValue(250.0f);
	EXPECT_EQ(groups[0]->GetSpacing(), 250);
	ICaptureParam* hAlign = Write("k1.h_align");
	hAlign->SetValue(1.7f);
	EXPECT_EQ(hAlign->GetValue(), 1.0f);
	hAlign->SetValue(5.0f);
	EXPECT_EQ(hAlign->GetValue(), 5.0f);
	Write("k1.opacity")->SetValue(0.5f);
	EXPECT_EQ(switches[0]->GetOpacity(), 0.5f);

	// Without an event of its target, a wrapper announces each write, also one that changes nothing.
	PellixTest::CEventRecorder events;
	PellixTest::CFunctionCommand changed(events.Recorder("changed"));
	hAlign->GetValueChangedEvent().AddListener(&changed);
	hAlign->SetValue(5.0f);
	hAlign->SetValue(5.0f);
	EXPECT_EQ(events.TakeLog(), "changed, changed");
	hAlign->GetValueChangedEvent().RemoveListener(&changed);
}

// The widget's events are the parameters' own: the mouse over follows the pointer, and the pushed
// state's event fires at every change of the widget's look.
TEST_F(PublishedParameters, StateParametersFollowTheirWidget)
{
	ASSERT_TRUE(
	    Load("<SKIN><SWITCH id='k1'/><EXPOSED_OBJECTS object_ids='k1.mouse_over;k1.pushed'/></SKIN>"));
	CTestSwitch& widget = *switches[0];
	const IConstCaptureParam& mouseOver = *Read("k1.mouse_over");
	const IConstCaptureParam& pushed = *Read("k1.pushed");
	PellixTest::CEventRecorder events;
	PellixTest::CFunctionCommand overChanged(events.Recorder("over"));
	PellixTest::CFunctionCommand pushedChanged(events.Recorder("pushed"));
	mouseOver.GetValueChangedEvent().AddListener(&overChanged);
	pushed.GetValueChangedEvent().AddListener(&pushedChanged);

	widget.GetMouseTarget()->OnMouseEnter(PellixTest::CTestMouseEvent(1, 1));
	EXPECT_EQ(mouseOver.GetValue(), 1.0f);
	EXPECT_EQ(pushed.GetValue(), 0.0f);
	widget.GetPushableState().SetPushed(true);
	EXPECT_EQ(pushed.GetValue(), 1.0f);
	EXPECT_EQ(PellixTest::ValueText(pushed.GetInfo(), pushed.GetValue()), "down");
	widget.GetPushableState().SetPushed(false);
	widget.GetMouseTarget()->OnMouseLeave(PellixTest::CTestEvent());
	EXPECT_EQ(mouseOver.GetValue(), 0.0f);
	EXPECT_EQ(events.TakeLog(), "pushed, over, pushed, pushed, pushed, over");

	mouseOver.GetValueChangedEvent().RemoveListener(&overChanged);
	pushed.GetValueChangedEvent().RemoveListener(&pushedChanged);
}

// Values a formula or a link may write that no integer holds: the conversion saturates, a NaN gives 0
// (false for a flag), and a layout of such sizes stays defined.
TEST_F(PublishedParameters, WritesBeyondTheIntegersSaturate)
{
	ASSERT_TRUE(Load("<SKIN><GROUP id='r'><SWITCH id='k1'/></GROUP><EXPOSED_OBJECTS object_ids='k1.h_align;"
	                 "r.layout_type;r.display;k1.visible;r.h_margin;r.spacing'/></SKIN>"));
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const struct
	{
		const char* id;
		float written;
		float read;
	} cases[] = {
	    {"k1.h_align", nan, 0.0f},
	    {"k1.h_align", inf, static_cast<float>(INT_MAX)},
	    {"k1.h_align", -inf, static_cast<float>(INT_MIN)},
	    {"k1.h_align", 1e30f, static_cast<float>(INT_MAX)},
	    {"k1.h_align", -1e30f, static_cast<float>(INT_MIN)},
	    {"r.layout_type", 1e30f, static_cast<float>(INT_MAX)},
	    {"r.layout_type", nan, 0.0f},
	    {"r.display", nan, 0.0f},
	    {"r.display", inf, 1.0f},
	    {"k1.visible", nan, 0.0f},
	    {"k1.visible", -inf, 1.0f},
	    {"r.h_margin", 1e30f, static_cast<float>(INT_MAX)},
	    {"r.h_margin", -inf, static_cast<float>(INT_MIN)},
	    {"r.spacing", inf, static_cast<float>(INT_MAX)},
	    {"r.spacing", -1e30f, static_cast<float>(INT_MIN)},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(std::string(test.id) + " " + std::to_string(test.written));
		ICaptureParam* param = Write(test.id);
		ASSERT_NE(param, nullptr);
		param->SetValue(test.written);
		EXPECT_EQ(param->GetValue(), test.read);
		m_Root->Relayout();
	}
}

// The first refusal ends the reader: the later properties of the element are not published and the
// element fails. The refused wrapper keeps nothing of its target: here the widget goes before the
// model, which still owns the wrapper.
TEST_F(PublishedParameters, ARefusedRegistrationEndsTheReaderAndItsWrapperLetsGoOfTheTarget)
{
	DataModel::Objects::CCaptureParam taken;
	Model().AddCaptureParam("k1.mouse_over", &taken, 1, 0);
	Model().AddCaptureParam("r.v_margin", &taken, 1, 0);
	EXPECT_FALSE(
	    Load("<SKIN><GROUP id='r'/><LONE_SWITCH id='k1'/><EXPOSED_OBJECTS object_ids='k1.mouse_over;"
	         "k1.focus;k1.opacity;k1.h_align;r.h_margin;r.v_margin;r.internal_h_align;r.spacing'/></SKIN>"));
	EXPECT_EQ(Problems(),
	          "E 'r.v_margin' : this object identifier already exists, use another identifier.\n"
	          "E 'k1.mouse_over' : this object identifier already exists, use another identifier.\n"
	          "W k1.focus: cannot expose object (already exposed or unknown object).\n"
	          "W k1.opacity: cannot expose object (already exposed or unknown object).\n"
	          "W k1.h_align: cannot expose object (already exposed or unknown object).\n"
	          "W r.internal_h_align: cannot expose object (already exposed or unknown object).\n"
	          "W r.spacing: cannot expose object (already exposed or unknown object).");
	EXPECT_EQ(Ids(), "k1.mouse_over r.h_margin r.v_margin");

	m_SkinUI.Disconnect();
	heldSwitches.clear();
}
