// The stage of the data-model widget tests: fake platform services, a shown fake host that logs the
// rectangles reaching it, a root of a given size that is hit everywhere and records the input that
// reaches it, and the router that brings mouse and key events to the widget under the pointer, the
// capture or the focus. The widgets under test are added to the root; events are given in host
// coordinates and built here, so a test reads as a sequence of user actions:
//
//     CWidgetTree tree;
//     CMyWidget& widget = tree.Add(new CMyWidget(param), 20, 30);
//     tree.Press(25, 35);
//     tree.Drag(25, 15, kShift);
//     tree.Release(25, 15);
//
// Support/WidgetTest.h makes it a test fixture; benchmarks use it as it is.
#pragma once

#include "Pellix/GUI/CLightWidgetRouter.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"

#include "Support/FakeHostWidget.h"
#include "Support/FakePlatformServices.h"
#include "Support/GUIEvents.h"
#include "Support/RecordingTargets.h"
#include "Support/TestPainter.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace PellixTest
{

// Modifier masks of the built events (bit n is modifier n of the input events).
const unsigned kAlt = 1u;
const unsigned kShift = 2u;
const unsigned kControl = 4u;

// Logs every rectangle as text, or, once logging is off (benchmarks), only counts them and keeps the
// last one, without allocating.
class CWidgetTreeHost : public CFakeHostWidget
{
public:
	void SetLogging(bool logging) { m_Logging = logging; }
	int GetInvalidateCount() const { return m_Count; }
	const C2DRectangle& GetLastInvalidated() const { return m_Last; }

	void InvalidateRect(const C2DRectangle& rect) override
	{
		++m_Count;
		// Field by field: the caller has just written the rectangle in parts, and one wide read of it
		// would wait for those writes to reach memory, a cost of this fake that benchmarks would count.
		m_Last.x = rect.x;
		m_Last.y = rect.y;
		m_Last.width = rect.width;
		m_Last.height = rect.height;
		if (m_Logging)
			CFakeHostWidget::InvalidateRect(rect);
	}

private:
	bool m_Logging = true;
	int m_Count = 0;
	C2DRectangle m_Last;
};

// Opaque, hit everywhere; what reaches its own targets is what the widgets above let through.
class CRecordingRoot : public Pellix::GUI::LightWidgets::CGraphicsLightWidget
{
public:
	explicit CRecordingRoot(const Pellix::Core::C2DPoint& size)
	    : CGraphicsLightWidget(new CTestPainter(size, true), true)
	{
	}

	Pellix::GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_Mouse; }
	Pellix::GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_Keys; }

	CRecordingMouseTarget& GetMouse() { return m_Mouse; }
	CRecordingKeyboardTarget& GetKeys() { return m_Keys; }

private:
	CRecordingMouseTarget m_Mouse;
	CRecordingKeyboardTarget m_Keys;
};

class CWidgetTree
{
public:
	typedef Pellix::Core::C2DPoint C2DPoint;
	typedef Pellix::Core::C2DRectangle C2DRectangle;

	explicit CWidgetTree(const C2DPoint& size = C2DPoint(200, 100))
	    : root(new CRecordingRoot(size)), router(host, root.get())
	{
		host.SetSize(size);
		host.SetFocusTarget(&router.GetKeyboardTarget());
	}
	CWidgetTree(const CWidgetTree&) = delete;
	CWidgetTree& operator=(const CWidgetTree&) = delete;
	~CWidgetTree() { DestroyRoot(); }

	// Owned by the root, placed at (x, y) on top of the others. The host's log starts empty after it.
	template <class W> W& Add(W* widget, int x, int y)
	{
		widget->SetPosition(C2DPoint(x, y));
		root->AddChild(widget, true);
		host.TakeInvalidateLog();
		return *widget;
	}
	// Takes a widget out of the tree and destroys it, as a skin being taken down does.
	void Destroy(Pellix::GUI::ILightWidget& widget)
	{
		root->RemoveChild(&widget);
		delete &widget;
	}
	// The whole tree goes, the widgets' state at that moment included.
	void DestroyRoot() { root.reset(); }

	// The mouse, in host coordinates. A press is a left button down, a drag moves with it held.
	void Move(int x, int y, unsigned modifiers = 0)
	{
		Mouse().OnMouseMove(CTestMouseEvent(x, y, 0, modifiers));
	}
	void Press(int x, int y, unsigned modifiers = 0)
	{
		Mouse().OnLeftButtonDown(CTestMouseEvent(x, y, kLeft, modifiers));
	}
	void Drag(int x, int y, unsigned modifiers = 0)
	{
		Mouse().OnMouseDrag(CTestMouseEvent(x, y, kLeft, modifiers));
	}
	void Release(int x, int y, unsigned modifiers = 0)
	{
		Mouse().OnLeftButtonUp(CTestMouseEvent(x, y, 0, modifiers));
	}
	// A press at (x, y), drags through each point relative to it, the release at the last one.
	void DragThrough(int x, int y, std::initializer_list<C2DPoint> offsets, unsigned modifiers = 0)
	{
		Press(x, y, modifiers);
		C2DPoint last(0, 0);
		for (const C2DPoint& offset : offsets)
		{
			Drag(x + offset.x, y + offset.y, modifiers);
			last = offset;
		}
		Release(x + last.x, y + last.y, modifiers);
	}
	void Click(int x, int y, unsigned modifiers = 0)
	{
		Press(x, y, modifiers);
		Release(x, y, modifiers);
	}
	// The second press of a double click arrives only as the double click, then its release.
	void DoubleClick(int x, int y, unsigned modifiers = 0)
	{
		Click(x, y, modifiers);
		Mouse().OnLeftDoubleClick(CTestMouseEvent(x, y, kLeft, modifiers));
		Release(x, y, modifiers);
	}
	void RightPress(int x, int y, unsigned modifiers = 0)
	{
		Mouse().OnRightButtonDown(CTestMouseEvent(x, y, kRight, modifiers));
	}
	void RightRelease(int x, int y, unsigned modifiers = 0)
	{
		Mouse().OnRightButtonUp(CTestMouseEvent(x, y, 0, modifiers));
	}
	// The pointer leaves the host.
	void Leave() { Mouse().OnMouseLeave(CTestEvent("leave")); }
	// To the focus.
	void Wheel(int delta, unsigned modifiers = 0) { Mouse().OnMouseWheel(CTestWheelEvent(delta, modifiers)); }

	// Keys go to the focus; a key down is delivered only when the focus accepts it, as the host does,
	// and the answer is returned. Key codes are those of the platform layer (5 Shift, 7 Up, ...).
	bool KeyDown(int code, char character = 0, unsigned modifiers = 0)
	{
		const CTestKeyEvent event(code, character, modifiers);
		if (!router.GetKeyboardTarget().AcceptsKey(event))
			return false;
		router.GetKeyboardTarget().OnKeyDown(event);
		return true;
	}
	void KeyUp(int code, char character = 0, unsigned modifiers = 0)
	{
		router.GetKeyboardTarget().OnKeyUp(CTestKeyEvent(code, character, modifiers));
	}
	// Null takes the focus away from every widget.
	void Focus(Pellix::GUI::ILightWidget* widget) { router.GetInputManager().SetFocus(widget); }
	// The host's window stops being the key window: the focused widget loses the focus.
	void HostLosesFocus() { host.SetFocus(false); }

	// The rectangles the host was asked to repaint since the last call, "(x,y,w,h), ...".
	std::string TakeInvalidations() { return host.TakeInvalidateLog(); }
	// The mouse events that reached the root since the last call, "LeftButtonDown(25,35), ...".
	std::string TakeRootInput() { return root->GetMouse().TakeLog(); }

	CFakePlatformServices services;
	CWidgetTreeHost host;
	std::unique_ptr<CRecordingRoot> root;
	Pellix::GUI::CLightWidgetRouter router;

private:
	static const unsigned kLeft = 1u << Pellix::GUI::kButtonLeft;
	static const unsigned kRight = 1u << Pellix::GUI::kButtonRight;

	Pellix::GUI::CLightWidgetRouter::CMouseTarget& Mouse() { return router.GetMouseTarget(); }
};

} // namespace PellixTest
