// Second-order low-pass and high-pass filters (Q = 1/sqrt(2)) over one frequency parameter, with
// the ramped frequency followed sample by sample.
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

// The common part of both pass filters; the design is chosen by the concrete class.
class CPassFilter : public CBiquadFilter
{
public:
	// Value 0: the frequency in Hz. Ignored while there is no sample rate.
	void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override;

protected:
	explicit CPassFilter(bool highPass);
	// Registers are working state: a copy gets its own from its next parameters.
	CPassFilter(const CPassFilter& other);
	CPassFilter& operator=(const CPassFilter& other);

	void ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
	                  Containers::IVector<IAudioStream>& outputs, int frames,
	                  IParamsVariations* variations) override;

private:
	friend class CBiquadFilter;

	bool LoadDifferences(const Containers::IConstValueVector<float>& set, int order);
	void AdvanceRegisters(int sets);
	void ComputeCoefficients();

	bool m_HighPass;
	// Orders 0, 1, 2 of w = 2 pi T f.
	float m_W[3];
};

class CLowPassFilter : public CPassFilter
{
public:
	CLowPassFilter() : CPassFilter(false) {}
	CLowPassFilter(const CLowPassFilter& other) = default;
	CLowPassFilter& operator=(const CLowPassFilter& other) = default;

	IFilter* Clone() const override { return new CLowPassFilter(*this); }
	const DataModel::Objects::IConstProductInfo& GetInfo() const override;
};

class CHighPassFilter : public CPassFilter
{
public:
	CHighPassFilter() : CPassFilter(true) {}
	CHighPassFilter(const CHighPassFilter& other) = default;
	CHighPassFilter& operator=(const CHighPassFilter& other) = default;

	IFilter* Clone() const override { return new CHighPassFilter(*this); }
	const DataModel::Objects::IConstProductInfo& GetInfo() const override;
};

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
