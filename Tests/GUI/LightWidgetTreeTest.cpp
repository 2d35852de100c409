// Light-widget trees: what reaches the host when a widget invalidates, tree edits, positions and the
// teardown of a shown tree.

#include "GUI/LightWidgetTestSupport.h"

#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace PellixTest
{
namespace
{

using Pellix::GUI::ILightWidget;

class LightWidgetTree : public CLightWidgetTest
{
};

// B is added after A, so it lies above it unless the case moves it.
TEST_F(LightWidgetTree, InvalidationIsClippedToAncestorsAndCutByOpaqueVisibleSiblingsAbove)
{
	// Each case places B, optionally changes A or B, then checks what reaches the host when A
	// invalidates.
	struct SCase
	{
		const char* name;
		C2DRectangle b;
		std::function<void(CWidget& a, CWidget& b)> change;
		const char* expected;
	};
	const auto none = [](CWidget&, CWidget&) {};
	// A covers (10, 10) to (60, 50). A bottom band over y 30 to 60 leaves y 10 to 30, so
	// (10,10,50,20); the right band over x 40 to 70 leaves width 30. A hole or a corner would
	// leave a shape that is no rectangle, so the whole of A is sent.
	const SCase cases[] = {
	    {"band across the bottom", {0, 30, 200, 30}, none, "(10,10,50,20)"},
	    {"band across the top", {0, 0, 200, 30}, none, "(10,30,50,20)"},
	    {"band down the right", {40, 0, 30, 100}, none, "(10,10,30,40)"},
	    {"band down the left", {0, 0, 30, 100}, none, "(30,10,30,40)"},
	    {"hole in the middle", {20, 20, 20, 10}, none, "(10,10,50,40)"},
	    {"corner", {0, 0, 20, 20}, none, "(10,10,50,40)"},
	    {"hidden sibling",
	     {0, 30, 200, 30},
	     [](CWidget&, CWidget& b) { b.SetVisible(false); },
	     "(10,10,50,40)"},
	    {"translucent sibling",
	     {0, 30, 200, 30},
	     [](CWidget&, CWidget& b) { b.SetOpacity(0.9f); },
	     "(10,10,50,40)"},
	    {"transparent painter",
	     {0, 30, 200, 30},
	     [](CWidget&, CWidget& b) { Painter(b).SetOpaque(false); },
	     "(10,10,50,40)"},
	    {"sibling below", {0, 30, 200, 30}, [](CWidget& a, CWidget&) { a.BringToFront(); }, "(10,10,50,40)"},
	    // The cut leaves a negative height, which is nothing to draw.
	    {"sibling covering everything", {0, 0, 200, 100}, none, ""},
	    {"sibling covering exactly", {10, 10, 50, 40}, none, ""},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// B goes on top of A, and it is removed and freed after each case so every case starts
		// from A alone.
		CWidget* b = Add(*root, c.b.x, c.b.y, c.b.width, c.b.height, true);
		c.change(*A, *b);
		// Drops what adding and changing B sent.
		host.TakeInvalidateLog();
		A->Invalidate();
		EXPECT_EQ(c.expected, host.TakeInvalidateLog());
		root->RemoveChild(b);
		delete b;
	}
}

// The tree graphics hears each rectangle of its widget before the widget's own listeners. A listener of
// the tree graphics that invalidates the widget again reaches the host and the widget's listeners,
// but is not told of that rectangle itself: it is still running.
TEST_F(LightWidgetTree, ARectangleCausedByATreeGraphicsListenerIsNotPassedBackToIt)
{
	// OnTree invalidates A once more from inside the tree-graphics listener; clearing widget first
	// makes the second call below record without invalidating again.
	struct SListeners
	{
		void OnTree(const C2DRectangle& rect)
		{
			recorder.Record("tree " + CFakeHostWidget::Text(rect));
			if (widget == nullptr)
				return;
			CWidget* again = widget;
			widget = nullptr;
			again->InvalidateRect(C2DRectangle(1, 1, 2, 2));
		}
		void OnWidget(const C2DRectangle& rect) { recorder.Record("widget " + CFakeHostWidget::Text(rect)); }

		CEventRecorder recorder;
		CWidget* widget = nullptr;
	} listeners;
	listeners.widget = A;
	Pellix::Core::TArgCommand<SListeners, const C2DRectangle&> tree(&listeners, &SListeners::OnTree);
	Pellix::Core::TArgCommand<SListeners, const C2DRectangle&> widget(&listeners, &SListeners::OnWidget);
	A->GetTreeGraphics()->GetInvalidateEvent().AddListener(tree);
	A->GetInvalidatedRectEvent().AddListener(widget);

	A->InvalidateRect(C2DRectangle(0, 0, 5, 5));
	// The host gets the outer rectangle before the nested one, while the widget listeners hear the
	// nested one first because it fires while the outer one is still being handled.
	EXPECT_EQ("(10,10,5,5), (11,11,2,2)", host.TakeInvalidateLog());
	EXPECT_EQ("tree (0,0,5,5), widget (1,1,2,2), widget (0,0,5,5)", listeners.recorder.TakeLog());
	A->InvalidateRect(C2DRectangle(0, 0, 5, 5));
	// widget was cleared, so only one rectangle this time.
	EXPECT_EQ("tree (0,0,5,5), widget (0,0,5,5)", listeners.recorder.TakeLog());
	A->GetTreeGraphics()->GetInvalidateEvent().RemoveListener(&tree);
	A->GetInvalidatedRectEvent().RemoveListener(&widget);
}

TEST_F(LightWidgetTree, InvalidationAloneAndAtTheEdgeOfTheParent)
{
	A->Invalidate();
	EXPECT_EQ("(10,10,50,40)", host.TakeInvalidateLog());

	A->SetPosition(C2DPoint(180, 90));
	// Drops the move's own invalidations.
	host.TakeInvalidateLog();
	// At (180, 90) the 50 × 40 widget is cut by the 200 × 100 root to 20 × 10.
	A->Invalidate();
	EXPECT_EQ("(180,90,20,10)", host.TakeInvalidateLog());
}

TEST_F(LightWidgetTree, GrandchildIsClippedToEveryAncestor)
{
	CWidget* p = Add(*root, 50, 20, 100, 50, true);
	CWidget* k = Add(*p, -10, 40, 30, 30, true);
	host.TakeInvalidateLog();

	// k lies at (40, 60) in the root; p spans x 50 to 150 and y 20 to 70, so the cut leaves x 50
	// to 70 and y 60 to 70, and the visible rectangle in the host matches.
	k->Invalidate();
	EXPECT_EQ("(50,60,20,10)", host.TakeInvalidateLog());
	EXPECT_EQ(C2DRectangle(50, 60, 20, 10), k->GetVisibleRectInHost());
}

TEST_F(LightWidgetTree, MovingAShownWidgetInvalidatesTheOldPlaceThenTheNew)
{
	CEventRecorder recorder;
	CFunctionCommand moved(recorder.Recorder("moved"));
	A->GetPositionChangedEvent().AddListener(moved);

	A->SetPosition(C2DPoint(100, 50));
	EXPECT_EQ("(10,10,50,40), (100,50,50,40)", host.TakeInvalidateLog());
	// A zero move and setting the current position send nothing and do not fire the position
	// event, so the log holds the one move.
	A->MoveBy(C2DPoint(0, 0));
	A->SetPosition(C2DPoint(100, 50));
	EXPECT_EQ("", host.TakeInvalidateLog());
	EXPECT_EQ("moved", recorder.GetLog());
	A->GetPositionChangedEvent().RemoveListener(&moved);
}

TEST_F(LightWidgetTree, NothingReachesTheHostForAnEmptyRectangleOrAHiddenHost)
{
	CEventRecorder recorder;
	CFunctionCommand invalidated(recorder.Recorder("invalidated"));
	A->GetInvalidatedEvent().AddListener(invalidated);

	// Zero width and negative height count as empty: neither the host nor the widget's listeners
	// hear of them.
	A->InvalidateRect(C2DRectangle(5, 5, 0, 10));
	A->InvalidateRect(C2DRectangle(5, 5, 10, -3));
	EXPECT_EQ("", host.TakeInvalidateLog());
	EXPECT_EQ("", recorder.TakeLog());

	// While the host is hidden, no invalidation, move or opacity change reaches it.
	host.SetShown(false);
	A->InvalidateRect(C2DRectangle(5, 5, 10, 10));
	A->SetPosition(C2DPoint(20, 20));
	A->SetOpacity(0.5f);
	EXPECT_EQ("", host.TakeInvalidateLog());

	host.SetShown(true);
	A->InvalidateRect(C2DRectangle(5, 5, 10, 10));
	// A now sits at (20, 20), so (5, 5) becomes (25, 25); the single log entry shows no
	// invalidation fired while the host was hidden.
	EXPECT_EQ("(25,25,10,10)", host.TakeInvalidateLog());
	EXPECT_EQ("invalidated", recorder.TakeLog());
	A->GetInvalidatedEvent().RemoveListener(&invalidated);
}

TEST_F(LightWidgetTree, ReAddingAChildOnlyChangesItsOwnedFlag)
{
	// A is already the root's child: adding it again with false keeps one entry and changes only
	// its owned flag, with no invalidation.
	root->AddChild(A, false);
	EXPECT_EQ("", host.TakeInvalidateLog());
	EXPECT_EQ("50", ChildWidths(*root));
	EXPECT_EQ(root.get(), A->GetParent());

	// Now borrowed: removing it hands nothing over, and it is still alive.
	EXPECT_FALSE(root->RemoveChild(A));
	EXPECT_EQ("(10,10,50,40)", host.TakeInvalidateLog());
	EXPECT_EQ(nullptr, A->GetParent());
	EXPECT_EQ("", ChildWidths(*root));
	EXPECT_FALSE(root->RemoveChild(A));
	// Nothing owns A now, so the test frees it.
	delete A;
}

TEST_F(LightWidgetTree, SetParentAndAddChildKeepOneEntry)
{
	CWidget* p = Add(*root, 60, 0, 70, 70, true);
	A->SetParent(p, true);
	EXPECT_EQ(p, A->GetParent());
	EXPECT_EQ("70", ChildWidths(*root));
	EXPECT_EQ("50", ChildWidths(*p));
	// A keeps its relative (10, 10) under p at (60, 0).
	EXPECT_EQ(C2DPoint(70, 10), A->GetAbsolutePosition());

	// A widget is never its own parent.
	p->SetParent(p, true);
	p->AddChild(p, false);
	// Both self-links are ignored: p keeps root as parent and A as its only child.
	EXPECT_EQ(root.get(), p->GetParent());
	EXPECT_EQ("50", ChildWidths(*p));
}

TEST_F(LightWidgetTree, RemovingAnOwnedChildHandsItOverAlive)
{
	bool deleted = false;
	CWidget* c = new CWidget(new CTestPainter(C2DPoint(5, 5), true, &deleted), true);
	root->AddChild(c, true);
	// True means ownership passes to the caller: the painter's flag shows the widget stays alive
	// until the test deletes it.
	EXPECT_TRUE(root->RemoveChild(c));
	EXPECT_FALSE(deleted);
	delete c;
	EXPECT_TRUE(deleted);
}

TEST_F(LightWidgetTree, BringToFrontMakesTheBottomChildLastAndKeepsItsOwnedFlag)
{
	Add(*root, 0, 0, 30, 10, true);
	Add(*root, 0, 0, 40, 10, true);
	A->BringToFront();
	// Children run bottom to top; A, once at the bottom, is now last.
	EXPECT_EQ("30 40 50", ChildWidths(*root));
	// Still owned after the move, so removal hands it over and the test frees it.
	EXPECT_TRUE(root->RemoveChild(A));
	delete A;

	// Without a parent nothing happens.
	root->BringToFront();
	EXPECT_EQ(nullptr, root->GetParent());
}

TEST_F(LightWidgetTree, ShowingAndHidingInvalidateOnceEach)
{
	CEventRecorder recorder;
	CFunctionCommand changed(recorder.Recorder("visibility"));
	A->GetVisibilityChangedEvent().AddListener(changed);

	// Only a real change invalidates A's area and fires the event: two changes, two events.
	A->SetVisible(false);
	EXPECT_EQ("(10,10,50,40)", host.TakeInvalidateLog());
	A->SetVisible(false);
	EXPECT_EQ("", host.TakeInvalidateLog());
	A->SetVisible(true);
	EXPECT_EQ("(10,10,50,40)", host.TakeInvalidateLog());
	EXPECT_EQ("visibility, visibility", recorder.GetLog());
	A->GetVisibilityChangedEvent().RemoveListener(&changed);
}

TEST_F(LightWidgetTree, IsShownIgnoresTheAncestorsVisibility)
{
	CWidget* k = Add(*A, 0, 0, 5, 5, true);
	root->SetVisible(false);
	// k's own flag is still set, so it counts as shown though root above it is hidden; a hidden
	// host makes it not shown.
	EXPECT_TRUE(k->IsShown());
	EXPECT_FALSE(root->IsShown());
	host.SetShown(false);
	EXPECT_FALSE(k->IsShown());
}

TEST_F(LightWidgetTree, RootPositionCountsForDescendantsButNotForTheHost)
{
	CWidget* p = Add(*root, 50, 20, 100, 50, true);
	CWidget* k = Add(*p, -10, 40, 30, 30, true);
	root->SetPosition(C2DPoint(5, 5));
	host.TakeInvalidateLog();

	// The host gets the root at (0, 0) despite its position, while descendants add it: 5 + 50 - 10
	// = 45 and 5 + 20 + 40 = 65.
	root->Invalidate();
	EXPECT_EQ("(0,0,200,100)", host.TakeInvalidateLog());
	EXPECT_EQ(C2DPoint(45, 65), k->GetAbsolutePosition());
}

TEST_F(LightWidgetTree, ScreenPositionGoesThroughTheHost)
{
	host.SetScreenPosition(C2DPoint(300, 200));
	// The host's screen position plus A's absolute position: 300 + 10 and 200 + 10.
	EXPECT_EQ(C2DPoint(310, 210), A->GetScreenPosition());

	std::unique_ptr<CWidget> loose(Make(10, 10, 5, 5, true));
	// Without a host the screen position is (0, 0) whatever the widget's own position, and
	// conversion leaves the point unchanged.
	EXPECT_EQ(C2DPoint(0, 0), loose->GetScreenPosition());
	C2DPoint point(3, 4);
	loose->ConvertToScreen(point);
	EXPECT_EQ(C2DPoint(3, 4), point);
}

TEST_F(LightWidgetTree, HostAndManagerComeFromTheRoot)
{
	CWidget* k = Add(*A, 0, 0, 5, 5, true);
	EXPECT_EQ(&host, k->GetHostWidget());
	EXPECT_EQ(&manager, k->GetInputManager());
	// The native window is taken from the host the root is attached to.
	host.SetNativeWindow(&host);
	EXPECT_EQ(&host, k->GetNativeWindow());

	// Attaching a child to a host of its own takes it out of its parent.
	CFakeHostWidget other;
	k->AttachToHost(&other, nullptr);
	EXPECT_EQ(nullptr, k->GetParent());
	EXPECT_EQ("", ChildWidths(*A));
	EXPECT_EQ(&other, k->GetHostWidget());
	// Taken out of A, k is owned by no widget, so the test frees it.
	delete k;
}

TEST_F(LightWidgetTree, DestroyingAShownTreeInvalidatesNothingAndLetsBorrowedChildrenGo)
{
	CWidget* g = Add(*A, 5, 5, 10, 10, true);
	Add(*g, 1, 1, 2, 2, true);
	std::unique_ptr<CWidget> borrowed(Make(0, 0, 4, 4, true));
	A->AddChild(borrowed.get(), false);
	host.TakeInvalidateLog();

	// The owned descendants go with the root, without a single invalidation.
	root.reset();
	EXPECT_EQ("", host.TakeInvalidateLog());
	EXPECT_EQ(nullptr, borrowed->GetParent());
	// Would reach into the freed parent if the link had stayed.
	borrowed->Invalidate();
}

TEST_F(LightWidgetTree, RemoveAllChildrenInvalidatesEachAndLetsBorrowedChildrenGo)
{
	// Borrowed and placed at (100, 0), so its own area is part of the expected log.
	std::unique_ptr<CWidget> borrowed(Make(100, 0, 4, 4, true));
	root->AddChild(borrowed.get(), false);
	host.TakeInvalidateLog();

	root->RemoveAllChildren();
	// Each child's area is invalidated in stacking order, A first.
	EXPECT_EQ("(10,10,50,40), (100,0,4,4)", host.TakeInvalidateLog());
	EXPECT_EQ("", ChildWidths(*root));
	EXPECT_EQ(nullptr, borrowed->GetParent());
}

TEST_F(LightWidgetTree, UnchangedSettersFireNothing)
{
	CEventRecorder recorder;
	CFunctionCommand opacity(recorder.Recorder("opacity")), enabled(recorder.Recorder("enabled"));
	A->GetOpacityChangedEvent().AddListener(opacity);
	A->GetEnabledChangedEvent().AddListener(enabled);

	// Each setter gets the value already held.
	A->SetOpacity(1.0f);
	A->Enable(true);
	A->SetVisible(true);
	A->SetPosition(C2DPoint(10, 10));
	EXPECT_EQ("", recorder.GetLog());
	EXPECT_EQ("", host.TakeInvalidateLog());

	// Enabling changes the state, not the picture.
	A->Enable(false);
	EXPECT_EQ("enabled", recorder.GetLog());
	EXPECT_EQ("", host.TakeInvalidateLog());
	A->GetOpacityChangedEvent().RemoveListener(&opacity);
	A->GetEnabledChangedEvent().RemoveListener(&enabled);
}

TEST_F(LightWidgetTree, OpacityIsLimitedAndNaNCountsAsOpaque)
{
	struct SCase
	{
		float from;
		float set;
		float stored;
		bool fires;
	};
	// Values are limited to 0 to 1, NaN is taken as 1, and the event fires only when the stored
	// value changes: 1.5 from 1 stores 1 and stays silent.
	const SCase cases[] = {
	    {1.0f, 1.5f, 1.0f, false},
	    {1.0f, -2.0f, 0.0f, true},
	    {0.5f, std::numeric_limits<float>::quiet_NaN(), 1.0f, true},
	    {1.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, false},
	    {0.5f, std::numeric_limits<float>::infinity(), 1.0f, true},
	    {0.5f, -std::numeric_limits<float>::infinity(), 0.0f, true},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.set));
		// Set before the listener is added, so the log shows only the tested change.
		A->SetOpacity(c.from);
		CEventRecorder recorder;
		CFunctionCommand changed(recorder.Recorder("changed"));
		A->GetOpacityChangedEvent().AddListener(changed);
		A->SetOpacity(c.set);
		EXPECT_EQ(c.stored, A->GetOpacity());
		EXPECT_EQ(c.fires ? "changed" : "", recorder.GetLog());
		A->GetOpacityChangedEvent().RemoveListener(&changed);
	}
}

TEST_F(LightWidgetTree, PainterResizeInvalidatesTheNewSize)
{
	// The painter takes the new size, and only the new area is sent.
	A->SetSize(C2DPoint(60, 45));
	EXPECT_EQ(C2DPoint(60, 45), Painter(*A).GetSize());
	EXPECT_EQ("(10,10,60,45)", host.TakeInvalidateLog());

	// A rectangle the painter fires is moved by A's position (10, 10).
	Painter(*A).Fire(C2DRectangle(1, 2, 3, 4));
	EXPECT_EQ("(11,12,3,4)", host.TakeInvalidateLog());
}

TEST_F(LightWidgetTree, HugePositionsSaturateInsteadOfOverflowing)
{
	const int32_t max = std::numeric_limits<int32_t>::max(), min = std::numeric_limits<int32_t>::min();
	CWidget* k = Add(*A, 100, 100, 30, 30, true);
	A->SetPosition(C2DPoint(max - 5, min + 3));
	// k's x, max - 5 + 100, stops at max; its y, min + 3 + 100, fits.
	EXPECT_EQ(C2DPoint(max, min + 103), k->GetAbsolutePosition());
	A->MoveBy(C2DPoint(max, min));
	// Both sums pass the limits and stop there: max - 5 + max at max, min + 3 + min at min.
	EXPECT_EQ(C2DPoint(max, min), A->GetPosition());
	host.SetScreenPosition(C2DPoint(0, 10));
	// Screen y is min + 100 + 10 with the host at y 10.
	EXPECT_EQ(C2DPoint(max, min + 110), k->GetScreenPosition());
	// These calls have no expected value; they only have to run on the saturated positions.
	k->Invalidate();
	k->GetVisibleRectInHost();
	A->SetPosition(C2DPoint(min, min));
	EXPECT_FALSE(root->GetTreeGraphics()->HitTest(C2DPoint(max, max)));
	// Drops the invalidations these moves sent.
	host.TakeInvalidateLog();
}

// What the host should get when a child of the root invalidates r, worked out the plain way: walk the
// root's children from the bottom and, once past the child, cut every visible opaque one in turn.
std::string ReferenceInvalidation(ILightWidget& root, ILightWidget& child, const Pellix::Core::C2DRectangle& r)
{
	typedef Pellix::Core::C2DRectangle C2DRectangle;
	// A hidden child sends nothing.
	if (!child.IsVisible())
		return "";
	const C2DRectangle rootRect(0, 0, root.GetSize().x, root.GetSize().y);
	// Moved into the root's coordinates and clipped to the root's size; the root's own position is
	// not applied, as for the host.
	C2DRectangle q = C2DRectangle(r.x + child.GetPosition().x, r.y + child.GetPosition().y, r.width, r.height)
	                     .GetIntersection(rootRect);
	std::unique_ptr<Pellix::Containers::I2WaysIterator<ILightWidget>> it(root.CreateChildIterator());
	// Only siblings after the child, which lie above it, may cut.
	bool above = false;
	for (it->First(); !it->IsEnd(); it->Next())
	{
		ILightWidget& sibling = it->GetCurrent();
		if (&sibling == &child)
			above = true;
		else if (above && sibling.IsVisible() && !sibling.IsTransparent())
			q.Subtract(C2DRectangle(sibling.GetPosition().x, sibling.GetPosition().y, sibling.GetSize().x,
			                        sibling.GetSize().y));
	}
	// A cut that leaves no area sends nothing.
	return q.width > 0 && q.height > 0 ? CFakeHostWidget::Text(q) : "";
}

// The order of the cuts matters (a corner that is no band becomes one once another sibling has cut),
// and the stacking order changes under the tree edits: every edit is followed by an invalidation that
// must match the plain walk.
TEST_F(LightWidgetTree, InvalidationMatchesThePlainSiblingWalkThroughTreeEdits)
{
	// A fixed seed makes every run repeat the same rounds.
	std::mt19937 random(29);
	auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<uint32_t>(count)); };
	std::vector<CWidget*> children{A};
	for (int i = 0; i < 11; ++i)
		children.push_back(Add(*root, pick(200) - 20, pick(100) - 10, 10 + pick(80), 10 + pick(50), pick(4) != 0));
	host.TakeInvalidateLog();

	for (int round = 0; round < 400; ++round)
	{
		CWidget* edited = children[pick(static_cast<int>(children.size()))];
		switch (pick(5))
		{
		case 0: edited->BringToFront(); break;
		case 1:
			// Every child is owned, so removal returns true; adding it back puts it on top.
			ASSERT_TRUE(root->RemoveChild(edited));
			root->AddChild(edited, true);
			break;
		case 2: edited->SetVisible(pick(3) != 0); break;
		case 3: edited->SetOpacity(pick(3) != 0 ? 1.0f : 0.9f); break;
		default: edited->SetPosition(C2DPoint(pick(200) - 20, pick(100) - 10)); break;
		}
		CWidget* invalidated = children[pick(static_cast<int>(children.size()))];
		const C2DPoint size = invalidated->GetSize();
		// The rectangle starts inside the widget but may reach past its far edge, up to nearly
		// twice its size.
		const C2DRectangle r(pick(size.x), pick(size.y), 1 + pick(size.x), 1 + pick(size.y));
		SCOPED_TRACE("round " + std::to_string(round));
		// Drops what the edit sent.
		host.TakeInvalidateLog();
		invalidated->InvalidateRect(r);
		ASSERT_EQ(ReferenceInvalidation(*root, *invalidated, r), host.TakeInvalidateLog());
	}
}

// Counts how often it is asked whether it is visible: the first question of every sibling cut.
class CCountingWidget : public Pellix::GUI::LightWidgets::CGraphicsLightWidget
{
public:
	CCountingWidget(int x, int y, int& questions)
	    : CGraphicsLightWidget(new CTestPainter(Pellix::Core::C2DPoint(4, 4), true), true), m_Questions(questions)
	{
		SetPosition(Pellix::Core::C2DPoint(x, y));
	}
	bool IsVisible() const override
	{
		// Counts into the caller's variable through the reference.
		++m_Questions;
		return CGraphicsLightWidget::IsVisible();
	}

private:
	int& m_Questions;
};

// A wide parent's children are moved one by one when it is laid out: each move asks a bounded number
// of the siblings above, not all of them, and the rectangle left whole by the others is still all
// redrawn.
TEST_F(LightWidgetTree, ManySiblingsAboveAreNotAllAskedAndTheRectangleStaysWhole)
{
	int questions = 0;
	std::vector<CCountingWidget*> above;
	for (int i = 0; i < 500; ++i)
	{
		// Even i at x 0 and y 60 to 68, odd i at x 150; each is 4 × 4, so none overlaps A's span
		// of x 10 to 62, y 10 to 50.
		above.push_back(new CCountingWidget(i % 2 == 0 ? 0 : 150, 60 + i % 10, questions));
		root->AddChild(above.back(), true);
	}
	host.TakeInvalidateLog();
	// Adding the siblings asked questions too; only the move's count matters.
	questions = 0;
	A->SetPosition(C2DPoint(12, 10));
	// Two invalidations, the old place and the new, each allowed at most 32 questions.
	EXPECT_LE(questions, 2 * 32) << "a walk over the siblings above for each of the two invalidations";
	// The even siblings at (0, 60..69) lie below A's lower edge (50): none cuts it.
	EXPECT_EQ(host.TakeInvalidateLog(), "(10,10,50,40), (12,10,50,40)");
}

} // namespace
} // namespace PellixTest
