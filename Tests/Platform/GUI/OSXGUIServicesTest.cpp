/*
 * Checks the macOS GUI services on the CAppKitTest fixture: cursor ids mapped to named system
 * cursors, colours turned into NSColor and back, alerts shown as message boxes and kept in a
 * bounded record, font handle casts, flipped view classes, the pointer position in top-left screen
 * coordinates, and the Pellix::GUI entry points after the application is loaded. Each test calls
 * Utils or Pellix::GUI functions and then reads back what the Testing hooks logged, such as the
 * cursor log, the alert log or the screen frame. The recorded alerts are process-wide, so each
 * test that uses them clears them before it starts and again when it ends.
 */
#include "Pellix/Core/CCharString.h"
#include "Pellix/GUI/AlertFunctions.h"
#include "Pellix/GUI/PlatformServices.h"
#include "Platform/Pellix/GUI/COSXPlatformServices.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "Platform/Pellix/GUI/RecordedAlerts.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreText/CTFont.h"
#include "StandIn/ObjC/ObjCRuntime.h"
#include "Graphics/TestFonts.h"
#include "Support/AppKitTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using PellixTest::CAppKitTest;
using PellixTest::Sel;
namespace Utils = Pellix::GUI::OSXGUIUtils;
namespace Testing = StandIn::AppKit::Testing;

using OSXGUIServices = CAppKitTest;

TEST_F(OSXGUIServices, CursorIdsPickTheSystemsCursorsAndTheCurrentOneIsNotSetAgain)
{
	// Cursor names for ids 0 to 13. Ids 3, 8, 9 and 11 fall back to the arrow, and ids 5 and 6
	// share one cursor.
	const char* const names[] = {"arrowCursor",           "pointingHandCursor",     "crosshairCursor",
	                             "arrowCursor",           "resizeUpCursor",         "resizeLeftRightCursor",
	                             "resizeLeftRightCursor", "resizeUpDownCursor",     "arrowCursor",
	                             "arrowCursor",           "operationNotAllowedCursor", "arrowCursor",
	                             "IBeamCursor",           "openHandCursor"};
	// The loop starts at -1 and ends at 14, one past each end of the table, so it also shows that
	// ids out of range get the arrow.
	for (int id = -1; id <= 14; ++id)
	{
		SCOPED_TRACE(id);
		// For example, id 6 gives "resizeLeftRightCursor" and id 14 gives "arrowCursor".
		const char* expected = id >= 0 && id <= 13 ? names[id] : "arrowCursor";
		EXPECT_STREQ(Testing::Cursors::Name(Utils::GetCursor(id)), expected);
	}
	EXPECT_STREQ(Testing::Cursors::Name(Utils::GetCursor(99)), "arrowCursor");
	EXPECT_EQ(Utils::GetDefaultCursor(), nullptr);

	// Id 12 is the I-beam. The shared cursor and the caller each hold one reference, so the caller
	// releases only its own at the end.
	id beam = Utils::CreateCursor(12);
	EXPECT_EQ(CFGetRetainCount(beam), 2) << "the shared cursor and the caller's reference";
	// Setting the cursor that is already current logs nothing. The log at the end holds only one
	// entry.
	Pellix::GUI::SetCurrentCursor(Utils::GetCurrentCursor());
	Pellix::GUI::SetCurrentCursor(beam);
	// Setting the same cursor a second time is skipped too, so "IBeamCursor" is logged once.
	Pellix::GUI::SetCurrentCursor(beam);
	int plain = 0;
	// A pointer to a plain int is not a cursor object, and null is not one either. Neither changes
	// the cursor, as the log and the current-cursor check below show.
	Pellix::GUI::SetCurrentCursor(reinterpret_cast<CFTypeHandle>(&plain));
	Pellix::GUI::SetCurrentCursor(nullptr);
	EXPECT_EQ(Testing::Cursors::Log(), std::vector<std::string>{"IBeamCursor"});
	EXPECT_EQ(Pellix::GUI::GetCurrentCursor(), beam);
	CFRelease(beam);
}

TEST_F(OSXGUIServices, ColoursGoOutAsSinglePrecisionFractionsAndComeBackTruncated)
{
	// Each component is sent as a float fraction of 255. Green 128 becomes 128 * 0.003921569f,
	// computed in single precision and only then widened, so the double comparison is exact.
	id color = Utils::CreateNSColor(Pellix::Graphics::CColor(255, 128, 0));
	EXPECT_EQ(CFGetRetainCount(color), 1) << "the caller's, after the pool";
	EXPECT_EQ(msg<double>(color, Sel("redComponent")), 1.0);
	EXPECT_EQ(msg<double>(color, Sel("greenComponent")), double{128 * 0.003921569f});
	EXPECT_EQ(msg<double>(color, Sel("blueComponent")), 0.0);
	EXPECT_EQ(msg<double>(color, Sel("alphaComponent")), 1.0);
	// The packed value puts red in the low byte: red 255 gives 0xFF, green gives 0x80 and blue 0
	// gives 0x00, so the result is 0x0080FF.
	EXPECT_EQ(Utils::ColorToRGB(color), 0x0080FFu);
	CFRelease(color);

	const SEL calibrated = Sel("colorWithCalibratedRed:green:blue:alpha:");
	const SEL device = Sel("colorWithDeviceRed:green:blue:alpha:");
	// Fractions are scaled by 255 and truncated. Calibrated green 0.5 gives 127.5, which becomes
	// 0x7F. Device red 0.2 gives 51, which is 0x33, and its alpha of 0.5 does not change the
	// packed value. A nil handle and a content view (not a colour) both give 0.
	const struct
	{
		const char* name;
		id color;
		uint32_t rgb;
	} cases[] = {{"calibrated", msg<id>(objc_getClass("NSColor"), calibrated, 1.0, 0.5, 0.0, 1.0), 0x007FFF},
	             {"device", msg<id>(objc_getClass("NSColor"), device, 0.2, 0.0, 1.0, 0.5), 0xFF0033},
	             {"named text", msg<id>(objc_getClass("NSColor"), Sel("textColor")), 0x000000},
	             {"named background", msg<id>(objc_getClass("NSColor"), Sel("textBackgroundColor")), 0xFFFFFF},
	             {"nil", nullptr, 0},
	             {"not a colour", ContentView(NewWindow(NSMakeRect(0, 0, 1, 1), 0, false)), 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(Utils::ColorToRGB(c.color), c.rgb);
	}
	// The expected values for system colour kinds 0 to 4, compared one by one.
	const uint32_t system[] = {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000};
	for (int kind = 0; kind <= 4; ++kind)
		EXPECT_EQ(Utils::GetSystemColor(kind), system[kind]) << kind;
}

TEST_F(OSXGUIServices, AlertsAreApplicationModalMessageBoxesAndStayRecorded)
{
	// The record is global, so anything left by earlier tests is cleared first.
	Pellix::GUI::ClearRecordedAlerts();
	// Text comes before title. The alert's message is the title and its informative text is the
	// body.
	Pellix::GUI::ShowErrorMessage(this, "Could not save preset file.", "Save Preset Error");
	// A null text becomes empty informative text.
	Pellix::GUI::ShowWarningMessage(nullptr, nullptr, "Warn");
	// The queued answer applies only to the next alert. The other two record 1000.
	Testing::Alerts::AnswerNext(1001);
	Pellix::GUI::ShowInfoMessage(nullptr, "Note", nullptr);
	const auto alerts = Testing::Alerts::Log();
	// The size is asserted first, so the loop never reads past the end of the log.
	ASSERT_EQ(alerts.size(), 3u);
	const struct
	{
		NSUInteger style;
		const char* message;
		const char* informative;
		NSInteger answer;
	} expected[] = {{2, "Save Preset Error", "Could not save preset file.", 1000}, {0, "Warn", "", 1000}, {1, "", "Note", 1001}};
	for (size_t i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(alerts[i].m_Style, expected[i].style);
		EXPECT_EQ(alerts[i].m_Message, expected[i].message);
		EXPECT_EQ(alerts[i].m_Informative, expected[i].informative);
		EXPECT_EQ(alerts[i].m_Answer, expected[i].answer);
	}
	// The record keeps the kind, the parent pointer exactly as it was passed (here the fixture),
	// the title and the text.
	const auto recorded = Pellix::GUI::GetRecordedAlerts();
	ASSERT_EQ(recorded.size(), 3u);
	EXPECT_EQ(recorded[0].m_Kind, Pellix::GUI::kAlertError);
	EXPECT_EQ(recorded[0].m_Parent, this);
	EXPECT_STREQ(recorded[0].m_Title.GetString(), "Save Preset Error");
	EXPECT_STREQ(recorded[0].m_Text.GetString(), "Could not save preset file.");
	Pellix::GUI::ClearRecordedAlerts();
}

// A broken skin reloaded over and over alerts each time: the record keeps only the latest, and nothing
// is printed (a host prints what it shows).
TEST_F(OSXGUIServices, TheAlertRecordKeepsTheLatestAlertsAndPrintsNothing)
{
	Pellix::GUI::ClearRecordedAlerts();
	// Ten more alerts than the record holds, so the oldest ten must be dropped.
	const size_t shown = Pellix::GUI::kMaxRecordedAlerts + 10;
	uint64_t read = 0;
	uint64_t missed = 0;
	// This first call only moves the read position to the current end of the log, so alerts from
	// earlier tests are not counted below.
	Testing::Alerts::LogSince(read, missed);
	// Stderr is captured so the test can show that showing alerts writes nothing to it.
	testing::internal::CaptureStderr();
	for (size_t i = 0; i < shown; ++i)
		Pellix::GUI::ShowErrorMessage(nullptr, std::to_string(i).c_str(), "Skin Parsing Error");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	// Each was shown as a message box, of which the stand-in too keeps the newest.
	EXPECT_EQ(Testing::Alerts::LogSince(read, missed).size() + missed, shown);
	EXPECT_EQ(Testing::Alerts::Log().size(), Testing::kMaxLogRecords);
	const auto recorded = Pellix::GUI::GetRecordedAlerts();
	ASSERT_EQ(recorded.size(), Pellix::GUI::kMaxRecordedAlerts);
	// The texts run from "0" to shown − 1. With ten dropped, the oldest one kept is "10".
	EXPECT_STREQ(recorded.front().m_Text.GetString(), "10");
	EXPECT_EQ(recorded.back().m_Text.GetString(), std::to_string(shown - 1));
	Pellix::GUI::ClearRecordedAlerts();
}

TEST_F(OSXGUIServices, FontsOfTheTextLayerPassAsNSFonts)
{
	// The fonts are installed first so that "DejaVu Sans" resolves to a real font.
	ASSERT_TRUE(PellixTest::InstallTestFonts());
	CFStringHandle name = CFStringCreateWithCString("DejaVu Sans");
	CTFontHandle font = CTFontCreateWithName(name, 12.0, nullptr);
	ASSERT_NE(font, nullptr);
	// A CTFont passes as a font unchanged. A CFString is refused, and a font is refused as an
	// event.
	EXPECT_EQ(Utils::CastToFont(font), font);
	EXPECT_EQ(Utils::CastToFont(name), nullptr);
	EXPECT_EQ(Utils::CastToEvent(font), nullptr);
	CFRelease(font);
	CFRelease(name);
}

TEST_F(OSXGUIServices, AFlippedClassIsBuiltOncePerViewClass)
{
	// The class-pair count is taken before the call, so the test can check that at most one class
	// is built.
	const long allocated = StandIn::ObjC::GetAllocatedClassPairCount();
	const Class flipped = Utils::GetFlippedClass(objc_getClass("NSView"));
	// A second request for the same view class returns the cached class.
	EXPECT_EQ(Utils::GetFlippedClass(objc_getClass("NSView")), flipped);
	Pellix::Core::CCharString prefix;
	Utils::FormatImagePrefix(prefix);
	// The name is the image prefix, then "OSXGUIUtils_Flipped_", then the superclass name.
	EXPECT_EQ(std::string(class_getName(flipped)), std::string(prefix.GetString()) + "OSXGUIUtils_Flipped_NSView");
	EXPECT_EQ(class_getSuperclass(flipped), objc_getClass("NSView"));
	// The check uses ≤ rather than ==, because an earlier test may already have built the class.
	// In that case this test allocates none.
	EXPECT_LE(StandIn::ObjC::GetAllocatedClassPairCount(), allocated + 1);
	id view = msg<id>(msg<id>(flipped, Sel("alloc")), Sel("initWithFrame:"), NSMakeRect(0, 0, 1, 1));
	EXPECT_EQ(msg<BOOL>(view, Sel("isFlipped")), YES);
	CFRelease(view);
	// A null view class gives a null flipped class.
	EXPECT_EQ(Utils::GetFlippedClass(nullptr), nullptr);
}

TEST_F(OSXGUIServices, ThePointerIsReadOnTheMainScreenFromItsTopLeft)
{
	// The window is placed at (100, 100), y up.
	id window = NewWindow(NSMakeRect(100, 100, 50, 50), NSBorderlessWindowMask);
	// A point of (10, 20) in the window is (110, 120) on the screen, y up.
	Testing::InjectMouse(window, NSMouseMoved, NSMakePoint(10, 20));
	Pellix::Core::C2DPoint point = Pellix::GUI::GetMouseScreenPosition();
	EXPECT_EQ(point.x, 110);
	// y is flipped as height − 1 − y on the 1080-high screen: 1079 − 120 = 959.
	EXPECT_EQ(point.y, 1079 - 120);
	// With a 600-high screen the same pointer reads 599 − 120 = 479.
	Testing::Screen::SetFrame(NSMakeRect(0, 0, 800, 600));
	EXPECT_EQ(Utils::GetMainScreenFrame().size.height, 600);
	EXPECT_EQ(Pellix::GUI::GetMouseScreenPosition().y, 599 - 120);
}

TEST_F(OSXGUIServices, TheLoadedApplicationServesTheToolkitsCursorsAndColours)
{
	// Once the application is loaded, the Pellix::GUI entry points give the same cursors and
	// colours as the Utils calls above.
	Pellix::GUI::EnsureApplicationLoaded();
	CFTypeHandle cursor = Pellix::GUI::CreateSystemCursor(12);
	EXPECT_STREQ(Testing::Cursors::Name(cursor), "IBeamCursor");
	Pellix::GUI::ReleaseCursor(cursor);
	EXPECT_EQ(Pellix::GUI::GetDefaultCursor(), nullptr);
	EXPECT_EQ(Pellix::GUI::GetSystemColor(1), 0xFFFFFFu);
	EXPECT_EQ(Pellix::GUI::GetSystemColorRGB(0), Pellix::Graphics::CColor(0, 0, 0));
}

} // namespace
