/*
 * Checks three helpers used by the editor: channel counts taken from a process description,
 * copying MIDI controller mappings between lists of different lengths, and drawing random floats
 * in a range. Each test builds its own inputs. The mapping test listens on one target entry to
 * count change notifications. The random test reseeds the C library generator so its draws can be
 * compared with a reference computation.
 */
#include "Pellix/Audio/Plugin/PluginGUIFunctions.h"
#include "Pellix/Audio/DSP/CProcessInfo.h"
#include "Pellix/Audio/Plugin/CMIDIController.h"
#include "Pellix/GUI/RandomFunctions.h"

#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Pellix::Audio::Plugin;

TEST(PluginGUIFunctions, ChannelCountsFillAnEmptySideFromTheOtherAndDefaultToStereo)
{
	// A side with zero channels takes the other side's count, so {0, 1} gives 1 and 1; zero on
	// both sides gives stereo.
	const struct
	{
		int inputs;
		int outputs;
		int expectedInputs;
		int expectedOutputs;
	} cases[] = {{0, 0, 2, 2}, {0, 1, 1, 1}, {2, 0, 2, 2}, {1, 2, 1, 2}, {6, 6, 6, 6}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.inputs << " in, " << c.outputs << " out");
		const Pellix::Audio::DSP::CProcessInfo info(c.inputs, c.outputs);
		// Starting both at -1 shows that the call writes both outputs.
		int inputs = -1;
		int outputs = -1;
		GetProcessChannelCounts(info, inputs, outputs);
		EXPECT_EQ(inputs, c.expectedInputs);
		EXPECT_EQ(outputs, c.expectedOutputs);
	}
}

TEST(PluginGUIFunctions, CopyingMappingsCoversTheCommonLengthAndNotifiesRealChangesOnly)
{
	CMIDICCSettings source(3);
	for (int i = 0; i < 3; ++i)
	{
		source[i].SetChannel(i + 1);
		source[i].SetCC(10 + i);
		source[i].Enable(true);
		source[i].SetResponse(i);
		source[i].SetMin(5.0f);
		source[i].SetMax(8.0f);
	}
	// Five targets take three sources, so only entries 0 to 2 are copied and the marker on entry 4
	// must survive.
	CMIDICCSettings target(5);
	target[4].SetCC(99);
	PellixTest::CEventRecorder recorder;
	PellixTest::CFunctionCommand changed(recorder.Recorder("C"));
	PellixTest::CFunctionCommand enabled(recorder.Recorder("E"));
	target[1].GetChangedEvent().AddListener(changed);
	target[1].GetEnabledChangedEvent().AddListener(enabled);

	CopyMIDICCSettings(source, target);
	for (int i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(target[i].GetChannel(), i + 1);
		EXPECT_EQ(target[i].GetCC(), 10 + i);
		EXPECT_TRUE(target[i].IsEnabled());
		EXPECT_EQ(target[i].GetResponse(), i);
		EXPECT_EQ(target[i].GetMin(), 5.0f);
		EXPECT_EQ(target[i].GetMax(), 8.0f);
	}
	EXPECT_EQ(target[4].GetCC(), 99);
	// Channel, enabled (with its own event), controller, response, maximum, minimum.
	EXPECT_EQ(recorder.TakeLog(), "C, E, C, C, C, C, C");
	// Copying again changes nothing, so no notification fires.
	CopyMIDICCSettings(source, target);
	EXPECT_EQ(recorder.TakeLog(), "");

	// From the longer list into the shorter one.
	CMIDICCSettings shorter(2);
	CopyMIDICCSettings(target, shorter);
	EXPECT_EQ(shorter[1].GetCC(), 11);
	// At scope exit the commands are destroyed before target, so their listeners must be removed
	// here first.
	target[1].GetChangedEvent().RemoveListener(&changed);
	target[1].GetEnabledChangedEvent().RemoveListener(&enabled);
}

TEST(RandomFunctions, ARandomFloatScalesTheNextDrawIntoTheRange)
{
	using Pellix::GUI::RandomFloatInRange;
	for (int i = 0; i < 1000; ++i)
	{
		const float value = RandomFloatInRange(-2.0f, 3.0f);
		ASSERT_GE(value, -2.0f);
		ASSERT_LE(value, 3.0f);
		// A range of zero width gives its bound exactly.
		ASSERT_EQ(RandomFloatInRange(2.0f, 2.0f), 2.0f);
	}

	// The same draws as a reference computation from the generator's raw values.
	std::srand(1234);
	float expected[8];
	for (float& value : expected)
		value = 1.0f + static_cast<float>(std::rand()) * ((5.0f - 1.0f) * 4.656612873077392578125e-10f);
	// Reseeding with the same value replays the same std::rand sequence, so exact equality holds
	// only if the function draws from std::rand and scales the draw the same way.
	std::srand(1234);
	for (float value : expected)
		EXPECT_EQ(RandomFloatInRange(1.0f, 5.0f), value);

	Pellix::GUI::SeedRandomGenerator();
	const float seeded = RandomFloatInRange(0.0f, 1.0f);
	EXPECT_GE(seeded, 0.0f);
	EXPECT_LE(seeded, 1.0f);
}
