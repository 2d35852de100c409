// The default button of a window: set by the program, then following the buttons' focus changes.

#include "Pellix/GUI/CDefaultButtonManager.h"
#include "Pellix/GUI/IButton.h"

#include "Support/EventRecorder.h"
#include "Support/FakeHostWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace PellixTest
{
namespace
{

using Pellix::Core::ICommand;
using Pellix::GUI::CDefaultButtonManager;

// An event that knows which listeners it holds.
class CCountedEvent : public Pellix::Core::CEventProvider
{
public:
	using CEventProvider::AddListener;
	using CEventProvider::RemoveListener;

	// Every listener is recorded before it is forwarded, so GetListenerCount shows how many
	// commands the button currently holds.
	void AddListener(ICommand* command) override
	{
		m_Listeners.push_back(command);
		CEventProvider::AddListener(command);
	}
	void RemoveListener(ICommand*& command, bool destroy) override
	{
		Forget(command);
		CEventProvider::RemoveListener(command, destroy);
	}
	void RemoveListener(const ICommand* command) override
	{
		Forget(command);
		CEventProvider::RemoveListener(command);
	}
	size_t GetListenerCount() const { return m_Listeners.size(); }

private:
	void Forget(const ICommand* command)
	{
		// Erase-remove drops every entry equal to command, duplicates included.
		m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), command), m_Listeners.end());
	}
	std::vector<const ICommand*> m_Listeners;
};

// Logs its default state as "A:on" and "A:off".
class CFakeButton : public CFakeHostWidget, public virtual Pellix::GUI::IButton
{
public:
	CFakeButton(std::string name, CEventRecorder& log) : m_Name(std::move(name)), m_Log(&log) {}

	// Only logs; the fake keeps no default state, so the log shows exactly which calls the manager
	// made.
	void SetDefault(bool isDefault) override { m_Log->Record(m_Name + (isDefault ? ":on" : ":off")); }
	void Click() override {}
	Pellix::Core::IEventProvider& GetFocusChangedEvent() const override { return m_Focus; }

	void ChangeFocus() { m_Focus.Notify(); }
	size_t GetListenerCount() const { return m_Focus.GetListenerCount(); }

private:
	std::string m_Name;
	CEventRecorder* m_Log;
	mutable CCountedEvent m_Focus;
};

TEST(DefaultButtonManager, TheDefaultMovesFromButtonToButton)
{
	CEventRecorder log;
	CFakeButton A("A", log);
	CFakeButton B("B", log);
	CDefaultButtonManager manager;
	// Setting the current default again turns it off and back on, and setting null tells nobody,
	// so a later default is never followed by an off for the forgotten button.
	struct SCase
	{
		CFakeButton* button;
		const char* log;
	} const cases[] = {
	    {&A, "A:on"},
	    {&B, "A:off, B:on"},
	    {&B, "B:off, B:on"},
	    // Forgotten, but still marked as default.
	    {nullptr, ""},
	    // The forgotten one is not asked to give up its state.
	    {&A, "A:on"},
	};
	for (const SCase& c : cases)
	{
		manager.SetDefaultButton(c.button);
		EXPECT_EQ(c.log, log.TakeLog());
		EXPECT_EQ(c.button, manager.GetDefaultButton());
	}
	// After five sets, each button holds a single listener, so the manager subscribes once per
	// button however often that button is set.
	EXPECT_EQ(1u, A.GetListenerCount());
	EXPECT_EQ(1u, B.GetListenerCount());
}

TEST(DefaultButtonManager, TheButtonWhoseFocusChangedLastIsTheDefault)
{
	CEventRecorder log;
	CFakeButton A("A", log);
	CFakeButton B("B", log);
	CDefaultButtonManager manager;
	manager.SetDefaultButton(&A);
	manager.SetDefaultButton(&B);
	log.Clear();

	// A focus change makes that button the default: first B gives way to A, then A gives way to B.
	A.ChangeFocus();
	B.ChangeFocus();
	EXPECT_EQ("B:off, A:on, A:off, B:on", log.TakeLog());
	EXPECT_EQ(&B, manager.GetDefaultButton());
}

TEST(DefaultButtonManager, DestructionTakesItsCommandsOffTheButtons)
{
	CEventRecorder log;
	CFakeButton A("A", log);
	CFakeButton B("B", log);
	{
		CDefaultButtonManager manager;
		manager.SetDefaultButton(&A);
		manager.SetDefaultButton(&B);
	}
	// The manager's destruction removed its listeners, so a later focus change reaches nothing and
	// logs nothing.
	EXPECT_EQ(0u, A.GetListenerCount());
	EXPECT_EQ(0u, B.GetListenerCount());
	log.Clear();
	A.ChangeFocus();
	EXPECT_EQ("", log.TakeLog());
}

} // namespace
} // namespace PellixTest
