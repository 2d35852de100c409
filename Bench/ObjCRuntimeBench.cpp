// The object run time and the run loop, each beside its floor:
//   - a message through msg<> with the selector kept (the method cache answers), against a virtual call
//     doing the same work;
//   - 10,000 calls handed to this thread's run loop through the thread invoker and then run by one pass
//     of the loop, against a mutex-guarded deque of the same commands;
//   - 1,000 timers of 10 to 50 ms through the run-loop timer provider over 10 s of the manual clock in
//     1 ms steps, against a priority queue firing the same commands.
// The commands are made per call on both sides, as the invoker's callers make them.

#include "Platform/Pellix/GUI/COSXThreadInvoker.h"
#include "Platform/Pellix/GUI/COSXTimerProvider.h"
#include "StandIn/Foundation/Testing.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <mutex>
#include <queue>
#include <utility>
#include <vector>

namespace
{

using Pellix::Core::ICommand;

// Divides by iterations × perIteration, giving allocations per command rather than per iteration.
void CountAllocations(benchmark::State& state, long long before, double perIteration = 1.0)
{
	state.counters["allocs/item"] =
	    benchmark::Counter(static_cast<double>(PellixBench::GetAllocationCount() - before) /
	                       (static_cast<double>(state.iterations()) * perIteration));
}

// ---- messages

long s_Counter = 0;

// A plain function with the receiver and selector as its arguments, matching the "v@:" type
// string: void return, an object, a selector.
void Increment(id, SEL)
{
	++s_Counter;
}

class ICounter
{
public:
	virtual void Increment() = 0;
	virtual ~ICounter() = default;
};

class CCounter : public ICounter
{
public:
	void Increment() override { ++s_Counter; }
};

void MessageSend(benchmark::State& state)
{
	// Static, so the class is made and registered once per process even when the benchmark runs
	// several times; a second registration under the same name would fail.
	static const Class s_Class = []
	{
		Class cls = objc_allocateClassPair(objc_getClass("NSObject"), "ObjCRuntimeBench_Counter", 0);
		class_addMethod(cls, sel_registerName("increment"), reinterpret_cast<IMP>(&Increment), "v@:");
		objc_registerClassPair(cls);
		return cls;
	}();
	id object = class_createInstance(s_Class, 0);
	// The selector is looked up before the loop, so only the dispatch is timed.
	const SEL increment = sel_registerName("increment");
	benchmark::DoNotOptimize(object);
	for (auto _ : state)
	{
		msg<void>(object, increment);
		benchmark::ClobberMemory();
	}
	CFRelease(object);
}
BENCHMARK(MessageSend);

void FloorVirtualCall(benchmark::State& state)
{
	std::unique_ptr<ICounter> counter(new CCounter());
	ICounter* object = counter.get();
	benchmark::DoNotOptimize(object);
	for (auto _ : state)
	{
		object->Increment();
		benchmark::ClobberMemory();
	}
}
BENCHMARK(FloorVirtualCall);

// ---- calls handed to a thread

constexpr int kCalls = 10000;

class CCountCommand : public ICommand
{
public:
	void Execute() override { ++s_Counter; }
};

void InvokeAsyncAndPump(benchmark::State& state)
{
	Pellix::GUI::COSXThreadInvoker invoker(
	    msg<id>(objc_getClass("NSThread"), sel_registerName("currentThread")));
	// A zero timeout runs one pass without waiting; this first pass drains anything already
	// pending before counting starts.
	CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (int i = 0; i < kCalls; ++i)
			invoker.InvokeAsync(new CCountCommand(), true);
		CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
	}
	CountAllocations(state, before, kCalls);
}
BENCHMARK(InvokeAsyncAndPump)->Unit(benchmark::kMicrosecond);

void FloorMutexDeque(benchmark::State& state)
{
	std::mutex lock;
	std::deque<std::pair<ICommand*, bool>> queue;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		for (int i = 0; i < kCalls; ++i)
		{
			ICommand* command = new CCountCommand();
			std::lock_guard<std::mutex> guard(lock);
			queue.emplace_back(command, true);
		}
		// Each command is popped under the lock and executed with the lock released, then deleted
		// when its flag is set.
		for (;;)
		{
			std::pair<ICommand*, bool> call;
			{
				std::lock_guard<std::mutex> guard(lock);
				if (queue.empty())
					break;
				call = queue.front();
				queue.pop_front();
			}
			call.first->Execute();
			if (call.second)
				delete call.first;
		}
	}
	CountAllocations(state, before, kCalls);
}
BENCHMARK(FloorMutexDeque)->Unit(benchmark::kMicrosecond);

// ---- timers

constexpr int kTimers = 1000;
constexpr int kSteps = 10000;

// Periods run from 10 to 50 ms, for example timer 45 gets 10 + 4 = 14.
int PeriodOf(int timer)
{
	return 10 + timer % 41;
}

void RunLoopTimers(benchmark::State& state)
{
	// The manual clock moves only through Advance, so every iteration sees the same 10,000 steps
	// of 1 ms.
	StandIn::Foundation::Testing::Clock::UseManual();
	std::vector<std::unique_ptr<CCountCommand>> commands;
	for (int i = 0; i < kTimers; ++i)
		commands.emplace_back(new CCountCommand());
	std::unique_ptr<Pellix::GUI::COSXTimerProvider> provider;
	long long allocations = 0;
	long fired = 0;
	for (auto _ : state)
	{
		// Making the provider and adding the timers are left out of the time and of the allocation
		// count.
		state.PauseTiming();
		provider.reset(new Pellix::GUI::COSXTimerProvider(CFRunLoopGetCurrent()));
		for (int i = 0; i < kTimers; ++i)
			provider->AddTimer(PeriodOf(i), commands[i].get());
		// s_Counter is shared with the other benchmarks, so fires are measured as a difference.
		const long start = s_Counter;
		const long long before = PellixBench::GetAllocationCount();
		state.ResumeTiming();
		for (int step = 0; step < kSteps; ++step)
		{
			StandIn::Foundation::Testing::Clock::Advance(0.001);
			CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
		}
		state.PauseTiming();
		allocations += PellixBench::GetAllocationCount() - before;
		fired += s_Counter - start;
		state.ResumeTiming();
	}
	state.counters["fires/iter"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
	state.counters["allocs/step"] =
	    static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kSteps);
	// The provider is destroyed while the manual clock is still in use.
	provider.reset();
	StandIn::Foundation::Testing::Clock::UseSystem();
}
BENCHMARK(RunLoopTimers)->Unit(benchmark::kMillisecond);

void FloorPriorityQueue(benchmark::State& state)
{
	std::vector<std::unique_ptr<CCountCommand>> commands;
	for (int i = 0; i < kTimers; ++i)
		commands.emplace_back(new CCountCommand());
	typedef std::pair<long, int> TEntry;
	long fired = 0;
	for (auto _ : state)
	{
		// A min-heap of (due time, timer index); timer i first comes due at its period.
		std::priority_queue<TEntry, std::vector<TEntry>, std::greater<TEntry>> queue;
		for (int i = 0; i < kTimers; ++i)
			queue.emplace(PeriodOf(i), i);
		const long start = s_Counter;
		for (long now = 1; now <= kSteps; ++now)
		{
			// Every popped entry is pushed back, so the queue never empties; a timer of period 10
			// fires 1,000 times over the 10,000 steps.
			while (queue.top().first <= now)
			{
				const TEntry entry = queue.top();
				queue.pop();
				commands[entry.second]->Execute();
				// The next due time comes from the previous one, not from now, so periods do not
				// drift.
				queue.emplace(entry.first + PeriodOf(entry.second), entry.second);
			}
		}
		fired += s_Counter - start;
	}
	state.counters["fires/iter"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
}
BENCHMARK(FloorPriorityQueue)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
