// The whole product over the sample rates and block sizes a host may use, with every band on at the
// ends of its ranges: the output stays finite and normal, silence after the tail is exact, the host's
// input is never written and processing allocates nothing.

#include "AllocationCounter.h"
#include "Audio/DSP/StereoBlock.h"
#include "BandoraTestSupport.h"

#include "PluginsFilters/CRuvoziviBandora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace BandoraTest;
using Pellix::Audio::DSP::IFilter;
using PellixTest::CStereoBlock;
using PluginsFilters::CRuvoziviBandora;

namespace
{

const int kCount = 66;
const int kMid = 6;
const int kSide = 36;

// Mid at the top of every range, side at the bottom (the cuts crossing each other), and every
// global stage on: limiter, oversampling, "Non Linear" and "Comp-Dist" at 100 %.
CParamsValues ExtremeValues(const IFilter& filter)
{
	CParamsValues values(kCount);
	for (int i = 0; i < kCount; ++i)
	{
		const auto& info = filter.GetInputParams().GetAt(i);
		values.SetValue(i, i < kSide ? info.GetMax() : info.GetMin());
	}
	values.SetValue(0, 100.0f);
	values.SetValue(1 + CBandora::kClipReset, 0.0f);
	for (int channel : {kMid, kSide})
	{
		for (int active : {static_cast<int>(CBandora::kLowActive), static_cast<int>(CBandora::kHighActive),
		                   Band(0, 0), Band(1, 0), Band(2, 0), Band(3, 0), Band(4, 0)})
			values.SetValue(channel + active - CBandora::kPre, 1.0f);
		const float cut = channel == kSide ? 1.0f : 0.0f;
		values.SetValue(channel + CBandora::kLowCut - CBandora::kPre, cut);
		values.SetValue(channel + CBandora::kHighCut - CBandora::kPre, cut);
	}
	return values;
}

bool IsNormalOrZero(float value)
{
	const int kind = std::fpclassify(value);
	return kind == FP_NORMAL || kind == FP_ZERO;
}

// The first offending sample of a channel, or an empty text.
std::string CheckSamples(const std::vector<float>& samples, int frames, const char* what)
{
	for (int i = 0; i < frames; ++i)
		if (!IsNormalOrZero(samples[i]))
			return std::string(what) + " sample " + std::to_string(i) + " is " + std::to_string(samples[i]);
	return std::string();
}

std::string CheckOutputs(IFilter& filter)
{
	filter.UpdateOutputs();
	Pellix::Containers::IValueVector<float>& values = filter.GetOutputParamsValues();
	for (int i = 0; i < values.GetCount(); ++i)
		if (!IsNormalOrZero(values.GetValue(i)))
			return "output value " + std::to_string(i) + " is " + std::to_string(values.GetValue(i));
	auto& curves = filter.GetOutputCurvesValues();
	for (int i = 0; i < curves.GetCount(); ++i)
		for (float frequency : {20.0f, 1000.0f, 22000.0f})
			if (!std::isfinite(curves.GetValue(i).Evaluate(frequency)))
				return "curve " + std::to_string(i) + " is not finite at " + std::to_string(frequency);
	return std::string();
}

} // namespace

TEST(ProductRobustness, EveryRateAndBlockSizeStaysFiniteExactAfterTheTailAndAllocationFree)
{
	const double rates[] = {22050.0, 44100.0, 48000.0, 96000.0, 192000.0};
	const int blockSizes[] = {1, 32, 137, 1024, 4096};
	// The burst: loud noise, 20 ms at any rate. Running out a tail costs seconds of audio, so each
	// rate runs its tail out at one of the block sizes, the pairs covering every rate and every size.
	for (int r = 0; r < 5; ++r)
	{
		const double rate = rates[r];
		for (int b = 0; b < 5; ++b)
		{
			const int blockSize = blockSizes[b];
			SCOPED_TRACE("rate " + std::to_string(rate) + ", block " + std::to_string(blockSize));
			CRuvoziviBandora filter;
			const CParamsValues values = ExtremeValues(filter);
			filter.SetInputParamsValues(values);
			filter.Initialize(rate, false);
			filter.SetInputParamsValues(values);

			CStereoBlock block(blockSize);
			const int burst = std::max(blockSize * 2, static_cast<int>(rate * 0.02));
			const std::vector<float> left = Noise(burst + blockSize, 4.0f, 31u);
			const std::vector<float> right = Noise(burst + blockSize, 2.0f, 37u);
			long allocations = 0;
			for (int start = 0; start < burst; start += blockSize)
			{
				std::copy(left.begin() + start, left.begin() + start + blockSize, block.m_In[0].begin());
				std::copy(right.begin() + start, right.begin() + start + blockSize, block.m_In[1].begin());
				const long made = PellixTest::CountAllocations([&] { filter.Process(block.Context()); });
				// The scratch streams grow on the first block only.
				if (start > 0)
					allocations += made;
				for (int c = 0; c < 2; ++c)
				{
					const std::vector<float>& source = c == 0 ? left : right;
					ASSERT_TRUE(
					    std::equal(block.m_In[c].begin(), block.m_In[c].end(), source.begin() + start))
					    << "input " << c << " was written at block " << start;
					const std::string fault =
					    CheckSamples(block.m_Out[c], blockSize, c == 0 ? "left" : "right");
					ASSERT_EQ("", fault) << "block at " << start;
				}
			}
			EXPECT_EQ(0, allocations);
			ASSERT_EQ("", CheckOutputs(filter));

			if (b != r)
				continue;
			// Silence through the tail: the host calls the silent path until the filter reports that
			// its output has ended; from then on the output is exactly 0.
			std::fill(block.m_In[0].begin(), block.m_In[0].end(), 0.0f);
			std::fill(block.m_In[1].begin(), block.m_In[1].end(), 0.0f);
			const int tail = filter.GetTailLength();
			int silent = 0;
			bool producing = true;
			while (producing)
			{
				producing = filter.ProcessSilence(block.Context());
				silent += blockSize;
				ASSERT_LE(silent, tail + 2 * blockSize) << "the tail does not end";
			}
			for (int c = 0; c < 2; ++c)
				ASSERT_EQ(std::vector<float>(blockSize, 0.0f), block.m_Out[c]);
			ASSERT_EQ("", CheckOutputs(filter));
			const long silentAllocations = PellixTest::CountAllocations(
			    [&]
			    {
				    for (int i = 0; i < 3; ++i)
					    filter.ProcessSilence(block.Context());
				    filter.Process(block.Context());
			    });
			EXPECT_EQ(0, silentAllocations);
			for (int c = 0; c < 2; ++c)
				EXPECT_EQ(std::vector<float>(blockSize, 0.0f), block.m_Out[c]);
		}
	}
}
