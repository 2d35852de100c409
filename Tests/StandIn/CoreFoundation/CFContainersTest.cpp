#include "StandIn/CoreFoundation/CoreFoundation.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

using StandIn::CoreFoundation::CCFConstantString;
using StandIn::CoreFoundation::ECFArrayValues;
using StandIn::CoreFoundation::GetLiveObjectCount;

class CFContainers : public ::testing::Test
{
protected:
	void SetUp() override { m_LiveAtStart = GetLiveObjectCount(); }
	void TearDown() override { EXPECT_EQ(GetLiveObjectCount(), m_LiveAtStart); }

private:
	long m_LiveAtStart = 0;
};

TEST_F(CFContainers, ADictionaryHoldsOneReferenceToEachKeyAndValueAndDropsThemExactly)
{
	CFDictionaryHandle dictionary = CFDictionaryCreateMutable();
	CFStringHandle key = CFStringCreateWithCString("NRV_PluginState");
	CFDataHandle first = CFDataCreate(nullptr, 0);
	CFDataHandle second = CFDataCreate(nullptr, 0);

	EXPECT_TRUE(CFDictionarySetValue(dictionary, key, first));
	// A count of 2 means the creator's reference plus the one the dictionary took.
	EXPECT_EQ(CFGetRetainCount(key), 2);
	EXPECT_EQ(CFGetRetainCount(first), 2);

	// Replacing keeps the key once and gives back the old value's reference.
	EXPECT_TRUE(CFDictionarySetValue(dictionary, key, second));
	EXPECT_EQ(CFDictionaryGetCount(dictionary), 1);
	EXPECT_EQ(CFGetRetainCount(key), 2);
	// Replacing a value releases the old one back to the creator's single reference.
	EXPECT_EQ(CFGetRetainCount(first), 1);
	EXPECT_EQ(CFGetRetainCount(second), 2);

	// Setting the value it already holds must not free it on the way.
	EXPECT_TRUE(CFDictionarySetValue(dictionary, key, second));
	// The count stays at 2, not 3, so setting the same value keeps no extra reference.
	EXPECT_EQ(CFGetRetainCount(second), 2);

	// Lookup is by text, not by key object.
	CFStringHandle sameText = CFStringCreateWithCString("NRV_PluginState");
	CFTypeHandle found = nullptr;
	EXPECT_TRUE(CFDictionaryGetValueIfPresent(dictionary, sameText, &found));
	EXPECT_EQ(found, second);
	EXPECT_EQ(CFGetRetainCount(second), 2);

	CFDictionaryRemoveValue(dictionary, sameText);
	EXPECT_EQ(CFDictionaryGetCount(dictionary), 0);
	EXPECT_EQ(CFGetRetainCount(second), 1);
	// Removing an entry drops both the key's reference and the value's reference.
	EXPECT_EQ(CFGetRetainCount(key), 1);

	EXPECT_TRUE(CFDictionarySetValue(dictionary, key, first));
	// After these releases, key and first live on only through the dictionary. Releasing the
	// dictionary at the end frees them, which is what lets TearDown's count balance.
	for (CFTypeHandle value :
	     {CFTypeHandle(key), CFTypeHandle(first), CFTypeHandle(second), CFTypeHandle(sameText)})
		CFRelease(value);
	// The dictionary's references keep the key and value alive until it goes.
	EXPECT_EQ(CFDictionaryGetCount(dictionary), 1);
	CFRelease(dictionary);
}

TEST_F(CFContainers, ADictionaryRefusesNullsAndKeysThatAreNotStrings)
{
	CFDictionaryHandle dictionary = CFDictionaryCreateMutable();
	CFStringHandle key = CFStringCreateWithCString("k");
	CFNumberHandle number = CFNumberCreateInteger(1);
	// A number cannot be a key. A refused set takes no reference, as the counts of 1 below show.
	EXPECT_FALSE(CFDictionarySetValue(dictionary, number, key));
	EXPECT_FALSE(CFDictionarySetValue(dictionary, key, nullptr));
	EXPECT_FALSE(CFDictionarySetValue(dictionary, nullptr, number));
	EXPECT_FALSE(CFDictionarySetValue(nullptr, key, number));
	EXPECT_EQ(CFDictionaryGetCount(dictionary), 0);
	EXPECT_EQ(CFGetRetainCount(key), 1);
	EXPECT_EQ(CFGetRetainCount(number), 1);

	// found is preset so the test can show that a failed lookup writes null. A null out pointer is
	// also accepted.
	CFTypeHandle found = key;
	EXPECT_FALSE(CFDictionaryGetValueIfPresent(dictionary, key, &found));
	EXPECT_EQ(found, nullptr);
	EXPECT_FALSE(CFDictionaryGetValueIfPresent(dictionary, number, nullptr));
	for (CFTypeHandle value : {CFTypeHandle(dictionary), CFTypeHandle(key), CFTypeHandle(number)})
		CFRelease(value);
}

TEST_F(CFContainers, DictionariesCompareByKeysAndValuesInAnyOrder)
{
	// make releases its own references after each set, so the dictionary becomes the sole owner of
	// every key and value.
	auto make = [](const char* firstKey, int64_t firstValue, const char* secondKey, int64_t secondValue)
	{
		CFDictionaryHandle dictionary = CFDictionaryCreateMutable();
		for (auto entry : {std::make_pair(firstKey, firstValue), std::make_pair(secondKey, secondValue)})
		{
			CFStringHandle key = CFStringCreateWithCString(entry.first);
			CFNumberHandle value = CFNumberCreateInteger(entry.second);
			CFDictionarySetValue(dictionary, key, value);
			CFRelease(key);
			CFRelease(value);
		}
		return dictionary;
	};
	CFDictionaryHandle a = make("x", 1, "y", 2);
	CFDictionaryHandle b = make("y", 2, "x", 1);
	CFDictionaryHandle c = make("x", 1, "y", 3);
	// The insertion order differs between a and b, and they are still equal. a and c differ only
	// in the value under "y".
	EXPECT_TRUE(CFEqual(a, b));
	EXPECT_FALSE(CFEqual(a, c));
	for (CFTypeHandle value : {CFTypeHandle(a), CFTypeHandle(b), CFTypeHandle(c)})
		CFRelease(value);
}

TEST_F(CFContainers, ARetainingArrayOwnsItsValuesAndAPlainOneOnlyPointsAtThem)
{
	CFStringHandle text = CFStringCreateWithCString("Flat");
	// The capacity is only a hint. Appending null is ignored, so the count stays at 1.
	CFArrayHandle retaining = CFArrayCreateMutable(1, ECFArrayValues::Retained);
	CFArrayAppendValue(retaining, text);
	CFArrayAppendValue(retaining, nullptr);
	EXPECT_EQ(CFArrayGetCount(retaining), 1);
	EXPECT_EQ(CFGetRetainCount(text), 2);

	// Preset records are plain structs: the array must never treat them as values.
	struct SRecord
	{
		int number;
	} records[2] = {{0}, {1}};
	// The unretained array stores raw pointers and never touches the text's count. A capacity of 2
	// with three appends shows the capacity is no limit.
	CFArrayHandle plain = CFArrayCreateMutable(2, ECFArrayValues::Unretained);
	CFArrayAppendValue(plain, &records[0]);
	CFArrayAppendValue(plain, &records[1]);
	CFArrayAppendValue(plain, text);
	EXPECT_EQ(CFGetRetainCount(text), 2);
	EXPECT_EQ(CFArrayGetValueAtIndex(plain, 1), &records[1]);
	// The valid indices here are 0 to 2, so both 3 and -1 return null.
	EXPECT_EQ(CFArrayGetValueAtIndex(plain, 3), nullptr);
	EXPECT_EQ(CFArrayGetValueAtIndex(plain, -1), nullptr);
	CFRelease(plain);
	EXPECT_EQ(CFGetRetainCount(text), 2);
	CFRelease(retaining);
	EXPECT_EQ(CFGetRetainCount(text), 1);
	CFRelease(text);

	// A huge capacity hint is not an allocation request.
	CFArrayHandle hinted = CFArrayCreateMutable(1L << 40, ECFArrayValues::Retained);
	EXPECT_EQ(CFArrayGetCount(hinted), 0);
	CFRelease(hinted);
}

TEST_F(CFContainers, ConstantStringsIgnoreRetainAndReleaseAndCountNowhere)
{
	// A constant string reports a count of 0, ignores retain and release, and is not counted among
	// live objects, so TearDown still balances.
	static CCFConstantString midiOut("MIDI Out");
	CFArrayHandle names = CFArrayCreateMutable(1, ECFArrayValues::Unretained);
	CFArrayAppendValue(names, midiOut.Get());
	CFRetain(midiOut.Get());
	CFRelease(midiOut.Get());
	CFRelease(midiOut.Get());
	EXPECT_EQ(CFGetRetainCount(midiOut.Get()), 0);
	EXPECT_EQ(CFArrayGetValueAtIndex(names, 0), midiOut.Get());
	EXPECT_STREQ(CFStringGetUTF8(midiOut.Get()), "MIDI Out");
	CFRelease(names);
}

TEST_F(CFContainers, RetainAndReleaseFromSeveralThreadsKeepAnExactCount)
{
	CFStringHandle text = CFStringCreateWithCString("shared");
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; ++t)
	{
		threads.emplace_back(
		    [text]
		    {
			    for (int i = 0; i < 10000; ++i)
			    {
				    CFRetain(text);
				    CFRelease(text);
			    }
		    });
	}
	for (auto& thread : threads)
		thread.join();
	// Four threads each do 10000 retain and release pairs. Only an exact atomic count ends back at
	// 1.
	EXPECT_EQ(CFGetRetainCount(text), 1);
	CFRelease(text);
}

} // namespace
