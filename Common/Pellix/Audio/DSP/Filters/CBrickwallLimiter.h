// Keeps one mono stream within full scale without look-ahead or latency: an instantaneous-attack peak
// follower drives a gain curve that is the identity below a knee and holds the level at 1.0 above it.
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

class CBrickwallLimiter : public CBaseCoreDSPFilter
{
public:
	// The channel count is accepted for the callers' sake; the limiter always works on one stream.
	explicit CBrickwallLimiter(int channels = 1);
	CBrickwallLimiter(const CBrickwallLimiter& other);
	CBrickwallLimiter& operator=(const CBrickwallLimiter& other);
	~CBrickwallLimiter() override;

	IFilter* Clone() const override;
	const DataModel::Objects::IConstProductInfo& GetInfo() const override;
	// Values: decay time in seconds, knee width in dB. Ignored before the sample rate is known.
	void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override;
	const IProcessInfo& GetProcessInfo() const override;
	// Four decay times, over which a release falls by 80 dB.
	int GetTailLength() const override;
	Containers::IValueVector<float>& GetOutputParamsValues() override;

	float GetGain() const { return m_Gain; }
	float GetKneeThreshold() const { return m_KneeThreshold; }
	const Algorithm::TPeakEnvelopeFollower<float>& GetFollower() const { return m_Follower; }

	// The follower state and the curve as plain values, for block loops that run the limiter sample by
	// sample among other stages: GetStepper, Step per sample, EndStepper. A block without value sets runs
	// exactly Step per sample.
	struct CStepper
	{
		Algorithm::TPeakEnvelopeFollower<float>::CChannelState state;
		float release;
		float knee;
		float gain;

		float Step(float x)
		{
			// The attack is always instantaneous, the hold 0.
			const float envelope = Algorithm::TPeakEnvelopeFollower<float>::Advance(state, x, 0.0f, release, 0);
			gain = ComputeGain(envelope, knee);
			return FlushSubnormal(x * gain);
		}
	};

	CStepper GetStepper() const
	{
		CStepper stepper;
		stepper.state = m_Follower.GetChannelState(0);
		stepper.release = m_Follower.GetReleaseCoefficient();
		stepper.knee = m_KneeThreshold;
		stepper.gain = m_Gain;
		return stepper;
	}
	// Whether a silent block without value sets would leave every value as it is: no envelope left to
	// release and the gain that silence gives. A bypassed limiter at rest need not be driven.
	bool IsAtRest() const
	{
		const Algorithm::TPeakEnvelopeFollower<float>::CChannelState state = m_Follower.GetChannelState(0);
		uint32_t envelope;
		std::memcpy(&envelope, &state.envelope, sizeof(envelope));
		const float gain = ComputeGain(0.0f, m_KneeThreshold);
		return envelope == 0 && state.holdCounter == 0 && std::memcmp(&gain, &m_Gain, sizeof(gain)) == 0;
	}
	// Takes the state back after a block run with Step; the filter has seen sound, as after Process.
	void EndStepper(const CStepper& stepper);

protected:
	void UpdateOutputParamsValues() override;
	void ResetState() override;
	void ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
	                  Containers::IVector<IAudioStream>& outputs, int frames,
	                  IParamsVariations* variations) override;

private:
	// Output level e below the knee k, a parabola tangent to the identity at k reaching 1.0 with zero
	// slope at 2 - k, exactly 1.0 above.
	static float ComputeGain(float envelope, float knee)
	{
		if (envelope > 2.0f - knee)
			return 1.0f / envelope;
		if (envelope > knee)
		{
			const float distance = envelope - knee;
			return (envelope - distance * distance / (4.0f * (1.0f - knee))) / envelope;
		}
		return 1.0f;
	}

	static float FlushSubnormal(float value)
	{
		uint32_t bits;
		std::memcpy(&bits, &value, sizeof(bits));
		return (bits & 0x7F800000u) == 0 ? 0.0f : value;
	}

	// Release length in samples (additive) and knee factor (multiplicative).
	struct CRegisters
	{
		float release = 0.0f;
		float knee = 1.0f;
	};

	void Recompute();

	CRegisters m_Registers[3];
	float m_KneeThreshold;
	Algorithm::TPeakEnvelopeFollower<float> m_Follower;
	float m_Gain;
	CParamsValues m_OutputValues;
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
