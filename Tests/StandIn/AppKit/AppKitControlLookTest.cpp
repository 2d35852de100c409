// The look of the windowing stand-in's controls, pixel for pixel against the same shapes drawn here
// with plain Cairo calls (within 2 per channel), and what a change of state marks for drawing. Captions
// are left empty in the pixel cases: text is the fonts' business, not the look's.

#include "StandIn/AppKit/NSControls.h"
#include "Support/AppKitTest.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using PellixTest::CAppKitTest;
using PellixTest::Sel;
using PellixTest::SLogViewOptions;
using Lines = std::vector<std::string>;
namespace Testing = StandIn::AppKit::Testing;

// Colours are 0xRRGGBB, the order in which Source splits them and At returns them.
constexpr uint32_t kBackground = 0xECECEC;
constexpr uint32_t kFrame = 0x8C8C8C;
constexpr uint32_t kFace = 0xFAFAFA;
constexpr uint32_t kPressedFace = 0xD0D0D0;
constexpr uint32_t kBoxFace = 0xFFFFFF;
constexpr uint32_t kMark = 0x2A2A2A;
constexpr uint32_t kAccent = 0x2F5E9E;
constexpr uint32_t kFocus = 0x5E9BE8;
constexpr uint32_t kTabFace = 0xDDDDDD;
constexpr uint32_t kTrack = 0xE2E2E2;
constexpr uint32_t kKnob = 0x9A9A9A;
constexpr uint32_t kTipFace = 0xFFFDE6;
// The alpha at which the references draw disabled controls over the background.
constexpr double kDimmed = 0.4;

// Window content size; every control sits at (10, 10) from the top-left corner.
constexpr int kWidth = 240;
constexpr int kHeight = 140;
constexpr int kLeft = 10;
constexpr int kTop = 10;

// The reference: a Cairo image of the content area, in top-left coordinates.
class CReference
{
public:
	// The whole surface gets the background before the translation, so the margin around the
	// control matches. Drawing coordinates then start at the control's corner, while At reads
	// device pixels directly.
	CReference()
	    : m_Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)), m_Cairo(cairo_create(m_Surface))
	{
		Rect(0, 0, kWidth, kHeight, kBackground);
		cairo_translate(m_Cairo, kLeft, kTop);
	}
	// The object owns the Cairo surface and context, so a copy would destroy them twice.
	CReference(const CReference&) = delete;
	CReference& operator=(const CReference&) = delete;
	// The context is destroyed before the surface it draws on.
	~CReference()
	{
		cairo_destroy(m_Cairo);
		cairo_surface_destroy(m_Surface);
	}

	// Applies to every later Rect, Ring and Lines call, through Source.
	void SetAlpha(double alpha) { m_Alpha = alpha; }

	void Rect(double x, double y, double w, double h, uint32_t color)
	{
		Source(color);
		cairo_rectangle(m_Cairo, x, y, w, h);
		cairo_fill(m_Cairo);
	}

	// A one-pixel frame inside the rectangle. The sides are shortened by 2, so no pixel is filled
	// twice and corners do not come out darker when alpha is below 1.
	void Ring(double x, double y, double w, double h, uint32_t color)
	{
		Rect(x, y, w, 1, color);
		Rect(x, y + h - 1, w, 1, color);
		Rect(x, y + 1, 1, h - 2, color);
		Rect(x + w - 1, y + 1, 1, h - 2, color);
	}

	// Segments between consecutive points, stroked once, one unit wide with flat ends.
	void Lines(const std::vector<std::pair<double, double>>& points, uint32_t color)
	{
		// One path and one stroke, so shared points are not painted twice at partial alpha. Fewer
		// than two points make no segment.
		for (size_t i = 0; i + 1 < points.size(); ++i)
		{
			cairo_move_to(m_Cairo, points[i].first, points[i].second);
			cairo_line_to(m_Cairo, points[i + 1].first, points[i + 1].second);
		}
		Source(color);
		cairo_set_line_width(m_Cairo, 1.0);
		cairo_set_line_cap(m_Cairo, CAIRO_LINE_CAP_BUTT);
		cairo_stroke(m_Cairo);
	}

	uint32_t At(int x, int y)
	{
		// Flush before reading the raw bytes.
		cairo_surface_flush(m_Surface);
		const unsigned char* data = cairo_image_surface_get_data(m_Surface);
		const int stride = cairo_image_surface_get_stride(m_Surface);
		// Each ARGB32 pixel is a native 32-bit word, with alpha in the top byte masked off here.
		// The background fill makes every pixel opaque, so the stored channels equal the plain
		// colour.
		return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
	}

private:
	void Source(uint32_t color)
	{
		cairo_set_source_rgba(m_Cairo, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
		                      (color & 0xFF) / 255.0, m_Alpha);
	}

	cairo_surface_t* m_Surface;
	cairo_t* m_Cairo;
	double m_Alpha = 1.0;
};

// Compares blue, green and red, ignoring alpha, each within 2. For example, 0x102030 against
// 0x121E30 differs by 2, 2 and 0 and is near, while a difference of 3 in any channel is not.
bool Near(uint32_t a, uint32_t b)
{
	for (int shift : {0, 8, 16})
	{
		if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2)
			return false;
	}
	return true;
}

// Six hex digits and the terminator fill the 8 bytes; used for failure messages.
std::string Hex(uint32_t color)
{
	char text[8];
	std::snprintf(text, sizeof text, "%06X", color);
	return text;
}

// The 14-pixel box of an 18 × 18 check box or radio button, from the control's corner.
constexpr double kBox = 2.0;
constexpr double kSide = 14.0;

// Mixed state is a bar 8 wide and 2 high at (5, 8). On is the check (5, 8) → (7.6, 12) → (13, 5),
// stroked twice one row apart, so it is two pixels thick.
void CheckBoxReference(CReference& r, NSInteger state)
{
	r.Rect(kBox, kBox, kSide, kSide, kBoxFace);
	r.Ring(kBox, kBox, kSide, kSide, kFrame);
	if (state == NSMixedState)
		r.Rect(kBox + 3, kBox + 6, kSide - 6, 2, kMark);
	if (state == NSOnState)
	{
		for (double dy : {0.0, 1.0})
			r.Lines({{kBox + 3, kBox + 6 + dy}, {kBox + kSide * 0.4, kBox + 10 + dy}, {kBox + 11, kBox + 3 + dy}}, kMark);
	}
}

void RadioReference(CReference& r, bool on)
{
	// Half-pixel coordinates make each one-unit stroke cover whole pixels: an octagon from 2.5 to
	// 15.5, corners cut by 4. On adds a 7 × 7 dot at (5, 5).
	const double x0 = kBox + 0.5, y0 = kBox + 0.5, x1 = kBox + kSide - 0.5, y1 = kBox + kSide - 0.5, c = 4.0;
	r.Lines({{x0 + c, y0}, {x1 - c, y0}, {x1, y0 + c}, {x1, y1 - c}, {x1 - c, y1}, {x0 + c, y1}, {x0, y1 - c},
	         {x0, y0 + c}, {x0 + c, y0}},
	        kFrame);
	if (on)
		r.Rect(kBox + 3, kBox + 3, 7, 7, kMark);
}

// A face, a frame, and for the default button an accent frame one pixel inside it.
void PushReference(CReference& r, double w, double h, uint32_t face, bool isDefault)
{
	r.Rect(0, 0, w, h, face);
	r.Ring(0, 0, w, h, kFrame);
	if (isDefault)
		r.Ring(1, 1, w - 2, h - 2, kAccent);
}

class AppKitControlLook : public CAppKitTest
{
protected:
	// The window's content is kWidth × kHeight, the same size as the reference surface.
	AppKitControlLook() : m_Window(NewWindow(NSMakeRect(0, 0, kWidth, kHeight))) {}

	// A view of the class at the top-left point (kLeft, kTop), in the content view's Cocoa coordinates.
	id NewControl(const char* className, double w, double h)
	{
		// Cocoa's y counts up from the bottom, so a control of height h at the top-left point has
		// y = 140 - 10 - h, which is 105 for h = 25.
		return NewView(ContentView(m_Window), NSMakeRect(kLeft, kHeight - kTop - h, w, h), objc_getClass(className));
	}

	id NewButton(NSButtonType type, double w, double h)
	{
		id button = NewControl("NSButton", w, h);
		msg<void>(button, Sel("setButtonType:"), type);
		return button;
	}

	// Every pixel of the area around the control (a margin of 3) against the reference.
	void ExpectShows(CReference& reference, double w, double h)
	{
		// Every pixel is checked, but only the first five mismatches are reported, to keep the
		// output short.
		int wrong = 0;
		for (int y = kTop - 3; y < kTop + static_cast<int>(h) + 3; ++y)
		{
			for (int x = kLeft - 3; x < kLeft + static_cast<int>(w) + 3; ++x)
			{
				const uint32_t shown = Testing::GetPixel(m_Window, x, y);
				const uint32_t expected = reference.At(x, y);
				if (!Near(shown, expected) && ++wrong <= 5)
					ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << Hex(shown) << ", expected "
					              << Hex(expected);
			}
		}
	}

	// Centre of the control at the top-left point, in base coordinates.
	static NSPoint Centre(double w, double h) { return NSPoint{kLeft + w / 2.0, kHeight - kTop - h / 2.0}; }

	id m_Window;
};

TEST_F(AppKitControlLook, EachButtonStateShowsItsOwnShapes)
{
	struct SCase
	{
		const char* name;
		std::function<void(id button, id window)> setUp;
		NSButtonType type;
		double width, height;
		std::function<void(CReference&)> draw;
	};
	// Makes a reference drawing for the given check-box state.
	const auto checkBox = [](NSInteger state) { return [state](CReference& r) { CheckBoxReference(r, state); }; };
	const SCase cases[] = {
	    {"push button", [](id, id) {}, NSMomentaryLightButton, 80, 25,
	     [](CReference& r) { PushReference(r, 80, 25, kFace, false); }},
	    {"push button held down", [](id, id window) { Testing::InjectMouse(window, NSLeftMouseDown, Centre(80, 25)); },
	     NSMomentaryLightButton, 80, 25,
	     [](CReference& r)
	     {
		     // The press made it the key view too.
		     PushReference(r, 80, 25, kPressedFace, false);
		     r.Ring(0, 0, 80, 25, kFocus);
	     }},
	    {"default push button",
	     [](id button, id window) { msg<void>(window, Sel("setDefaultButtonCell:"), msg<id>(button, Sel("cell"))); },
	     NSMomentaryLightButton, 80, 25, [](CReference& r) { PushReference(r, 80, 25, kFace, true); }},
	    {"disabled push button", [](id button, id) { msg<void>(button, Sel("setEnabled:"), NO); },
	     NSMomentaryLightButton, 80, 25,
	     [](CReference& r)
	     {
		     r.SetAlpha(kDimmed);
		     PushReference(r, 80, 25, kFace, false);
	     }},
	    {"push-on push-off button that is on", [](id button, id) { msg<void>(button, Sel("setState:"), NSInteger{1}); },
	     NSPushOnPushOffButton, 60, 25, [](CReference& r) { PushReference(r, 60, 25, kPressedFace, false); }},
	    {"check box off", [](id, id) {}, NSSwitchButton, 18, 18, checkBox(NSOffState)},
	    {"check box on", [](id button, id) { msg<void>(button, Sel("setState:"), NSInteger{1}); }, NSSwitchButton, 18,
	     18, checkBox(NSOnState)},
	    {"check box mixed",
	     [](id button, id)
	     {
		     // Mixed state is allowed first, so the -1 set next is kept as the mixed state.
		     msg<void>(button, Sel("setAllowsMixedState:"), YES);
		     msg<void>(button, Sel("setState:"), NSInteger{-1});
	     },
	     NSSwitchButton, 18, 18, checkBox(NSMixedState)},
	    {"disabled check box on",
	     [](id button, id)
	     {
		     msg<void>(button, Sel("setState:"), NSInteger{1});
		     msg<void>(button, Sel("setEnabled:"), NO);
	     },
	     NSSwitchButton, 18, 18,
	     [](CReference& r)
	     {
		     r.SetAlpha(kDimmed);
		     CheckBoxReference(r, NSOnState);
	     }},
	    {"focused check box", [](id button, id window) { msg<BOOL>(window, Sel("makeFirstResponder:"), button); },
	     NSSwitchButton, 18, 18,
	     [](CReference& r)
	     {
		     CheckBoxReference(r, NSOffState);
		     r.Ring(0, 0, 18, 18, kFocus);
	     }},
	    {"radio button off", [](id, id) {}, NSRadioButton, 18, 18, [](CReference& r) { RadioReference(r, false); }},
	    {"radio button on", [](id button, id) { msg<void>(button, Sel("setState:"), NSInteger{1}); }, NSRadioButton, 18,
	     18, [](CReference& r) { RadioReference(r, true); }},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		id button = NewButton(c.type, c.width, c.height);
		c.setUp(button, m_Window);
		CReference reference;
		c.draw(reference);
		ExpectShows(reference, c.width, c.height);
		// Releases any held button at a point away from the control, so a press does not carry
		// into the next case.
		Testing::InjectMouse(m_Window, NSLeftMouseUp, NSPoint{kWidth - 1.0, 1.0});
		// The default cell and the button are removed, so each case starts from the bare window.
		msg<void>(m_Window, Sel("setDefaultButtonCell:"), static_cast<id>(nullptr));
		msg<void>(button, Sel("removeFromSuperview"));
	}
}

TEST_F(AppKitControlLook, PopUpTabAndScrollViewsAndFieldsShowTheirShapes)
{
	struct SCase
	{
		const char* name;
		double width, height;
		std::function<void(id view)> setUp;
		const char* className;
		std::function<void(CReference&)> draw;
	};
	const auto popUp = [](CReference& r)
	{
		PushReference(r, 80, 25, kFace, false);
		// The separator at x = 62, and below it an arrow of 4 rows, 7, 5, 3 and 1 wide, centred on
		// x = 71 from row 10.
		r.Rect(62, 3, 1, 19, kFrame);
		for (int row = 0; row < 4; ++row)
			r.Rect(71 - (3 - row), 10 + row, 2 * (3 - row) + 1, 1, kMark);
	};
	const auto tabs = [](int selected)
	{
		return [selected](CReference& r)
		{
			// A content frame at (4, 23), and two tabs 80 wide at x = 8 and 88. The selected one
			// starts 2 higher, carries an accent strip, and its bottom row takes the face colour
			// so it opens onto the content frame. The other one keeps its frame closed.
			r.Ring(4, 23, 187, 72, kFrame);
			for (int i = 0; i < 2; ++i)
			{
				const double x = 8 + 80 * i;
				if (i == selected)
				{
					r.Rect(x, 0, 80, 24, kFace);
					r.Ring(x, 0, 80, 24, kFrame);
					r.Rect(x + 1, 1, 78, 2, kAccent);
					r.Rect(x + 1, 23, 78, 1, kFace);
				}
				else
				{
					r.Rect(x, 2, 80, 22, kTabFace);
					r.Ring(x, 2, 80, 22, kFrame);
				}
			}
		};
	};
	const auto addTabs = [](NSInteger selected)
	{
		return [selected](id tabView)
		{
			for (int i = 0; i < 2; ++i)
			{
				id item = msg<id>(msg<id>(objc_getClass("NSTabViewItem"), Sel("alloc")), Sel("initWithIdentifier:"),
				                  static_cast<id>(nullptr));
				msg<void>(tabView, Sel("addTabViewItem:"), item);
				// The tab view keeps the item it was given, so this reference is released.
				CFRelease(item);
			}
			msg<void>(tabView, Sel("selectTabViewItemAtIndex:"), selected);
		};
	};
	// A scroll view of 100 × 100 over a document 400 high: a knob of 25 in a track of 100.
	const auto scrolled = [](bool toTop)
	{
		return [toTop](id scroll)
		{
			msg<void>(scroll, Sel("setHasVerticalScroller:"), YES);
			msg<void>(scroll, Sel("setAutohidesScrollers:"), YES);
			id document = msg<id>(msg<id>(objc_getClass("NSView"), Sel("alloc")), Sel("initWithFrame:"),
			                      NSMakeRect(0, 0, 85, 400));
			msg<void>(scroll, Sel("setDocumentView:"), document);
			CFRelease(document);
			// Scrolled to 300, the last 100 of the 400 are shown, which puts the knob at the top
			// of its track.
			if (toTop)
				msg<void>(msg<id>(scroll, Sel("contentView")), Sel("scrollToPoint:"), NSPoint{0, 300});
		};
	};
	// The clip view fills what it shows with its background, white unless set, as the platform's does.
	const auto knob = [](double top)
	{
		return [top](CReference& r)
		{
			// The knob is 100 × 100 / 400 = 25 long and so ranges over 0 to 75. It is drawn inset
			// 3 across (x = 88, 9 wide) and 1 along (23 of its 25).
			r.Rect(0, 0, 85, 100, kBoxFace);
			r.Rect(85, 0, 15, 100, kTrack);
			r.Rect(88, top + 1, 9, 23, kKnob);
		};
	};
	// A document smaller than the clip view, without scrollers: it sits on the clip view's background.
	const auto small = [](std::function<void(id clip)> setClip)
	{
		return [setClip](id scroll)
		{
			msg<void>(scroll, Sel("setHasVerticalScroller:"), YES);
			msg<void>(scroll, Sel("setAutohidesScrollers:"), YES);
			id document = msg<id>(msg<id>(objc_getClass("NSView"), Sel("alloc")), Sel("initWithFrame:"),
			                      NSMakeRect(0, 0, 40, 30));
			msg<void>(scroll, Sel("setDocumentView:"), document);
			CFRelease(document);
			setClip(msg<id>(scroll, Sel("contentView")));
		};
	};
	const auto filled = [](uint32_t color) { return [color](CReference& r) { r.Rect(0, 0, 100, 100, color); }; };
	const SCase cases[] = {
	    {"pop-up button", 80, 25, [](id) {}, "NSPopUpButton", popUp},
	    {"disabled pop-up button", 80, 25, [](id view) { msg<void>(view, Sel("setEnabled:"), NO); }, "NSPopUpButton",
	     [popUp](CReference& r)
	     {
		     r.SetAlpha(kDimmed);
		     popUp(r);
	     }},
	    {"tab view, first tab", 200, 100, addTabs(0), "NSTabView", tabs(0)},
	    {"tab view, second tab", 200, 100, addTabs(1), "NSTabView", tabs(1)},
	    {"scroll view at the document's start", 100, 100, scrolled(false), "NSScrollView", knob(75)},
	    {"scroll view at the document's top", 100, 100, scrolled(true), "NSScrollView", knob(0)},
	    {"scroll view over a small document", 100, 100, small([](id) {}), "NSScrollView", filled(kBoxFace)},
	    {"scroll view whose clip view draws no background", 100, 100,
	     small([](id clip) { msg<void>(clip, Sel("setDrawsBackground:"), NO); }), "NSScrollView",
	     filled(kBackground)},
	    {"scroll view whose clip view has a background colour", 100, 100,
	     small(
	         [](id clip)
	         {
		         msg<void>(clip, Sel("setBackgroundColor:"),
		                   msg<id>(objc_getClass("NSColor"), Sel("colorWithCalibratedRed:green:blue:alpha:"), 1.0, 0.0,
		                           0.0, 1.0));
	         }),
	     "NSScrollView", filled(0xFF0000)},
	    {"disabled text field", 80, 20,
	     [](id field)
	     {
		     // The field gets a background colour before it is disabled; the reference draws the
		     // field's fill and frame at the dimmed alpha.
		     msg<void>(field, Sel("setBackgroundColor:"),
		               msg<id>(objc_getClass("NSColor"), Sel("colorWithCalibratedRed:green:blue:alpha:"), 1.0, 1.0,
		                       1.0, 1.0));
		     msg<void>(field, Sel("setEnabled:"), NO);
	     },
	     "NSTextField",
	     [](CReference& r)
	     {
		     r.SetAlpha(kDimmed);
		     r.Rect(0, 0, 80, 20, 0xFFFFFF);
		     r.Ring(0, 0, 80, 20, 0x808080);
	     }},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		id view = NewControl(c.className, c.width, c.height);
		c.setUp(view);
		CReference reference;
		c.draw(reference);
		ExpectShows(reference, c.width, c.height);
		msg<void>(view, Sel("removeFromSuperview"));
	}
}

TEST_F(AppKitControlLook, AClickedCheckBoxRedrawsOnlyItsOwnRectangle)
{
	SLogViewOptions options;
	options.m_Name = "under";
	options.m_Fill = kBackground;
	// A view under the box that fills with the background and logs each rectangle it is asked to
	// draw.
	id under = NewLogView(ContentView(m_Window), NSMakeRect(0, 0, kWidth, kHeight), options);
	id box = NewView(under, NSMakeRect(kLeft, kHeight - kTop - 18, 18, 18), objc_getClass("NSButton"));
	msg<void>(box, Sel("setButtonType:"), NSUInteger{NSSwitchButton});
	// Sampled inside the box, where the check mark will appear.
	const uint32_t before = Testing::GetPixel(m_Window, kLeft + 6, kTop + 8);
	// Drops what the setup logged, so only the click's redraws are checked.
	TakeLog();
	Testing::InjectMouse(m_Window, NSLeftMouseDown, Centre(18, 18));
	Testing::InjectMouse(m_Window, NSLeftMouseUp, Centre(18, 18));
	EXPECT_EQ(msg<NSInteger>(box, Sel("state")), NSInteger{NSOnState});
	EXPECT_NE(Testing::GetPixel(m_Window, kLeft + 6, kTop + 8), before);
	// Every draw of the clicked box covered exactly its own frame (Cocoa coordinates).
	const Lines log = TakeLog();
	ASSERT_FALSE(log.empty());
	for (const std::string& line : log)
		EXPECT_EQ(line, "under: draw (10,112,18,18)");
}

TEST_F(AppKitControlLook, ADisabledFieldEndsItsEditingAndTakesNoFocus)
{
	id field = NewControl("NSTextField", 80, 20);
	// Starts editing, so the field has a field editor.
	msg<void>(field, Sel("selectText:"), static_cast<id>(nullptr));
	ASSERT_NE(msg<id>(field, Sel("currentEditor")), nullptr);
	msg<void>(field, Sel("setEnabled:"), NO);
	// Disabling ends the editing, and the window itself becomes first responder.
	EXPECT_EQ(msg<id>(field, Sel("currentEditor")), nullptr);
	EXPECT_EQ(msg<id>(m_Window, Sel("firstResponder")), m_Window);
	// A click on the disabled field leaves the focus with the window.
	Testing::InjectMouse(m_Window, NSLeftMouseDown, Centre(80, 20));
	Testing::InjectMouse(m_Window, NSLeftMouseUp, Centre(80, 20));
	EXPECT_EQ(msg<id>(m_Window, Sel("firstResponder")), m_Window);
	EXPECT_EQ(msg<BOOL>(field, Sel("isEnabled")), NO);
}

TEST_F(AppKitControlLook, AToolTipShowsOverTheWindowAfterThePointerRestsAndGoesWhenItMoves)
{
	id view = NewView(ContentView(m_Window), NSMakeRect(0, 0, kWidth, kHeight));
	id text = msg<id>(msg<id>(objc_getClass("NSString"), Sel("alloc")), Sel("initWithUTF8String:"), "Gain");
	msg<NSInteger>(view, Sel("addToolTipRect:owner:userData:"), NSMakeRect(0, 0, 50, 50), text,
	               static_cast<void*>(nullptr));
	// The pointer at (20, 120) from the top-left corner: the tip's box starts 20 pixels lower.
	Testing::InjectMouse(m_Window, NSMouseMoved, NSPoint{20.5, 19.5});
	Testing::Clock::Advance(0.5);
	// After 0.5 seconds, nothing is drawn yet.
	EXPECT_EQ(Testing::GetPixel(m_Window, 20, 99), kBackground);
	// 1.1 seconds in total, so the tip appears somewhere between 0.5 and 1.1 seconds.
	Testing::Clock::Advance(0.6);
	EXPECT_EQ(Testing::Tooltips::Shown(), Lines{"Gain"});
	// It would run past the bottom edge: the box goes above the pointer, its frame ending 20 above it.
	EXPECT_EQ(Testing::GetPixel(m_Window, 20, 99), kFrame);
	EXPECT_EQ(Testing::GetPixel(m_Window, 21, 98), kTipFace);
	EXPECT_EQ(Testing::GetPixel(m_Window, 20, 100), kBackground);
	// Moved outside the tip rectangle: the tip goes at once, with no clock advance.
	Testing::InjectMouse(m_Window, NSMouseMoved, NSPoint{200.5, 130.5});
	EXPECT_EQ(Testing::GetPixel(m_Window, 20, 99), kBackground);
	// Releases the string made with alloc.
	CFRelease(text);
}

} // namespace
