/*
 * Second-order shelf design shared by the low and high shelves. Parameter values and per-block
 * value sets fill the frequency and gain registers, and ComputeCoefficients turns order 0 of those
 * registers into five coefficients for the biquad base. SetInputParamsValues sets a steady state,
 * while LoadDifferences and AdvanceRegisters move the same registers sample by sample during a
 * ramp. Gains are stored as factors, so multiplying the gain register each sample follows a linear
 * ramp in dB.
 */
#include "Pellix/Audio/DSP/Filters/CShelfFilter.h"
#include "Pellix/Audio/DSP/ProductCopyright.h"

#include "Pellix/CoreUtilities/TCollection.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/Math/FunctionsLibrary.h"

#include <cmath>

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Filters
{

namespace
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::CProductInfo;
using Math::FunctionsLibrary::FromdB;

const double kSqrt2 = 1.4142135623730951;

const CoreUtilities::TCollection<CParamInfo, DataModel::Objects::IConstParamInfo>& GetParamInfos()
{
	// Static, so every shelf of either type shares one description list, built on first use.
	static const CParamInfo s_Records[2] = {
	    CParamInfo(DataModel::Objects::kParamTypeReal, "Frequency", "Hz", "", nullptr, 10.0f, 22000.0f,
	               500.0f),
	    CParamInfo(DataModel::Objects::kParamTypeReal, "Gain", "dB", "", nullptr, -40.0f, 40.0f, 0.0f),
	};
	static const CoreUtilities::TCollection<CParamInfo, DataModel::Objects::IConstParamInfo> s_Infos(
	    2, s_Records);
	return s_Infos;
}

} // namespace

CShelfFilter::CShelfFilter(bool highShelf)
    : CBiquadFilter(), m_HighShelf(highShelf), m_W{0.0f, 0.0f, 0.0f}, m_G{1.0f, 1.0f, 1.0f}
{
	SetInputParamsInfos(GetParamInfos());
}

CShelfFilter::CShelfFilter(const CShelfFilter& other)
    : CBiquadFilter(other), m_HighShelf(other.m_HighShelf), m_W{0.0f, 0.0f, 0.0f}, m_G{1.0f, 1.0f, 1.0f}
{
}

// Only the base part is assigned: this object's shelf type and registers stay as they were.
CShelfFilter& CShelfFilter::operator=(const CShelfFilter& other)
{
	CBiquadFilter::operator=(other);
	return *this;
}

void CShelfFilter::SetInputParamsValues(const Containers::IConstValueVector<float>& values)
{
	if (m_SampleRate == 0.0 || values.GetCount() < 2)
		return;
	m_W[0] = ToAngle(values.GetValue(0));
	// A quarter of the dB value: +12 dB gives FromdB(3), so g is about 1.413, a = g² is about
	// 1.995, and the shelf reaches a², about 3.98 or 12 dB.
	m_G[0] = FromdB(values.GetValue(1) * 0.25f);
	ComputeCoefficients();
}

void CShelfFilter::ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
                                Containers::IVector<IAudioStream>& outputs, int frames,
                                IParamsVariations* variations)
{
	RunBlock(*this, inputs, outputs, frames, variations);
}

bool CShelfFilter::LoadDifferences(const Containers::IConstValueVector<float>& set, int order)
{
	if (set.GetCount() < 2)
		return false;
	// order is not range-checked and must be 0, 1 or 2. Differences go through the same
	// conversion, so a per-sample step in dB becomes a per-sample factor.
	m_W[order] = ToAngle(set.GetValue(0));
	m_G[order] = FromdB(0.25f * set.GetValue(1));
	return true;
}

void CShelfFilter::AdvanceRegisters(int sets)
{
	// Higher orders advance first: with three sets, order 1 takes its change before it is added
	// into order 0. With one set, nothing moves.
	for (int order = sets - 2; order >= 0; --order)
	{
		m_W[order] += m_W[order + 1];
		m_G[order] *= m_G[order + 1];
	}
}

void CShelfFilter::ComputeCoefficients()
{
	const double w = DesignAngle(m_W[0]);
	const double sw = std::sin(w);
	const double cw = std::cos(w);
	// A is squared in single precision, as the gain register it comes from.
	const double a = static_cast<double>(m_G[0] * m_G[0]);
	const double beta = sw * kSqrt2 * static_cast<double>(m_G[0]);
	const double ap1 = a + 1.0;
	const double am1 = a - 1.0;
	if (m_HighShelf)
	{
		// At 0 dB, a is 1 and am1 is 0, so numerator and denominator match and the signal passes
		// unchanged. r divides by the denominator's leading term, and the last two coefficients
		// are its remaining terms negated.
		const double r = 1.0 / (ap1 - am1 * cw + beta);
		SetCoefficients(a * (ap1 + am1 * cw + beta) * r, -2.0 * a * (am1 + ap1 * cw) * r,
		                a * (ap1 + am1 * cw - beta) * r, -2.0 * (am1 - ap1 * cw) * r,
		                -(ap1 - am1 * cw - beta) * r);
	}
	else
	{
		const double r = 1.0 / (ap1 + am1 * cw + beta);
		SetCoefficients(a * (ap1 - am1 * cw + beta) * r, 2.0 * a * (am1 - ap1 * cw) * r,
		                a * (ap1 - am1 * cw - beta) * r, 2.0 * (am1 + ap1 * cw) * r,
		                -(ap1 + am1 * cw - beta) * r);
	}
}

const DataModel::Objects::IConstProductInfo& CLowShelfFilter::GetInfo() const
{
	static const CProductInfo s_Info("Low Shelf Filter", "1.0", GetProductCopyright(), "");
	return s_Info;
}

const DataModel::Objects::IConstProductInfo& CHighShelfFilter::GetInfo() const
{
	static const CProductInfo s_Info("High Shelf Filter", "1.0", GetProductCopyright(), "");
	return s_Info;
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
