// The text light widget: its drawer over its own text, in the platform's text colours, wired into the
// tree's invalidation.

#include "GUI/LightWidgetTestSupport.h"

#include "Graphics/TestFonts.h"
#include "Pellix/GUI/LightWidgets/CTextLightWidget.h"
#include "Support/RecordingDrawSurface.h"

namespace PellixTest
{
namespace
{

using Pellix::GUI::LightWidgets::CTextLightWidget;

class TextLightWidget : public CLightWidgetTest
{
protected:
	TextLightWidget()
	{
		// Fonts are made by the widgets below, after the fixed fonts are in place.
		EXPECT_TRUE(InstallTestFonts());
		// 0xBBGGRR: the text red, the background (0x11, 0x22, 0x33).
		services.SetSystemColor(0, 0x0000FF);
		services.SetSystemColor(1, 0x445566);
		services.SetSystemColor(2, 0x332211);
	}

	// Owned by the root, on top, at (20, 30).
	CTextLightWidget* AddText(bool transparent)
	{
		CTextLightWidget* widget = new CTextLightWidget(transparent);
		widget->SetPosition(C2DPoint(20, 30));
		root->AddChild(widget, true);
		host.TakeInvalidateLog();
		return widget;
	}
};

TEST_F(TextLightWidget, DrawsItsTextInTheSystemColoursFillingOnlyWhenOpaque)
{
	struct Case
	{
		bool transparent;
		const char* calls;
	};
	const Case cases[] = {
	    {false, "SaveState, SetPenColor(255,0,0), SetTransparentTextBackground(false), SetFont, "
	            "SetFillColor(17,34,51), FillRectangle(0,0,W,H), DrawTextInBox(Level)(0,0,W,H), RestoreState"},
	    {true, "SaveState, SetPenColor(255,0,0), SetTransparentTextBackground(true), SetFont, "
	           "DrawTextInBox(Level)(0,0,W,H), RestoreState"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.transparent ? "transparent" : "opaque");
		CTextLightWidget widget(c.transparent);
		EXPECT_EQ(c.transparent, widget.IsTransparent());
		EXPECT_EQ(&widget.GetTextDrawer(), widget.GetGraphics());
		widget.GetText().SetValue("Level");
		const C2DPoint size = widget.GetSize();
		ASSERT_GT(size.x, 0);
		ASSERT_GT(size.y, 0);

		CRecordingDrawSurface surface;
		widget.GetGraphics()->Draw(surface, nullptr);
		std::string expected = c.calls;
		for (std::string::size_type at; (at = expected.find('W')) != std::string::npos;)
			expected.replace(at, 1, std::to_string(size.x));
		for (std::string::size_type at; (at = expected.find('H')) != std::string::npos;)
			expected.replace(at, 1, std::to_string(size.y));
		EXPECT_EQ(expected, surface.GetLog());
	}
}

TEST_F(TextLightWidget, ANewTextRedrawsTheOldBoxThenTheResizedOne)
{
	CTextLightWidget* widget = AddText(false);
	widget->GetText().SetValue("Gain");
	const C2DPoint gain = widget->GetSize();
	host.TakeInvalidateLog();

	// A longer text: the old box, then the new size.
	widget->GetText().SetValue("Gain and level");
	const C2DPoint longer = widget->GetSize();
	EXPECT_GT(longer.x, gain.x);
	EXPECT_EQ(gain.y, longer.y);
	EXPECT_EQ("(20,30," + std::to_string(gain.x) + "," + std::to_string(gain.y) + "), (20,30," +
	              std::to_string(longer.x) + "," + std::to_string(longer.y) + ")",
	          host.TakeInvalidateLog());

	// The same text again still redraws (the text always notifies), but the size stays.
	widget->GetText().SetValue("Gain and level");
	EXPECT_EQ("(20,30," + std::to_string(longer.x) + "," + std::to_string(longer.y) + ")",
	          host.TakeInvalidateLog());

	// Out of the tree, its changes reach no host.
	root->RemoveChild(widget);
	host.TakeInvalidateLog();
	widget->GetText().SetValue("x");
	EXPECT_EQ("", host.TakeInvalidateLog());
	delete widget;
}

TEST_F(TextLightWidget, OnlyAnOpaqueTextCutsTheInvalidationOfTheWidgetBeneath)
{
	for (bool transparent : {false, true})
	{
		SCOPED_TRACE(transparent ? "transparent" : "opaque");
		CTextLightWidget* text = AddText(transparent);
		// A band across A's whole width, over its bottom.
		text->GetTextDrawer().SetAutoWidthAndHeight(false);
		text->SetSize(C2DPoint(100, 30));
		text->SetPosition(C2DPoint(0, 40));
		host.TakeInvalidateLog();

		A->Invalidate();
		EXPECT_EQ(transparent ? "(10,10,50,40)" : "(10,10,50,30)", host.TakeInvalidateLog());
		root->RemoveChild(text);
		delete text;
		host.TakeInvalidateLog();
	}
}

} // namespace
} // namespace PellixTest
