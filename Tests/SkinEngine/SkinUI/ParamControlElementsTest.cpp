// The elements that edit and show model parameters, read from whole SKIN documents: the steps, fine
// ratio and drag range of knobs, the sizes of sliders, the stepping of buttons and toggle switches,
// the frames of meters, and the positions and viewer settings they publish.

#include "Pellix/DataModel/Controls/CBaseParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/CBaseParamButton.h"
#include "Pellix/DataModel/GUIWidgets/CBaseParamToggleSwitch.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamMeter.h"
#include "Pellix/DataModel/GUIWidgets/CSkinLinearParamSlider.h"
#include "Pellix/GUI/IEvent.h"
#include "Pellix/GUI/IInputTargets.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUIImageParamDropDownList.h"

#include "SkinEngine/SkinUI/SkinDocumentTrace.h"
#include "Support/FunctionCommand.h"
#include "Support/GUIEvents.h"
#include "Support/RecordingDrawSurface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace PellixTest
{
namespace
{

namespace GUI = Pellix::GUI;
namespace W = Pellix::DataModel::GUIWidgets;
using Pellix::DataModel::Controls::CParamControl;

const unsigned kLeft = 1u << GUI::kButtonLeft;
const unsigned kOption = 1u << GUI::kModifierOption;

// Documents of one or a few controls bound to the parameters "gain" (real, 0 to 10), "steps"
// (integer, 0 to 10), "level" (real, 0 to 1), "wide" (real, 1 to 100), "switch" (boolean) and the
// text "name". The skin UI's gestures are counted.
class ParamControlElements : public SkinDocumentTrace
{
protected:
	ParamControlElements()
	    : m_Started([this]() { ++gesturesStarted; }), m_Ended([this]() { ++gesturesEnded; })
	{
		for (const char* name : {"200x20.png", "20x30.png"})
			std::filesystem::copy_file(std::string(PELLIX_SOURCE_ROOT) + "/Tests/SkinEngine/SkinUIFixtures/" + name,
			                           m_Folder.PathOf(name));
	}
	~ParamControlElements() override { Forget(); }

	// The document's SKIN holds the parameters, then the elements.
	bool LoadControls(const std::string& elements)
	{
		Forget();
		const bool loaded = Load("<SKIN><PARAM id='gain' min='0' max='10' default='3'/>"
		                         "<PARAM id='steps' type='integer' min='0' max='10'/>"
		                         "<PARAM id='level' min='0' max='1'/><PARAM id='wide' min='1' max='100'/>"
		                         "<PARAM id='switch' type='boolean'/>"
		                         "<STRING id='name'/>" +
		                         elements + "</SKIN>");
		m_SkinUI = &m_Trace.Window().GetSkinUI();
		m_SkinUI->GetCaptureStartedEvent().AddListener(&m_Started);
		m_SkinUI->GetCaptureEndedEvent().AddListener(&m_Ended);
		gesturesStarted = gesturesEnded = 0;
		return loaded;
	}
	void Forget()
	{
		if (m_SkinUI == nullptr)
			return;
		m_SkinUI->GetCaptureStartedEvent().RemoveListener(&m_Started);
		m_SkinUI->GetCaptureEndedEvent().RemoveListener(&m_Ended);
		m_SkinUI = nullptr;
	}

	template <class Widget> Widget& Get(const std::string& kind, int n = 0)
	{
		Widget* widget = dynamic_cast<Widget*>(Entry(kind, n).light);
		if (widget == nullptr)
			throw std::runtime_error("no widget of the element " + kind);
		return *widget;
	}
	CParamControl& Control(const std::string& kind, int n = 0)
	{
		GUI::ILightWidget* light = Entry(kind, n).light;
		if (auto* knob = dynamic_cast<W::CGUIImageParamKnob*>(light))
			return knob->GetControl();
		if (auto* slider = dynamic_cast<W::CSkinLinearParamSlider*>(light))
			return slider->GetControl();
		if (auto* button = dynamic_cast<W::CBaseParamButton*>(light))
			return button->GetControl();
		return Get<W::CBaseParamToggleSwitch>(kind, n).GetControl();
	}

	// Input as the router gives it to the widget, in the widget's own coordinates.
	static void Press(GUI::ILightWidget& widget, int x, int y, unsigned modifiers = 0)
	{
		widget.GetMouseTarget()->OnLeftButtonDown(CTestMouseEvent(x, y, kLeft, modifiers));
	}
	static void Drag(GUI::ILightWidget& widget, int x, int y)
	{
		widget.GetMouseTarget()->OnMouseDrag(CTestMouseEvent(x, y, kLeft));
	}
	static void Release(GUI::ILightWidget& widget, int x, int y, unsigned modifiers = 0)
	{
		widget.GetMouseTarget()->OnLeftButtonUp(CTestMouseEvent(x, y, 0, modifiers));
	}
	static void Click(GUI::ILightWidget& widget, unsigned modifiers = 0)
	{
		Press(widget, 1, 1, modifiers);
		Release(widget, 1, 1, modifiers);
	}

	int gesturesStarted = 0;
	int gesturesEnded = 0;

private:
	CFunctionCommand m_Started;
	CFunctionCommand m_Ended;
	Pellix::SkinEngine::ISkinUI* m_SkinUI = nullptr;
};

} // namespace

// The strip's frames set the knob's positions; the viewer attributes read afterwards win, within
// what the parameter can take. Counts are held to what the widgets can work with.
TEST_F(ParamControlElements, AKnobStepsThroughItsFramesUnlessThePositionsCountSaysOtherwise)
{
	const struct
	{
		const char* attributes;
		int steps;
	} cases[] = {
	    {"images_count='64'", 64},
	    {"images_count='64' positions_count='128'", 128},
	    {"images_count='64' positions_count='-1'", 64},
	    // A single position.
	    {"images_count='64' positions_count='0'", 1},
	    {"images_count='0'", 1},
	    {"images_count='-3'", 1},
	    {"images_count='40000'", 32767},
	    {"positions_count='2000000000'", 1000000},
	    {"positions_count='-7'", -1},
	    {"positions_count='-2000000000'", -1},
	};
	for (const auto& c : cases)
	{
		ASSERT_TRUE(LoadControls("<IMAGE_PARAM_KNOB param_id='gain' " + std::string(c.attributes) + "/>"))
		    << m_Trace.Problems();
		EXPECT_EQ(Control("IMAGE_PARAM_KNOB").GetStepsCount(), c.steps) << c.attributes;
	}
	// An integer parameter has no more positions than values.
	ASSERT_TRUE(LoadControls("<IMAGE_PARAM_KNOB param_id='steps' images_count='64' positions_count='128'/>"));
	EXPECT_EQ(Control("IMAGE_PARAM_KNOB").GetZoomedStepsCount(), 11.0f);
}

TEST_F(ParamControlElements, AKnobDragsOverItsPixelRangeAtItsFineRatioInItsOrientation)
{
	const struct
	{
		const char* attributes;
		int dx;
		int dy;
		bool fine;
		float position;
	} cases[] = {
	    {"", 0, -30, false, 0.5f},
	    {"pixel_range='-1'", 0, -30, false, 0.5f},
	    {"pixel_range='30'", 0, -15, false, 0.5f},
	    {"orientation='horizontal'", 30, 0, false, 0.5f},
	    {"orientation='Horizontal'", 30, 0, false, 0.0f},
	    {"orientation='Horizontal'", 0, -30, false, 0.5f},
	    {"", 0, -60, true, 0.1f},
	    {"fine_ratio='0'", 0, -30, true, 0.5f},
	    {"fine_ratio='-4'", 0, -30, true, 0.5f},
	    {"fine_ratio='4'", 0, -60, true, 0.25f},
	    {"fine_ratio='5000'", 0, -60, true, 0.001f},
	};
	for (const auto& c : cases)
	{
		ASSERT_TRUE(LoadControls("<IMAGE_PARAM_KNOB param_id='level' positions_count='-2' " +
		                         std::string(c.attributes) + "/>"));
		W::CGUIImageParamKnob& knob = Get<W::CGUIImageParamKnob>("IMAGE_PARAM_KNOB");
		const unsigned shift = c.fine ? 1u << GUI::kModifierShift : 0u;
		knob.GetMouseTarget()->OnLeftButtonDown(CTestMouseEvent(100, 100, kLeft, shift));
		knob.GetMouseTarget()->OnMouseDrag(CTestMouseEvent(100 + c.dx, 100 + c.dy, kLeft, shift));
		knob.GetMouseTarget()->OnLeftButtonUp(CTestMouseEvent(100 + c.dx, 100 + c.dy, 0, shift));
		EXPECT_NEAR(ConstParam("level")->GetValue(), c.position, 1e-6f) << c.attributes;
	}
}

// knob1.value is the control's position: real, 0 to 1, the placeholder's position as its default;
// it follows drags and moves the bound parameter, and each drag is one gesture of the skin UI.
TEST_F(ParamControlElements, AKnobPublishesItsPositionAndEachDragIsOneGesture)
{
	ASSERT_TRUE(LoadControls("<IMAGE_PARAM_KNOB id='knob1' param_id='gain' positions_count='-2'/>"
	                         "<EXPOSED_OBJECTS object_ids='knob1.value'/>"))
	    << m_Trace.Problems();
	Pellix::DataModel::ICaptureParam* value = Param("knob1.value");
	ASSERT_NE(value, nullptr);
	const auto& info = value->GetInfo();
	EXPECT_EQ(info.GetType(), Pellix::DataModel::Objects::kParamTypeReal);
	EXPECT_EQ(info.GetMin(), 0.0f);
	EXPECT_EQ(info.GetMax(), 1.0f);
	const Pellix::DataModel::Controls::CParamViewer onPlaceholder(*m_Trace.Model().GetMissingParam());
	EXPECT_EQ(info.GetDefault(), onPlaceholder.GetPosition());
	EXPECT_FLOAT_EQ(value->GetValue(), 0.3f);

	GUI::ILightWidget& knob = *Entry("IMAGE_PARAM_KNOB").light;
	Press(knob, 10, 100);
	Drag(knob, 10, 70);
	Drag(knob, 10, 40);
	Release(knob, 10, 40);
	EXPECT_NEAR(value->GetValue(), 1.0f, 1e-6f);
	EXPECT_NEAR(Param("gain")->GetValue(), 10.0f, 1e-5f);
	EXPECT_EQ(gesturesStarted, 1);
	EXPECT_EQ(gesturesEnded, 1);

	value->SetValue(0.25f);
	EXPECT_NEAR(Param("gain")->GetValue(), 2.5f, 1e-5f);
}

// Only "log" makes the scale logarithmic.
TEST_F(ParamControlElements, TheScaleIsLogarithmicForItsExactWordOnly)
{
	const struct
	{
		const char* scale;
		float position;
	} cases[] = {{"log", 0.5f}, {"LOG", 9.0f / 99.0f}, {"", 9.0f / 99.0f}};
	for (const auto& c : cases)
	{
		ASSERT_TRUE(LoadControls("<IMAGE_PARAM_KNOB param_id='wide' positions_count='-2' scale='" +
		                         std::string(c.scale) + "'/>"));
		EXPECT_NEAR(Control("IMAGE_PARAM_KNOB").ValueToPosition(10.0f, true), c.position, 1e-5f) << c.scale;
	}
}

TEST_F(ParamControlElements, AParameterIdNamingAnotherKindOfObjectFailsTheLoad)
{
	EXPECT_FALSE(LoadControls("<IMAGE_PARAM_KNOB param_id='name'/>"));
	EXPECT_EQ(m_Trace.Problems(), "E name: Unknown parameter identifier (wrong object type).\n"
	                              "E Fatal error: skin parsing failed");
}

// Without "pixel_range" a drag over the course between the margins covers the whole range; an
// explicit one holds until the course is sized again.
TEST_F(ParamControlElements, ASliderDragsOverItsCourseBetweenTheMargins)
{
	const struct
	{
		const char* attributes;
		float pixelRange;
	} cases[] = {
	    {"", 200.0f},
	    {"margin_before='10' margin_after='10'", 180.0f},
	    {"pixel_range='50'", 50.0f},
	};
	for (const auto& c : cases)
	{
		ASSERT_TRUE(LoadControls("<IMAGE_PARAM_SLIDER param_id='level' orientation='horizontal' image='200x20.png' "
		                         "thumb_image='20x30.png' " +
		                         std::string(c.attributes) + "/>"));
		W::CSkinLinearParamSlider& slider = Get<W::CSkinLinearParamSlider>("IMAGE_PARAM_SLIDER");
		EXPECT_EQ(slider.GetPixelRange(), c.pixelRange) << c.attributes;
		EXPECT_EQ(Control("IMAGE_PARAM_SLIDER").GetStepsCount(), -1);
	}
	W::CSkinLinearParamSlider& slider = Get<W::CSkinLinearParamSlider>("IMAGE_PARAM_SLIDER");
	slider.GetGraphics()->SetSize(Pellix::Core::C2DPoint(119, 30));
	EXPECT_EQ(slider.GetPixelRange(), 100.0f);
}

// Buttons step through the positions and wrap unless "loop" is exactly "false"; Option resets in
// one gesture; a continuous parameter has no next step.
TEST_F(ParamControlElements, ButtonsStepThroughThePositionsAndLoopUnlessToldNot)
{
	const struct
	{
		const char* loop;
		std::vector<float> positions;
	} cases[] = {
	    {"", {0.5f, 1.0f, 0.0f, 0.5f}},
	    {"loop='false'", {0.5f, 1.0f, 1.0f, 1.0f}},
	    {"loop='no'", {0.5f, 1.0f, 0.0f, 0.5f}},
	};
	for (const char* element : {"IMAGE_PARAM_BUTTON", "INVISIBLE_PARAM_BUTTON"})
		for (const auto& c : cases)
		{
			ASSERT_TRUE(LoadControls("<" + std::string(element) +
			                         " param_id='level' images_count='3' positions_count='3' width='5' height='5' " +
			                         c.loop + "/>"));
			GUI::ILightWidget& button = *Entry(element).light;
			std::vector<float> positions;
			for (size_t i = 0; i < c.positions.size(); ++i)
			{
				Click(button);
				positions.push_back(ConstParam("level")->GetValue());
			}
			EXPECT_EQ(positions, c.positions) << element << " " << c.loop;
			EXPECT_EQ(gesturesStarted, 4);
			EXPECT_EQ(gesturesEnded, 4);
			Click(button, kOption);
			EXPECT_EQ(ConstParam("level")->GetValue(), 0.0f);
			EXPECT_EQ(gesturesStarted, 5);
			EXPECT_EQ(gesturesEnded, 5);
		}

	ASSERT_TRUE(LoadControls("<INVISIBLE_PARAM_BUTTON param_id='gain' width='5' height='5'/>"));
	Click(*Entry("INVISIBLE_PARAM_BUTTON").light);
	EXPECT_EQ(Param("gain")->GetValue(), 3.0f);
}

TEST_F(ParamControlElements, AToggleSwitchHoldsItsParameterAtTheTopForOneGesture)
{
	for (const char* element : {"IMAGE_PARAM_TOGGLE_SWITCH", "INVISIBLE_PARAM_TOGGLE_SWITCH"})
	{
		ASSERT_TRUE(LoadControls("<" + std::string(element) + " param_id='gain' image='10x10.png'/>"));
		GUI::ILightWidget& toggle = *Entry(element).light;
		Press(toggle, 1, 1);
		EXPECT_EQ(Param("gain")->GetValue(), 10.0f) << element;
		Release(toggle, 1, 1);
		EXPECT_EQ(Param("gain")->GetValue(), 0.0f) << element;
		EXPECT_EQ(gesturesStarted, 1);
		EXPECT_EQ(gesturesEnded, 1);
	}
}

// The menu has an entry per step of the bound parameter (its own count, or "positions_count"), none
// for a continuous one. The menu itself needs a native view, which the trace's hosts have not: run
// here, it shows nothing and leaves no gesture open.
TEST_F(ParamControlElements, AMenuButtonOffersTheStepsOfItsParameter)
{
	const struct
	{
		const char* element;
		const char* param;
		int steps;
	} cases[] = {
	    {"<IMAGE_PARAM_MENU_BUTTON param_id='switch' image='10x10.png'/>", "switch", 2},
	    {"<INVISIBLE_PARAM_MENU_BUTTON param_id='gain' width='5' height='5'/>", "gain", -1},
	    {"<INVISIBLE_PARAM_MENU_BUTTON param_id='gain' positions_count='1' width='5' height='5'/>", "gain", 1},
	    {"<INVISIBLE_PARAM_MENU_BUTTON param_id='steps' width='5' height='5'/>", "steps", 11},
	};
	for (const auto& c : cases)
	{
		ASSERT_TRUE(LoadControls(c.element)) << m_Trace.Problems();
		GUI::ILightWidget* light = Entries().back().light;
		W::CDropDownListButtonAction* menu = nullptr;
		if (auto* image = dynamic_cast<W::CGUIImageParamDropDownList*>(light))
			menu = &image->GetMenuAction();
		if (auto* invisible = dynamic_cast<W::CGUIInvisibleParamDropDownList*>(light))
			menu = &invisible->GetMenuAction();
		ASSERT_NE(menu, nullptr) << c.element;
		EXPECT_EQ(menu->GetControl().GetStepsCount(), c.steps) << c.element;
		const float before = ConstParam(c.param)->GetValue();
		menu->Execute();
		EXPECT_EQ(gesturesStarted, gesturesEnded) << c.element;
		EXPECT_FALSE(m_Trace.Window().GetSkinUI().IsCapturing()) << c.element;
		EXPECT_EQ(ConstParam(c.param)->GetValue(), before);
	}
}

TEST_F(ParamControlElements, AMenuButtonsEntriesTakeTheValueFormat)
{
	const struct
	{
		const char* attributes;
		bool siPrefix;
		const char* format;
	} cases[] = {
	    {"value_suffix='true' value_format='.3'", true, "%.3f"},
	    {"value_suffix='yes'", false, nullptr},
	};
	for (const auto& c : cases)
	{
		ASSERT_TRUE(LoadControls("<INVISIBLE_PARAM_MENU_BUTTON param_id='switch' " + std::string(c.attributes) + "/>"));
		auto& button = Get<W::CGUIInvisibleParamDropDownList>("INVISIBLE_PARAM_MENU_BUTTON");
		const auto& converter = button.GetMenuAction().GetEntryText().GetValueToText();
		EXPECT_EQ(converter.GetUseSIPrefix(), c.siPrefix) << c.attributes;
		if (c.format != nullptr)
		{
			EXPECT_STREQ(converter.GetFormat(), c.format);
		}
	}
}

// A disabled control takes no press, and whatever a press started ends with the release or with the
// skin: the skin UI is never left captured, so its edits keep making undo points.
TEST_F(ParamControlElements, EveryGestureOfAControlEndsAlsoWhenDisabledOrDestroyed)
{
	const char* const elements[] = {"IMAGE_PARAM_KNOB", "IMAGE_PARAM_SLIDER", "IMAGE_PARAM_BUTTON",
	                                "INVISIBLE_PARAM_BUTTON", "IMAGE_PARAM_TOGGLE_SWITCH",
	                                "INVISIBLE_PARAM_TOGGLE_SWITCH", "IMAGE_PARAM_MENU_BUTTON",
	                                "INVISIBLE_PARAM_MENU_BUTTON"};
	for (const char* element : elements)
	{
		ASSERT_TRUE(LoadControls("<" + std::string(element) + " param_id='gain' enabled='false' width='5' height='5'/>"));
		GUI::ILightWidget& widget = *Entry(element).light;
		Press(widget, 1, 1);
		Release(widget, 1, 1);
		Click(widget, kOption);
		EXPECT_EQ(gesturesStarted, gesturesEnded) << element;
		EXPECT_FALSE(m_Trace.Window().GetSkinUI().IsCapturing()) << element;

		widget.Enable(true);
		Press(widget, 1, 1);
		widget.Enable(false);
		Release(widget, 1, 1);
		EXPECT_EQ(gesturesStarted, gesturesEnded) << element;
		EXPECT_FALSE(m_Trace.Window().GetSkinUI().IsCapturing()) << element;

		widget.Enable(true);
		Press(widget, 1, 1);
		// A menu button's gesture lasts only while its menu is shown.
		if (std::string(element).find("MENU") == std::string::npos)
		{
			EXPECT_TRUE(m_Trace.Window().GetSkinUI().IsCapturing()) << element;
		}
		// The unload drops the gesture of the widgets it destroys.
		m_Trace.Unload();
		EXPECT_FALSE(m_Trace.Window().GetSkinUI().IsCapturing()) << element;
	}
}

// The meter's frame is trunc((frames - 1) × position + 0.5) of its parameter's position; its
// published value follows the position, not the value, and cannot be written.
TEST_F(ParamControlElements, AMeterShowsTheFrameOfThePositionAndPublishesThePosition)
{
	ASSERT_TRUE(LoadControls("<IMAGE_PARAM_METER id='m' param_id='gain' image='10x10.png' images_count='5'/>"
	                         "<EXPOSED_OBJECTS object_ids='m.value'/>"))
	    << m_Trace.Problems();
	W::CGUIImageParamMeter& meter = Get<W::CGUIImageParamMeter>("IMAGE_PARAM_METER");
	Pellix::DataModel::IConstCaptureParam* value = ConstParam("m.value");
	ASSERT_NE(value, nullptr);
	EXPECT_EQ(Param("m.value"), nullptr);
	const struct
	{
		float gain;
		int frame;
	} cases[] = {{7.5f, 3}, {5.0f, 2}, {10.0f, 4}, {0.0f, 0}, {7.3f, 3}};
	for (const auto& c : cases)
	{
		Param("gain")->SetValue(c.gain);
		EXPECT_EQ(DrawingOf(*meter.GetGraphics()),
		          "DrawImage((0," + std::to_string(2 * c.frame) + "), (0,0), (10,2))")
		    << c.gain;
		EXPECT_FLOAT_EQ(value->GetValue(), c.frame / 4.0f);
	}

	// The viewer's own count, read after the frames, wins.
	ASSERT_TRUE(LoadControls("<IMAGE_PARAM_METER param_id='gain' images_count='5' positions_count='3'/>"));
	EXPECT_EQ(Get<W::CGUIImageParamMeter>("IMAGE_PARAM_METER").GetViewer().GetStepsCount(), 3);
}

} // namespace PellixTest
