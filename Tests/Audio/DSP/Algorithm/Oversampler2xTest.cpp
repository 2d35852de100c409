/*
 * Checks the half-band allpass filter and the 2x oversampler built from one such filter per
 * direction. The filter's response is checked twice: analytically from its section coefficients,
 * and by measuring its impulse response. Further tests cover LoadCoefficients fallbacks, the cut
 * to capacity, and which section state is kept or cleared on reload. For Oversampler2x, the tests
 * show that Upsample steps the filter on each input sample and then on a zero, doubling both
 * outputs. Downsample steps it over both samples of a pair and keeps the first output. The tests
 * also cover strides, stream overloads, Clear, and silence flushed to +0.
 */
#include "Pellix/Audio/DSP/Algorithm/Oversampler2x.h"

#include "Pellix/Audio/DSP/CAudioStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <vector>

using Pellix::Audio::DSP::CAudioStream;
using Pellix::Audio::DSP::Algorithm::AllpassSection;
using Pellix::Audio::DSP::Algorithm::CHalfBandAllpassFilter;
using Pellix::Audio::DSP::Algorithm::Oversampler2x;

namespace
{

const double k_Pi = 3.14159265358979323846;

// The set the equalizer runs with.
const double k_Order3A[] = {0.06029739095712437, 0.4125907203610563, 0.7727156537429234};
// Path B coefficients for order 3, compared exactly with what LoadCoefficients(3, false) installs.
const double k_Order3B[] = {0.21597144456092948, 0.6043586264658363, 0.9238861386532906};
// The order-4 set that a new filter starts with, per the fresh-filter check.
const double k_Order4A[] = {0.03583278843106211, 0.2720401433964576, 0.5720571972357003, 0.827124761997324};
const double k_Order4B[] = {0.1340901419430669, 0.4243248712718685, 0.7062921421386394, 0.9415030941737551};

double ToDB(double gain)
{
	// Half power, gain 1/√2, gives -3.0103 dB, the value the tests expect at a quarter of the
	// rate.
	return 20.0 * std::log10(gain);
}

// 0.5 (A(z) + z^-1 B(z)) from the coefficients the filter holds, at f in units of the doubled rate.
double AnalyticGain(const CHalfBandAllpassFilter& filter, double f)
{
	// f is in cycles per sample of the doubled rate: 0.25 is the half-band point and 0.5 the top
	// of the band.
	const std::complex<double> z = std::polar(1.0, 2.0 * k_Pi * f);
	// z^-2, because each section is the allpass (a + z^-2) / (1 + a·z^-2).
	const std::complex<double> z2 = 1.0 / (z * z);
	std::complex<double> a = 1.0, b = 1.0;
	for (int i = 0; i < filter.GetPathACount(); ++i)
		a *= (filter.GetPathASection(i).m_A + z2) / (1.0 + filter.GetPathASection(i).m_A * z2);
	for (int i = 0; i < filter.GetPathBCount(); ++i)
		b *= (filter.GetPathBSection(i).m_A + z2) / (1.0 + filter.GetPathBSection(i).m_A * z2);
	// Dividing b by z delays path B by one sample. At f = 0, z = 1 and every section gives 1, so
	// the gain is 0.5·(1 + 1) = 1. At f = 0.5, z = -1 and z^-2 = 1, so the gain is 0.5·(1 - 1) =
	// 0.
	return std::abs(0.5 * (a + b / z));
}

// The filter's own impulse response, long enough to have decayed to exact zeros.
std::vector<double> ImpulseResponse(CHalfBandAllpassFilter& filter)
{
	// 4096 samples; the test asserts that the last one is exactly 0, so the tail has been flushed
	// and nothing is truncated.
	std::vector<double> h(4096);
	for (size_t n = 0; n < h.size(); ++n)
		h[n] = filter.Step(n == 0 ? 1.0 : 0.0);
	return h;
}

double MeasuredGain(const std::vector<double>& h, double f)
{
	std::complex<double> sum = 0.0;
	for (size_t n = 0; n < h.size(); ++n)
		sum += h[n] * std::polar(1.0, -2.0 * k_Pi * f * static_cast<double>(n));
	return std::abs(sum);
}

// Amplitude of the component at frequency f (in units of the signal's own rate) over a window.
double ToneAmplitude(const float* x, int count, double f)
{
	std::complex<double> sum = 0.0;
	for (int n = 0; n < count; ++n)
	{
		// Hann window, gain 0.5, keeps the leakage of the other component out.
		const double w = 0.5 - 0.5 * std::cos(2.0 * k_Pi * n / count);
		// The Hann weights sum to count/2, and a real sine of amplitude A gives A/2 in each
		// spectral half. Hence the scaling 2·|sum| / (0.5·count) below returns A.
		sum += w * x[n] * std::polar(1.0, -2.0 * k_Pi * f * n);
	}
	return 2.0 * std::abs(sum) / (0.5 * count);
}

void LoadOrder3(CHalfBandAllpassFilter& filter)
{
	filter.LoadCoefficients(3, false);
}

// Compares bits so that -0, which equals 0.0, is told apart from +0.
bool IsPositiveZero(float v)
{
	std::uint32_t bits;
	std::memcpy(&bits, &v, sizeof bits);
	return bits == 0;
}

} // namespace

TEST(HalfBandAllpassFilter, OrderThreeResponseIsFlatHalfPowerAtAQuarterAndRejectsTheUpperBand)
{
	// The argument is the section capacity per path, as the small(4) case below shows by cutting
	// an order-6 set to 4.
	CHalfBandAllpassFilter filter(6);
	LoadOrder3(filter);
	ASSERT_EQ(3, filter.GetPathACount());
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_EQ(k_Order3A[i], filter.GetPathASection(i).m_A);
		EXPECT_EQ(k_Order3B[i], filter.GetPathBSection(i).m_A);
	}

	// From the coefficients, where double precision resolves the passband ripple.
	for (int i = 0; i <= 2000; ++i)
	{
		const double f = 0.2 * i / 2000.0;
		// The passband from 0 to 0.2 must stay within 4.3e-8 dB of unity over 2001 points.
		ASSERT_LE(std::fabs(ToDB(AnalyticGain(filter, f))), 4.3e-8) << "f " << f;
	}
	EXPECT_NEAR(-3.0103, ToDB(AnalyticGain(filter, 0.25)), 1e-4);
	for (int i = 0; i <= 2200; ++i)
	{
		// The stopband from 0.28 to 0.5 must stay at or below -80.09 dB.
		const double f = 0.28 + 0.22 * i / 2200.0;
		ASSERT_LE(ToDB(AnalyticGain(filter, f)), -80.09) << "f " << f;
	}

	// From the filter itself: the paths round to float, so the passband is checked more loosely.
	const std::vector<double> h = ImpulseResponse(filter);
	// An exact 0 at the end means the response has fully decayed.
	EXPECT_EQ(0.0, h.back());
	for (double f = 0.0; f <= 0.2; f += 0.005)
		EXPECT_NEAR(0.0, ToDB(MeasuredGain(h, f)), 1e-5) << "f " << f;
	EXPECT_NEAR(-3.0103, ToDB(MeasuredGain(h, 0.25)), 1e-4);
	for (double f = 0.28; f <= 0.5; f += 0.0025)
		EXPECT_LE(ToDB(MeasuredGain(h, f)), -80.0) << "f " << f;
	// The analytic gain is 0 at 0.5, so the measured value may go much deeper there than across
	// the rest of the stopband.
	EXPECT_LE(ToDB(MeasuredGain(h, 0.5)), -120.0);
}

TEST(HalfBandAllpassFilter, SteepOrderZeroAveragesTheSampleWithThePreviousOne)
{
	CHalfBandAllpassFilter filter(6);
	// Steep order 0 has no sections, so both paths are identity and only path B's one-sample delay
	// remains.
	filter.LoadCoefficients(0, true);
	EXPECT_EQ(0, filter.GetPathACount());
	EXPECT_EQ(0, filter.GetPathBCount());
	const double input[] = {1.0, 0.5, -2.0, 0.25, 0.0, 0.0};
	double previous = 0.0;
	for (double x : input)
	{
		// Exact equality holds because halving a sum of these values is exact in double.
		EXPECT_EQ(0.5 * (x + previous), filter.Step(x)) << "x " << x;
		previous = x;
	}
}

TEST(HalfBandAllpassFilter, LoadCoefficientsFallsBackToOrderFourAndCutsSetsToTheCapacity)
{
	struct Case
	{
		unsigned int order;
		bool steep;
		unsigned int expectedOrder;
		bool expectedSteep;
	};
	// Orders 0 and above 6 fall back to order 4 and keep the steep flag as given.
	const Case cases[] = {
	    {9, true, 4, true}, {7, false, 4, false}, {0, false, 4, false}, {100, false, 4, false}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "order " << c.order << " steep " << c.steep);
		CHalfBandAllpassFilter filter(6), expected(6);
		// Loading order 2 first shows that the fallback replaces an earlier set rather than
		// keeping it.
		filter.LoadCoefficients(2, false);
		filter.LoadCoefficients(c.order, c.steep);
		expected.LoadCoefficients(c.expectedOrder, c.expectedSteep);
		ASSERT_EQ(expected.GetPathACount(), filter.GetPathACount());
		ASSERT_EQ(expected.GetPathBCount(), filter.GetPathBCount());
		for (int i = 0; i < filter.GetPathACount(); ++i)
		{
			EXPECT_EQ(expected.GetPathASection(i).m_A, filter.GetPathASection(i).m_A);
			EXPECT_EQ(expected.GetPathBSection(i).m_A, filter.GetPathBSection(i).m_A);
		}
	}

	// A new filter starts with order 4 without the flag; steep order 4 is another set.
	CHalfBandAllpassFilter fresh(6), steep(6);
	steep.LoadCoefficients(9, true);
	ASSERT_EQ(4, fresh.GetPathACount());
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(k_Order4A[i], fresh.GetPathASection(i).m_A);
		EXPECT_EQ(k_Order4B[i], fresh.GetPathBSection(i).m_A);
	}
	EXPECT_NE(k_Order4A[0], steep.GetPathASection(0).m_A);

	// With capacity 4, an order-6 load keeps the first four sections of the full set on each path.
	CHalfBandAllpassFilter small(4), full(6);
	small.LoadCoefficients(6, false);
	full.LoadCoefficients(6, false);
	ASSERT_EQ(4, small.GetPathACount());
	ASSERT_EQ(4, small.GetPathBCount());
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(full.GetPathASection(i).m_A, small.GetPathASection(i).m_A);
		EXPECT_EQ(full.GetPathBSection(i).m_A, small.GetPathBSection(i).m_A);
	}
}

TEST(HalfBandAllpassFilter, EverySetRisesAcrossBothPathsAndIsHalfBand)
{
	for (unsigned int order = 0; order <= 6; ++order)
		for (bool steep : {false, true})
		{
			SCOPED_TRACE(testing::Message() << "order " << order << " steep " << steep);
			CHalfBandAllpassFilter filter(6);
			filter.LoadCoefficients(order, steep);
			// Order 0 means 4 sections without the steep flag and none with it; any other order
			// gives that many sections.
			const int expected = order == 0 ? (steep ? 0 : 4) : static_cast<int>(order);
			ASSERT_EQ(expected, filter.GetPathACount());
			ASSERT_EQ(expected, filter.GetPathBCount());
			// Interleaved A0 < B0 < A1 < B1 ...: the layout of an elliptic half-band design.
			double last = 0.0;
			for (int i = 0; i < expected; ++i)
			{
				EXPECT_LT(last, filter.GetPathASection(i).m_A);
				EXPECT_LT(filter.GetPathASection(i).m_A, filter.GetPathBSection(i).m_A);
				last = filter.GetPathBSection(i).m_A;
			}
			EXPECT_LT(last, 1.0);
			// At DC every section gives exactly 1, so the gain is 1 for every set.
			EXPECT_NEAR(1.0, AnalyticGain(filter, 0.0), 1e-12);
			EXPECT_NEAR(-3.0103, ToDB(AnalyticGain(filter, 0.25)), 1e-4);
			if (expected > 0)
			{
				EXPECT_LT(AnalyticGain(filter, 0.5), 1e-12);
			}
		}
}

TEST(HalfBandAllpassFilter, ReloadKeepsTheHistoryInUseAndClearsSectionsComingBackIntoUse)
{
	CHalfBandAllpassFilter filter(6);
	// Order 6 followed by 16 mixed samples leaves nonzero history in sections 1 and 2.
	filter.LoadCoefficients(6, false);
	for (int n = 0; n < 16; ++n)
		filter.Step(n % 3 == 0 ? 0.75 : -0.25);
	const AllpassSection kept = filter.GetPathASection(1);
	ASSERT_NE(0.0, kept.m_Y0);
	ASSERT_NE(0.0, filter.GetPathASection(2).m_Y0);

	// Going down to 2 sections takes section 2 out of use, and going up to 3 brings it back.
	filter.LoadCoefficients(2, false);
	filter.LoadCoefficients(3, false);
	EXPECT_EQ(k_Order3A[1], filter.GetPathASection(1).m_A);
	// Section 1 stayed in use, so it keeps its history while getting the order-3 coefficient.
	EXPECT_EQ(kept.m_X0, filter.GetPathASection(1).m_X0);
	EXPECT_EQ(kept.m_Y0, filter.GetPathASection(1).m_Y0);
	const AllpassSection& back = filter.GetPathASection(2);
	// A section that comes back into use starts with all its history cleared.
	EXPECT_EQ(0.0, back.m_X0);
	EXPECT_EQ(0.0, back.m_X2);
	EXPECT_EQ(0.0, back.m_Y0);
	EXPECT_EQ(0.0, back.m_Y2);
	EXPECT_EQ(0.0, filter.GetPathBSection(2).m_Y1);
}

TEST(Oversampler2x, ConstantOneSettlesToOneUpAndDown)
{
	Oversampler2x oversampler(6);
	oversampler.LoadCoefficients(3, false);
	const int frames = 512;
	std::vector<float> input(frames, 1.0f), up(2 * frames), down(frames);
	// The input stride is 1; frames inputs give 2·frames outputs.
	oversampler.Upsample(input.data(), 1, frames, up.data());
	oversampler.Downsample(up.data(), frames, down.data(), 1);
	// Only the last 8 frames are checked, after the filters have settled; the factor of 2 in
	// upsampling keeps the DC gain at 1.
	for (int k = frames - 8; k < frames; ++k)
	{
		EXPECT_NEAR(1.0f, up[2 * k], 1e-6f) << k;
		EXPECT_NEAR(1.0f, up[2 * k + 1], 1e-6f) << k;
		EXPECT_NEAR(1.0f, down[k], 1e-6f) << k;
	}
}

TEST(Oversampler2x, UpsamplingRejectsTheImageAndDownsamplingRejectsWhatWouldAlias)
{
	const int frames = 4096;
	Oversampler2x oversampler(6);
	oversampler.LoadCoefficients(3, false);

	// A tone at 0.1 of the host rate; its image after zero stuffing lies at 0.45 of the doubled rate.
	// Read through a stride of 2 and written back at a stride of 3.
	std::vector<float> interleaved(2 * frames);
	for (int n = 0; n < frames; ++n)
		interleaved[2 * n] = static_cast<float>(0.5 * std::sin(2.0 * k_Pi * 0.1 * n));
	std::vector<float> up(2 * frames);
	oversampler.Upsample(interleaved.data(), 2, frames, up.data());
	// The first 1024 doubled-rate samples are skipped while the filter settles.
	const float* settled = up.data() + 1024;
	const int count = 2 * frames - 1024;
	// 0.1 of the host rate is 0.05 of the doubled rate, and the amplitude 0.5 must survive.
	EXPECT_NEAR(0.5, ToneAmplitude(settled, count, 0.05), 1e-4);
	// The image of 0.05 lies at 0.5 - 0.05 = 0.45.
	EXPECT_LE(ToDB(ToneAmplitude(settled, count, 0.45) / 0.5), -80.0);

	// At the doubled rate: 0.05 passes, 0.4 (which would land on 0.2 of the host rate) is rejected.
	std::vector<float> mixed(2 * frames);
	for (int n = 0; n < 2 * frames; ++n)
		mixed[n] =
		    static_cast<float>(0.5 * std::sin(2.0 * k_Pi * 0.05 * n) + 0.5 * std::sin(2.0 * k_Pi * 0.4 * n));
	// Prefilled with 7 so the untouched stride-3 gaps can be seen.
	std::vector<float> down(3 * frames, 7.0f);
	// Clear drops the state left by the upsampling run before the downsampling check.
	oversampler.Clear();
	oversampler.Downsample(mixed.data(), frames, down.data(), 3);
	std::vector<float> host(frames - 512);
	for (int k = 512; k < frames; ++k)
	{
		host[k - 512] = down[3 * k];
		ASSERT_EQ(7.0f, down[3 * k + 1]);
	}
	EXPECT_NEAR(0.5, ToneAmplitude(host.data(), frames - 512, 0.1), 1e-4);
	// 0.4 of the doubled rate is 0.8 of the host rate, which folds to 0.2.
	EXPECT_LE(ToDB(ToneAmplitude(host.data(), frames - 512, 0.2) / 0.5), -80.0);
}

TEST(Oversampler2x, StreamsAreReadAndWrittenAtTheirStride)
{
	float buffer[8] = {1.0f, 9.0f, 1.0f, 9.0f, 1.0f, 9.0f, 1.0f, 9.0f};
	// The stream reads the 1.0 entries at stride 2, so it must match a dense run of ones.
	CAudioStream stream(buffer, 0, 8, 2);
	Oversampler2x viaStream(6), viaPointer(6);
	float up[8], expected[8];
	viaStream.Upsample(stream, 4, up);
	const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
	viaPointer.Upsample(ones, 1, 4, expected);
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(expected[i], up[i]) << i;

	viaStream.Downsample(up, 4, stream);
	// Downsampling in place into expected, read at stride 1.
	viaPointer.Downsample(expected, 4, expected, 1);
	for (int k = 0; k < 4; ++k)
	{
		EXPECT_EQ(expected[k], buffer[2 * k]) << k;
		// The odd entries of the buffer must keep their 9.0.
		EXPECT_EQ(9.0f, buffer[2 * k + 1]) << k;
	}
}

TEST(Oversampler2x, SilenceAfterClearOrAfterADecayGivesExactPositiveZeros)
{
	Oversampler2x oversampler(6);
	oversampler.LoadCoefficients(3, false);
	const int frames = 256;
	std::vector<float> loud(frames), up(2 * frames), down(frames);
	for (int n = 0; n < frames; ++n)
		loud[n] = (n % 7 == 0) ? -0.9f : 0.3f;
	oversampler.Upsample(loud.data(), 1, frames, up.data());
	oversampler.Downsample(up.data(), frames, down.data(), 1);

	const std::vector<float> silence(frames, 0.0f);
	oversampler.Clear();
	// Clear also zeroes the upsampler's delayed path-B sample.
	EXPECT_EQ(0.0, oversampler.GetUpsampler().GetDelayedB());
	oversampler.Upsample(silence.data(), 1, frames, up.data());
	// frames/2 outputs read frames samples of silence.
	oversampler.Downsample(silence.data(), frames / 2, down.data(), 1);
	for (int i = 0; i < 2 * frames; ++i)
		ASSERT_TRUE(IsPositiveZero(up[i])) << i;
	for (int k = 0; k < frames / 2; ++k)
		ASSERT_TRUE(IsPositiveZero(down[k])) << k;

	// Without a clear, the recursions decay into the flushed range and stop there instead of running on
	// in subnormals; negative results are stored as +0 as well.
	oversampler.Upsample(loud.data(), 1, frames, up.data());
	// 20000 silent frames after the loud block give the recursions time to decay into the flushed
	// range.
	std::vector<float> longSilence(20000, 0.0f), longUp(40000);
	oversampler.Upsample(longSilence.data(), 1, 20000, longUp.data());
	CHalfBandAllpassFilter& filter = oversampler.GetUpsampler();
	for (int i = 0; i < filter.GetPathACount(); ++i)
	{
		EXPECT_EQ(0.0, filter.GetPathASection(i).m_Y0);
		// The decayed state is +0, not -0.
		EXPECT_FALSE(std::signbit(filter.GetPathASection(i).m_Y0));
		EXPECT_EQ(0.0, filter.GetPathBSection(i).m_Y0);
		EXPECT_FALSE(std::signbit(filter.GetPathBSection(i).m_Y0));
	}
	EXPECT_TRUE(IsPositiveZero(longUp.back()));
}

TEST(Oversampler2x, BlocksMatchSampleBySampleStepsForEverySetAndCarryTheStateOn)
{
	for (unsigned int order = 0; order <= 6; ++order)
		for (bool steep : {false, true})
		{
			SCOPED_TRACE(testing::Message() << "order " << order << " steep " << steep);
			Oversampler2x oversampler(6);
			oversampler.LoadCoefficients(order, steep);
			// Reference filters with the same set, stepped by hand to model what the blocks must
			// produce.
			CHalfBandAllpassFilter up(6), down(6);
			up.LoadCoefficients(order, steep);
			down.LoadCoefficients(order, steep);
			float input[40], block[80], output[40];
			for (int n = 0; n < 40; ++n)
				input[n] = std::sin(0.7f * n) * (n % 5 == 0 ? 1.5f : 0.5f);
			// Two blocks in a row: the second starts from the state the first left behind.
			for (int half = 0; half < 2; ++half)
			{
				// Two 20-frame halves in a row; the second starts from the state the first left
				// behind.
				oversampler.Upsample(input + 20 * half, 1, 20, block + 40 * half);
				oversampler.Downsample(block + 40 * half, 20, output + 20 * half, 1);
			}
			for (int k = 0; k < 40; ++k)
			{
				// Each input sample, then a zero, is stepped through the filter; both outputs are
				// doubled and then rounded to float.
				ASSERT_EQ(2.0f * static_cast<float>(up.Step(input[k])), block[2 * k]) << k;
				ASSERT_EQ(2.0f * static_cast<float>(up.Step(0.0)), block[2 * k + 1]) << k;
				// Downsampling keeps the output of the first sample of each pair; the second step
				// only advances the state.
				const double y = down.Step(block[2 * k]);
				down.Step(block[2 * k + 1]);
				ASSERT_EQ(static_cast<float>(y), output[k]) << k;
			}
			// After both blocks, the oversampler's internal state must equal the reference
			// filters'.
			EXPECT_EQ(up.GetDelayedB(), oversampler.GetUpsampler().GetDelayedB());
			EXPECT_EQ(down.GetDelayedB(), oversampler.GetDownsampler().GetDelayedB());
		}
}
