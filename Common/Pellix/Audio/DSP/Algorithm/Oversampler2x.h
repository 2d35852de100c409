// The 2x up- and down-sampler that the equalizer channel wraps around its chain when it oversamples:
// a polyphase half-band IIR filter of two cascades of first-order allpass sections, run in double.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

namespace Pellix
{
namespace Audio
{
namespace DSP
{
class IAudioStream;
namespace Algorithm
{

// The allpass (a + z^-2) / (1 + a z^-2) at the doubled rate; 0 the newest of each history.
struct AllpassSection
{
	double m_A;
	double m_X0;
	double m_X1;
	double m_X2;
	double m_Y0;
	double m_Y1;
	double m_Y2;
};

// H(z) = 0.5 (A(z) + z^-1 B(z)), A and B the products of the sections of each path.
class CHalfBandAllpassFilter
{
public:
	// Orders above this read as order 4.
	static constexpr unsigned int s_MaxOrder = 6;

	// Allocates capacity sections per path, then loads order 4 without the steep flag.
	explicit CHalfBandAllpassFilter(int capacity);
	// The owner builds a new, cleared filter instead of copying one.
	CHalfBandAllpassFilter(const CHalfBandAllpassFilter&) = delete;
	CHalfBandAllpassFilter& operator=(const CHalfBandAllpassFilter&) = delete;
	~CHalfBandAllpassFilter();

	// Sections that stay in use keep their history, so a reload does not click; a set larger than the
	// capacity is cut to its first coefficients.
	void LoadCoefficients(unsigned int order, bool steep);
	// Zeroes the history of the sections in use and the delayed path B; coefficients stay.
	void Clear();

	// One sample at the doubled rate.
	double Step(double x)
	{
		const float p = StepPath(m_PathA.get(), m_PathACount, x);
		// Path B's output of the previous sample is read before path B steps: that is the z^-1.
		const double d = m_DelayedB;
		const float q = StepPath(m_PathB.get(), m_PathBCount, x);
		m_DelayedB = q;
		return (p + d) * 0.5;
	}

	// Blocks of the oversampler below, run with the section count known at compile time, so that the
	// section states stay in locals for the block instead of going through memory on every step.
	void Upsample(const float* input, int inputStride, int frames, float* output);
	void Downsample(const float* input, int frames, float* output, int outputStride);

	int GetPathACount() const { return m_PathACount; }
	int GetPathBCount() const { return m_PathBCount; }
	int GetCapacity() const { return m_PathACapacity; }
	const AllpassSection& GetPathASection(int index) const { return m_PathA[index]; }
	const AllpassSection& GetPathBSection(int index) const { return m_PathB[index]; }
	double GetDelayedB() const { return m_DelayedB; }

	static double StepSection(AllpassSection& section, double v)
	{
		section.m_X2 = section.m_X1;
		section.m_X1 = section.m_X0;
		section.m_X0 = v;
		section.m_Y2 = section.m_Y1;
		section.m_Y1 = section.m_Y0;
		double y = (v - section.m_Y2) * section.m_A + section.m_X2;
		// Exponent field 0 or 1: zero, subnormal or just above; keeps a decaying recursion out of slow
		// subnormal arithmetic.
		std::uint64_t bits;
		std::memcpy(&bits, &y, sizeof bits);
		if (((bits >> 53) & 0x3FFu) == 0)
			y = 0.0;
		section.m_Y0 = y;
		return y;
	}

	static float StepPath(AllpassSection* sections, int count, double v)
	{
		for (int i = 0; i < count; ++i)
			v = StepSection(sections[i], v);
		float out = static_cast<float>(v);
		std::uint32_t bits;
		std::memcpy(&bits, &out, sizeof bits);
		if ((bits & 0x7F800000u) == 0)
			out = 0.0f;
		return out;
	}

private:
	// Hands block a copy of the sections with a fixed count, or the filter itself; defined where used.
	template <class TBlock> void RunBlock(TBlock& block);
	template <int N, class TBlock> void RunWithLocalSections(TBlock& block);

	static void LoadPath(AllpassSection* sections, int capacity, int& count, const double* coefficients,
	                     int coefficientCount);

	std::unique_ptr<AllpassSection[]> m_PathA;
	int m_PathACount = 0;
	int m_PathACapacity = 0;
	std::unique_ptr<AllpassSection[]> m_PathB;
	int m_PathBCount = 0;
	int m_PathBCapacity = 0;
	double m_DelayedB = 0.0;
};

class Oversampler2x
{
public:
	explicit Oversampler2x(int capacity) : m_Upsampler(capacity), m_Downsampler(capacity) {}

	CHalfBandAllpassFilter& GetUpsampler() { return m_Upsampler; }
	CHalfBandAllpassFilter& GetDownsampler() { return m_Downsampler; }

	// Into both filters.
	void LoadCoefficients(unsigned int order, bool steep);
	// Both filters.
	void Clear();

	// frames samples (read at the stride) become 2 x frames contiguous samples: each input is followed
	// by a stuffed zero, and the doubling restores the level.
	void Upsample(const float* input, int inputStride, int frames, float* output);
	void Upsample(const IAudioStream& input, int frames, float* output);
	// 2 x frames contiguous samples become frames samples (written at the stride). The odd phase is
	// filtered and discarded, so that the states advance at the doubled rate.
	void Downsample(const float* input, int frames, float* output, int outputStride);
	void Downsample(const float* input, int frames, IAudioStream& output);

private:
	CHalfBandAllpassFilter m_Upsampler;
	CHalfBandAllpassFilter m_Downsampler;
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Pellix
