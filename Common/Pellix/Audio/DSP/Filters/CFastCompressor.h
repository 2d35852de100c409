// Feed-forward compressor on one mono stream with a soft knee in the linear amplitude domain; the
// equalizer channel runs seven of them, down to instantaneous times where they act as waveshapers.
#pragma once

#include "Pellix/Audio/DSP/Algorithm/TPeakEnvelopeFollower.h"
#include "Pellix/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Pellix/Audio/DSP/CParamsValues.h"

#include <cstdint>
#include <cstring>

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

class CFastCompressor : public CBaseCoreDSPFilter
{
public:
	CFastCompressor();
	CFastCompressor(const CFastCompressor& other);
	// Copies the base and the parameter registers only: follower, curve and gain stay until the next
	// SetInputParamsValues, output values and update shift are left alone.
	CFastCompressor& operator=(const CFastCompressor& other);
	~CFastCompressor() override;

	IFilter* Clone() const override;
	const DataModel::Objects::IConstProductInfo& GetInfo() const override;
	// Values: attack and decay times in seconds (whatever the unit text says), threshold in dB, the
	// slope above the knee as a plain factor, knee width in dB. Ignored before the sample rate is known.
	void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override;
	const IProcessInfo& GetProcessInfo() const override;
	Containers::IValueVector<float>& GetOutputParamsValues() override;

	// Coefficients are recomputed every 2^shift samples during a ramp.
	void SetUpdateShift(int shift);
	int GetUpdateShift() const { return m_UpdateShift; }

	float GetGain() const { return m_Gain; }
	float GetSlope() const { return m_Slope; }
	float GetThreshold() const { return m_Threshold; }
	float GetKneeHalfWidth() const { return m_KneeHalfWidth; }
	const Algorithm::TPeakEnvelopeFollower<float>& GetFollower() const { return m_Follower; }

	// The follower state and the curve as plain values, for block loops that run the compressor sample by
	// sample among other stages: GetStepper, Step per sample, EndStepper. A block without value sets runs
	// exactly Step per sample.
	struct CStepper
	{
		Algorithm::TPeakEnvelopeFollower<float>::CChannelState state;
		float attack;
		float release;
		int holdLength;
		float threshold;
		float kneeHalfWidth;
		float slope;
		float gain;
		// threshold + kneeHalfWidth and threshold - kneeHalfWidth, rounded as the curve rounds them.
		float kneeTop;
		float kneeBottom;

		float Step(float x)
		{
			const float envelope =
			    Algorithm::TPeakEnvelopeFollower<float>::Advance(state, x, attack, release, holdLength);
			gain = ComputeGain(envelope, threshold, kneeHalfWidth, slope, kneeTop, kneeBottom);
			return FlushSubnormal(x * gain);
		}

		void SetCurve(float curveThreshold, float curveKneeHalfWidth, float curveSlope)
		{
			threshold = curveThreshold;
			kneeHalfWidth = curveKneeHalfWidth;
			slope = curveSlope;
			kneeTop = threshold + kneeHalfWidth;
			kneeBottom = threshold - kneeHalfWidth;
		}
	};

	CStepper GetStepper() const;
	// Takes the state back after a block run with Step; the filter has seen sound, as after Process.
	void EndStepper(const CStepper& stepper);

protected:
	void UpdateOutputParamsValues() override;
	void ResetState() override;
	void ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
	                  Containers::IVector<IAudioStream>& outputs, int frames,
	                  IParamsVariations* variations) override;

private:
	// The static curve: identity below T - K, the line T + (t - T) S above T + K, a quadratic blend in
	// between.
	// kneeTop and kneeBottom are threshold + kneeHalfWidth and threshold - kneeHalfWidth.
	static float ComputeGain(float envelope, float threshold, float kneeHalfWidth, float slope, float kneeTop,
	                         float kneeBottom)
	{
		if (envelope > kneeTop)
			return (threshold + (envelope - threshold) * slope) / envelope;
		if (envelope > kneeBottom)
		{
			const float distance = envelope - threshold + kneeHalfWidth;
			return (envelope + distance * distance * (slope - 1.0f) / (4.0f * kneeHalfWidth)) / envelope;
		}
		return 1.0f;
	}

	static float FlushSubnormal(float value)
	{
		uint32_t bits;
		std::memcpy(&bits, &value, sizeof(bits));
		return (bits & 0x7F800000u) == 0 ? 0.0f : value;
	}

	// Attack and release (samples) and slope are additive, threshold and knee factors multiplicative.
	struct CRegisters
	{
		float attack = 0.0f;
		float release = 0.0f;
		float threshold = 1.0f;
		float slope = 1.0f;
		float knee = 1.0f;
	};

	// Writes set k: the values themselves for k = 0, their per-sample differences for k >= 1.
	bool ConvertValues(const Containers::IConstValueVector<float>& values, CRegisters& registers) const;
	void Recompute();

	CRegisters m_Registers[3];
	Algorithm::TPeakEnvelopeFollower<float> m_Follower;
	float m_Slope;
	float m_KneeHalfWidth;
	float m_Threshold;
	float m_Gain;
	CParamsValues m_OutputValues;
	int m_UpdateShift;
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
