// Input reaching a light widget through its internal targets: the widget state, hover, focus and
// auto-focus, the custom targets and the input-event listeners; and the widget's cursor.

#include "GUI/LightWidgetTestSupport.h"

#include "Pellix/GUI/CCursor.h"
#include "Pellix/GUI/CKeyboardTarget.h"
#include "Pellix/GUI/CMouseTarget.h"
#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"
#include "Support/GUIEvents.h"
#include "Support/RecordingTargets.h"

namespace PellixTest
{
namespace
{

using Pellix::Core::TArgCommand;
using Pellix::GUI::IEvent;

// Records the widget state as "S" plus its value each time it changes; the tests read the whole
// sequence from states.
class LightWidgetInput : public CLightWidgetTest
{
protected:
	LightWidgetInput() { A->GetWidgetState().GetValueChangedEvent().AddListener(m_StateCommand); }
	void TearDown() override
	{
		// Removed here, before the base TearDown destroys the tree that owns A, so the listener is
		// never removed from a freed widget.
		A->GetWidgetState().GetValueChangedEvent().RemoveListener(&m_StateCommand);
		CLightWidgetTest::TearDown();
	}

	void RecordState() { states.Record("S", A->GetWidgetState().GetValue()); }

	CEventRecorder states;

private:
	Pellix::Core::TCommand<LightWidgetInput> m_StateCommand{this, &LightWidgetInput::RecordState};
};

// The log gives the states: focus alone 2, focus with the mouse over 3, disabled 0, plain 1. While
// disabled, leaving and losing the focus log nothing; enabling again recomputes to 1 because by
// then neither holds.
TEST_F(LightWidgetInput, StateFollowsFocusMouseAndEnable)
{
	EXPECT_EQ(1, A->GetWidgetState().GetValue());
	A->SetFocus(true);
	EXPECT_TRUE(A->HasFocus());
	A->GetMouseTarget()->OnMouseEnter(CTestMouseEvent(1, 1));
	A->GetMouseTarget()->OnMouseLeave(CTestEvent());
	A->GetMouseTarget()->OnMouseEnter(CTestMouseEvent(1, 1));
	A->Enable(false);
	A->GetMouseTarget()->OnMouseLeave(CTestEvent());
	A->SetFocus(false);
	A->Enable(true);
	EXPECT_EQ("S2, S3, S2, S3, S0, S1", states.GetLog());
	EXPECT_EQ(nullptr, manager.GetFocus());
}

TEST_F(LightWidgetInput, APressTakesTheFocus)
{
	// One press both takes the focus and sets mouse-over, yet the state changes once, straight
	// from 1 to 3.
	A->GetMouseTarget()->OnLeftButtonDown(CTestMouseEvent(3, 4, 1));
	EXPECT_TRUE(A->HasFocus());
	EXPECT_TRUE(A->IsMouseOver());
	EXPECT_EQ("S3", states.GetLog());
}

TEST_F(LightWidgetInput, HoverFiresThePointEventNotTheMouseOverEvent)
{
	CEventRecorder recorder;
	CFunctionCommand over(recorder.Recorder("over"));
	struct SPointRecorder
	{
		CEventRecorder* recorder;
		// Formats the point as "P7,8" for the hover at (7, 8).
		void Record(const C2DPoint& point) { recorder->Record("P" + std::to_string(point.x) + "," + std::to_string(point.y)); }
	} pointRecorder{&recorder};
	TArgCommand<SPointRecorder, const C2DPoint&> point(&pointRecorder, &SPointRecorder::Record);
	A->GetMouseOverChangedEvent().AddListener(over);
	A->GetPointEvent().AddListener(point);

	A->GetMouseTarget()->OnMouseHover(CTestMouseEvent(7, 8));
	EXPECT_EQ("P7,8", recorder.TakeLog());
	// Mouse-over is true although its change event stayed silent; the leave below is what fires
	// it.
	EXPECT_TRUE(A->IsMouseOver());
	A->GetMouseTarget()->OnMouseLeave(CTestEvent());
	EXPECT_EQ("over", recorder.TakeLog());

	A->GetMouseOverChangedEvent().RemoveListener(&over);
	A->GetPointEvent().RemoveListener(&point);
}

TEST_F(LightWidgetInput, AutoFocusNeedsTheHostWindowToBeKey)
{
	int window = 0;
	// The host's native window is the address of this local; auto-focus takes the focus only once
	// the services report that same window as key.
	host.SetNativeWindow(&window);
	A->SetAutoFocus(true);
	A->GetMouseTarget()->OnMouseEnter(CTestMouseEvent(1, 1));
	EXPECT_FALSE(A->HasFocus());

	// Leaving first makes the next call a fresh enter.
	A->GetMouseTarget()->OnMouseLeave(CTestEvent());
	services.SetKeyWindow(&window);
	A->GetMouseTarget()->OnMouseEnter(CTestMouseEvent(1, 1));
	EXPECT_TRUE(A->HasFocus());

	// Turning auto-focus on while the mouse is over takes the focus at once.
	A->SetFocus(false);
	// Switching off first makes the next call a change from off to on.
	A->SetAutoFocus(false);
	A->SetAutoFocus(true);
	EXPECT_TRUE(A->HasFocus());
}

TEST_F(LightWidgetInput, NotificationsGoToTheCustomTargetsThenToTheListeners)
{
	CRecordingMouseTarget mouse;
	CRecordingKeyboardTarget keys(true);
	// Wraps the recording targets as its custom targets, so the widget's own targets pass each
	// notification on to them.
	struct CControlled : CWidget
	{
		CControlled(CRecordingMouseTarget& mouse, CRecordingKeyboardTarget& keys)
		    : CWidget(new CTestPainter(C2DPoint(10, 10), true), true), m_Mouse(&mouse), m_Keys(&keys)
		{
		}
		Pellix::GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_Mouse; }
		Pellix::GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_Keys; }
		Pellix::GUI::CMouseTarget m_Mouse;
		Pellix::GUI::CKeyboardTarget m_Keys;
	};
	CControlled* widget = new CControlled(mouse, keys);
	// Owned by the root, so the fixture's teardown destroys it.
	root->AddChild(widget, true);
	CEventRecorder listeners;
	struct SEventRecorder
	{
		CEventRecorder* recorder;
		void Record(const IEvent& event) { recorder->Record(event.GetNativeEvent().GetSelector()); }
	} eventRecorder{&listeners};
	TArgCommand<SEventRecorder, const IEvent&> listener(&eventRecorder, &SEventRecorder::Record);
	widget->GetInputEventEvent().AddListener(listener);

	widget->GetMouseTarget()->OnMouseDrag(CTestMouseEvent(2, 3, 1, 0, "drag"));
	widget->GetMouseTarget()->OnMouseWheel(CTestWheelEvent(-2));
	EXPECT_TRUE(widget->GetKeyboardTarget()->AcceptsKey(CTestKeyEvent(Pellix::GUI::kKeyReturn, 13)));
	widget->GetKeyboardTarget()->OnKeyDown(CTestKeyEvent(Pellix::GUI::kKeyReturn, 13));
	widget->SetFocus(true);
	EXPECT_EQ("MouseDrag(2,3), MouseWheel(-2)", mouse.TakeLog());
	EXPECT_EQ("AcceptsKey(1), KeyDown(1), FocusGained", keys.TakeLog());
	// Both the accept question and the key down reach the listeners, each as "key", after the
	// custom targets have had them.
	EXPECT_EQ("drag, wheel, key, key, focus", listeners.GetLog());

	// A plain widget's default targets decline every key.
	EXPECT_FALSE(A->GetKeyboardTarget()->AcceptsKey(CTestKeyEvent(Pellix::GUI::kKeySpace, 32)));
	widget->GetInputEventEvent().RemoveListener(&listener);
}

TEST_F(LightWidgetInput, WithoutAManagerFocusDoesNothing)
{
	// Never attached to a host or an input manager, so neither a focus call nor a press has any
	// effect; the unique_ptr frees it.
	std::unique_ptr<CWidget> loose(Make(0, 0, 5, 5, true));
	loose->SetFocus(true);
	EXPECT_FALSE(loose->HasFocus());
	loose->GetMouseTarget()->OnLeftButtonDown(CTestMouseEvent(1, 1, 1));
	EXPECT_FALSE(loose->HasFocus());
}

TEST_F(LightWidgetInput, CursorStartsAsTheNormalSystemCursorAndSurvivesBeingSetToItself)
{
	ASSERT_NE(nullptr, A->GetCursor());
	CFTypeHandle normal = A->GetCursor()->GetNativeCursor();
	ASSERT_NE(nullptr, normal);
	// The fake platform gives the normal system cursor the id 0.
	EXPECT_EQ(0, static_cast<CFakeNativeCursor*>(normal)->GetId());

	// Setting the current cursor again must leave it alive and unchanged, since the object passed
	// in is the one the widget holds.
	A->SetCursor(A->GetCursor());
	ASSERT_NE(nullptr, A->GetCursor());
	EXPECT_EQ(normal, A->GetCursor()->GetNativeCursor());

	std::unique_ptr<Pellix::GUI::CCursor> hand(Pellix::GUI::CCursor::CreateSystemCursor(Pellix::GUI::CCursor::kHand));
	A->SetCursor(hand.get());
	EXPECT_EQ(hand->GetNativeCursor(), A->GetCursor()->GetNativeCursor());
	// Two shares: the test's cursor and the one the widget holds. Clearing the widget's cursor
	// drops it back to one, and TearDown then checks that no cursor outlives the test.
	EXPECT_EQ(2, hand->GetShareCount());
	A->SetCursor(nullptr);
	EXPECT_EQ(nullptr, A->GetCursor());
	EXPECT_EQ(1, hand->GetShareCount());
}

} // namespace
} // namespace PellixTest
