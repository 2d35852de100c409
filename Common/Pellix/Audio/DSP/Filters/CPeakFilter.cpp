/*
 * Designs the peaking biquad from centre frequency, bandwidth and gain. Each parameter has
 * registers of orders 0 to 2: the angle from ToAngle and half the bandwidth are advanced by
 * addition, and the amplitude FromdB(gain / 2) by multiplication. SetInputParamsValues and
 * LoadDifferences fill the registers. AdvanceRegisters moves a ramp one step, and
 * ComputeCoefficients designs from the order-0 values. ProcessBlock passes the object to
 * CBiquadFilter's RunBlock, which is a friend of this class.
 */
#include "Pellix/Audio/DSP/Filters/CPeakFilter.h"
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


// The three entries are read by position: frequency, bandwidth, gain.
const CoreUtilities::TCollection<CParamInfo, DataModel::Objects::IConstParamInfo>& GetParamInfos()
{
	static const CParamInfo s_Records[3] = {
	    CParamInfo(DataModel::Objects::kParamTypeReal, "Frequency", "Hz", "", nullptr, 20.0f, 16000.0f,
	               500.0f),
	    CParamInfo(DataModel::Objects::kParamTypeReal, "Bandwidth", "Octave", "", nullptr, 0.01f, 5.0f, 1.0f),
	    CParamInfo(DataModel::Objects::kParamTypeReal, "Gain", "dB", "", nullptr, -40.0f, 40.0f, 0.0f),
	};
	static const CoreUtilities::TCollection<CParamInfo, DataModel::Objects::IConstParamInfo> s_Infos(
	    3, s_Records);
	return s_Infos;
}

} // namespace

// The amplitude registers start at 1, because they are multiplied in: a factor of 1 leaves the
// amplitude unchanged.
CPeakFilter::CPeakFilter()
    : CBiquadFilter(), m_W{0.0f, 0.0f, 0.0f}, m_B{0.0f, 0.0f, 0.0f}, m_A{1.0f, 1.0f, 1.0f}
{
	SetInputParamsInfos(GetParamInfos());
}

// All three register banks are copied, unlike in the pass filters, so the copy continues the same
// ramp.
CPeakFilter::CPeakFilter(const CPeakFilter& other)
    : CBiquadFilter(other), m_W{other.m_W[0], other.m_W[1], other.m_W[2]},
      m_B{other.m_B[0], other.m_B[1], other.m_B[2]}, m_A{other.m_A[0], other.m_A[1], other.m_A[2]}
{
}

CPeakFilter& CPeakFilter::operator=(const CPeakFilter& other)
{
	CBiquadFilter::operator=(other);
	for (int order = 0; order < 3; ++order)
	{
		m_W[order] = other.m_W[order];
		m_B[order] = other.m_B[order];
		m_A[order] = other.m_A[order];
	}
	return *this;
}

CPeakFilter::~CPeakFilter() = default;

const DataModel::Objects::IConstProductInfo& CPeakFilter::GetInfo() const
{
	static const CProductInfo s_Info("Peak Filter", "1.0", GetProductCopyright(), "");
	return s_Info;
}

void CPeakFilter::SetInputParamsValues(const Containers::IConstValueVector<float>& values)
{
	if (m_SampleRate == 0.0 || values.GetCount() < 3)
		return;
	m_W[0] = ToAngle(values.GetValue(0));
	// Half the bandwidth and half the gain in dB are stored. Halving the dB value gives the square
	// root of the linear gain: +12 dB becomes an amplitude of about 1.995.
	m_B[0] = values.GetValue(1) * 0.5f;
	m_A[0] = FromdB(values.GetValue(2) * 0.5f);
	ComputeCoefficients();
}

void CPeakFilter::ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
                               Containers::IVector<IAudioStream>& outputs, int frames,
                               IParamsVariations* variations)
{
	RunBlock(*this, inputs, outputs, frames, variations);
}

bool CPeakFilter::LoadDifferences(const Containers::IConstValueVector<float>& set, int order)
{
	// A set with fewer than three values returns false and changes none of the three registers.
	if (set.GetCount() < 3)
		return false;
	m_W[order] = ToAngle(set.GetValue(0));
	m_B[order] = 0.5f * set.GetValue(1);
	m_A[order] = FromdB(0.5f * set.GetValue(2));
	return true;
}

// Works from the highest order down, so the first differences are updated before they step the
// order-0 values. The amplitude is stepped by multiplication, so a gain ramp is linear in dB.
void CPeakFilter::AdvanceRegisters(int sets)
{
	for (int order = sets - 2; order >= 0; --order)
	{
		m_W[order] += m_W[order + 1];
		m_B[order] += m_B[order + 1];
		m_A[order] *= m_A[order + 1];
	}
}

// With an amplitude of 1 (0 dB), b0 and b2 are (1 + v) r and (1 - v) r, and the feedback terms are
// 2 cos w r and -(1 - v) r. Numerator and denominator then match and the response is flat.
// Amplitudes above 1 raise the band and amplitudes below 1 cut it.
void CPeakFilter::ComputeCoefficients()
{
	const double w = DesignAngle(m_W[0]);
	const double sw = std::sin(w);
	const double cw = std::cos(w);
	const double bandwidth = m_B[0];
	const double amplitude = m_A[0];
	const double v = bandwidth * sw;
	const double r = 1.0 / (1.0 + v / amplitude);
	// The same value, with opposite signs, serves as the feedforward and feedback terms of order
	// 1.
	const double b1 = -2.0 * cw * r;
	SetCoefficients((1.0 + amplitude * v) * r, b1, (1.0 - amplitude * v) * r, -b1, (v / amplitude - 1.0) * r);
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
