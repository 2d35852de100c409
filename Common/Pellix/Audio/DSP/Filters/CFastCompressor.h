// Feed-forward compressor on one mono stream with a soft knee in the linear amplitude domain; the
// equalizer channel runs seven of them, down to instantaneous times where they act as waveshapers.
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

protected:
	void UpdateOutputParamsValues() override;
	void ResetState() override;
	void ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
	                  Containers::IVector<IAudioStream>& outputs, int frames,
	                  IParamsVariations* variations) override;

private:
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
