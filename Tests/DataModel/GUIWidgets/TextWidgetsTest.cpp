// The parameter text and the string text: what they show before and after being connected, the
// repaints their text causes, their colours, and the clicks they let through.

#include "Pellix/DataModel/GUIWidgets/CGUIParamTextWidget.h"
#include "Pellix/DataModel/GUIWidgets/CGUIStringViewer.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"

#include "Graphics/TestFonts.h"
#include "Support/ParamGestureLog.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUIParamTextWidget;
using Pellix::DataModel::GUIWidgets::CGUIStringViewer;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::CCaptureString;
using Pellix::DataModel::Objects::kParamTypeInteger;
using Pellix::DataModel::Objects::kParamTypeReal;

// The text as the widget draws it: "DrawTextInBox(2.5 dB)".
std::string DrawnText(const Pellix::GUI::ILightWidget& widget)
{
	const std::string log = DrawingOf(*widget.GetGraphics());
	const std::string::size_type at = log.find("DrawTextInBox(");
	return at == std::string::npos ? "" : log.substr(at, log.find(')', at) + 1 - at);
}

// The whole widget as the host is asked to repaint it, "(20,30,w,h)".
std::string Area(const Pellix::GUI::ILightWidget& widget)
{
	const C2DPoint at = widget.GetPosition();
	const C2DPoint size = widget.GetSize();
	return CRecordingDrawSurface::Text(Pellix::Core::C2DRectangle(at.x, at.y, size.x, size.y));
}

class TextWidgets : public CWidgetTest
{
protected:
	// Fonts are made by the widgets, after the fixed fonts are in place. The first text made keeps
	// the default font and its measuring objects for the whole process: that happens here, before any
	// test counts the objects alive.
	static void SetUpTestSuite()
	{
		ASSERT_TRUE(InstallTestFonts());
		CCaptureString text;
		text.SetValue("warm");
		CGUIStringViewer first(text, false);
	}

	TextWidgets()
	{
		// 0xBBGGRR: the text (1, 2, 3) on (17, 34, 51).
		tree.services.SetSystemColor(0, 0x030201);
		tree.services.SetSystemColor(1, 0x445566);
		tree.services.SetSystemColor(2, 0x332211);
		DescribeParam(placeholder, kParamTypeReal, 0.0f, 0.0f, 0.0f);
		DescribeParam(gain, kParamTypeReal, -12.0f, 12.0f, 2.5f);
		gain.GetParamInfo().SetUnit("dB");
		placeholderText.SetValue("missing");
		title.SetValue("Mid");
	}

	CCaptureParam placeholder;
	CCaptureParam gain;
	CCaptureString placeholderText;
	CCaptureString title;
};

TEST_F(TextWidgets, TheParameterTextFollowsThePlaceholderThenTheConnectedParameterOnly)
{
	CGUIParamTextWidget& widget = tree.Add(new CGUIParamTextWidget(placeholder), 20, 30);
	EXPECT_EQ(DrawnText(widget), "DrawTextInBox(0.00 )");

	widget.GetViewer().Connect(gain);
	EXPECT_EQ(DrawnText(widget), "DrawTextInBox(2.50 dB)");
	tree.TakeInvalidations();
	// The text takes its own size: the old area and the new one are repainted.
	const std::string before = Area(widget);
	gain.SetValue(-3.25f);
	EXPECT_EQ(DrawnText(widget), "DrawTextInBox(-3.25 dB)");
	EXPECT_EQ(tree.TakeInvalidations(), before + ", " + Area(widget));
	// A gesture on the parameter, the host's automation: the text follows each value and the widget,
	// which only shows, adds nothing to the gesture.
	CParamGestureLog gestures(gain);
	gain.StartCapture();
	gain.SetValue(6.0f);
	EXPECT_EQ(DrawnText(widget), "DrawTextInBox(6.00 dB)");
	gain.SetValue(6.5f);
	gain.StopCapture();
	EXPECT_EQ(gestures.TakeLog(), "S, V6, V6.5, E");
	EXPECT_EQ(DrawnText(widget), "DrawTextInBox(6.50 dB)");
	tree.TakeInvalidations();
	placeholder.GetParamInfo().SetMax(1.0f);
	placeholder.SetValue(1.0f);
	EXPECT_EQ(tree.TakeInvalidations(), "");

	// The parameter already shown: the same text, nothing repainted.
	widget.GetViewer().Connect(gain);
	EXPECT_EQ(tree.TakeInvalidations(), "");

	// Taken down: the placeholder again.
	widget.GetViewer().Connect(placeholder);
	EXPECT_EQ(DrawnText(widget), "DrawTextInBox(1.00 )");
}

TEST_F(TextWidgets, TheStringTextFollowsThePlaceholderThenTheConnectedStringOnly)
{
	CGUIStringViewer& widget = tree.Add(new CGUIStringViewer(placeholderText, true), 20, 30);
	EXPECT_EQ(DrawnText(widget), "DrawTextInBox(missing)");

	widget.GetViewer().Connect(title);
	EXPECT_EQ(DrawnText(widget), "DrawTextInBox(Mid)");
	tree.TakeInvalidations();
	title.SetValue("Side");
	EXPECT_EQ(DrawnText(widget), "DrawTextInBox(Side)");
	EXPECT_NE(tree.TakeInvalidations(), "");
	placeholderText.SetValue("gone");
	widget.GetViewer().Connect(title);
	EXPECT_EQ(tree.TakeInvalidations(), "");

	widget.GetViewer().Connect(placeholderText);
	EXPECT_EQ(DrawnText(widget), "DrawTextInBox(gone)");
}

TEST_F(TextWidgets, BothTextsTakeThePlatformsColoursAndLetClicksThrough)
{
	CGUIParamTextWidget& param = tree.Add(new CGUIParamTextWidget(gain), 20, 30);
	CGUIStringViewer& opaque = tree.Add(new CGUIStringViewer(title, false), 20, 60);
	CGUIStringViewer& transparent = tree.Add(new CGUIStringViewer(title, true), 100, 60);
	struct SCase
	{
		const char* name;
		Pellix::GUI::ILightWidget& widget;
		bool transparent;
	} const cases[] = {{"parameter", param, false},
	                   {"opaque string", opaque, false},
	                   {"transparent string", transparent, true}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::string log = DrawingOf(*c.widget.GetGraphics());
		EXPECT_NE(log.find("SetPenColor(1,2,3)"), std::string::npos) << log;
		EXPECT_EQ(log.find("SetFillColor(17,34,51)") != std::string::npos, !c.transparent) << log;
		EXPECT_EQ(c.widget.IsTransparent(), c.transparent);

		// A click on the text reaches the root below it.
		const C2DPoint at = c.widget.GetPosition();
		tree.Click(at.x + 2, at.y + 2);
		const std::string point = "(" + std::to_string(at.x + 2) + "," + std::to_string(at.y + 2) + ")";
		EXPECT_EQ(tree.TakeRootInput(),
		          "LeftButtonDown" + point + ", LeftButtonUp" + point + ", LeftClick" + point);
	}
}

} // namespace
} // namespace PellixTest
