// Keeps one mono stream within full scale without look-ahead or latency: an instantaneous-attack peak
// follower drives a gain curve that is the identity below a knee and holds the level at 1.0 above it.
#pragma once

#include "Pellix/Audio/DSP/Algorithm/TPeakEnvelopeFollower.h"
#include "Pellix/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Pellix/Audio/DSP/CParamsValues.h"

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

protected:
	void UpdateOutputParamsValues() override;
	void ResetState() override;
	void ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
	                  Containers::IVector<IAudioStream>& outputs, int frames,
	                  IParamsVariations* variations) override;

private:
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
