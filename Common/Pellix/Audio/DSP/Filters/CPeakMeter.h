// A measuring filter: follows the peak level of its channels with attack, hold and release, keeps a
// slower peak-hold value, the highest level and whether full scale was exceeded, and publishes them
// in dB as output parameters. It writes no audio.
#pragma once

#include "Pellix/Audio/DSP/Algorithm/TMemPeakEnvelopeFollower.h"
#include "Pellix/Audio/DSP/Algorithm/TPeakEnvelopeFollower.h"
#include "Pellix/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/CProcessInfo.h"

#include <cmath>

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

// The equalizer channel's meter is {1, -60, 0, 0}.
struct CPeakMeterSettings
{
	// At least 1; smaller counts are read as 1.
	int m_ChannelCount;
	// Floor of every dB output.
	float m_MindB;
	// Ceiling of "Peak" and "Peak Hold".
	float m_MaxdB;
	// Ceiling of "Peak Max".
	float m_PeakMaxCeilingdB;
};

class CPeakMeter : public CBaseCoreDSPFilter
{
public:
	// Input parameter indices.
	enum
	{
		kAttack = 0,
		kHold,
		kRelease,
		kMeterHold,
		kHoldResetSpeed,
		kClipReset,
		kMaxPeakReset,
		kInputParamsCount
	};
	// Output offsets within a channel's four values (channel c at 4c).
	enum
	{
		kPeak = 0,
		kPeakHold,
		kPeakMax,
		kClipped,
		kOutputsPerChannel
	};

	explicit CPeakMeter(const CPeakMeterSettings& settings);
	// Whole state included: envelopes, counters, flags, memory, trigger states, output values.
	CPeakMeter(const CPeakMeter& other);
	CPeakMeter& operator=(const CPeakMeter&) = delete;
	~CPeakMeter() override;

	IFilter* Clone() const override;
	const DataModel::Objects::IConstProductInfo& GetInfo() const override;
	// Ignored before the sample rate is known and when fewer than seven values are given.
	void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override;
	const IProcessInfo& GetProcessInfo() const override { return m_ProcessInfo; }
	// At most 10 seconds.
	int GetTailLength() const override;
	void UpdateOutputs() override;
	Containers::IValueVector<float>& GetOutputParamsValues() override { return m_OutputValues; }

	const Algorithm::TMemPeakEnvelopeFollower<float>& GetPeakFollower() const { return m_PeakFollower; }
	const Algorithm::TPeakEnvelopeFollower<float>& GetHoldFollower() const { return m_HoldFollower; }

	// One channel's followers and memory as plain values, for block loops that meter a signal while
	// producing it: GetChannelStepper, Step per sample, EndChannelStepper. ProcessBlock without value sets
	// is exactly Step per sample.
	struct CChannelStepper
	{
		Algorithm::TPeakEnvelopeFollower<float>::CChannelState peak;
		Algorithm::TPeakEnvelopeFollower<float>::CChannelState hold;
		float memory;
		float peakAttack;
		float peakRelease;
		int peakHold;
		float holdAttack;
		float holdRelease;
		int holdHold;

		// Always inlined: the block loops that call it keep their own state in registers.
		__attribute__((always_inline)) void Step(float x)
		{
			typedef Algorithm::TPeakEnvelopeFollower<float> TFollower;
			const float envelope = TFollower::Advance(peak, x, peakAttack, peakRelease, peakHold);
			if (envelope > memory)
				memory = envelope;
			TFollower::Advance(hold, std::fabs(envelope), holdAttack, holdRelease, holdHold);
		}
	};

	// Inline: the caller's copy is built in place, not read back from the callee's stores.
	CChannelStepper GetChannelStepper(int channel) const
	{
		CChannelStepper stepper;
		stepper.peak = m_PeakFollower.GetChannelState(channel);
		stepper.hold = m_HoldFollower.GetChannelState(channel);
		stepper.memory = m_PeakFollower.GetMemory(channel);
		stepper.peakAttack = m_PeakFollower.GetAttackCoefficient();
		stepper.peakRelease = m_PeakFollower.GetReleaseCoefficient();
		stepper.peakHold = m_PeakFollower.GetHoldLength();
		stepper.holdAttack = m_HoldFollower.GetAttackCoefficient();
		stepper.holdRelease = m_HoldFollower.GetReleaseCoefficient();
		stepper.holdHold = m_HoldFollower.GetHoldLength();
		return stepper;
	}
	void EndChannelStepper(int channel, const CChannelStepper& stepper);

	// Called directly by the equalizer channel, which owns a meter as a member.
	void ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
	                  Containers::IVector<IAudioStream>& outputs, int frames,
	                  IParamsVariations* variations) override;

protected:
	// Envelopes and hold counters only: the clip flags and the memory are cleared by their triggers.
	void ResetState() override;

private:
	void InstallOutputDescriptions(int channelCount);

	int m_InputCount;
	CProcessInfo m_ProcessInfo;
	Algorithm::TMemPeakEnvelopeFollower<float> m_PeakFollower;
	// Follows the peak envelope, not the signal: the slowly falling "Peak Hold".
	Algorithm::TPeakEnvelopeFollower<float> m_HoldFollower;
	// The last seen side of 0.5 of the two trigger parameters.
	bool m_ClipResetState;
	bool m_MaxResetState;
	float m_MindB;
	float m_MaxdB;
	float m_PeakMaxCeilingdB;
	CParamsValues m_OutputValues;
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
