// The base of the second-order filters (shelves, pass filters, peak bands): one set of biquad
// coefficients, the state of one mono channel, and the frequency response published as three curves.
#pragma once

#include "Pellix/Audio/DSP/Algorithm/CBiquadFrequencyResponse.h"
#include "Pellix/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Pellix/Audio/DSP/IAudioStream.h"
#include "Pellix/Audio/DSP/IParamsVariations.h"
#include "Pellix/Containers/TPointersValueVector.h"
#include "Pellix/Core/CDirty.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"
#include "Pellix/Math/CFunctionsComposition.h"

#include <cfloat>
#include <cmath>

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

// Coefficients follow the summing convention y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2, that is
// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 - a1 z^-1 - a2 z^-2).
class CBiquadFilter : public CBaseCoreDSPFilter
{
public:
	typedef CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> TDirtyFlags;

	CBiquadFilter();
	CBiquadFilter(const CBiquadFilter& other);
	// The target keeps its own curve plumbing and flags; coefficients, state and period are copied.
	CBiquadFilter& operator=(const CBiquadFilter& other);
	~CBiquadFilter() override;

	const IProcessInfo& GetProcessInfo() const override;
	// Gain, gain in dB, phase (in turns), each over the frequency in Hz.
	Containers::IValueVector<const Math::IFunction&>& GetOutputCurvesValues() override
	{
		return m_CurvesValues;
	}
	Containers::IVector<Core::IDirty>& GetOutputCurvesDirty() override { return m_CurvesDirty; }

	double GetB0() const { return m_B0; }
	double GetB1() const { return m_B1; }
	double GetB2() const { return m_B2; }
	double GetA1() const { return m_A1; }
	double GetA2() const { return m_A2; }

	// One section's coefficients and state as plain values, for block loops that run it sample by sample
	// among other stages: GetSection, Step per sample, EndSection. Step is Process's arithmetic exactly.
	struct CSection
	{
		double b0;
		double b1;
		double b2;
		double a1;
		double a2;
		double x1;
		double x2;
		double y1;
		double y2;

		float Step(float input) { return Recur(b0, b1, b2, a1, a2, x1, x2, y1, y2, input); }
	};

	CSection GetSection() const { return CSection{m_B0, m_B1, m_B2, m_A1, m_A2, m_X1, m_X2, m_Y1, m_Y2}; }
	// Takes the state back after a block run with Step; the filter has seen sound, as after Process.
	void EndSection(const CSection& section)
	{
		m_X1 = section.x1;
		m_X2 = section.x2;
		m_Y1 = section.y1;
		m_Y2 = section.y2;
		m_SilentSamples = 0;
	}

	// One block through filters[0 .. count - 1] in series, with their present coefficients: the output
	// and the states are bit-identical to Process without variations on each filter in turn, but the
	// recurrences are interleaved sample by sample, so that the filters' latency chains overlap.
	// In place is allowed. The equalizer channel runs its steady sections this way.
	static void ProcessSeries(CBiquadFilter* const* filters, int count, const float* input, int inputStride,
	                          float* output, int outputStride, int frames);

	// The highest design angle, 0.49 of the sample rate: at half the sample rate and above every
	// design puts its poles on or outside the unit circle.
	static constexpr float kMaxDesignAngle = 3.0787608f;

protected:
	void OnSilence(int frames) override;
	void UpdateOutputCurves() override;
	void OnInitialize(const bool& resetToDefaults) override;
	void ResetState() override;

	// Stores the coefficients and marks the curves for the next UpdateOutputCurves.
	void SetCoefficients(double b0, double b1, double b2, double a1, double a2)
	{
		m_B0 = b0;
		m_B1 = b1;
		m_B2 = b2;
		m_A1 = a1;
		m_A2 = a2;
		m_CoefficientsChanged = true;
	}

	// The angle a design uses for the register w (radians per sample).
	static double DesignAngle(float w)
	{
		return static_cast<double>(w > kMaxDesignAngle ? kMaxDesignAngle : w);
	}

	// 2 pi T f rounded to float, the rounding point of every angular register.
	float ToAngle(float frequency) const
	{
		return static_cast<float>(kTwoPi * m_T * static_cast<double>(frequency));
	}

	// One step of the recurrence over the given coefficients and state.
	static float Recur(double b0, double b1, double b2, double a1, double a2, double& x1, double& x2,
	                   double& y1, double& y2, float input)
	{
		const double x = input;
		// The order of the sum is part of the result: it decides the last bits of every output.
		double y = b2 * x2 + b1 * x1;
		y += a1 * y1;
		y += a2 * y2;
		y += b0 * x;
		float output = static_cast<float>(y);
		// One rare branch for zero, subnormal and NaN results, so that the common path carries no
		// select on the feedback chain.
		if (__builtin_expect(!(std::fabs(output) >= FLT_MIN), 0))
		{
			// Zero or subnormal results are written as 0. A NaN is passed on. Neither stays in the
			// feedback state: the tail never crawls through the subnormal range, and a NaN input
			// leaves the output after two more samples.
			if (output == output)
				output = 0.0f;
			y = 0.0;
		}
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;
		return output;
	}

	// A block with fixed coefficients; the state is kept in locals so that it stays in registers.
	void ProcessSteady(const float* input, int inputStride, float* output, int outputStride, int frames);

	// The block algorithm of every biquad filter. TFilter provides
	//   bool LoadDifferences(const IConstValueVector<float>& set, int order): converts the set's
	//     per-sample differences into the order registers; false when the set is too short;
	//   void AdvanceRegisters(int sets): order j takes order j + 1, from sets - 2 down to 0;
	//   void ComputeCoefficients(): the design from the order-0 registers.
	template <class TFilter>
	static void RunBlock(TFilter& filter, const Containers::IConstVector<IAudioStream>& inputs,
	                     Containers::IVector<IAudioStream>& outputs, int frames,
	                     IParamsVariations* variations);

	static constexpr double kTwoPi = 6.283185307179586;

	double m_B0;
	double m_B1;
	double m_B2;
	double m_A1;
	double m_A2;
	double m_X1;
	double m_X2;
	double m_Y1;
	double m_Y2;
	// 1 / sample rate; 0 without a sample rate.
	double m_T;

private:
	void InstallCurves();

	Algorithm::CBiquadGain m_GainResponse;
	// Gain, then the shared TodB function; owns neither.
	Math::CFunctionsComposition m_GainDBResponse;
	Algorithm::CBiquadPhaseShift m_PhaseResponse;
	bool m_CoefficientsChanged;
	TDirtyFlags m_CurvesDirty;
	Containers::TPointersValueVector<Math::IFunction> m_CurvesValues;
};

template <class TFilter>
void CBiquadFilter::RunBlock(TFilter& filter, const Containers::IConstVector<IAudioStream>& inputs,
                             Containers::IVector<IAudioStream>& outputs, int frames,
                             IParamsVariations* variations)
{
	if (inputs.GetCount() < 1 || outputs.GetCount() < 1)
		return;
	const IAudioStream& inputStream = inputs.GetAt(0);
	IAudioStream& outputStream = outputs.GetAt(0);
	const float* input = inputStream.GetData();
	float* output = outputStream.GetData();
	if (input == nullptr || output == nullptr)
		return;
	const int inputStride = inputStream.GetStride();
	const int outputStride = outputStream.GetStride();

	int sets = variations != nullptr ? variations->GetCount() : 0;
	if (sets > 3)
		sets = 3;
	// Without a sample rate parameter values are ignored, ramps included: registers would otherwise
	// advance from values never set.
	if (filter.m_SampleRate == 0.0)
		sets = 0;
	if (sets >= 2)
	{
		for (int order = 1; order < sets; ++order)
		{
			if (!filter.LoadDifferences(variations->GetVariation(order), order))
			{
				// A short set cannot describe a ramp; the block keeps its start values.
				sets = 1;
				break;
			}
		}
	}
	if (sets >= 1)
		filter.SetInputParamsValues(variations->GetVariation(0));

	if (sets < 2)
	{
		filter.ProcessSteady(input, inputStride, output, outputStride, frames);
		return;
	}
	// The first recomputation follows sample 0, so sample i + 1 uses values advanced i + 1 steps.
	// The state stays in locals; only the coefficients change through the filter.
	double x1 = filter.m_X1;
	double x2 = filter.m_X2;
	double y1 = filter.m_Y1;
	double y2 = filter.m_Y2;
	for (int i = 0; i < frames; ++i)
	{
		output[i * outputStride] = Recur(filter.m_B0, filter.m_B1, filter.m_B2, filter.m_A1, filter.m_A2, x1,
		                                 x2, y1, y2, input[i * inputStride]);
		filter.AdvanceRegisters(sets);
		filter.ComputeCoefficients();
	}
	filter.m_X1 = x1;
	filter.m_X2 = x2;
	filter.m_Y1 = y1;
	filter.m_Y2 = y2;
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
