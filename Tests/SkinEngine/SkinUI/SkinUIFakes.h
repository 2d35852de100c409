// Recording stand-ins for what the SKIN reader builds and registers: native widgets that log where they
// open and when they go, cells and light widgets that log what the skin UI does to them, commands that
// log whether they ran, and element handlers made of functions. Every fake writes one line per call
// into a shared log, so that a test compares whole sequences.
#pragma once

#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICapture.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/GUI/IWidget.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Pellix/Layout/CGroupLayoutCell.h"
#include "Pellix/Layout/ITableLayoutRow.h"
#include "Pellix/SkinEngine/CSkinParser.h"

#include "Support/FakeHostWidget.h"
#include "Support/TestPainter.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace PellixTest
{

typedef std::vector<std::string> TLog;

// A native object that logs what opens it ("a in native"), where it is stacked ("b above a") and its
// deletion ("delete a").
class CFakeNativeWidget : public CFakeHostWidget, public virtual Pellix::GUI::ICreatableWidget
{
public:
	CFakeNativeWidget(std::string name, TLog& log) : m_Name(std::move(name)), m_Log(&log) {}
	~CFakeNativeWidget() override { m_Log->push_back("delete " + m_Name); }

	bool CreateInLightWidget(Pellix::GUI::ILightWidget* parent) override { return Log("light", parent); }
	bool Create(Pellix::GUI::IWidget* parent) override { return Log("native", parent); }
	bool CreateInWindow(Pellix::GUI::IWindow* parent) override { return Log("window", parent); }
	void PlaceAbove(Pellix::GUI::IWidget* sibling) override
	{
		const CFakeNativeWidget* other = dynamic_cast<CFakeNativeWidget*>(sibling);
		m_Log->push_back(m_Name + " above " + (other != nullptr ? other->m_Name : "?"));
	}
	const std::string& GetName() const { return m_Name; }

	// What the object sees when it opens: set by the test.
	std::function<std::string()> seen;

private:
	bool Log(const char* where, const void* parent)
	{
		m_Log->push_back(m_Name + " in " + where + (parent != nullptr ? "" : " null") +
		                 (seen ? " seeing " + seen() : ""));
		return true;
	}

	std::string m_Name;
	TLog* m_Log;
};

// A command that logs whether it ran ("a ran") or was deleted unrun ("a deleted unrun").
class CLoggedCommand : public Pellix::Core::ICommand
{
public:
	CLoggedCommand(std::string name, TLog& log) : m_Name(std::move(name)), m_Log(&log) {}
	~CLoggedCommand() override
	{
		if (!m_Ran)
			m_Log->push_back(m_Name + " deleted unrun");
	}
	void Execute() override
	{
		m_Ran = true;
		m_Log->push_back(m_Name + " ran");
	}

private:
	std::string m_Name;
	TLog* m_Log;
	bool m_Ran = false;
};

// A group cell that logs "cell a layout on|off", "cell a detach" and "delete cell a".
class CLoggedCell : public Pellix::Layout::CGroupLayoutCell
{
public:
	CLoggedCell(std::string name, TLog& log)
	    : CGroupLayoutCell(0, 0, 0, 0, 0, 0), m_Name(std::move(name)), m_Log(&log)
	{
	}
	~CLoggedCell() override { m_Log->push_back("delete cell " + m_Name); }
	void SetLayoutEnabled(bool enabled) override
	{
		m_Log->push_back("cell " + m_Name + (enabled ? " layout on" : " layout off"));
		CGroupLayoutCell::SetLayoutEnabled(enabled);
	}
	void DetachFromParent() override
	{
		m_Log->push_back("cell " + m_Name + " detach");
		CGroupLayoutCell::DetachFromParent();
	}

private:
	std::string m_Name;
	TLog* m_Log;
};

// A light widget that logs "light a leaves" when it is taken out of its parent and "delete light a".
class CLoggedLightWidget : public Pellix::GUI::LightWidgets::CGraphicsLightWidget
{
public:
	CLoggedLightWidget(std::string name, TLog& log)
	    : CGraphicsLightWidget(new CTestPainter(Pellix::Core::C2DPoint(4, 4), true), true),
	      m_Name(std::move(name)), m_Log(&log)
	{
	}
	~CLoggedLightWidget() override { m_Log->push_back("delete light " + m_Name); }
	// Only the outer call: leaving the parent calls back here through the parent's removal.
	void SetParent(Pellix::GUI::ILightWidget* parent, bool owned) override
	{
		if (parent == nullptr && !m_Leaving)
			m_Log->push_back("light " + m_Name + " leaves");
		const bool leaving = m_Leaving;
		m_Leaving = true;
		CGraphicsLightWidget::SetParent(parent, owned);
		m_Leaving = leaving;
	}

private:
	std::string m_Name;
	TLog* m_Log;
	bool m_Leaving = false;
};

// A row of an enclosing table: logs "remove row a" when its table is asked to remove it.
class CLoggedRow : public Pellix::Layout::ITableLayoutRow
{
public:
	CLoggedRow(std::string name, TLog& log) : m_Name(std::move(name)), m_Log(&log) {}
	void Remove() override { m_Log->push_back("remove row " + m_Name); }

private:
	std::string m_Name;
	TLog* m_Log;
};

// A capture source whose events the test fires directly, also out of turn (an end without start).
class CFakeCaptureSource : public Pellix::Core::IConstCapture
{
public:
	Pellix::Core::IEventProvider& GetCaptureStartedEvent() const override { return m_Started; }
	Pellix::Core::IEventProvider& GetCaptureEndedEvent() const override { return m_Ended; }
	bool IsCapturing() const override { return false; }
	void Start() { m_Started.Notify(); }
	void End() { m_Ended.Notify(); }

private:
	mutable Pellix::Core::CEventProvider m_Started;
	mutable Pellix::Core::CEventProvider m_Ended;
};

// Element handlers made of functions.
class CBeginFunction : public virtual Pellix::SkinEngine::CSkinParser::TBeginCommand
{
public:
	explicit CBeginFunction(std::function<bool(const Pellix::Containers::IConstNamedAttributes&)> run)
	    : m_Run(std::move(run))
	{
	}
	bool Execute(const Pellix::Containers::IConstNamedAttributes& attributes) override
	{
		return m_Run(attributes);
	}

private:
	std::function<bool(const Pellix::Containers::IConstNamedAttributes&)> m_Run;
};

class CEndFunction : public virtual Pellix::SkinEngine::CSkinParser::TEndCommand
{
public:
	explicit CEndFunction(std::function<bool()> run) : m_Run(std::move(run)) {}
	bool Execute() override { return m_Run(); }

private:
	std::function<bool()> m_Run;
};

// Registers an element made of a begin and (when given) an end function.
inline void RegisterElement(Pellix::SkinEngine::CSkinParser& parser, const char* name,
                            std::function<bool(const Pellix::Containers::IConstNamedAttributes&)> begin,
                            std::function<bool()> end = nullptr)
{
	parser.RegisterElementBeginHandler(name, new CBeginFunction(std::move(begin)));
	if (end)
		parser.RegisterElementEndHandler(name, new CEndFunction(std::move(end)));
}

} // namespace PellixTest
