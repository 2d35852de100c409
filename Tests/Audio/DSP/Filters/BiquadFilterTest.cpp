/*
 * Checks the five biquad filters (low and high pass, low and high shelf, peak) against a reference
 * computed in double from the design formulas, with the angle and gain factors rounded to float at
 * fixed points. Cases() pairs each filter with one parameter set, a design function from
 * parameters to coefficients, and an assignment through the concrete class. Ready() builds a case
 * at 44100 Hz, and RunBlock() passes vectors through Process as single mono streams. The tests
 * compare coefficients, per-sample output of SReferenceBiquad, response curves, dirty flags,
 * variation-set ramps, subnormal and NaN handling, copies, and stability near half the sample
 * rate.
 */
#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/CProcessContext.h"
#include "Pellix/Audio/DSP/Filters/CPassFilter.h"
#include "Pellix/Audio/DSP/Filters/CPeakFilter.h"
#include "Pellix/Audio/DSP/Filters/CShelfFilter.h"
#include "Pellix/Audio/DSP/IProcessInfo.h"
#include "Pellix/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

namespace DSP = Pellix::Audio::DSP;
namespace Filters = Pellix::Audio::DSP::Filters;
using Pellix::Math::FunctionsLibrary::FromdB;

const double kPi = 3.14159265358979323846;
const double kRate = 44100.0;

// The reference: the designs and the recurrence written out from their formulas, with the same
// single-precision rounding points (angles, gain factors, shelf amplitude) as the filters.
struct SCoefficients
{
	double b0, b1, b2, a1, a2;
};

// Gives radians per sample rounded to float. For example, 1000 Hz at 44100 Hz gives 2π · 1000 /
// 44100 ≈ 0.1425.
float Angle(double rate, double frequency)
{
	return static_cast<float>(2.0 * kPi * (1.0 / rate) * frequency);
}

// Low and high pass use alpha = sin w / √2, which corresponds to a Q of 1 / √2. Every coefficient
// is scaled by r = 1 / (1 + alpha), and a1 and a2 carry the sign the recurrence adds: a1 = 2 cos w
// · r and a2 = (alpha - 1) · r. The high pass uses 1 + cos w and negates b1, so b0 + b1 + b2
// cancels at DC. The low pass numerator b0 - b1 + b2 cancels at cos w = -1.
SCoefficients PassDesign(float w, bool high)
{
	const double sw = std::sin(static_cast<double>(w));
	const double cw = std::cos(static_cast<double>(w));
	const double alpha = sw / std::sqrt(2.0);
	const double r = 1.0 / (1.0 + alpha);
	const double b0 = (high ? 1.0 + cw : 1.0 - cw) * 0.5 * r;
	const double b1 = (high ? -1.0 - cw : 1.0 - cw) * r;
	return {b0, b1, b0, 2.0 * cw * r, (alpha - 1.0) * r};
}

// g is 10^(gain / 80) in float.
SCoefficients ShelfDesign(float w, float g, bool high)
{
	const double sw = std::sin(static_cast<double>(w));
	const double cw = std::cos(static_cast<double>(w));
	// a = g² is the shelf amplitude 10^(gain / 40), squared in float before widening, and beta =
	// √2 · g · sin w. s is +1 for low and -1 for high, flipping the cos w terms and the signs of
	// b1 and a1. With gain 0, g = a = 1, which makes b0 = 1 and b1 = -a1.
	const double a = static_cast<double>(g * g);
	const double beta = sw * std::sqrt(2.0) * g;
	const double s = high ? -1.0 : 1.0;
	const double r = 1.0 / ((a + 1.0) + s * (a - 1.0) * cw + beta);
	return {a * ((a + 1.0) - s * (a - 1.0) * cw + beta) * r,
	        s * 2.0 * a * ((a - 1.0) - s * (a + 1.0) * cw) * r,
	        a * ((a + 1.0) - s * (a - 1.0) * cw - beta) * r, s * 2.0 * ((a - 1.0) + s * (a + 1.0) * cw) * r,
	        -((a + 1.0) + s * (a - 1.0) * cw - beta) * r};
}

// halfBandwidth and amplitude (10^(gain / 40)) in float.
SCoefficients PeakDesign(float w, float halfBandwidth, float amplitude)
{
	const double sw = std::sin(static_cast<double>(w));
	const double cw = std::cos(static_cast<double>(w));
	// v = halfBandwidth · sin w and r = 1 / (1 + v / A). The numerator scales v by A and the
	// denominator divides by it, so A = 1 gives b0 = 1 and b1 = -a1. For any A, numerator and
	// denominator both sum to 2 - 2 cos w at DC, giving unit gain there.
	const double v = halfBandwidth * sw;
	const double r = 1.0 / (1.0 + v / amplitude);
	return {(1.0 + amplitude * v) * r, -2.0 * cw * r, (1.0 - amplitude * v) * r, 2.0 * cw * r,
	        (v / amplitude - 1.0) * r};
}

struct SReferenceBiquad
{
	SCoefficients c = {0, 0, 0, 0, 0};
	double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

	// Terms are summed in double in a fixed order and the result is rounded to float once. A zero
	// or subnormal result is written as +0 and also zeroes the fed-back y, so subnormals never
	// circulate. A NaN result is still returned, but y is reset, which leaves the NaN only in x1
	// and x2 for the next two samples.
	float Step(float input)
	{
		double y = c.b2 * x2 + c.b1 * x1;
		y += c.a1 * y1;
		y += c.a2 * y2;
		y += c.b0 * input;
		float output = static_cast<float>(y);
		// -0.0f compares equal to 0, so a negative zero is rewritten as +0 here too.
		if (output == 0.0f || std::fpclassify(output) == FP_SUBNORMAL)
			output = 0.0f, y = 0.0;
		else if (std::isnan(output))
			y = 0.0;
		x2 = x1;
		x1 = input;
		y2 = y1;
		y1 = y;
		return output;
	}
};

// Runs one block through a filter (in-place when input and output are the same vector).
void RunBlock(DSP::IFilter& filter, std::vector<float>& input, std::vector<float>& output,
              DSP::IParamsVariations* variations = nullptr)
{
	const int frames = static_cast<int>(input.size());
	// The output is prefilled with -7 so that any sample the filter leaves unwritten shows.
	// Passing the same vector twice gives input and output streams over the same memory, which is
	// the in-place case.
	if (&output != &input)
		output.assign(input.size(), -7.0f);
	DSP::CAudioStream inputStream(input.data(), 0, frames, 1);
	DSP::CAudioStream outputStream(output.data(), 0, frames, 1);
	DSP::CAudioStreamToStreams inputs(&inputStream, false);
	DSP::CAudioStreamToStreams outputs(&outputStream, false);
	DSP::CProcessContext context;
	context.inputs = &inputs;
	context.outputs = &outputs;
	context.frames = frames;
	context.variations = variations;
	filter.Process(context);
}

// The set's count is the vector's size, so a vector shorter than the filter's parameter list makes
// a short set.
void SetValues(DSP::IFilter& filter, std::vector<float> values)
{
	filter.SetInputParamsValues(DSP::CParamsValues(static_cast<int>(values.size()), values.data()));
}

SCoefficients CoefficientsOf(const Filters::CBiquadFilter& filter)
{
	return {filter.GetB0(), filter.GetB1(), filter.GetB2(), filter.GetA1(), filter.GetA2()};
}

void ExpectCoefficients(const Filters::CBiquadFilter& filter, const SCoefficients& expected)
{
	EXPECT_DOUBLE_EQ(filter.GetB0(), expected.b0);
	EXPECT_DOUBLE_EQ(filter.GetB1(), expected.b1);
	EXPECT_DOUBLE_EQ(filter.GetB2(), expected.b2);
	EXPECT_DOUBLE_EQ(filter.GetA1(), expected.a1);
	EXPECT_DOUBLE_EQ(filter.GetA2(), expected.a2);
}

std::vector<float> Noise(int count, unsigned seed)
{
	std::mt19937 generator(seed);
	std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
	std::vector<float> samples(count);
	for (float& sample : samples)
		sample = distribution(generator);
	return samples;
}

std::vector<float> Impulse(int count)
{
	std::vector<float> samples(count, 0.0f);
	samples[0] = 1.0f;
	return samples;
}

// The curves are refreshed first; then curve 1, the gain in dB, is read at the given frequency in
// hertz.
float GainDBAt(Filters::CBiquadFilter& filter, float frequency)
{
	filter.UpdateOutputs();
	return filter.GetOutputCurvesValues().GetValue(1).Evaluate(frequency);
}

// Every biquad filter with one parameter set and its reference design.
struct SCase
{
	const char* name;
	std::function<Filters::CBiquadFilter*()> create;
	std::vector<float> values;
	std::function<SCoefficients(double rate, const std::vector<float>& values)> design;
	// target = source through the concrete class's assignment.
	void (*assign)(Filters::CBiquadFilter& target, const Filters::CBiquadFilter& source);
};

// The casts select the concrete class's operator=, so derived members are copied along with the
// base part.
template <class T> void AssignAs(Filters::CBiquadFilter& target, const Filters::CBiquadFilter& source)
{
	static_cast<T&>(target) = static_cast<const T&>(source);
}

// Tests elsewhere pick cases by index, so this order matters. The designs convert parameters as
// the filters do: shelf gain times 0.25 goes through FromdB to give g, peak gain times 0.5 gives
// A, and the peak bandwidth is halved. A +6 dB shelf thus has g = 10^(6 / 80) ≈ 1.189.
std::vector<SCase> Cases()
{
	return {
	    {"low pass",
	     [] { return new Filters::CLowPassFilter(); },
	     {1000.0f},
	     [](double rate, const std::vector<float>& v) { return PassDesign(Angle(rate, v[0]), false); },
	     &AssignAs<Filters::CLowPassFilter>},
	    {"high pass",
	     [] { return new Filters::CHighPassFilter(); },
	     {3000.0f},
	     [](double rate, const std::vector<float>& v) { return PassDesign(Angle(rate, v[0]), true); },
	     &AssignAs<Filters::CHighPassFilter>},
	    {"low shelf",
	     [] { return new Filters::CLowShelfFilter(); },
	     {100.0f, 6.0f},
	     [](double rate, const std::vector<float>& v)
	     { return ShelfDesign(Angle(rate, v[0]), FromdB(v[1] * 0.25f), false); },
	     &AssignAs<Filters::CLowShelfFilter>},
	    {"high shelf",
	     [] { return new Filters::CHighShelfFilter(); },
	     {8000.0f, -9.5f},
	     [](double rate, const std::vector<float>& v)
	     { return ShelfDesign(Angle(rate, v[0]), FromdB(v[1] * 0.25f), true); },
	     &AssignAs<Filters::CHighShelfFilter>},
	    {"peak",
	     [] { return new Filters::CPeakFilter(); },
	     {1000.0f, 1.0f, 12.0f},
	     [](double rate, const std::vector<float>& v)
	     { return PeakDesign(Angle(rate, v[0]), v[1] * 0.5f, FromdB(v[2] * 0.5f)); },
	     &AssignAs<Filters::CPeakFilter>},
	};
}

// Initialize comes before SetValues because values set before a sample rate are ignored.
std::unique_ptr<Filters::CBiquadFilter> Ready(const SCase& c, double rate = kRate)
{
	std::unique_ptr<Filters::CBiquadFilter> filter(c.create());
	filter->Initialize(rate, false);
	SetValues(*filter, c.values);
	return filter;
}

} // namespace

TEST(BiquadFilter, DesignsMatchTheReferenceAndTheKnownLowPassValues)
{
	for (const SCase& c : Cases())
	{
		SCOPED_TRACE(c.name);
		auto filter = Ready(c);
		// EXPECT_DOUBLE_EQ allows only a few ulps, so the filter must round at the same points as
		// the reference.
		ExpectCoefficients(*filter, c.design(kRate, c.values));
	}

	Filters::CLowPassFilter lowPass;
	lowPass.Initialize(kRate, false);
	SetValues(lowPass, {1000.0f});
	// Fixed numbers for the 1 kHz low pass pin the design to known values, not only to the
	// reference computed here.
	EXPECT_NEAR(lowPass.GetB0(), 0.00460399853816, 1e-14);
	EXPECT_NEAR(lowPass.GetA1(), 1.79909640805, 1e-11);
	EXPECT_NEAR(lowPass.GetA2(), -0.8175124022, 1e-10);
}

TEST(BiquadFilter, GainInDBAtTheDesignPointsIsTheDesignedGain)
{
	struct SPoint
	{
		int filterCase;
		float frequency;
		float dB;
		float tolerance;
	};
	// Shown to four decimal places, the value reads as the expected one.
	const float kFourPlaces = 5.1e-5f;
	// Cases by index: 0 low pass 1 kHz, 1 high pass 3 kHz, 2 low shelf 100 Hz +6 dB, 3 high shelf
	// 8 kHz -9.5 dB, 4 peak 1 kHz, 1 octave, +12 dB.
	const SPoint points[] = {
	    {0, 1000.0f, -3.0103f, kFourPlaces}, {0, 0.0f, 0.0f, 1e-5f},
	    {1, 3000.0f, -3.0103f, kFourPlaces}, {1, 22050.0f, 0.0f, 1e-4f},
	    {2, 100.0f, 3.0f, kFourPlaces},      {2, 10.0f, 5.9994f, kFourPlaces},
	    {2, 20000.0f, 0.0f, 1e-4f},          {3, 8000.0f, -4.75f, kFourPlaces},
	    {4, 1000.0f, 12.0f, kFourPlaces},    {4, 20.0f, 0.0f, 0.01f},
	};
	// -3.0103 dB is half power, 10 · log10(0.5), at each pass cutoff. Each shelf gives half its dB
	// gain at its frequency (3 of 6, -4.75 of -9.5), and the peak gives its full 12 dB at the
	// centre.
	const std::vector<SCase> cases = Cases();
	for (const SPoint& point : points)
	{
		SCOPED_TRACE(std::string(cases[point.filterCase].name) + " at " + std::to_string(point.frequency));
		auto filter = Ready(cases[point.filterCase]);
		EXPECT_NEAR(GainDBAt(*filter, point.frequency), point.dB, point.tolerance);
	}

	// The pass filters block their far end completely.
	auto lowPass = Ready(cases[0]);
	lowPass->UpdateOutputs();
	// Curve 0 is linear gain. The low-pass numerator vanishes at 22050 Hz, half of 44100, and the
	// high-pass numerator at 0 Hz, where the check demands an exact zero.
	EXPECT_LT(lowPass->GetOutputCurvesValues().GetValue(0).Evaluate(22050.0f), 1e-6f);
	auto highPass = Ready(cases[1]);
	highPass->UpdateOutputs();
	EXPECT_EQ(highPass->GetOutputCurvesValues().GetValue(0).Evaluate(0.0f), 0.0f);
}

TEST(BiquadFilter, ZeroGainShelvesAndPeaksPassTheSignalUnchanged)
{
	std::vector<float> input = Noise(512, 7);
	std::vector<float> output;
	std::unique_ptr<Filters::CBiquadFilter> filters[] = {std::make_unique<Filters::CLowShelfFilter>(),
	                                                     std::make_unique<Filters::CHighShelfFilter>(),
	                                                     std::make_unique<Filters::CPeakFilter>()};
	const std::vector<float> values[] = {{300.0f, 0.0f}, {5000.0f, 0.0f}, {2000.0f, 0.3f, 0.0f}};
	for (int i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		filters[i]->Initialize(kRate, false);
		SetValues(*filters[i], values[i]);
		// Zero gain makes the design's numerator and denominator equal term by term, so b0 is 1,
		// b1 = -a1, and the output must track the input to 1e-5.
		EXPECT_DOUBLE_EQ(filters[i]->GetB0(), 1.0);
		EXPECT_DOUBLE_EQ(filters[i]->GetB1(), -filters[i]->GetA1());
		RunBlock(*filters[i], input, output);
		for (size_t k = 0; k < input.size(); ++k)
			ASSERT_NEAR(output[k], input[k], 1e-5f) << k;
	}
}

TEST(BiquadFilter, ImpulseAndNoiseResponsesFollowTheReferenceRecurrence)
{
	for (const SCase& c : Cases())
	{
		SCOPED_TRACE(c.name);
		auto filter = Ready(c);
		SReferenceBiquad reference;
		reference.c = c.design(kRate, c.values);

		// Two blocks, the second in place: the state carries over between blocks.
		std::vector<float> first = Impulse(300);
		std::vector<float> second = Noise(200, 3);
		std::vector<float> expected;
		for (float sample : first)
			expected.push_back(reference.Step(sample));
		for (float sample : second)
			expected.push_back(reference.Step(sample));
		std::vector<float> output;
		RunBlock(*filter, first, output);
		// The second block runs in place over second, and its samples are appended after the first
		// block's output for comparison.
		RunBlock(*filter, second, second);
		output.insert(output.end(), second.begin(), second.end());
		for (size_t k = 0; k < expected.size(); ++k)
			ASSERT_NEAR(output[k], expected[k], 1e-6f) << k;
	}
}

TEST(BiquadFilter, RampsFollowTheReferenceRegistersAndLandOnTheEndValues)
{
	// A peak moving in frequency, bandwidth and gain over one block, first linearly (2 sets), then
	// with a changing increment (3 sets).
	const int frames = 256;
	const std::vector<float> start = {500.0f, 2.0f, -12.0f};
	const std::vector<float> end = {4000.0f, 0.5f, 12.0f};
	for (int sets : {2, 3})
	{
		SCOPED_TRACE(sets);
		DSP::CDynamicParamsVariations variations(sets, 3);
		std::vector<float> step(3), change(3, 0.0f);
		for (int j = 0; j < 3; ++j)
		{
			// A step is (end - start) / frames per sample; for frequency that is (4000 - 500) /
			// 256 = 13.671875 Hz.
			step[j] = static_cast<float>((static_cast<double>(end[j]) - start[j]) / frames);
			variations.GetVariation(0).SetValue(j, start[j]);
			variations.GetVariation(1).SetValue(j, step[j]);
		}
		if (sets == 3)
		{
			// Set 2 changes each step per sample, so the third set makes the ramps curve.
			change = {0.05f, 0.00001f, 0.0001f};
			for (int j = 0; j < 3; ++j)
				variations.GetVariation(2).SetValue(j, change[j]);
		}

		Filters::CPeakFilter filter;
		filter.Initialize(kRate, false);
		std::vector<float> input = Noise(frames, 11);
		std::vector<float> output;
		RunBlock(filter, input, output, &variations);

		// Reference registers: set 0 for sample 0; after each sample, order 1 takes order 2, order 0
		// takes order 1, and the coefficients are recomputed.
		float w[3] = {Angle(kRate, start[0]), Angle(kRate, step[0]), Angle(kRate, change[0])};
		// Registers are kept in the designs' own units: angle for frequency, half the bandwidth,
		// and the peak amplitude. Since FromdB of a sum is the product of the FromdB values, the
		// gain registers are multiplied where the others are added.
		float b[3] = {start[1] * 0.5f, 0.5f * step[1], 0.5f * change[1]};
		float a[3] = {FromdB(start[2] * 0.5f), FromdB(0.5f * step[2]), FromdB(0.5f * change[2])};
		SReferenceBiquad reference;
		reference.c = PeakDesign(w[0], b[0], a[0]);
		for (int k = 0; k < frames; ++k)
		{
			ASSERT_NEAR(output[k], reference.Step(input[k]), 1e-6f) << k;
			// Walking from the highest order down updates a step before it is added, so with three
			// sets sample k + 1 already uses the changed step.
			for (int order = sets - 2; order >= 0; --order)
			{
				w[order] += w[order + 1];
				b[order] += b[order + 1];
				a[order] *= a[order + 1];
			}
			reference.c = PeakDesign(w[0], b[0], a[0]);
		}
		// The filter ends on the coefficients recomputed after sample 255, one step past the last
		// sample it filtered.
		ExpectCoefficients(filter, reference.c);

		if (sets == 2)
		{
			// After the linear ramp the filter stands, to float precision, on the end values...
			const SCoefficients designedEnd =
			    PeakDesign(Angle(kRate, end[0]), end[1] * 0.5f, FromdB(end[2] * 0.5f));
			// The tolerance of 1e-4 allows for float drift over 256 additions of a rounded step.
			EXPECT_NEAR(filter.GetB0(), designedEnd.b0, 1e-4);
			EXPECT_NEAR(filter.GetA1(), designedEnd.a1, 1e-4);
			// ...and the next block's single set lands it exactly.
			DSP::CDynamicParamsVariations landing(1, 3);
			for (int j = 0; j < 3; ++j)
				landing.GetVariation(0).SetValue(j, end[j]);
			RunBlock(filter, input, output, &landing);
			ExpectCoefficients(filter, designedEnd);
		}
	}
}

TEST(BiquadFilter, AShelfGainRampReachesTheEndGainGeometrically)
{
	const int frames = 512;
	Filters::CLowShelfFilter filter;
	filter.Initialize(kRate, false);
	DSP::CDynamicParamsVariations variations(2, 2);
	variations.GetVariation(0).SetValue(0, 200.0f);
	variations.GetVariation(0).SetValue(1, -12.0f);
	variations.GetVariation(1).SetValue(0, 0.0f);
	// Starting at -12 dB and rising 24 / 512 = 0.046875 dB per sample, the gain ends at +12 dB.
	// The shelf gives that full gain at 1 Hz and half of it, 6 dB, at its 200 Hz frequency.
	variations.GetVariation(1).SetValue(1, 24.0f / frames);
	std::vector<float> input(frames, 0.0f);
	std::vector<float> output;
	RunBlock(filter, input, output, &variations);
	EXPECT_NEAR(GainDBAt(filter, 1.0f), 12.0f, 2e-3f);
	EXPECT_NEAR(GainDBAt(filter, 200.0f), 6.0f, 2e-3f);
}

TEST(BiquadFilter, SubnormalResultsAreWrittenAsZeroAndClearTheFeedback)
{
	// A probe into the feedback state of a unit-gain shelf.
	struct CProbe : Filters::CLowShelfFilter
	{
		double GetY1() const { return m_Y1; }
	};
	CProbe filter;
	filter.Initialize(kRate, false);
	// Gain 0 gives b0 = 1, so the first output equals the input and shares its classification.
	SetValues(filter, {1000.0f, 0.0f});

	// 1e-39 is below FLT_MIN, about 1.18e-38, and is therefore subnormal.
	std::vector<float> input = {1e-39f};
	std::vector<float> output;
	RunBlock(filter, input, output);
	EXPECT_EQ(output[0], 0.0f);
	EXPECT_FALSE(std::signbit(output[0]));
	EXPECT_EQ(filter.GetY1(), 0.0);

	// A negative zero result is written as a positive zero.
	filter.Initialize(kRate, false);
	input = {-0.0f};
	RunBlock(filter, input, output);
	EXPECT_FALSE(std::signbit(output[0]));

	// The smallest normal float passes and stays in the state.
	filter.Initialize(kRate, false);
	// 2 · FLT_MIN is a normal float, so it is kept both in the output and in the register.
	input = {2.0f * FLT_MIN};
	RunBlock(filter, input, output);
	EXPECT_GE(std::fabs(output[0]), FLT_MIN);
	EXPECT_NE(filter.GetY1(), 0.0);
}

TEST(BiquadFilter, OneNaNInputGivesNaNForExactlyThreeSamples)
{
	for (const SCase& c : Cases())
	{
		SCOPED_TRACE(c.name);
		auto filter = Ready(c);
		std::vector<float> input = Noise(12, 5);
		// The NaN reaches output 4 through b0, output 5 through x1 and output 6 through x2. y is
		// reset each time, so output 7 is clean again.
		input[4] = std::numeric_limits<float>::quiet_NaN();
		std::vector<float> output;
		RunBlock(*filter, input, output);
		for (int k = 0; k < 12; ++k)
			EXPECT_EQ(std::isnan(output[k]), k >= 4 && k <= 6) << k;
	}
}

TEST(BiquadFilter, ParametersBeforeASampleRateAreIgnoredAndAFreshFilterIsSilent)
{
	Filters::CPeakFilter filter;
	SetValues(filter, {1000.0f, 1.0f, 12.0f});
	// A fresh filter starts with all-zero coefficients, so its output is silence.
	EXPECT_EQ(filter.GetB0(), 0.0);

	// A ramp without a sample rate changes nothing either.
	DSP::CDynamicParamsVariations variations(2, 3);
	variations.GetVariation(0).SetValue(0, 1000.0f);
	variations.GetVariation(1).SetValue(2, 0.1f);
	std::vector<float> input = Noise(64, 1);
	std::vector<float> output;
	RunBlock(filter, input, output, &variations);
	EXPECT_EQ(filter.GetB0(), 0.0);
	EXPECT_EQ(filter.GetA1(), 0.0);
	for (float sample : output)
		ASSERT_EQ(sample, 0.0f);

	filter.Initialize(kRate, false);
	SetValues(filter, {1000.0f, 1.0f, 12.0f});
	ExpectCoefficients(filter, PeakDesign(Angle(kRate, 1000.0f), 0.5f, FromdB(6.0f)));

	// A short value set is not read past its end.
	SetValues(filter, {2000.0f, 1.0f});
	ExpectCoefficients(filter, PeakDesign(Angle(kRate, 1000.0f), 0.5f, FromdB(6.0f)));

	// A new sample rate keeps the coefficients until the owner applies the values again.
	filter.Initialize(2.0 * kRate, false);
	ExpectCoefficients(filter, PeakDesign(Angle(kRate, 1000.0f), 0.5f, FromdB(6.0f)));
}

TEST(BiquadFilter, CurvesAreDirtyOnlyAfterARealCoefficientChange)
{
	Filters::CHighShelfFilter filter;
	filter.Initialize(kRate, false);
	Pellix::Containers::IVector<Pellix::Core::IDirty>& dirty = filter.GetOutputCurvesDirty();
	ASSERT_EQ(dirty.GetCount(), 3);
	auto dirtyFlags = [&dirty]
	{
		std::string flags;
		for (int i = 0; i < 3; ++i)
			flags += dirty.GetAt(i).IsDirty() ? '1' : '0';
		return flags;
	};
	auto clearAll = [&dirty]
	{
		for (int i = 0; i < 3; ++i)
			dirty.GetAt(i).Clear();
	};
	EXPECT_EQ(dirtyFlags(), "000");

	// Setting values alone leaves the flags clear. UpdateOutputs raises all three only when the
	// coefficients differ from those at the previous update.
	SetValues(filter, {4000.0f, 3.0f});
	EXPECT_EQ(dirtyFlags(), "000");
	filter.UpdateOutputs();
	EXPECT_EQ(dirtyFlags(), "111");
	clearAll();

	// The same values recompute the same coefficients: nothing to redraw.
	SetValues(filter, {4000.0f, 3.0f});
	filter.UpdateOutputs();
	EXPECT_EQ(dirtyFlags(), "000");

	SetValues(filter, {4000.0f, 3.5f});
	filter.UpdateOutputs();
	EXPECT_EQ(dirtyFlags(), "111");
	clearAll();
	filter.UpdateOutputs();
	EXPECT_EQ(dirtyFlags(), "000");
}

TEST(BiquadFilter, CurvesDescribeTheResponseInGainDBAndPhase)
{
	Filters::CPeakFilter filter;
	const Pellix::Containers::IValueVector<const Pellix::Math::IFunction&>& curves =
	    filter.GetOutputCurvesValues();
	ASSERT_EQ(curves.GetCount(), 3);
	// Without a sample rate every frequency is DC: the fresh filter's gain is 0 / 1.
	EXPECT_EQ(curves.GetValue(0).Evaluate(1000.0f), 0.0f);

	filter.Initialize(kRate, false);
	SetValues(filter, {1000.0f, 1.0f, 12.0f});
	filter.UpdateOutputs();
	const float gain = curves.GetValue(0).Evaluate(3000.0f);
	// Curve 1 is 20 · log10 of curve 0.
	EXPECT_FLOAT_EQ(curves.GetValue(1).Evaluate(3000.0f), 20.0f * std::log10(gain));
	// 30000 Hz lies above half the sample rate, and there the dB curve reads -infinity.
	EXPECT_EQ(curves.GetValue(1).Evaluate(30000.0f), -std::numeric_limits<float>::infinity());
	// A boost leads below its centre and lags above it; at the centre the phase is 0.
	EXPECT_NEAR(curves.GetValue(2).Evaluate(1000.0f), 0.0f, 1e-4f);
	EXPECT_NE(curves.GetValue(2).Evaluate(500.0f), 0.0f);

	const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstCurveInfo>& infos =
	    filter.GetOutputCurves();
	ASSERT_EQ(infos.GetCount(), 3);
	EXPECT_STREQ(infos.GetAt(0).GetName(), "Frequency Response (Gain)");
	EXPECT_STREQ(infos.GetAt(1).GetName(), "Frequency Response (Gain dB)");
	EXPECT_STREQ(infos.GetAt(2).GetName(), "Frequency Response (Phase)");
	EXPECT_FLOAT_EQ(infos.GetAt(0).GetYAxisInfo().GetMin(), 0.01f);
	EXPECT_FLOAT_EQ(infos.GetAt(0).GetYAxisInfo().GetMax(), 100.0f);
	EXPECT_STREQ(infos.GetAt(0).GetYAxisInfo().GetUnit(), "dB");
	EXPECT_EQ(infos.GetAt(1).GetXAxisInfo().GetMax(), 22000.0f);
	EXPECT_EQ(filter.GetProcessInfo().GetInputs().GetCount(), 1);
	EXPECT_EQ(filter.GetProcessInfo().GetOutputs().GetCount(), 1);
}

TEST(BiquadFilter, DescriptionsNameEachFilterAndItsParameters)
{
	struct SExpected
	{
		const char* product;
		std::vector<const char*> names;
		std::vector<float> defaults;
	};
	// The entries follow the order of Cases(), so expected[i] describes cases[i].
	const SExpected expected[] = {{"Low Pass Filter", {"Frequency"}, {500.0f}},
	                              {"High Pass Filter", {"Frequency"}, {500.0f}},
	                              {"Low Shelf Filter", {"Frequency", "Gain"}, {500.0f, 0.0f}},
	                              {"High Shelf Filter", {"Frequency", "Gain"}, {500.0f, 0.0f}},
	                              {"Peak Filter", {"Frequency", "Bandwidth", "Gain"}, {500.0f, 1.0f, 0.0f}}};
	const std::vector<SCase> cases = Cases();
	for (size_t i = 0; i < cases.size(); ++i)
	{
		SCOPED_TRACE(expected[i].product);
		std::unique_ptr<Filters::CBiquadFilter> filter(cases[i].create());
		EXPECT_STREQ(filter->GetInfo().GetName(), expected[i].product);
		EXPECT_STREQ(filter->GetInfo().GetVersion(), "1.0");
		const auto& params = filter->GetInputParams();
		ASSERT_EQ(params.GetCount(), static_cast<int>(expected[i].names.size()));
		for (int j = 0; j < params.GetCount(); ++j)
		{
			EXPECT_STREQ(params.GetAt(j).GetName(), expected[i].names[j]);
			EXPECT_EQ(params.GetAt(j).GetDefault(), expected[i].defaults[j]);
		}
		// Initialising to defaults applies every description's default.
		filter->Initialize(kRate, true);
		ExpectCoefficients(*filter, cases[i].design(kRate, expected[i].defaults));
	}
}

TEST(BiquadFilter, CopiesProcessLikeTheirSourceAndKeepTheirOwnCurves)
{
	for (const SCase& c : Cases())
	{
		SCOPED_TRACE(c.name);
		auto source = Ready(c);
		// The warm-up leaves non-zero registers, so equal outputs below show that state was
		// carried over as well as coefficients.
		std::vector<float> warmUp = Noise(100, 2);
		std::vector<float> ignored;
		RunBlock(*source, warmUp, ignored);
		source->UpdateOutputs();

		std::unique_ptr<DSP::IFilter> clone(source->Clone());
		// An assignment target of the same class, built and configured differently first.
		std::unique_ptr<Filters::CBiquadFilter> assigned(c.create());
		// The assignment target starts at 48000 Hz with defaults, so the assignment has to
		// overwrite rate, coefficients and state.
		assigned->Initialize(48000.0, true);

		std::vector<float> input = Noise(64, 9);
		std::vector<float> expected, fromClone;
		// The assignment happens before the source's next block, so all three filters start that
		// block from the same state.
		c.assign(*assigned, *source);

		const float sourceGain = source->GetOutputCurvesValues().GetValue(0).Evaluate(1000.0f);
		RunBlock(*source, input, expected);
		RunBlock(*clone, input, fromClone);
		std::vector<float> fromAssigned;
		RunBlock(*assigned, input, fromAssigned);
		EXPECT_EQ(fromClone, expected);
		EXPECT_EQ(fromAssigned, expected);

		// The copies' curves are their own: they outlive the source.
		source.reset();
		EXPECT_EQ(clone->GetOutputCurvesValues().GetValue(0).Evaluate(1000.0f), sourceGain);
		// UpdateOutputs on the assigned filter publishes curves from its copied coefficients,
		// while the clone's curves are read as they came with the clone.
		assigned->UpdateOutputs();
		EXPECT_EQ(assigned->GetOutputCurvesValues().GetValue(0).Evaluate(1000.0f), sourceGain);
		EXPECT_FLOAT_EQ(assigned->GetOutputCurvesValues().GetValue(1).Evaluate(1000.0f),
		                20.0f * std::log10(sourceGain));
	}
}

TEST(BiquadFilter, SilencePastTheTailClearsTheState)
{
	auto filter = Ready(Cases()[4]);
	std::vector<float> noise = Noise(128, 4);
	std::vector<float> output;
	RunBlock(*filter, noise, output);

	// The outputs are prefilled with 1.0 and the context has no inputs, which makes it a silent
	// context.
	std::vector<float> silent(64, 1.0f);
	DSP::CAudioStream outputStream(silent.data(), 0, 64, 1);
	DSP::CAudioStreamToStreams outputs(&outputStream, false);
	DSP::CProcessContext context;
	context.outputs = &outputs;
	context.frames = 64;
	// The peak's silent block takes the clearing path, returning false, and that path also has to
	// zero the filter's registers.
	EXPECT_FALSE(filter->ProcessSilence(context));

	SReferenceBiquad reference;
	// The coefficients are left as set, so a fresh reference with them matches only if every
	// register was zeroed.
	reference.c = CoefficientsOf(*filter);
	std::vector<float> impulse = Impulse(64);
	RunBlock(*filter, impulse, output);
	for (int k = 0; k < 64; ++k)
		ASSERT_NEAR(output[k], reference.Step(impulse[k]), 1e-6f) << k;
}

TEST(BiquadFilter, DesignFrequenciesNearHalfTheSampleRateStayStableAndBounded)
{
	// The highest settings of each filter at rates where they reach or pass half the sample rate.
	struct SHighest
	{
		int filterCase;
		std::vector<float> values;
	};
	// 22000 Hz lies above half of both rates, 11025 and 16000 Hz. The peak's 16000 Hz sits exactly
	// at half of 32000.
	const SHighest highest[] = {{0, {22000.0f}},
	                            {1, {22000.0f}},
	                            {2, {22000.0f, 40.0f}},
	                            {3, {22000.0f, 40.0f}},
	                            {4, {16000.0f, 5.0f, 40.0f}},
	                            {4, {16000.0f, 0.01f, 40.0f}}};
	const std::vector<SCase> cases = Cases();
	for (double rate : {22050.0, 32000.0})
	{
		for (const SHighest& setting : highest)
		{
			SCOPED_TRACE(std::string(cases[setting.filterCase].name) + " at " + std::to_string(rate));
			std::unique_ptr<Filters::CBiquadFilter> filter(cases[setting.filterCase].create());
			filter->Initialize(rate, false);
			SetValues(*filter, setting.values);
			// Poles strictly inside the unit circle: their product is -a2.
			EXPECT_LT(-filter->GetA2(), 1.0);
			// Each rate gets one second of noise.
			std::vector<float> input = Noise(static_cast<int>(rate), 8);
			std::vector<float> output;
			RunBlock(*filter, input, output);
			float peak = 0.0f;
			for (float sample : output)
				peak = std::max(peak, std::fabs(sample));
			// +40 dB on a full-scale input, with room for the bell's overshoot.
			EXPECT_LT(peak, 1000.0f);
		}
	}

	// A ramp into the forbidden region is held at the limit too.
	Filters::CHighShelfFilter ramped;
	ramped.Initialize(22050.0, false);
	DSP::CDynamicParamsVariations variations(2, 2);
	variations.GetVariation(0).SetValue(0, 5000.0f);
	variations.GetVariation(0).SetValue(1, 40.0f);
	// The frequency climbs 100 Hz per sample from 5000 Hz, passing 11025 Hz within 61 samples.
	variations.GetVariation(1).SetValue(0, 100.0f);
	std::vector<float> input = Noise(1024, 12);
	std::vector<float> output;
	RunBlock(ramped, input, output, &variations);
	EXPECT_LT(-ramped.GetA2(), 1.0);
	for (float sample : output)
		ASSERT_LT(std::fabs(sample), 1000.0f);

	// The channel's ranges (up to 20 kHz) are designed unchanged from 44.1 kHz on.
	auto lowPass = std::make_unique<Filters::CLowPassFilter>();
	lowPass->Initialize(kRate, false);
	SetValues(*lowPass, {20000.0f});
	// 20000 Hz is below 22050 Hz, so the design matches the reference with no limit applied.
	ExpectCoefficients(*lowPass, PassDesign(Angle(kRate, 20000.0f), false));
}
