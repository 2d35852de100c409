/*
 * Tests the plugin entry point CAUPlugEntry through the host-side open and dispatch calls. A
 * filter hook that throws lets the first test check how each exception type becomes an OSStatus,
 * and that a failed open leaves no unit, no live autorelease pool and no held entry mutex. The
 * remaining tests check that null arguments are refused, that selectors reach the instance and the
 * MIDI dispatcher, that each call drops its pool, and which version number is reported.
 */
#include "TestHost.h"

#include "PellixExt/AUPlugin/CAUPlugEntry.h"

#include "StandIn/Foundation/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace
{
using namespace PellixTest;

// What the filter hook throws, chosen by the test.
enum class EThrow
{
	Int,
	Short,
	BadAlloc,
	Other
};
// Read by ThrowingFilter on each call and set by the test before each open.
EThrow g_Throw = EThrow::Int;

// Never returns. Int and Short throw their own values, BadAlloc throws std::bad_alloc, and Other
// leaves the switch and reaches the runtime_error.
Pellix::Audio::DSP::IFilter* ThrowingFilter()
{
	switch (g_Throw)
	{
	case EThrow::Int:
		throw 1234;
	case EThrow::Short:
		throw static_cast<short>(-77);
	case EThrow::BadAlloc:
		throw std::bad_alloc();
	case EThrow::Other:
		break;
	}
	throw std::runtime_error("no filter");
}

// Only the fourth slot, the one returning an IFilter, is filled, so the open fails when it asks
// for the filter.
const Pellix::Audio::Plugin::SProductHooks g_ThrowingHooks = {nullptr,         nullptr, nullptr,
                                                              &ThrowingFilter, nullptr, nullptr};

TEST(AUPlugEntry, FailedOpenMapsTheExceptionStoresNothingAndTheNextOpenWorks)
{
	const struct
	{
		EThrow thrown;
		OSStatus expected;
	} cases[] = {{EThrow::Int, 1234}, {EThrow::Short, -77}, {EThrow::BadAlloc, -108}, {EThrow::Other, -1}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(static_cast<int>(c.thrown));
		g_Throw = c.thrown;
		// Counted before the hooks scope and compared after it, so a failed open must not leave a
		// pool alive.
		const long poolsBefore = StandIn::Foundation::GetLiveAutoreleasePoolCount();
		{
			Pellix::Audio::Plugin::CScopedProductHooks hooks(&g_ThrowingHooks);
			AUComponentInstance* unit = nullptr;
			EXPECT_EQ(AudioUnitOpen(&CAUPlugEntry, &unit), c.expected);
			EXPECT_EQ(unit, nullptr);
		}
		EXPECT_EQ(StandIn::Foundation::GetLiveAutoreleasePoolCount(), poolsBefore);

		// The entry mutex was released: the next open goes through.
		CProbeProduct product;
		CTestHost host;
		EXPECT_EQ(host.GetOpenStatus(), kStatusNoError);
		EXPECT_NE(GetComponentInstanceStorage(host.Unit()), nullptr);
	}
}

TEST(AUPlugEntry, RefusesNullCallsAndRoutesSelectorsToTheInstance)
{
	CProbeProduct product;
	CTestHost host;
	ASSERT_EQ(host.GetOpenStatus(), kStatusNoError);

	ComponentParameters version{};
	version.m_What = kSelectorVersion;
	// Each of these calls lacks either the parameters or the instance storage, and even an open
	// with one parameter is refused without storage.
	EXPECT_EQ(CAUPlugEntry(&version, nullptr), kStatusBadArgument);
	EXPECT_EQ(CAUPlugEntry(nullptr, GetComponentInstanceStorage(host.Unit())), kStatusBadArgument);
	ComponentParameters open{};
	open.m_What = kSelectorOpen;
	open.m_ParamCount = 1;
	EXPECT_EQ(CAUPlugEntry(&open, nullptr), kStatusBadArgument);

	EXPECT_EQ(AudioUnitGetVersion(host.Unit()), 0x10000);
	ComponentParameters unknown{};
	unknown.m_What = 4711;
	EXPECT_EQ(CAUPlugEntry(&unknown, GetComponentInstanceStorage(host.Unit())), kStatusUnknownSelector);
	// The MIDI selectors reach the MIDI dispatcher, which checks the message.
	EXPECT_EQ(host.MIDI(0x90, 60, 100), kStatusNoError);
	// 0x90 is a MIDI note-on status, but 0x20 lacks the status bit, so the dispatcher rejects it.
	EXPECT_EQ(host.MIDI(0x20, 60, 100), kStatusInvalidParameter);
	EXPECT_EQ(AudioUnitSysEx(host.Unit(), nullptr, 0), kStatusNoError);
}

TEST(AUPlugEntry, EveryCallReleasesItsAutoreleasePool)
{
	CProbeProduct product;
	const long created = StandIn::Foundation::GetCreatedAutoreleasePoolCount();
	{
		CTestHost host;
		host.SetParam(1, 3.0f);
		host.Initialize();
		host.Render(64);
		// Checked while the host still lives: every call so far has already released its pool, and
		// the created count below shows that pools were made.
		EXPECT_EQ(StandIn::Foundation::GetThreadLiveAutoreleasePoolCount(), 0);
	}
	EXPECT_GT(StandIn::Foundation::GetCreatedAutoreleasePoolCount(), created);
	EXPECT_EQ(StandIn::Foundation::GetThreadLiveAutoreleasePoolCount(), 0);
}
TEST(AUPlugEntry, TheVersionIsTheProductsVersion)
{
	// The product is version 3.52: 3 in the high half, 52 in the next byte.
	CTestHost host;
	ASSERT_EQ(host.GetOpenStatus(), kStatusNoError);
	// 3 lands in bits 16 to 23 as 0x03, and 52 lands in bits 8 to 15 as 0x34.
	EXPECT_EQ(AudioUnitGetVersion(host.Unit()), 0x00033400);
}
} // namespace
