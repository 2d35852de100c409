// The platform-independent halves of native widgets and windows, without a native object: the state
// they record and answer, their events, the opacity rule, the cursor copy, and what their destructors
// let go of.

#include "Pellix/GUI/CCursor.h"
#include "Pellix/GUI/CDefaultButtonManager.h"
#include "Pellix/GUI/CWidgetRoot.h"
#include "Pellix/GUI/CWindowRoot.h"
#include "Pellix/GUI/IButton.h"

#include "Support/EventRecorder.h"
#include "Support/FakePlatformServices.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using namespace Pellix::GUI;

// The platform half's operations, inert.
class CTestWidgetRoot : public CWidgetRoot
{
public:
	// The platform operations do nothing or return null, so only the platform-independent state
	// and events of CWidgetRoot are exercised.
	void InvalidateRect(const C2DRectangle&) override {}
	void AdjustParentSize(const C2DPoint&) override {}
	bool IsTabStop() const override { return false; }
	void SetTabStop(bool) override {}
	void SetBufferingMode(int) override {}
	void SetAsyncRefresh(bool) override {}
	void DefaultProc(INativeEvent&) override {}
	Pellix::System::ITimerProvider* GetTimerProvider() override { return nullptr; }
	Pellix::System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }

	// The platform half notifies these.
	void NotifySizeChanged() { m_SizeChangedEvent.Notify(); }
	void NotifyFocusChanged() { m_FocusChangedEvent.Notify(); }
};

// A button made of a widget root; logs its default state as "name:on" and "name:off".
class CTestButton : public CTestWidgetRoot, public virtual IButton
{
public:
	// The log is borrowed and must outlive the button, which a window that owns it may delete.
	CTestButton(std::string name, CEventRecorder& log) : m_Name(std::move(name)), m_Log(&log) {}
	// Each SetDefault call leaves one entry, so the log shows whether the default-button manager
	// called it.
	void SetDefault(bool isDefault) override { m_Log->Record(m_Name + (isDefault ? ":on" : ":off")); }
	void Click() override {}

private:
	std::string m_Name;
	CEventRecorder* m_Log;
};

// Records the sizes given to the window; its content widget joins as the platform half would join it.
class CTestWindowRoot : public CWindowRoot
{
public:
	IWidget* GetContentWidget() const override { return m_ContentWidget.Get(); }
	// Besides storing the widget with its ownership, this subscribes m_ContentSizeCommand to the
	// widget's size event. That subscription lets the window follow its content, and the window's
	// destructor must undo it for a borrowed widget.
	void SetContentWidget(IWidget* widget, int ownership) override
	{
		m_ContentWidget.Set(widget, ownership);
		widget->GetSizeChangedEvent().AddListener(m_ContentSizeCommand);
	}
	void DefaultProc(INativeEvent&) override {}
	Pellix::System::ITimerProvider* GetTimerProvider() override { return nullptr; }
	Pellix::System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
	// Records every requested size before handing it to CWindowRoot, so tests can see what the
	// content-size command asked for.
	void SetSize(const C2DPoint& size) override
	{
		sizes.push_back(size);
		CWindowRoot::SetSize(size);
	}

	std::vector<C2DPoint> sizes;
};

// Listens to the events every object has, logging "V", "E", "O" and the opacity.
struct SObjectEvents
{
	// Members are built in declaration order, so object and log exist before the commands that use
	// them. The opacity command reads GetOpacity when notified, so the log shows the value after
	// the change.
	explicit SObjectEvents(IObject& object)
	    : object(&object), visible(log.Recorder("V")), enabled(log.Recorder("E")),
	      opacity([this] { log.Record("O", this->object->GetOpacity()); })
	{
		object.GetVisibilityChangedEvent().AddListener(visible);
		object.GetEnabledChangedEvent().AddListener(enabled);
		object.GetOpacityChangedEvent().AddListener(opacity);
	}
	// Listeners are removed here because in each test the object outlives this struct.
	~SObjectEvents()
	{
		object->GetVisibilityChangedEvent().RemoveListener(&visible);
		object->GetEnabledChangedEvent().RemoveListener(&enabled);
		object->GetOpacityChangedEvent().RemoveListener(&opacity);
	}

	IObject* object;
	CEventRecorder log;
	CFunctionCommand visible;
	CFunctionCommand enabled;
	CFunctionCommand opacity;
};

TEST(WidgetRoot, BeforeCreationTheRecordAnswers)
{
	CTestWidgetRoot widget;
	SObjectEvents events(widget);
	widget.SetPosition(C2DPoint(10, 20));
	widget.SetSize(C2DPoint(100, 50));
	widget.SetVisible(false);
	widget.SetVisible(false);
	widget.Enable(true);
	widget.Enable(false);
	widget.SetOpacity(0.5f);
	// Events fire only on change: the repeated SetVisible(false), and Enable(true) on an enabled
	// widget, log nothing.
	EXPECT_EQ("V, E, O0.5", events.log.TakeLog());

	EXPECT_EQ(C2DPoint(10, 20), widget.GetPosition());
	// With no parent and no native object, the absolute and screen positions equal the recorded
	// position.
	EXPECT_EQ(C2DPoint(10, 20), widget.GetAbsolutePosition());
	EXPECT_EQ(C2DPoint(10, 20), widget.GetScreenPosition());
	EXPECT_EQ(C2DPoint(100, 50), widget.GetSize());
	EXPECT_EQ(C2DPoint(100, 50), widget.GetClientSize());
	EXPECT_EQ(C2DRectangle(0, 0, 100, 50), widget.GetClientRect());
	EXPECT_FALSE(widget.IsVisible());
	EXPECT_FALSE(widget.IsEnabled());
	EXPECT_EQ(0.5f, widget.GetOpacity());
	EXPECT_TRUE(widget.IsShown());
	EXPECT_FALSE(widget.IsCreated());
	EXPECT_TRUE(widget.IsTransparent());
	EXPECT_FALSE(widget.HasFocus());
	EXPECT_FALSE(widget.HitTest(C2DPoint(1, 1)));
	EXPECT_EQ(nullptr, widget.GetNativeWindow());
	EXPECT_EQ(nullptr, widget.GetParentWidget());

	widget.MoveBy(C2DPoint(5, -3));
	EXPECT_EQ(C2DPoint(15, 17), widget.GetPosition());

	// The iterator is empty from both ends. The reference dynamic_cast throws std::bad_cast,
	// failing the test, if the iterator is not two-way.
	std::unique_ptr<Pellix::Containers::IIterator<IWidget>> children(widget.CreateChildIterator());
	children->First();
	EXPECT_TRUE(children->IsEnd());
	auto& twoWays = dynamic_cast<Pellix::Containers::I2WaysIterator<IWidget>&>(*children);
	twoWays.Last();
	EXPECT_TRUE(twoWays.IsEnd());
}

TEST(WidgetRoot, BeforeCreationAWindowRecordsButAnswersNoSize)
{
	CTestWindowRoot window;
	SObjectEvents events(window);
	window.SetSize(C2DPoint(300, 200));
	window.SetPosition(C2DPoint(40, 50));
	window.MoveBy(C2DPoint(5, -3));
	window.SetVisible(false);
	window.Enable(false);
	window.SetTitle("Settings");
	EXPECT_EQ("V, E", events.log.TakeLog());

	// Before creation a window answers a zero size even though 300 × 200 was set, yet keeps the
	// position (40 + 5, 50 − 3) = (45, 47).
	EXPECT_EQ(C2DPoint(0, 0), window.GetSize());
	EXPECT_EQ(C2DPoint(0, 0), window.GetClientSize());
	EXPECT_EQ(C2DRectangle(0, 0, 0, 0), window.GetClientRect());
	EXPECT_EQ(C2DPoint(45, 47), window.GetPosition());
	EXPECT_STREQ("Settings", window.GetTitle());
	window.SetTitle(nullptr);
	// A null title reads back as an empty string.
	EXPECT_STREQ("", window.GetTitle());
	EXPECT_FALSE(window.IsShown());
	EXPECT_FALSE(window.IsCreated());
	EXPECT_FALSE(window.HasFocus());
	EXPECT_EQ(nullptr, window.GetDefaultButtonManager()->GetDefaultButton());
}

TEST(WidgetRoot, OpacityIsClampedBeforeItIsCompared)
{
	const float inf = std::numeric_limits<float>::infinity();
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inputs[] = {0.5f, 1.7f, 1.7f, -0.2f, -0.2f, nan, nan, inf, -inf, 0.25f};
	CTestWidgetRoot widget;
	CTestWindowRoot window;
	// The widget and the window follow the same opacity rule.
	for (IObject* object : {static_cast<IObject*>(&widget), static_cast<IObject*>(&window)})
	{
		SObjectEvents events(*object);
		for (float input : inputs)
			object->SetOpacity(input);
		// Opacity is clamped to 0..1 before it is compared with the current value. So 1.7 and −0.2
		// log 1 and 0, their repeats log nothing, and each entry is a change of the clamped value.
		EXPECT_EQ("O0.5, O1, O0, O1, O0, O0.25", events.log.TakeLog());
	}
}

TEST(WidgetRoot, TheWidgetKeepsOneCopyOfTheCursorAndLeavesTheCallersAlone)
{
	CFakePlatformServices services;
	std::unique_ptr<CCursor> mine(CCursor::CreateSystemCursor(CCursor::kHand));
	{
		CTestWidgetRoot widget;
		widget.SetCursor(mine.get());
		widget.SetCursor(mine.get());
		ASSERT_NE(nullptr, widget.GetCursor());
		EXPECT_NE(mine.get(), widget.GetCursor());
		// The widget holds its own copy, different from the caller's pointer. Setting the same
		// cursor twice leaves the share count at 2: the caller's share and the widget's.
		EXPECT_EQ(2, mine->GetShareCount());

		// The copy the widget hands out, given back: cloned before the held copy goes.
		widget.SetCursor(widget.GetCursor());
		ASSERT_NE(nullptr, widget.GetCursor());
		EXPECT_EQ(mine->GetNativeCursor(), widget.GetCursor()->GetNativeCursor());
		EXPECT_EQ(2, mine->GetShareCount());

		// Null drops the widget's copy, bringing the count back to the caller's single share.
		widget.SetCursor(nullptr);
		EXPECT_EQ(nullptr, widget.GetCursor());
		EXPECT_EQ(1, mine->GetShareCount());
		// Set again so the widget's destructor at the end of the scope has a copy to release.
		widget.SetCursor(mine.get());
	}
	EXPECT_EQ(1, mine->GetShareCount());
	mine.reset();
	// Once the caller's cursor is gone too, no native cursor is left alive.
	EXPECT_EQ(0, CFakePlatformServices::GetLiveCursors());
}

TEST(WidgetRoot, DestructionTellsTheDeletingEventFirstAndLetsGoOfTheContent)
{
	CEventRecorder log;
	CFunctionCommand deleting(log.Recorder("deleting"));
	CTestWidgetRoot borrowed;
	{
		CTestWindowRoot window;
		window.GetDeletingEvent().AddListener(deleting);
		// Ownership 0: the window must not delete borrowed, which lives past it.
		window.SetContentWidget(&borrowed, 0);
		// The window follows its content: with no native window, client (0, 0) and size (0, 0).
		borrowed.SetSize(C2DPoint(130, 60));
		// Notifying the content's size change runs the window's command, which passes the content
		// size to SetSize; with a zero frame the window asks for exactly 130 × 60.
		borrowed.NotifySizeChanged();
		ASSERT_EQ(1u, window.sizes.size());
		EXPECT_EQ(C2DPoint(130, 60), window.sizes[0]);
	}
	// The deleting event fired once, when the window went out of scope.
	EXPECT_EQ("deleting", log.TakeLog());
	// The window's command has left the borrowed content's event.
	borrowed.NotifySizeChanged();

	// An owned content goes with the window, after the default-button manager has let go of the
	// button inside it.
	CFunctionCommand gone(log.Recorder("content deleted"));
	{
		CTestWindowRoot window;
		CTestButton* button = new CTestButton("A", log);
		button->GetDeletingEvent().AddListener(gone);
		// Ownership 1: the window deletes the button when it goes.
		window.SetContentWidget(button, 1);
		window.GetDefaultButtonManager()->SetDefaultButton(button);
		window.GetDeletingEvent().AddListener(deleting);
		// Drops whatever setting the default button logged, so the log holds only what destruction
		// does.
		log.Clear();
	}
	// The window's deleting event comes before the content's, and no "A:off" entry appears between
	// them.
	EXPECT_EQ("deleting, content deleted", log.TakeLog());
}

TEST(WidgetRoot, FreeFunctionsFindNoFrameworkObjectWithoutAPlatformObject)
{
	int notAView = 0;
	// Both a null pointer and a pointer that is not a native view give null.
	EXPECT_EQ(nullptr, GetWidgetFromNativeView(nullptr));
	EXPECT_EQ(nullptr, GetWidgetFromNativeView(&notAView));
	EXPECT_EQ(nullptr, GetWindowFromNativeWindow(nullptr));
	EXPECT_EQ(nullptr, GetWindowFromNativeWindow(&notAView));
}

} // namespace
} // namespace PellixTest
