// Cursors shared between clones, and the platform seam behind them with its defaults.

#include "Pellix/GUI/CCursor.h"
#include "Pellix/GUI/PlatformServices.h"

#include "Support/EventRecorder.h"
#include "Support/FakeHostWidget.h"
#include "Support/FakePlatformServices.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <memory>

namespace PellixTest
{
namespace
{

using Pellix::GUI::CCursor;
using Pellix::GUI::ICursor;

TEST(Cursor, ClonesShareOneRecordAndTheLastOneReleasesTheHandleOnce)
{
	// While services lives, system cursors come from it; once it goes, the defaults answer null,
	// as the later tests show.
	CFakePlatformServices services;
	std::unique_ptr<CCursor> first(CCursor::CreateSystemCursor(CCursor::kIBeam));
	ASSERT_NE(nullptr, first);
	CEventRecorder recorder;
	CFunctionCommand changed(recorder.Recorder("changed"));
	first->GetChangeEvent()->AddListener(changed);

	std::unique_ptr<ICursor> clone(first->Clone());
	EXPECT_EQ(2, first->GetShareCount());
	EXPECT_EQ(first->GetNativeCursor(), clone->GetNativeCursor());
	// Cloning announces a change once on the original's event.
	EXPECT_EQ("changed", recorder.TakeLog());

	first.reset();
	// Destroying the first cursor announces again but only drops its share: the handle stays live
	// until the last clone goes, and then it is released exactly once.
	EXPECT_EQ("changed", recorder.TakeLog());
	EXPECT_EQ(1, CFakePlatformServices::GetLiveCursors());
	EXPECT_EQ(0, services.GetReleasedCursors());
	clone.reset();
	EXPECT_EQ(0, CFakePlatformServices::GetLiveCursors());
	EXPECT_EQ(1, services.GetReleasedCursors());
}

TEST(Cursor, CloneOfACursorWithoutHandleSharesItsRecord)
{
	// A cursor without a handle still has a record that clones share.
	CCursor cursor(nullptr);
	CEventRecorder recorder;
	CFunctionCommand changed(recorder.Recorder("changed"));
	cursor.GetChangeEvent()->AddListener(changed);
	std::unique_ptr<ICursor> clone(static_cast<const CCursor&>(cursor).Clone());
	EXPECT_EQ(nullptr, clone->GetNativeCursor());
	EXPECT_EQ(2, cursor.GetShareCount());
	EXPECT_EQ("changed", recorder.TakeLog());
	clone.reset();
	// The listener must come off here because changed is destroyed before cursor.
	cursor.GetChangeEvent()->RemoveListener(&changed);
}

TEST(Cursor, SetNativeCursorLetsGoOfTheSharedRecord)
{
	CFakePlatformServices services;
	std::unique_ptr<CCursor> cursor(CCursor::CreateSystemCursor(CCursor::kHand));
	std::unique_ptr<ICursor> clone(cursor->Clone());
	// Setting a new handle detaches this cursor from the shared record, so the clone keeps the
	// hand handle and two handles are live until both are gone.
	cursor->SetNativeCursor(services.CreateSystemCursor(CCursor::kCross));
	EXPECT_EQ(1, cursor->GetShareCount());
	EXPECT_NE(cursor->GetNativeCursor(), clone->GetNativeCursor());
	EXPECT_EQ(2, CFakePlatformServices::GetLiveCursors());
	clone.reset();
	cursor.reset();
	EXPECT_EQ(0, CFakePlatformServices::GetLiveCursors());
}

TEST(Cursor, SystemCursorsComeFromThePlatformAndFilesGiveNone)
{
	{
		CFakePlatformServices services;
		// An unknown id gives no cursor, and neither does a file.
		EXPECT_EQ(nullptr, CCursor::CreateSystemCursor(99));
		EXPECT_EQ(nullptr, CCursor::CreateFromFile("cursor.cur"));
		std::unique_ptr<CCursor> open(CCursor::CreateSystemCursor(CCursor::kOpenHand));
		ASSERT_NE(nullptr, open);
		// The fake handle keeps the id it was created for.
		EXPECT_EQ(CCursor::kOpenHand, static_cast<CFakeNativeCursor*>(open->GetNativeCursor())->GetId());
	}
	// The defaults: no cursor at all.
	EXPECT_EQ(nullptr, CCursor::CreateSystemCursor(CCursor::kNormal));
	// Outside the services' scope, the defaults answer null.
	EXPECT_EQ(nullptr, Pellix::GUI::GetDefaultCursor());
}

TEST(PlatformServices, DefaultsAnswerNothingAndTheInstalledServiceIsUsedUntilItGoes)
{
	CFakeHostWidget host;
	host.SetScreenPosition(Pellix::Core::C2DPoint(300, 200));
	int window = 0;
	host.SetNativeWindow(&window);
	Pellix::Core::C2DPoint point(1, 2);

	// With no services installed, the point is left as it is, no window is the key window, and
	// each system color is 0.
	Pellix::GUI::ConvertWidgetPointToScreen(host, point);
	EXPECT_EQ(Pellix::Core::C2DPoint(1, 2), point);
	EXPECT_FALSE(Pellix::GUI::IsInKeyWindow(host));
	EXPECT_EQ(0u, Pellix::GUI::GetSystemColor(0));
	{
		CFakePlatformServices services;
		services.SetKeyWindow(&window);
		services.SetSystemColor(1, 0xFF123456u);
		Pellix::GUI::ConvertWidgetPointToScreen(host, point);
		// The host's screen position (300, 200) is added to the point (1, 2), giving (301, 202).
		EXPECT_EQ(Pellix::Core::C2DPoint(301, 202), point);
		EXPECT_TRUE(Pellix::GUI::IsInKeyWindow(host));
		// The color was set as 0xFF123456 and comes back as 0x123456, without its top byte.
		EXPECT_EQ(0x123456u, Pellix::GUI::GetSystemColor(1));
	}
	EXPECT_FALSE(Pellix::GUI::IsInKeyWindow(host));
}

} // namespace
} // namespace PellixTest
