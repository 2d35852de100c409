/*
 * Tests a capture text that stores its own copy of every string set on it and notifies on every
 * set, even when the text is unchanged. A null value is stored as an empty string, so GetValue
 * returns "" instead of null, both after a null set and for a default-constructed text.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/CCaptureText.h"

#include <gtest/gtest.h>

#include <string>

TEST(CaptureText, EverySetValueStoresACopyAndNotifies)
{
	Pellix::DataModel::CCaptureText text("Tooltip");
	EXPECT_STREQ(text.GetValue(), "Tooltip");
	PellixTest::CEventRecorder recorder;
	PellixTest::CScopedListener changed(text.GetValueChangedEvent(),
	                                    [&] { recorder.Record(std::string("V:") + text.GetValue()); });

	text.SetValue("Tooltip");
	// Its own text, which the store must read before it lets go of it.
	text.SetValue(text.GetValue());
	text.SetValue(nullptr);
	text.SetValue(nullptr);
	EXPECT_EQ(recorder.GetLog(), "V:Tooltip, V:Tooltip, V:, V:");
	ASSERT_NE(text.GetValue(), nullptr);
	EXPECT_STREQ(text.GetValue(), "");

	Pellix::DataModel::CCaptureText empty;
	EXPECT_STREQ(empty.GetValue(), "");
}
