/*
 * Checks that legacy presets copy the values and texts they are built from, and that a preset list
 * copies its presets and counts those of type 0.
 */
#include "Pellix/Audio/DSP/CLegacyPresets.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Pellix::Audio::DSP;

TEST(LegacyPresets, PresetsHoldTheirOwnCopiesOfValuesAndTexts)
{
	char name[] = "Flat";
	const float values[2] = {0.5f, 1.0f};
	CParamsValues source(2, values);
	CLegacyPreset preset(0, source, name, nullptr);
	// Changing the caller's buffer and values afterwards must not reach the preset.
	name[0] = 'X';
	source.SetValue(0, 9.0f);
	EXPECT_STREQ(preset.GetName(), "Flat");
	EXPECT_EQ(preset.GetDescription(), nullptr);
	EXPECT_EQ(preset.GetValues().GetCount(), 2);
	EXPECT_EQ(preset.GetValues().GetValue(0), 0.5f);

	CLegacyPreset copy(preset);
	// A different pointer with equal text shows the copy owns its own name.
	EXPECT_NE(copy.GetName(), preset.GetName());
	EXPECT_STREQ(copy.GetName(), "Flat");
	EXPECT_EQ(copy.GetType(), 0);
	EXPECT_EQ(copy.GetNumber(), 0);
}

TEST(LegacyPresets, ListCopiesThePresetsAndCountsThoseOfTypeZero)
{
	CParamsValues values(1);
	const CLegacyPreset presets[3] = {CLegacyPreset(0, values, "A", "first"), CLegacyPreset(2, values, "B", nullptr),
	                                  CLegacyPreset(0, values, nullptr, nullptr)};
	CLegacyPresets list(3, presets);
	EXPECT_EQ(list.GetCount(), 3);
	EXPECT_EQ(list.GetValuePresetsCount(), 2);
	EXPECT_EQ(list.GetAllocatedCount(), 2);
	EXPECT_NE(list.GetPreset(0), &presets[0]);
	EXPECT_STREQ(list.GetPreset(0)->GetDescription(), "first");
	EXPECT_EQ(list.GetPreset(1)->GetType(), 2);
	EXPECT_EQ(list.GetPreset(2)->GetName(), nullptr);

	// A null array and a zero count both give an empty list.
	const CLegacyPresets emptyByArray(3, nullptr);
	const CLegacyPresets emptyByCount(0, presets);
	EXPECT_EQ(emptyByArray.GetCount(), 0);
	EXPECT_EQ(emptyByCount.GetCount(), 0);
	EXPECT_EQ(emptyByCount.GetValuePresetsCount(), 0);

	// Owned through the interface, as filters hold their list.
	ILegacyPresets* owned = new CLegacyPresets(1, presets);
	delete owned;
}
