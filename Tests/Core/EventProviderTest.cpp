/*
 * Checks CEventProvider and TArgEventProvider. Listeners run in the order they were added, and a
 * duplicate runs once per entry. Removal may delete the command and null the caller's pointer. A
 * pass survives listeners that notify again, add, remove or delete themselves, or destroy the
 * provider. A nested Notify skips any listener that is already running, which stops two events
 * that update each other from recursing. The fixture owns three commands bound to named listeners
 * that log their runs and can perform an extra action.
 */
#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TArgEventProvider.h"
#include "Pellix/CoreUtilities/CCallbackHelper.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Pellix::Core::C2DRectangle;
using Pellix::Core::CEventProvider;
using Pellix::Core::ICommand;
using Pellix::Core::TArgCommand;
using Pellix::Core::TArgEventProvider;
using Pellix::Core::TCommand;
using Pellix::Core::TIArgCommand;

namespace
{

// A named listener that records its runs and can do something more while it runs.
class CListener
{
public:
	CListener(PellixTest::CEventRecorder& recorder, std::string name)
	    : m_Recorder(recorder), m_Name(std::move(name))
	{
	}
	void Run()
	{
		m_Recorder.Record(m_Name);
		if (m_Action)
			m_Action();
	}
	// Returns a new command bound to Run; the caller owns and deletes it.
	ICommand* NewCommand() { return new TCommand<CListener>(this, &CListener::Run); }

	std::function<void()> m_Action;

private:
	PellixTest::CEventRecorder& m_Recorder;
	std::string m_Name;
};

// A command that records its own destruction.
class CTracedCommand : public ICommand
{
public:
	explicit CTracedCommand(PellixTest::CEventRecorder& recorder) : m_Recorder(recorder) {}
	// Logs its deletion, so tests can see whether a remove destroyed it.
	~CTracedCommand() override { m_Recorder.Record("deleted"); }
	void Execute() override { m_Recorder.Record("run"); }

private:
	PellixTest::CEventRecorder& m_Recorder;
};

class EventProvider : public testing::Test
{
protected:
	EventProvider() : m_A(m_Log, "A"), m_B(m_Log, "B"), m_C(m_Log, "C")
	{
		m_CommandA = m_A.NewCommand();
		m_CommandB = m_B.NewCommand();
		m_CommandC = m_C.NewCommand();
	}
	~EventProvider() override
	{
		// Commands are owned by the test; the provider may already be gone.
		delete m_CommandA;
		delete m_CommandB;
		delete m_CommandC;
	}
	void AddAll()
	{
		m_Provider->AddListener(m_CommandA);
		// B is added through the reference overload, A and C through the pointer one.
		m_Provider->AddListener(*m_CommandB);
		m_Provider->AddListener(m_CommandC);
	}

	PellixTest::CEventRecorder m_Log;
	// Held by pointer so that a listener can destroy the provider in the middle of a pass.
	std::unique_ptr<CEventProvider> m_Provider = std::make_unique<CEventProvider>();
	CListener m_A, m_B, m_C;
	ICommand* m_CommandA;
	ICommand* m_CommandB;
	ICommand* m_CommandC;
};

TEST_F(EventProvider, ListenersRunInTheOrderTheyWereAdded)
{
	m_Provider->Notify();
	EXPECT_EQ(m_Log.TakeLog(), "");
	AddAll();
	m_Provider->Notify();
	m_Provider->Notify();
	EXPECT_EQ(m_Log.GetLog(), "A, B, C, A, B, C");
}

TEST_F(EventProvider, ADuplicateRunsTwiceAndOneRemoveTakesOffBoth)
{
	AddAll();
	// A second entry for A runs after C, and the remove that follows takes off both entries.
	m_Provider->AddListener(m_CommandA);
	m_Provider->Notify();
	EXPECT_EQ(m_Log.TakeLog(), "A, B, C, A");

	m_Provider->RemoveListener(static_cast<const ICommand*>(m_CommandA));
	m_Provider->Notify();
	EXPECT_EQ(m_Log.TakeLog(), "B, C");
	ASSERT_NE(m_CommandA, nullptr);
}

TEST_F(EventProvider, DestroyingRemoveDeletesAndNullsWhetherOrNotRegistered)
{
	for (bool registered : {true, false})
	{
		SCOPED_TRACE(registered ? "registered" : "not registered");
		ICommand* command = new CTracedCommand(m_Log);
		if (registered)
			m_Provider->AddListener(command);
		// Deletes the command and nulls the pointer even when it was never added; a null pointer
		// is accepted too.
		m_Provider->RemoveListener(command, true);
		EXPECT_EQ(command, nullptr);
		m_Provider->Notify();
		EXPECT_EQ(m_Log.TakeLog(), "deleted");
	}

	ICommand* none = nullptr;
	m_Provider->RemoveListener(none, true);
	EXPECT_EQ(none, nullptr);
}

TEST_F(EventProvider, NonDestroyingRemoveKeepsTheCommandAndThePointer)
{
	CTracedCommand command(m_Log);
	ICommand* pointer = &command;
	m_Provider->AddListener(pointer);
	// A non-destroying remove leaves the command and the caller's pointer as they were.
	m_Provider->RemoveListener(pointer, false);
	EXPECT_EQ(pointer, &command);
	m_Provider->Notify();
	m_Provider->RemoveListener(&command); // not registered any more: nothing happens
	EXPECT_EQ(m_Log.TakeLog(), "");
}

TEST_F(EventProvider, NestedNotifySkipsTheRunningListenerAndTheOuterPassGoesOn)
{
	AddAll();
	// B notifies again. The nested pass runs A, skips B because it is running, and runs C; the
	// outer pass then runs C, giving "A, B, A, C, C".
	m_B.m_Action = [this] { m_Provider->Notify(); };
	m_Provider->Notify();
	EXPECT_EQ(m_Log.GetLog(), "A, B, A, C, C");
}

TEST_F(EventProvider, TwoValuesUpdatingEachOtherStopInsteadOfRecursing)
{
	CEventProvider other;
	m_Provider->AddListener(m_CommandA);
	other.AddListener(m_CommandB);
	// A notifies other, whose listener B notifies the first provider again. A is still running
	// there and is skipped, so the chain stops after one run each.
	m_A.m_Action = [&other] { other.Notify(); };
	m_B.m_Action = [this] { m_Provider->Notify(); };
	m_Provider->Notify();
	EXPECT_EQ(m_Log.GetLog(), "A, B");
}

TEST_F(EventProvider, AListenerAddedDuringAPassRunsInThatPass)
{
	AddAll();
	// A adds a second entry for itself once, and the new entry runs at the end of the same pass.
	m_A.m_Action = [this]
	{
		m_Provider->AddListener(m_CommandA);
		m_A.m_Action = nullptr;
	};
	m_Provider->Notify();
	EXPECT_EQ(m_Log.GetLog(), "A, B, C, A");
}

TEST_F(EventProvider, AListenerRemovedBeforeItsTurnDoesNotRun)
{
	AddAll();
	// C is removed and deleted before its turn, so the pass stops after B.
	m_A.m_Action = [this] { m_Provider->RemoveListener(m_CommandC, true); };
	m_Provider->Notify();
	EXPECT_EQ(m_Log.TakeLog(), "A, B");
	EXPECT_EQ(m_CommandC, nullptr);
	m_A.m_Action = nullptr;
	m_Provider->Notify();
	EXPECT_EQ(m_Log.TakeLog(), "A, B");
}

TEST_F(EventProvider, AListenerRemovingAndDeletingItselfLetsThePassContinue)
{
	AddAll();
	// B removes and deletes its own command while it runs, and the pass still reaches C.
	m_B.m_Action = [this] { m_Provider->RemoveListener(m_CommandB, true); };
	m_Provider->Notify();
	EXPECT_EQ(m_Log.TakeLog(), "A, B, C");
	EXPECT_EQ(m_CommandB, nullptr);
	m_Provider->Notify();
	EXPECT_EQ(m_Log.TakeLog(), "A, C");
}

TEST_F(EventProvider, RemovalInsideANestedPassIsSafeForTheOuterPass)
{
	AddAll();
	m_B.m_Action = [this]
	{
		m_B.m_Action = nullptr;
		m_Provider->Notify();
	};
	// C runs first inside the nested pass, while B's entry is still running in the outer one.
	m_C.m_Action = [this]
	{
		// C removes both B's entry and its own while the outer pass is still inside B. The outer
		// pass then finds C gone and ends, and later passes run only A.
		m_Provider->RemoveListener(static_cast<const ICommand*>(m_CommandB));
		m_Provider->RemoveListener(static_cast<const ICommand*>(m_CommandC));
	};
	m_Provider->Notify();
	EXPECT_EQ(m_Log.TakeLog(), "A, B, A, C");
	m_Provider->Notify();
	EXPECT_EQ(m_Log.TakeLog(), "A");
}

TEST_F(EventProvider, AListenerMayDestroyTheProviderWhileItRuns)
{
	AddAll();
	// B destroys the provider during the pass, so C never runs.
	m_B.m_Action = [this] { m_Provider.reset(); };
	m_Provider->Notify();
	EXPECT_EQ(m_Log.GetLog(), "A, B");
}

TEST_F(EventProvider, DestroyingTheProviderLeavesItsListenersAlive)
{
	CTracedCommand command(m_Log);
	m_Provider->AddListener(&command);
	// Destroying the provider does not delete its listeners; the command still runs afterwards.
	m_Provider.reset();
	command.Execute();
	EXPECT_EQ(m_Log.GetLog(), "run");
}

TEST_F(EventProvider, CallbackHelperRegistersForItsLifetimeWithoutDeleting)
{
	{
		// The helper adds the command for its own lifetime and removes it, without deleting, at
		// the end of the block. Only the first of the two passes therefore logs A.
		Pellix::CoreUtilities::CCallbackHelper helper(m_Provider.get(), m_CommandA);
		m_Provider->Notify();
	}
	m_Provider->Notify();
	EXPECT_EQ(m_Log.GetLog(), "A");
	m_CommandA->Execute(); // still alive
}

class CRectangleListener
{
public:
	// Stores the address it was given, so the test can check that no listener received a copy.
	void OnInvalidate(const C2DRectangle& area) { m_Seen.push_back(&area); }
	std::vector<const C2DRectangle*> m_Seen;
};

TEST(ArgEventProvider, EveryListenerGetsTheSameArgumentObject)
{
	TArgEventProvider<const C2DRectangle&> provider;
	CRectangleListener first, second;
	TIArgCommand<const C2DRectangle&>* firstCommand =
	    new TArgCommand<CRectangleListener, const C2DRectangle&>(&first, &CRectangleListener::OnInvalidate);
	TArgCommand<CRectangleListener, const C2DRectangle&> secondCommand(&second,
	                                                                   &CRectangleListener::OnInvalidate);
	provider.AddListener(firstCommand);
	provider.AddListener(secondCommand);

	const C2DRectangle area(1, 2, 3, 4);
	provider.Notify(area);
	ASSERT_EQ(first.m_Seen.size(), 1u);
	ASSERT_EQ(second.m_Seen.size(), 1u);
	EXPECT_EQ(first.m_Seen[0], &area);
	EXPECT_EQ(second.m_Seen[0], &area);

	// The destroying remove also works through the argument provider, nulling firstCommand;
	// afterwards only the second listener runs.
	provider.RemoveListener(firstCommand, true);
	EXPECT_EQ(firstCommand, nullptr);
	provider.Notify(area);
	EXPECT_EQ(first.m_Seen.size(), 1u);
	EXPECT_EQ(second.m_Seen.size(), 2u);
}

class CIndexListener
{
public:
	CIndexListener(PellixTest::CEventRecorder& log, TArgEventProvider<int>& provider)
	    : m_Log(log), m_Provider(provider)
	{
	}
	// Notifies the same provider with index - 1, nesting a pass inside the running one until the
	// index reaches 0.
	void OnIndex(int index)
	{
		m_Log.Record("I", index);
		if (index > 0)
			m_Provider.Notify(index - 1);
	}

private:
	PellixTest::CEventRecorder& m_Log;
	TArgEventProvider<int>& m_Provider;
};

TEST(ArgEventProvider, NestedNotifySkipsTheRunningListener)
{
	PellixTest::CEventRecorder log;
	TArgEventProvider<int> provider;
	CIndexListener first(log, provider), second(log, provider);
	TArgCommand<CIndexListener, int> firstCommand(&first, &CIndexListener::OnIndex);
	TArgCommand<CIndexListener, int> secondCommand(&second, &CIndexListener::OnIndex);
	provider.AddListener(firstCommand);
	provider.AddListener(secondCommand);
	provider.Notify(2);
	// first(2) nests second(1), whose own nested call finds both busy; then second(2) nests first(1).
	EXPECT_EQ(log.GetLog(), "I2, I1, I2, I1");
}

} // namespace
