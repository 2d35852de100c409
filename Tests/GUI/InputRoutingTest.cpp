// Input of a light-widget tree routed through one host: the hit search, presses, releases and their
// clicks, capture, hover enter and leave, drags, the wheel, keys and the keyboard focus, the host's hit
// test and cursor, and widgets leaving the tree while the router names them.
//
// The tree, in host coordinates: R 200 × 100; A at (10, 10), 50 × 40, with A1 inside at (0, 0),
// 10 × 10; B at (40, 20), 60 × 30, above A, whose painter is never hit; D at (150, 0), 50 × 50,
// disabled, with D1 inside at (10, 10), 10 × 10. Every widget's custom targets log what reaches them in
// the widget's own coordinates ("A:LDown(10,10)").

#include "Pellix/GUI/CLightWidgetRouter.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Pellix/GUI/Private/CTranslatedMouseEvent.h"

#include "Support/EventRecorder.h"
#include "Support/FakeHostWidget.h"
#include "Support/FakePlatformServices.h"
#include "Support/GUIEvents.h"
#include "Support/TestPainter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::GUI::CLightWidgetRouter;
using Pellix::GUI::IEvent;
using Pellix::GUI::IKeyEvent;
using Pellix::GUI::ILightWidget;
using Pellix::GUI::IMouseEvent;
using Pellix::GUI::IMouseWheelEvent;

class CNoHitPainter : public CTestPainter
{
public:
	explicit CNoHitPainter(const C2DPoint& size) : CTestPainter(size, false) {}
	bool HitTest(const C2DPoint&) const override { return false; }
};

// Logs every notification as "name:What(x,y)": the mouse to one log, the keyboard to another.
class CNamedTargets : public virtual Pellix::GUI::IMouseTarget, public virtual Pellix::GUI::IKeyboardTarget
{
public:
	CNamedTargets(std::string name, CEventRecorder& mouse, CEventRecorder& keys)
	    : m_Name(std::move(name)), m_Mouse(&mouse), m_Keys(&keys)
	{
	}

	void OnLeftButtonDown(const IMouseEvent& e) override { Log("LDown", e); }
	void OnLeftButtonUp(const IMouseEvent& e) override { Log("LUp", e); }
	void OnLeftClick(const IMouseEvent& e) override { Log("LClick", e); }
	void OnLeftDoubleClick(const IMouseEvent& e) override { Log("LDouble", e); }
	void OnRightButtonDown(const IMouseEvent& e) override { Log("RDown", e); }
	void OnRightButtonUp(const IMouseEvent& e) override { Log("RUp", e); }
	void OnRightClick(const IMouseEvent& e) override { Log("RClick", e); }
	void OnRightDoubleClick(const IMouseEvent& e) override { Log("RDouble", e); }
	void OnMouseEnter(const IMouseEvent& e) override { Log("Enter", e); }
	void OnMouseMove(const IMouseEvent& e) override { Log("Move", e); }
	void OnMouseHover(const IMouseEvent& e) override { Log("Hover", e); }
	void OnMouseLeave(const IEvent&) override { Log("Leave"); }
	void OnMouseDrag(const IMouseEvent& e) override { Log("Drag", e); }
	void OnMouseWheel(const IMouseWheelEvent& e) override { Log("Wheel(" + std::to_string(e.GetDelta()) + ")"); }

	void OnKeyDown(const IKeyEvent& e) override { Key("KeyDown(" + std::to_string(e.GetKeyCode()) + ")"); }
	void OnKeyUp(const IKeyEvent&) override { Key("KeyUp"); }
	void OnKeyChar(const IKeyEvent&) override { Key("KeyChar"); }
	bool AcceptsKey(const IKeyEvent&) override { return true; }
	void OnFocusGained(const IEvent&) override { Key("Gained"); }
	void OnFocusLost(const IEvent&) override { Key("Lost"); }

private:
	void Log(const std::string& what, const IMouseEvent& e)
	{
		const C2DPoint p = e.GetPosition();
		Log(what + "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")");
	}
	void Log(const std::string& what) { m_Mouse->Record(m_Name + ":" + what); }
	void Key(const std::string& what) { m_Keys->Record(m_Name + ":" + what); }

	std::string m_Name;
	CEventRecorder* m_Mouse;
	CEventRecorder* m_Keys;
};

class CLoggedWidget : public Pellix::GUI::LightWidgets::CGraphicsLightWidget
{
public:
	CLoggedWidget(const std::string& name, CEventRecorder& log, CEventRecorder& keys, int x, int y, int width,
	              int height, bool hit = true)
	    : CGraphicsLightWidget(hit ? new CTestPainter(C2DPoint(width, height), true)
	                               : new CNoHitPainter(C2DPoint(width, height)),
	                           true),
	      m_Targets(name, log, keys)
	{
		SetPosition(C2DPoint(x, y));
	}
	Pellix::GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_Targets; }
	Pellix::GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_Targets; }

private:
	CNamedTargets m_Targets;
};

// A host whose mouse sensitivity the test switches.
class CSensitiveHost : public CFakeHostWidget
{
public:
	void SetMouseSensitive(bool sensitive) override { m_Sensitive = sensitive; }
	bool IsMouseSensitive() const override { return m_Sensitive; }

private:
	bool m_Sensitive = true;
};

// The tree of the header, its host and its router. The host echoes its native focus to the router.
struct CRoutedTree
{
	explicit CRoutedTree(bool rootHit = true)
	    : root(new CLoggedWidget("R", log, keys, 0, 0, 200, 100, rootHit)), router(host, root.get())
	{
		host.SetFocusTarget(&router.GetKeyboardTarget());
		A = Add(*root, "A", 10, 10, 50, 40);
		A1 = Add(*A, "A1", 0, 0, 10, 10);
		B = Add(*root, "B", 40, 20, 60, 30, false);
		D = Add(*root, "D", 150, 0, 50, 50);
		D->Enable(false);
		D1 = Add(*D, "D1", 10, 10, 10, 10);
	}
	~CRoutedTree()
	{
		root.reset();
		EXPECT_EQ(0, CFakePlatformServices::GetLiveCursors()) << "cursors left alive";
	}

	CLoggedWidget* Add(ILightWidget& parent, const std::string& name, int x, int y, int width, int height,
	                   bool hit = true)
	{
		CLoggedWidget* widget = new CLoggedWidget(name, log, keys, x, y, width, height, hit);
		parent.AddChild(widget, true);
		return widget;
	}
	std::string Name(const ILightWidget* widget) const
	{
		const std::pair<const ILightWidget*, const char*> names[] = {
		    {root.get(), "R"}, {A, "A"}, {A1, "A1"}, {B, "B"}, {D, "D"}, {D1, "D1"}, {nullptr, "none"}};
		for (const auto& entry : names)
			if (entry.first == widget)
				return entry.second;
		return "?";
	}
	std::string Found(int x, int y) { return Name(CLightWidgetRouter::FindWidgetAt(*root, C2DPoint(x, y))); }
	ILightWidget* Hovered() { return router.GetMouseTarget().GetHoveredWidget(); }
	// The widgets that show the pointer over them, "R A".
	std::string LookingHovered() const
	{
		std::string names;
		for (const CLoggedWidget* widget : {root.get(), A, A1, B, D, D1})
		{
			if (widget != nullptr && widget->IsMouseOver())
				names += (names.empty() ? "" : " ") + Name(widget);
		}
		return names;
	}

	CFakePlatformServices services;
	CEventRecorder log;
	CEventRecorder keys;
	CSensitiveHost host;
	std::unique_ptr<CLoggedWidget> root;
	CLightWidgetRouter router;
	CLoggedWidget* A = nullptr;
	CLoggedWidget* A1 = nullptr;
	CLoggedWidget* B = nullptr;
	CLoggedWidget* D = nullptr;
	CLoggedWidget* D1 = nullptr;
};

TEST(InputRouting, HitSearchFindsTheDeepestTopmostWidgetWhosePainterIsHit)
{
	struct SCase
	{
		int x, y;
		const char* found;
	} const cases[] = {
	    {10, 10, "A1"},  // a child's left and top edges are inside it
	    {20, 20, "A"},   // right of A1's last column
	    {59, 49, "A"},   // B above covers the point but its painter is not hit
	    {60, 30, "R"},   // A's right edge is outside A
	    {160, 10, "D1"}, // a disabled widget's child
	    {155, 5, "R"},   // the disabled widget itself is never found
	    {200, 50, "none"},
	};
	CRoutedTree tree;
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
		EXPECT_EQ(c.found, tree.Found(c.x, c.y));
		EXPECT_EQ(std::string(c.found) != "none", tree.router.HitTest(C2DPoint(c.x, c.y)));
	}

	// Of two overlapping siblings whose painters are hit, the upper one wins.
	ILightWidget* C = tree.Add(*tree.root, "C", 50, 40, 20, 20);
	EXPECT_EQ(C, CLightWidgetRouter::FindWidgetAt(*tree.root, C2DPoint(55, 45)));

	tree.A->SetVisible(false);
	EXPECT_EQ("R", tree.Found(20, 20));
	tree.A->SetVisible(true);
	tree.A->SetMouseSensitive(false);
	EXPECT_EQ("R", tree.Found(20, 20));
	EXPECT_EQ("A1", tree.Found(10, 10));

	tree.host.SetMouseSensitive(false);
	for (const SCase& c : cases)
		EXPECT_FALSE(tree.router.HitTest(C2DPoint(c.x, c.y)));

	// A hidden host hides the whole tree.
	tree.host.SetMouseSensitive(true);
	tree.host.SetShown(false);
	EXPECT_EQ("none", tree.Found(20, 20));
}

// One notification to the mouse router: the kind, the position in host coordinates and the buttons
// still down afterwards (bit 0 left, bit 1 right).
struct SInput
{
	enum EKind
	{
		Enter,
		Move,
		Hover,
		Leave,
		LDown,
		LUp,
		LClick,
		LDouble,
		RDown,
		RUp,
		Drag,
	} kind;
	int x, y;
	unsigned buttons;
};

void Send(Pellix::GUI::IMouseTarget& target, const SInput& input)
{
	const CTestMouseEvent e(input.x, input.y, input.buttons);
	switch (input.kind)
	{
	case SInput::Enter: target.OnMouseEnter(e); break;
	case SInput::Move: target.OnMouseMove(e); break;
	case SInput::Hover: target.OnMouseHover(e); break;
	case SInput::Leave: target.OnMouseLeave(CTestEvent()); break;
	case SInput::LDown: target.OnLeftButtonDown(e); break;
	case SInput::LUp: target.OnLeftButtonUp(e); break;
	case SInput::LClick: target.OnLeftClick(e); break;
	case SInput::LDouble: target.OnLeftDoubleClick(e); break;
	case SInput::RDown: target.OnRightButtonDown(e); break;
	case SInput::RUp: target.OnRightButtonUp(e); break;
	case SInput::Drag: target.OnMouseDrag(e); break;
	}
}

TEST(InputRouting, MouseNotificationsReachTheRightWidgetInItsOwnCoordinates)
{
	// After the inputs: the capture, the widget the router takes as hovered, and the widgets that show
	// the pointer over them.
	struct SCase
	{
		const char* name;
		bool rootHit;
		std::vector<SInput> inputs;
		const char* log;
		const char* captureAfter;
		const char* hoveredAfter;
		const char* lookingHoveredAfter;
	} const cases[] = {
	    {"moving from A onto R: A leaves, R enters without a move", true,
	     {{SInput::Enter, 20, 20, 0}, {SInput::Move, 20, 20, 0}, {SInput::Move, 120, 60, 0}},
	     "A:Enter(10,10), A:Move(10,10), A:Leave, R:Enter(120,60)", "none", "R", "R"},
	    {"the first move over a widget is an enter", true,
	     {{SInput::Move, 20, 20, 0}, {SInput::Move, 21, 20, 0}}, "A:Enter(10,10), A:Move(11,10)", "none", "A",
	     "A"},
	    {"press on A, release elsewhere: A gets the release and the click; the platform's click is ignored",
	     true, {{SInput::LDown, 20, 20, 1}, {SInput::LUp, 120, 60, 0}, {SInput::LClick, 120, 60, 0}},
	     "A:LDown(10,10), A:LUp(110,50), A:LClick(110,50)", "none", "A", "A"},
	    {"dragging the capture out of its painter and back in", true,
	     {{SInput::Enter, 20, 20, 0},
	      {SInput::LDown, 20, 20, 1},
	      {SInput::Drag, 100, 60, 1},
	      {SInput::Drag, 30, 30, 1}},
	     "A:Enter(10,10), A:LDown(10,10), A:Drag(90,50), A:Leave, A:Enter(20,20), A:Drag(20,20)", "A", "A",
	     "A"},
	    {"a press without a move makes the widget hovered: dragged out, it leaves and stays out", true,
	     {{SInput::LDown, 20, 20, 1}, {SInput::Drag, 100, 60, 1}, {SInput::LUp, 100, 60, 0}},
	     "A:LDown(10,10), A:Drag(90,50), A:Leave, A:LUp(90,50), A:LClick(90,50)", "none", "none", ""},
	    {"a press on another widget than the hovered one: that one leaves first", true,
	     {{SInput::Enter, 20, 20, 0}, {SInput::LDown, 120, 60, 1}},
	     "A:Enter(10,10), A:Leave, R:LDown(120,60)", "R", "R", "R"},
	    {"a second button pressed off the capture marks it hovered; the next drag takes it off again", true,
	     {{SInput::LDown, 20, 20, 1},
	      {SInput::Drag, 100, 60, 1},
	      {SInput::RDown, 100, 60, 3},
	      {SInput::Drag, 101, 60, 3}},
	     "A:LDown(10,10), A:Drag(90,50), A:Leave, A:RDown(90,50), A:Drag(91,50), A:Leave", "A", "none", ""},
	    {"the left release keeps the capture while the right button is down", true,
	     {{SInput::LDown, 20, 20, 1}, {SInput::RDown, 20, 20, 3}, {SInput::LUp, 20, 20, 2}},
	     "A:LDown(10,10), A:RDown(10,10), A:LUp(10,10), A:LClick(10,10)", "A", "A", "A"},
	    {"the last release lets the capture go", true,
	     {{SInput::LDown, 20, 20, 1}, {SInput::RDown, 20, 20, 3}, {SInput::LUp, 20, 20, 2}, {SInput::RUp, 20, 20, 0}},
	     "A:LDown(10,10), A:RDown(10,10), A:LUp(10,10), A:LClick(10,10), A:RUp(10,10), A:RClick(10,10)",
	     "none", "A", "A"},
	    {"a press on nothing captures nothing; the release goes where it is, without a click", false,
	     {{SInput::LDown, 60, 30, 1}, {SInput::LUp, 20, 20, 0}}, "A:LUp(10,10)", "none", "none", ""},
	    {"a move of the capture away from its painter: a leave, then moves it is not hovered by", true,
	     {{SInput::LDown, 20, 20, 0}, {SInput::Move, 120, 60, 0}, {SInput::Move, 121, 60, 0}},
	     "A:LDown(10,10), A:Leave, A:Move(110,50), A:Move(111,50)", "A", "none", ""},
	    {"a drag without a capture goes nowhere", true, {{SInput::Drag, 20, 20, 1}}, "", "none", "none", ""},
	    {"a double click goes to the widget pressed", true, {{SInput::LDouble, 20, 20, 0}}, "A:LDouble(10,10)",
	     "none", "none", ""},
	    {"hover and leave", true,
	     {{SInput::Enter, 12, 13, 0}, {SInput::Hover, 12, 13, 0}, {SInput::Leave, 0, 0, 0}, {SInput::Leave, 0, 0, 0}},
	     "A1:Enter(2,3), A1:Hover(2,3), A1:Leave", "none", "none", ""},
	    // The platform sends its enter only after its leave, which took the pointer off every widget.
	    {"the platform's enter forgets the hovered widget without a leave", true,
	     {{SInput::Enter, 20, 20, 0}, {SInput::Enter, 120, 60, 0}}, "A:Enter(10,10), R:Enter(120,60)", "none",
	     "R", "R A"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CRoutedTree tree(c.rootHit);
		for (const SInput& input : c.inputs)
			Send(tree.router.GetMouseTarget(), input);
		EXPECT_EQ(c.log, tree.log.TakeLog());
		EXPECT_EQ(c.captureAfter, tree.Name(tree.router.GetInputManager().GetCapture()));
		EXPECT_EQ(c.hoveredAfter, tree.Name(tree.Hovered()));
		EXPECT_EQ(c.lookingHoveredAfter, tree.LookingHovered());
	}
}

TEST(InputRouting, TheHostCursorIsTheHoveredWidgets)
{
	CRoutedTree tree;
	EXPECT_EQ(nullptr, tree.router.GetCursor());
	tree.router.GetMouseTarget().OnMouseEnter(CTestMouseEvent(20, 20));
	EXPECT_EQ(tree.A->GetCursor(), tree.router.GetCursor());
	tree.router.GetMouseTarget().OnMouseMove(CTestMouseEvent(120, 60));
	EXPECT_EQ(tree.root->GetCursor(), tree.router.GetCursor());
	tree.router.GetMouseTarget().OnMouseLeave(CTestEvent());
	EXPECT_EQ(nullptr, tree.router.GetCursor());
}

TEST(InputRouting, FocusFollowsTheWidgetsAndTheHostsNativeFocus)
{
	CRoutedTree tree;
	Pellix::GUI::IInputManager& manager = tree.router.GetInputManager();

	tree.A->SetFocus(true);
	EXPECT_TRUE(tree.host.HasFocus());
	EXPECT_EQ("A:Gained", tree.keys.TakeLog());
	EXPECT_EQ(2, tree.A->GetWidgetState().GetValue());

	// The host already has the native focus: the widget gains it again, nobody loses it.
	tree.A->SetFocus(true);
	EXPECT_EQ("A:Gained", tree.keys.TakeLog());

	tree.B->SetFocus(true);
	EXPECT_EQ("A:Lost, B:Gained", tree.keys.TakeLog());

	tree.host.SetFocus(false);
	EXPECT_EQ("B:Lost", tree.keys.TakeLog());
	EXPECT_EQ(nullptr, manager.GetFocus());

	tree.A->SetFocus(true);
	tree.keys.Clear();
	tree.B->SetFocus(false);
	EXPECT_EQ("", tree.keys.TakeLog());
	EXPECT_EQ(tree.A, manager.GetFocus());

	// Giving the focus to nobody gives up the native focus.
	manager.SetFocus(nullptr);
	EXPECT_FALSE(tree.host.HasFocus());
	EXPECT_EQ("A:Lost", tree.keys.TakeLog());
}

TEST(InputRouting, KeysAndTheWheelGoToTheFocusAndAreDeclinedOrDroppedWithout)
{
	CRoutedTree tree;
	Pellix::GUI::IKeyboardTarget& router = tree.router.GetKeyboardTarget();
	const CTestKeyEvent key(Pellix::GUI::kKeyReturn);

	EXPECT_FALSE(router.AcceptsKey(key));
	router.OnKeyDown(key);
	tree.router.GetMouseTarget().OnMouseWheel(CTestWheelEvent(3));
	EXPECT_EQ("", tree.keys.TakeLog() + tree.log.TakeLog());

	tree.A->SetFocus(true);
	tree.keys.Clear();
	EXPECT_TRUE(router.AcceptsKey(key));
	router.OnKeyDown(key);
	// The wheel goes to the focus wherever the pointer is.
	tree.router.GetMouseTarget().OnMouseWheel(CTestWheelEvent(3));
	EXPECT_EQ("A:KeyDown(1)", tree.keys.TakeLog());
	EXPECT_EQ("A:Wheel(3)", tree.log.TakeLog());
}

TEST(InputRouting, CaptureQueries)
{
	CRoutedTree tree;
	Pellix::GUI::IInputManager& manager = tree.router.GetInputManager();
	EXPECT_TRUE(manager.IsCapturing(nullptr));
	EXPECT_FALSE(manager.IsCapturing(tree.A));
	EXPECT_EQ(nullptr, manager.SetCapture(tree.A));
	EXPECT_FALSE(manager.IsCapturing(nullptr));
	EXPECT_TRUE(manager.IsCapturing(tree.A));
	EXPECT_EQ(tree.A, manager.SetCapture(nullptr));
}

// A1 is under the pointer, pressed (so captured) and focused; the logs start empty.
void HoldA1(CRoutedTree& tree)
{
	tree.router.GetMouseTarget().OnMouseMove(CTestMouseEvent(12, 13));
	tree.router.GetMouseTarget().OnLeftButtonDown(CTestMouseEvent(12, 13, 1));
	ASSERT_EQ(tree.A1, tree.router.GetInputManager().GetFocus());
	ASSERT_EQ(tree.A1, tree.router.GetInputManager().GetCapture());
	ASSERT_EQ(tree.A1, tree.Hovered());
	tree.log.Clear();
	tree.keys.Clear();
}

// Every kind of input, so that nothing the router still names goes unused.
void SendEverything(CRoutedTree& tree)
{
	for (const SInput& input : std::vector<SInput>{{SInput::Drag, 20, 20, 1},
	                                                {SInput::LUp, 120, 60, 0},
	                                                {SInput::Enter, 120, 60, 0},
	                                                {SInput::Move, 120, 60, 0},
	                                                {SInput::Hover, 120, 60, 0},
	                                                {SInput::LDown, 120, 60, 1},
	                                                {SInput::Drag, 121, 60, 1},
	                                                {SInput::LUp, 121, 60, 0},
	                                                {SInput::Leave, 0, 0, 0}})
		Send(tree.router.GetMouseTarget(), input);
	tree.router.GetMouseTarget().OnMouseWheel(CTestWheelEvent(3));
	const CTestKeyEvent key(Pellix::GUI::kKeyReturn);
	if (tree.router.GetKeyboardTarget().AcceptsKey(key))
		tree.router.GetKeyboardTarget().OnKeyDown(key);
}

TEST(InputRouting, AWidgetLeavingTheTreeIsForgottenAsFocusCaptureAndHoverWithoutBeingTold)
{
	// How A1 leaves, alone or with A; the widget returned is taken out but alive, and the case owns it.
	// The pointers of what is destroyed are cleared.
	struct SCase
	{
		const char* name;
		std::function<ILightWidget*(CRoutedTree&)> leave;
	} const cases[] = {
	    {"A1 taken out of A",
	     [](CRoutedTree& t)
	     {
		     t.A->RemoveChild(t.A1);
		     return std::exchange(t.A1, nullptr);
	     }},
	    {"A taken out of the root, A1 with it",
	     [](CRoutedTree& t)
	     {
		     t.root->RemoveChild(t.A);
		     t.A1 = nullptr;
		     return std::exchange(t.A, nullptr);
	     }},
	    {"A1 moved into a widget outside the tree",
	     [](CRoutedTree& t)
	     {
		     ILightWidget* outside = new CLoggedWidget("O", t.log, t.keys, 0, 0, 20, 20);
		     t.A1->SetParent(outside, true);
		     t.A1 = nullptr;
		     return outside;
	     }},
	    {"A1 moved onto B, in the same tree",
	     [](CRoutedTree& t)
	     {
		     t.A1->SetParent(t.B, true);
		     return nullptr;
	     }},
	    {"A1 taken out of A and destroyed",
	     [](CRoutedTree& t)
	     {
		     t.A->RemoveChild(t.A1);
		     delete std::exchange(t.A1, nullptr);
		     return nullptr;
	     }},
	    {"A taken out of the root and destroyed, A1 with it",
	     [](CRoutedTree& t)
	     {
		     t.root->RemoveChild(t.A);
		     delete std::exchange(t.A, nullptr);
		     t.A1 = nullptr;
		     return nullptr;
	     }},
	    {"A's children removed, which destroys A1",
	     [](CRoutedTree& t)
	     {
		     t.A->RemoveAllChildren();
		     t.A1 = nullptr;
		     return nullptr;
	     }},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CRoutedTree tree;
		HoldA1(tree);
		const std::unique_ptr<ILightWidget> out(c.leave(tree));
		EXPECT_EQ("", tree.log.TakeLog() + tree.keys.TakeLog());
		EXPECT_EQ(nullptr, tree.router.GetInputManager().GetFocus());
		EXPECT_EQ(nullptr, tree.router.GetInputManager().GetCapture());
		EXPECT_EQ(nullptr, tree.Hovered());

		// Only the widgets still in the tree hear from the router: no drag and no click for what was
		// captured, no focus loss for what had the focus.
		SendEverything(tree);
		EXPECT_EQ("R:LUp(120,60), R:Enter(120,60), R:Move(120,60), R:Hover(120,60), R:LDown(120,60), "
		          "R:Drag(121,60), R:LUp(121,60), R:LClick(121,60), R:Leave, R:Wheel(3)",
		          tree.log.TakeLog());
		EXPECT_EQ("R:Gained, R:KeyDown(1)", tree.keys.TakeLog());
	}
}

TEST(InputRouting, RestackingOrReowningAWidgetKeepsItsFocusCaptureAndHover)
{
	CRoutedTree tree;
	HoldA1(tree);
	tree.A1->BringToFront();
	tree.A->BringToFront();
	tree.A->AddChild(tree.A1, false);
	tree.A->AddChild(tree.A1, true);
	EXPECT_EQ(tree.A1, tree.router.GetInputManager().GetFocus());
	EXPECT_EQ(tree.A1, tree.router.GetInputManager().GetCapture());
	EXPECT_EQ(tree.A1, tree.Hovered());
	EXPECT_EQ("", tree.log.TakeLog() + tree.keys.TakeLog());
}

TEST(InputRouting, ARootThatLeavesTheRouterTakesNoMoreInput)
{
	CFakeHostWidget otherHost;
	struct SCase
	{
		const char* name;
		std::function<void(CRoutedTree&)> leave;
	} const cases[] = {
	    {"the tree destroyed", [](CRoutedTree& t) { t.root.reset(); }},
	    {"the root attached to another host",
	     [&otherHost](CRoutedTree& t) { t.root->AttachToHost(&otherHost, nullptr); }},
	    {"the host letting its tree go before deleting it",
	     [](CRoutedTree& t)
	     {
		     t.router.DetachRoot();
		     EXPECT_EQ(nullptr, t.root->GetHostWidget());
		     EXPECT_EQ(nullptr, t.root->GetInputManager());
		     t.root.reset();
	     }},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CRoutedTree tree;
		HoldA1(tree);
		c.leave(tree);
		EXPECT_EQ("", tree.log.TakeLog() + tree.keys.TakeLog());
		EXPECT_EQ(nullptr, tree.router.GetInputManager().GetFocus());
		EXPECT_EQ(nullptr, tree.router.GetInputManager().GetCapture());
		EXPECT_EQ(nullptr, tree.Hovered());
		EXPECT_FALSE(tree.router.HitTest(C2DPoint(120, 60)));
		EXPECT_EQ(nullptr, tree.router.GetCursor());

		// The host's own teardown (its native focus going, the pointer leaving) and any later input
		// reach nobody.
		tree.host.SetFocus(false);
		SendEverything(tree);
		EXPECT_EQ("", tree.log.TakeLog() + tree.keys.TakeLog());
	}
}

TEST(InputRouting, ARouterGoingFirstLetsItsRootGo)
{
	CFakePlatformServices services;
	CEventRecorder log;
	CEventRecorder keys;
	CSensitiveHost host;
	CLoggedWidget root("R", log, keys, 0, 0, 200, 100);
	{
		CLightWidgetRouter router(host, &root);
		EXPECT_EQ(&host, root.GetHostWidget());
		EXPECT_EQ(&router.GetInputManager(), root.GetInputManager());
		root.SetFocus(true);
		EXPECT_TRUE(root.HasFocus());
	}
	EXPECT_EQ(nullptr, root.GetHostWidget());
	EXPECT_EQ(nullptr, root.GetInputManager());
	EXPECT_FALSE(root.HasFocus());
	// Neither this nor the root's destruction reaches the router that is gone.
	root.SetFocus(true);
	EXPECT_FALSE(root.HasFocus());
}

TEST(InputRouting, ATranslatedEventMovesOnlyThePosition)
{
	const CTestMouseEvent original(12, 13, 2, 1);
	const Pellix::GUI::Private::CTranslatedMouseEvent translated(original, C2DPoint(-10, -10));
	EXPECT_EQ(C2DPoint(2, 3), translated.GetPosition());
	EXPECT_TRUE(translated.IsButtonDown(Pellix::GUI::kButtonRight));
	EXPECT_FALSE(translated.IsButtonDown(Pellix::GUI::kButtonLeft));
	EXPECT_TRUE(translated.IsAnyButtonDown());
	EXPECT_TRUE(translated.IsModifierDown(Pellix::GUI::kModifierOption));
	EXPECT_EQ(&original.GetNativeEvent(), &translated.GetNativeEvent());
	// A new offset moves the position that was read before it.
	Pellix::GUI::Private::CTranslatedMouseEvent moved(original, C2DPoint(-10, -10));
	EXPECT_EQ(C2DPoint(2, 3), moved.GetPosition());
	moved.SetOffset(C2DPoint(1, 2));
	EXPECT_EQ(C2DPoint(13, 15), moved.GetPosition());
}

} // namespace
} // namespace PellixTest
