/*
 * Tests CThreadInvokerSerializer, which keeps posted commands and runs them in order at each tick
 * of a timer it registers with its timer provider. The fixture uses a manual provider, so time
 * moves only through Advance, and a queue invoker as target, with a 50 ms refresh time. Start
 * registers the tick, and Stop and destruction remove it; commands may be posted in either state.
 */
#include "Pellix/System/CThreadInvokerSerializer.h"
#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"
#include "Support/ManualTimerProvider.h"
#include "Support/QueueInvoker.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace Pellix;
using PellixTest::CEventRecorder;
using PellixTest::CFunctionCommand;
using PellixTest::CManualTimerProvider;
using PellixTest::CQueueInvoker;

namespace
{
CFunctionCommand* Job(CEventRecorder& recorder, const char* name, std::atomic<bool>* deleted = nullptr)
{
	return new CFunctionCommand([&recorder, name] { recorder.Record(name); }, deleted);
}

class ThreadInvokerSerializer : public testing::Test
{
protected:
	CManualTimerProvider m_Provider;
	CQueueInvoker m_Target;
	// Members are built in declaration order, so the provider and target exist before the
	// serializer takes their addresses; 50 is the refresh time the tests advance by.
	System::CThreadInvokerSerializer m_Serializer{&m_Target, &m_Provider, 50};
	CEventRecorder m_Recorder;
};
} // namespace

TEST_F(ThreadInvokerSerializer, PostedCommandsRunInOrderAtTheNextTickOfARunningSerializer)
{
	m_Serializer.InvokeAsync(Job(m_Recorder, "A"), true);
	// A command posted before Start is kept, but no tick is registered, so advancing time runs
	// nothing.
	m_Provider.Advance(100);
	EXPECT_EQ(m_Recorder.GetLog(), "") << "posted while stopped";
	m_Serializer.Start();
	m_Serializer.InvokeAsync(Job(m_Recorder, "B"), true);
	m_Serializer.InvokeAsync(new CFunctionCommand(
	                             [&]
	                             {
		                             m_Recorder.Record("C");
		                             // A command posted by a running command joins the same batch
		                             // and is logged within the same tick.
		                             m_Serializer.InvokeAsync(Job(m_Recorder, "posted by C"), true);
	                             }),
	                         true);
	// 49 ms is one short of the 50 ms refresh time.
	m_Provider.Advance(49);
	EXPECT_EQ(m_Recorder.GetLog(), "");
	m_Provider.Advance(1);
	EXPECT_EQ(m_Recorder.GetLog(), "A, B, C, posted by C");
}

TEST_F(ThreadInvokerSerializer, StopEndsTheBatchAfterTheCurrentCommand)
{
	m_Serializer.Start();
	m_Serializer.InvokeAsync(new CFunctionCommand(
	                             [&]
	                             {
		                             m_Recorder.Record("A");
		                             m_Serializer.Stop();
	                             }),
	                         true);
	m_Serializer.InvokeAsync(Job(m_Recorder, "B"), true);
	m_Provider.Advance(50);
	EXPECT_EQ(m_Recorder.GetLog(), "A");
	// Stop inside a command ends the batch, removes the registered tick and leaves B queued for
	// the next Start.
	EXPECT_EQ(m_Provider.GetTimerCount(), 0);
	m_Serializer.Start();
	m_Provider.Advance(50);
	EXPECT_EQ(m_Recorder.GetLog(), "A, B");
}

TEST_F(ThreadInvokerSerializer, ClearPendingDeletesOwnedCommandsWithoutRunningThem)
{
	std::atomic<bool> ownedDeleted{false};
	std::atomic<bool> borrowedDeleted{false};
	CFunctionCommand* borrowed = Job(m_Recorder, "borrowed", &borrowedDeleted);
	m_Serializer.Start();
	m_Serializer.InvokeAsync(Job(m_Recorder, "owned", &ownedDeleted), true);
	m_Serializer.InvokeAsync(borrowed, false);
	// Only the owned command is deleted; the borrowed one is left to the caller.
	m_Serializer.ClearPending();
	m_Provider.Advance(50);
	EXPECT_EQ(m_Recorder.GetLog(), "");
	EXPECT_TRUE(ownedDeleted);
	EXPECT_FALSE(borrowedDeleted);
	delete borrowed;
}

TEST_F(ThreadInvokerSerializer, InvokeAndWaitGoesStraightToTheTarget)
{
	m_Serializer.Start();
	m_Serializer.InvokeAsync(Job(m_Recorder, "queued"), true);
	// InvokeAndWait skips the serializer's queue, so "waited" is logged before the tick runs
	// "queued".
	EXPECT_TRUE(m_Serializer.InvokeAndWait(Job(m_Recorder, "waited"), true));
	m_Provider.Advance(50);
	EXPECT_EQ(m_Recorder.GetLog(), "waited, queued");
}

TEST_F(ThreadInvokerSerializer, ANewRefreshTimeReregistersARunningTick)
{
	m_Serializer.SetRefreshTime(20);
	// Setting the refresh time while stopped registers no timer.
	EXPECT_EQ(m_Provider.GetTimerCount(), 0);
	m_Serializer.Start();
	EXPECT_EQ(m_Provider.GetTimerCount(), 1);
	// Changing it while running swaps the tick's period: 29 ms runs nothing and the 30th runs A.
	m_Serializer.SetRefreshTime(30);
	EXPECT_EQ(m_Serializer.GetRefreshTime(), 30);
	m_Serializer.InvokeAsync(Job(m_Recorder, "A"), true);
	m_Provider.Advance(29);
	EXPECT_EQ(m_Recorder.GetLog(), "");
	m_Provider.Advance(1);
	EXPECT_EQ(m_Recorder.GetLog(), "A");
}

TEST(ThreadInvokerSerializerLifetime, DestroyingARunningSerializerUnregistersItsTick)
{
	CManualTimerProvider provider;
	CQueueInvoker target;
	std::atomic<bool> deleted{false};
	{
		System::CThreadInvokerSerializer serializer(&target, &provider, 10);
		serializer.Start();
		serializer.InvokeAsync(new CFunctionCommand([] {}, &deleted), true);
	}
	// Destruction removed the tick and deleted the queued owned command; the later Advance finds
	// no timer to fire.
	EXPECT_EQ(provider.GetTimerCount(), 0);
	EXPECT_TRUE(deleted);
	provider.Advance(50);
}
