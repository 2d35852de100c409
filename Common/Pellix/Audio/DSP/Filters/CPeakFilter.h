// The bell band of the equalizer: a peaking biquad over centre frequency, bandwidth in octaves and
// gain, with ramps followed sample by sample. Held by value in the channel, so copies are complete.
#pragma once

#include "Pellix/Audio/DSP/Filters/CBiquadFilter.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

class CPeakFilter : public CBiquadFilter
{
public:
	CPeakFilter();
	// Copies take the registers too: a copy fed the same input produces the same output.
	CPeakFilter(const CPeakFilter& other);
	CPeakFilter& operator=(const CPeakFilter& other);
	~CPeakFilter() override;

	IFilter* Clone() const override { return new CPeakFilter(*this); }
	const DataModel::Objects::IConstProductInfo& GetInfo() const override;
	// Value 0: frequency in Hz; 1: bandwidth in octaves; 2: gain in dB. Ignored without a sample rate.
	void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override;

protected:
	void ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
	                  Containers::IVector<IAudioStream>& outputs, int frames,
	                  IParamsVariations* variations) override;

private:
	friend class CBiquadFilter;

	bool LoadDifferences(const Containers::IConstValueVector<float>& set, int order);
	void AdvanceRegisters(int sets);
	void ComputeCoefficients();

	// Orders 0, 1, 2 of w = 2 pi T f (added), half the bandwidth (added) and the bell's amplitude
	// 10^(gain / 40) (multiplied).
	float m_W[3];
	float m_B[3];
	float m_A[3];
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
