/*
 * Checks a serializer that serves many clients from a single provider timer. Each client's period
 * is rounded up to a multiple of 10 ms, and the provider ticks at the greatest common divisor of
 * those periods. Each tick advances every client's elapsed count and runs the clients that are
 * due, in the order they were added. A manual provider drives time, and each firing is logged as
 * the client's name plus the provider's time.
 */
#include "Pellix/System/CTimerSerializer.h"
#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"
#include "Support/ManualTimerProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

using namespace Pellix;
using PellixTest::CEventRecorder;
using PellixTest::CFunctionCommand;
using PellixTest::CManualTimerProvider;

namespace
{
// Members are destroyed in reverse order, so the serializer goes before the provider it
// unregisters from.
class TimerSerializer : public testing::Test
{
protected:
	// A client that records its name and the provider's time when it fires.
	CFunctionCommand* Client(const std::string& name)
	{
		m_Clients.emplace_back(new CFunctionCommand(
		    [this, name] { m_Recorder.Record(name + std::to_string(m_Provider.GetNow())); }));
		return m_Clients.back().get();
	}

	CManualTimerProvider m_Provider;
	System::CTimerSerializer m_Serializer{&m_Provider};
	CEventRecorder m_Recorder;
	std::vector<std::unique_ptr<CFunctionCommand>> m_Clients;
};
} // namespace

TEST_F(TimerSerializer, PeriodsAreRoundedUpToMultiplesOfTen)
{
	const struct
	{
		int period;
		int rounded;
	} cases[] = {{0, 10}, {-5, 10}, {9, 10}, {10, 10}, {11, 20}, {25, 30}, {2147483647, 2147483640}};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.period);
		EXPECT_EQ(System::CTimerSerializer::RoundPeriod(test.period), test.rounded);
	}

	CFunctionCommand* client = Client("A");
	// 25 rounds to 30, so nothing fires at 29 ms.
	m_Serializer.AddTimer(25, client);
	EXPECT_EQ(m_Serializer.GetBasePeriod(), 30);
	EXPECT_EQ(m_Provider.GetTimerCount(), 1);
	m_Provider.Advance(29);
	EXPECT_EQ(m_Recorder.GetLog(), "");
	m_Provider.Advance(1);
	EXPECT_EQ(m_Recorder.GetLog(), "A30");
}

TEST_F(TimerSerializer, ClientsFireEveryPeriodOnTicksOfTheirGreatestCommonDivisor)
{
	m_Serializer.AddTimer(50, Client("A"));
	m_Serializer.AddTimer(20, Client("B"));
	// gcd(50, 20) = 10, so B fires on every second tick and A on every fifth; at 100 ms A fires
	// first because it was added first.
	EXPECT_EQ(m_Serializer.GetBasePeriod(), 10);
	m_Provider.Advance(100);
	EXPECT_EQ(m_Recorder.GetLog(), "B20, B40, A50, B60, B80, A100, B100");
}

TEST_F(TimerSerializer, TheBaseTimerIsRegisteredAgainOnlyWhenTheBaseChanges)
{
	CFunctionCommand* thirty = Client("A");
	m_Serializer.AddTimer(30, thirty);
	EXPECT_EQ(m_Provider.GetAddCount(), 1);
	// 45 rounds to 50 and gcd(30, 50) = 10, so the base changes; 15 rounds to 20 and gcd(10, 20)
	// stays 10, so no new registration is made.
	m_Serializer.AddTimer(45, Client("B"));
	EXPECT_EQ(m_Serializer.GetBasePeriod(), 10);
	EXPECT_EQ(m_Provider.GetAddCount(), 2);
	m_Serializer.AddTimer(15, Client("C"));
	EXPECT_EQ(m_Provider.GetAddCount(), 2) << "base unchanged";

	Core::ICommand* pointer = thirty;
	m_Serializer.RemoveTimer(pointer, false);
	EXPECT_EQ(m_Serializer.GetBasePeriod(), 10) << "gcd of 50 and 20";
	EXPECT_EQ(m_Provider.GetAddCount(), 2);
	pointer = m_Clients[2].get();
	m_Serializer.RemoveTimer(pointer, false);
	EXPECT_EQ(m_Serializer.GetBasePeriod(), 50);
	EXPECT_EQ(m_Provider.GetAddCount(), 3);
	EXPECT_EQ(m_Provider.GetTimerCount(), 1);

	pointer = m_Clients[1].get();
	m_Serializer.RemoveTimer(pointer, false);
	// -1 means there is no base: with no clients left, the provider holds no timer.
	EXPECT_EQ(m_Serializer.GetBasePeriod(), -1);
	EXPECT_EQ(m_Provider.GetTimerCount(), 0);
	m_Serializer.AddTimer(20, thirty);
	EXPECT_EQ(m_Serializer.GetBasePeriod(), 20);
	EXPECT_EQ(m_Provider.GetTimerCount(), 1);
}

// A command added twice counts as two clients. A removal takes the earlier one, here the 10 ms
// client, so later firings come at 40 and 60.
TEST_F(TimerSerializer, RemoveTimerRemovesOnlyTheFirstClientOfACommandAddedTwice)
{
	std::atomic<bool> deleted{false};
	Core::ICommand* twice = new CFunctionCommand(
	    [this] { m_Recorder.Record("T" + std::to_string(m_Provider.GetNow())); }, &deleted);
	m_Serializer.AddTimer(10, twice);
	m_Serializer.AddTimer(20, twice);
	m_Provider.Advance(20);
	EXPECT_EQ(m_Recorder.TakeLog(), "T10, T20, T20");
	Core::ICommand* pointer = twice;
	m_Serializer.RemoveTimer(pointer, false);
	EXPECT_EQ(m_Serializer.GetBasePeriod(), 20);
	m_Provider.Advance(40);
	EXPECT_EQ(m_Recorder.TakeLog(), "T40, T60");
	// Passing true deletes the command and sets the passed pointer to null.
	m_Serializer.RemoveTimer(twice, true);
	EXPECT_TRUE(deleted);
	EXPECT_EQ(twice, nullptr);
	EXPECT_EQ(m_Provider.GetTimerCount(), 0);
}

TEST_F(TimerSerializer, ClientsMayAddAndRemoveClientsWhileTheyRunAndRemovedOnesDoNotRun)
{
	CFunctionCommand* removed = Client("Y");
	CFunctionCommand* added = Client("W");
	// Captured by reference, so the lambda sees the pointer assigned here and can remove itself.
	CFunctionCommand* remover = nullptr;
	remover = new CFunctionCommand(
	    [&]
	    {
		    m_Recorder.Record("X");
		    Core::ICommand* pointer = removed;
		    m_Serializer.RemoveTimer(pointer, false);
		    m_Serializer.AddTimer(10, added);
		    // Deletes this very command: nothing of it may be used afterwards.
		    pointer = remover;
		    m_Serializer.RemoveTimer(pointer, true);
	    });
	m_Serializer.AddTimer(10, remover);
	m_Serializer.AddTimer(10, removed);
	m_Serializer.AddTimer(10, Client("Z"));
	m_Provider.Advance(20);
	// Y is removed before its turn in the 10 ms tick and never fires. W is added during that tick
	// and first fires at 20.
	EXPECT_EQ(m_Recorder.GetLog(), "X, Z10, Z20, W20");
}

TEST_F(TimerSerializer, DisablingUnregistersButKeepsTheCounts)
{
	int changes = 0;
	CFunctionCommand changed([&] { ++changes; });
	m_Serializer.GetEnabledChangedEvent().AddListener(&changed);
	CFunctionCommand silent([] {});
	m_Serializer.AddTimer(10, &silent);
	m_Serializer.AddTimer(30, Client("A"));
	m_Provider.Advance(20);
	m_Serializer.Enable(false);
	EXPECT_FALSE(m_Serializer.IsEnabled());
	EXPECT_EQ(m_Provider.GetTimerCount(), 0);
	m_Provider.Advance(100);
	EXPECT_EQ(m_Recorder.GetLog(), "");
	m_Serializer.Enable(false);
	EXPECT_EQ(changes, 1) << "no change, no event";
	m_Serializer.Enable(true);
	EXPECT_EQ(changes, 2);
	// A had counted 20 of its 30 ms when disabled; ten more make it fire at provider time 130.
	m_Provider.Advance(10);
	EXPECT_EQ(m_Recorder.GetLog(), "A130") << "the count went on from 20 ms";

	// Restarted from 0, A is still 10 ms short after 20 ms.
	m_Serializer.ResetElapsedTimes();
	m_Provider.Advance(20);
	EXPECT_EQ(m_Recorder.GetLog(), "A130");
	m_Serializer.GetEnabledChangedEvent().RemoveListener(&changed);
}

// Moving to another provider while disabled re-enables the serializer and registers it only with
// the new provider.
TEST_F(TimerSerializer, SetTimerProviderMovesTheTickAndLeavesTheSerializerEnabled)
{
	m_Serializer.AddTimer(10, Client("A"));
	m_Serializer.Enable(false);
	CManualTimerProvider other;
	m_Serializer.SetTimerProvider(&other);
	EXPECT_TRUE(m_Serializer.IsEnabled());
	EXPECT_EQ(m_Provider.GetTimerCount(), 0);
	EXPECT_EQ(other.GetTimerCount(), 1);
	m_Serializer.SetTimerProvider(&m_Provider);
	EXPECT_EQ(other.GetTimerCount(), 0);
}

TEST(TimerSerializerLifetime, DestroyingTheSerializerUnregistersItsTick)
{
	CManualTimerProvider provider;
	CFunctionCommand client([] {});
	{
		System::CTimerSerializer serializer(&provider);
		serializer.AddTimer(10, &client);
		EXPECT_EQ(provider.GetTimerCount(), 1);
	}
	EXPECT_EQ(provider.GetTimerCount(), 0);
	// Advancing after the destruction reaches nothing of the serializer.
	provider.Advance(50);
}
