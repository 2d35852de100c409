// Native widgets and windows over the windowing stand-in, for tests: targets that log each call as one
// line of the AppKit test log (CAppKitTest::Log), next to what the logging views write, listeners that
// log an event or the input events a widget passes on, a widget and a window that take those targets
// and a painter, and the window point of a widget point.
//
// Lines of the targets, each after the logger's name and ": ": "LDown", "LUp", "LClick", "LDouble",
// "RDown", "RUp", "RClick", "RDouble", "MouseEnter", "MouseMove", "MouseHover", "MouseLeave", "Drag",
// "Wheel(-1)", "KeyDown(6)", "KeyUp(5)", "KeyChar(0)", "FocusGained", "FocusLost", "OnCreate",
// "OnDestroy", "OnSize(100,50)", "OnMove", "OnEnable(1)", "OnWindowChanged". With the buttons logged,
// a mouse line ends in the left, right and middle button states ("Drag 010").
#pragma once

#include "Pellix/GUI/IInputTargets.h"
#include "Pellix/GUI/IWidgetEventsTarget.h"
#include "Pellix/Graphics/I2DGraphics.h"
#include "Platform/Pellix/GUI/CWidget.h"
#include "Platform/Pellix/GUI/CWindow.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Support/AppKitTest.h"
#include "Support/FunctionCommand.h"

#include <memory>
#include <string>

namespace PellixTest
{

class CLoggingTargets : public virtual Pellix::GUI::IMouseTarget,
                        public virtual Pellix::GUI::IKeyboardTarget,
                        public virtual Pellix::GUI::IWidgetEventsTarget
{
public:
	explicit CLoggingTargets(std::string name = "w") : m_Name(std::move(name)) {}

	bool m_AcceptsKeys = true;
	bool m_AcceptsCreate = true;
	bool m_LogButtons = false;

	void OnLeftButtonDown(const Pellix::GUI::IMouseEvent& e) override { Mouse("LDown", e); }
	void OnLeftButtonUp(const Pellix::GUI::IMouseEvent& e) override { Mouse("LUp", e); }
	void OnLeftClick(const Pellix::GUI::IMouseEvent& e) override { Mouse("LClick", e); }
	void OnLeftDoubleClick(const Pellix::GUI::IMouseEvent& e) override { Mouse("LDouble", e); }
	void OnRightButtonDown(const Pellix::GUI::IMouseEvent& e) override { Mouse("RDown", e); }
	void OnRightButtonUp(const Pellix::GUI::IMouseEvent& e) override { Mouse("RUp", e); }
	void OnRightClick(const Pellix::GUI::IMouseEvent& e) override { Mouse("RClick", e); }
	void OnRightDoubleClick(const Pellix::GUI::IMouseEvent& e) override { Mouse("RDouble", e); }
	void OnMouseEnter(const Pellix::GUI::IMouseEvent& e) override { Mouse("MouseEnter", e); }
	void OnMouseMove(const Pellix::GUI::IMouseEvent& e) override { Mouse("MouseMove", e); }
	void OnMouseHover(const Pellix::GUI::IMouseEvent& e) override { Mouse("MouseHover", e); }
	void OnMouseLeave(const Pellix::GUI::IEvent&) override { Add("MouseLeave"); }
	void OnMouseDrag(const Pellix::GUI::IMouseEvent& e) override { Mouse("Drag", e); }
	void OnMouseWheel(const Pellix::GUI::IMouseWheelEvent& e) override
	{
		Add("Wheel(" + std::to_string(e.GetDelta()) + ")");
	}

	void OnKeyDown(const Pellix::GUI::IKeyEvent& e) override { Key("KeyDown", e); }
	void OnKeyUp(const Pellix::GUI::IKeyEvent& e) override { Key("KeyUp", e); }
	void OnKeyChar(const Pellix::GUI::IKeyEvent& e) override { Key("KeyChar", e); }
	bool AcceptsKey(const Pellix::GUI::IKeyEvent&) override { return m_AcceptsKeys; }
	void OnFocusGained(const Pellix::GUI::IEvent&) override { Add("FocusGained"); }
	void OnFocusLost(const Pellix::GUI::IEvent&) override { Add("FocusLost"); }

	void OnSize(const Pellix::GUI::ISizeEvent& e) override
	{
		Add("OnSize(" + std::to_string(e.GetSize().x) + "," + std::to_string(e.GetSize().y) + ")");
	}
	void OnMove(const Pellix::GUI::IPositionEvent&) override { Add("OnMove"); }
	void OnEnable(const Pellix::GUI::IEnableEvent& e) override
	{
		Add(std::string("OnEnable(") + (e.IsEnabled() ? "1" : "0") + ")");
	}
	void OnUnused(const Pellix::GUI::IEvent&) override { Add("OnUnused"); }
	bool OnCreate(const Pellix::GUI::IWindowCreateEvent&) override
	{
		Add("OnCreate");
		return m_AcceptsCreate;
	}
	void OnDestroy(const Pellix::GUI::IEvent&) override { Add("OnDestroy"); }
	void OnWindowChanged(const Pellix::GUI::IEvent&) override { Add("OnWindowChanged"); }

	void Add(const std::string& line) { CAppKitTest::Log().push_back(m_Name + ": " + line); }

private:
	void Mouse(const char* name, const Pellix::GUI::IMouseEvent& e)
	{
		std::string line = name;
		if (m_LogButtons)
			for (int button = 0; button < 3; ++button)
				line += (button == 0 ? " " : "") + std::string(e.IsButtonDown(button) ? "1" : "0");
		Add(line);
	}
	void Key(const char* name, const Pellix::GUI::IKeyEvent& e)
	{
		Add(std::string(name) + "(" + std::to_string(e.GetKeyCode()) + ")");
	}

	std::string m_Name;
};

// Adds the line to the log whenever the event fires, for as long as the listener lives; the caller
// takes it off the event before it goes when the event outlives it.
inline std::unique_ptr<CFunctionCommand> LogEvent(Pellix::Core::IEventProvider& event, std::string line)
{
	std::unique_ptr<CFunctionCommand> command(
	    new CFunctionCommand([line] { CAppKitTest::Log().push_back(line); }));
	event.AddListener(command.get());
	return command;
}

// Logs the selector of each input event a widget passes on, after the prefix ("input " for an event
// the framework made itself).
class CInputLogger : public Pellix::Core::TIArgCommand<const Pellix::GUI::IEvent&>
{
public:
	explicit CInputLogger(std::string prefix = "") : m_Prefix(std::move(prefix)) {}
	void Execute(const Pellix::GUI::IEvent& event) override
	{
		CAppKitTest::Log().push_back(m_Prefix + "input " + event.GetNativeEvent().GetSelector());
	}

private:
	std::string m_Prefix;
};

// Which targets of a test widget are the logging ones; the others are the widget's own.
enum ETestTargets : unsigned
{
	kNoTargets = 0,
	kMouseTarget = 1,
	kKeyboardTarget = 2,
	kEventsTarget = 4,
	kAllTargets = 7
};

// A plain widget view ("CWidget" under NSView, or under a flipped NSView) in its parent widget.
class CTestWidget : public Pellix::GUI::CWidget
{
public:
	explicit CTestWidget(CLoggingTargets* targets = nullptr, unsigned which = kAllTargets,
	                     Pellix::Graphics::I2DGraphics* painter = nullptr, bool flipped = false)
	    : m_Targets(targets), m_Which(targets != nullptr ? which : kNoTargets), m_Painter(painter),
	      m_Flipped(flipped)
	{
	}
	~CTestWidget() override
	{
		if (m_Deleted != nullptr)
			++*m_Deleted;
	}

	bool CreateNative(Pellix::GUI::IWidget* parent) override
	{
		return CreateIn(parent != nullptr ? static_cast<id>(parent->GetNativeHandle()) : nullptr);
	}
	bool CreateIn(id parent)
	{
		const Class plain = objc_getClass("NSView");
		return CreateNativeView(parent, m_Flipped ? Pellix::GUI::OSXGUIUtils::GetFlippedClass(plain) : plain,
		                        "CWidget");
	}
	Pellix::Graphics::I2DGraphics* GetGraphics() const override { return m_Painter; }
	Pellix::GUI::IMouseTarget* GetMouseTarget() override
	{
		return (m_Which & kMouseTarget) != 0 ? m_Targets : CWidget::GetMouseTarget();
	}
	Pellix::GUI::IKeyboardTarget* GetKeyboardTarget() override
	{
		return (m_Which & kKeyboardTarget) != 0 ? m_Targets : CWidget::GetKeyboardTarget();
	}
	Pellix::GUI::IWidgetEventsTarget* GetEventsTarget() override
	{
		return (m_Which & kEventsTarget) != 0 ? m_Targets : CWidget::GetEventsTarget();
	}

	id View() const { return static_cast<id>(GetNativeHandle()); }
	// Counts the widget's deletion.
	int* m_Deleted = nullptr;

private:
	CLoggingTargets* m_Targets;
	unsigned m_Which;
	Pellix::Graphics::I2DGraphics* m_Painter;
	bool m_Flipped;
};

// A window (titled and closable) or a utility panel made in its parent's window.
class CTestWindow : public Pellix::GUI::CWindow
{
public:
	explicit CTestWindow(bool panel = false, CLoggingTargets* events = nullptr)
	    : m_Panel(panel), m_Events(events)
	{
	}

	bool CreateNative(id parent) override { return m_Panel ? CreatePanel(parent) : CreateWindow(parent); }
	Pellix::GUI::IWidgetEventsTarget* GetEventsTarget() override
	{
		return m_Events != nullptr ? m_Events : CWindow::GetEventsTarget();
	}
	id Window() const { return static_cast<id>(GetNativeHandle()); }

private:
	bool m_Panel;
	CLoggingTargets* m_Events;
};

// The window's base point of a point of the widget (top-left widget coordinates).
inline NSPoint InWindow(const Pellix::GUI::IWidget& widget, const Pellix::Core::C2DPoint& point)
{
	id view = static_cast<id>(widget.GetNativeHandle());
	return msg<NSPoint>(view, Sel("convertPoint:toView:"),
	                    Pellix::GUI::OSXGUIUtils::FlipPointInView(view, point), static_cast<id>(nullptr));
}

} // namespace PellixTest
