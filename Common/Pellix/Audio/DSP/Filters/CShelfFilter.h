// Second-order low-shelf and high-shelf filters (shelf slope 1) over a frequency and a gain, with
// ramps followed sample by sample (the gain geometrically, so a linear ramp in dB stays exact).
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

// The common part of both shelves; the design is chosen by the concrete class.
class CShelfFilter : public CBiquadFilter
{
public:
	// Value 0: the frequency in Hz; value 1: the gain in dB. Ignored while there is no sample rate.
	void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override;

protected:
	explicit CShelfFilter(bool highShelf);
	// Registers are working state: a copy gets its own from its next parameters.
	CShelfFilter(const CShelfFilter& other);
	CShelfFilter& operator=(const CShelfFilter& other);

	void ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
	                  Containers::IVector<IAudioStream>& outputs, int frames,
	                  IParamsVariations* variations) override;

private:
	friend class CBiquadFilter;

	bool LoadDifferences(const Containers::IConstValueVector<float>& set, int order);
	void AdvanceRegisters(int sets);
	void ComputeCoefficients();

	bool m_HighShelf;
	// Orders 0, 1, 2 of w = 2 pi T f (added) and of g = 10^(gain / 80), the square root of the shelf
	// amplitude (multiplied).
	float m_W[3];
	float m_G[3];
};

class CLowShelfFilter : public CShelfFilter
{
public:
	CLowShelfFilter() : CShelfFilter(false) {}
	CLowShelfFilter(const CLowShelfFilter& other) = default;
	CLowShelfFilter& operator=(const CLowShelfFilter& other) = default;

	IFilter* Clone() const override { return new CLowShelfFilter(*this); }
	const DataModel::Objects::IConstProductInfo& GetInfo() const override;
};

class CHighShelfFilter : public CShelfFilter
{
public:
	CHighShelfFilter() : CShelfFilter(true) {}
	CHighShelfFilter(const CHighShelfFilter& other) = default;
	CHighShelfFilter& operator=(const CHighShelfFilter& other) = default;

	IFilter* Clone() const override { return new CHighShelfFilter(*this); }
	const DataModel::Objects::IConstProductInfo& GetInfo() const override;
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
