/*
 * Designs second-order low-pass and high-pass filters with a fixed Q. The frequency is converted
 * to an angle with ToAngle and kept in three registers: the value and its per-sample differences.
 * The coefficients are then computed from the order-0 angle. ProcessBlock passes this object to
 * CBiquadFilter's RunBlock. CBiquadFilter can reach the private LoadDifferences, AdvanceRegisters
 * and ComputeCoefficients through the friend declaration.
 */
#include "Pellix/Audio/DSP/Filters/CPassFilter.h"
#include "Pellix/Audio/DSP/ProductCopyright.h"

#include "Pellix/CoreUtilities/TCollection.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"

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

// 1 / (2 Q) for Q = 1/sqrt(2).
const double kHalfInverseQ = 0.7071067811865476;

const CoreUtilities::TCollection<CParamInfo, DataModel::Objects::IConstParamInfo>& GetParamInfos()
{
	static const CParamInfo s_Records[1] = {
	    CParamInfo(DataModel::Objects::kParamTypeReal, "Frequency", "Hz", "", nullptr, 10.0f, 22000.0f,
	               500.0f),
	};
	static const CoreUtilities::TCollection<CParamInfo, DataModel::Objects::IConstParamInfo> s_Infos(
	    1, s_Records);
	return s_Infos;
}

} // namespace

// The angle registers start at zero, and coefficients are computed only once a frequency arrives
// through SetInputParamsValues.
CPassFilter::CPassFilter(bool highPass) : CBiquadFilter(), m_HighPass(highPass), m_W{0.0f, 0.0f, 0.0f}
{
	SetInputParamsInfos(GetParamInfos());
}

CPassFilter::CPassFilter(const CPassFilter& other)
    : CBiquadFilter(other), m_HighPass(other.m_HighPass), m_W{0.0f, 0.0f, 0.0f}
{
}

// Only the base part is assigned. m_HighPass and m_W keep this object's values, so assignment
// never turns a low-pass into a high-pass.
CPassFilter& CPassFilter::operator=(const CPassFilter& other)
{
	CBiquadFilter::operator=(other);
	return *this;
}

void CPassFilter::SetInputParamsValues(const Containers::IConstValueVector<float>& values)
{
	// Values beyond the first are ignored, and a set without values or without a sample rate
	// changes nothing.
	if (m_SampleRate == 0.0 || values.GetCount() < 1)
		return;
	m_W[0] = ToAngle(values.GetValue(0));
	ComputeCoefficients();
}

void CPassFilter::ProcessBlock(const Containers::IConstVector<IAudioStream>& inputs,
                               Containers::IVector<IAudioStream>& outputs, int frames,
                               IParamsVariations* variations)
{
	RunBlock(*this, inputs, outputs, frames, variations);
}

// Writes register `order` from value 0 of the set. An empty set returns false and leaves the
// register as it was.
bool CPassFilter::LoadDifferences(const Containers::IConstValueVector<float>& set, int order)
{
	if (set.GetCount() < 1)
		return false;
	m_W[order] = ToAngle(set.GetValue(0));
	return true;
}

// Runs from the highest order down, so with three sets the first difference is advanced before it
// is added to the angle. Two sets add only the first difference, and zero or one set change
// nothing.
void CPassFilter::AdvanceRegisters(int sets)
{
	for (int order = sets - 2; order >= 0; --order)
		m_W[order] += m_W[order + 1];
}

// Dividing by 1 + alpha makes the leading denominator term 1. The feedback terms are stored as 2
// cos w / (1 + alpha) and (alpha - 1) / (1 + alpha). Example at a design angle of pi/2, low-pass:
// alpha 0.7071 and r 0.5858 give b 0.2929, 0.5858, 0.2929 with a1 0 and a2 -0.1716. The gain at DC
// is then 1.1716 / (1 - 0 + 0.1716) = 1.
void CPassFilter::ComputeCoefficients()
{
	const double w = DesignAngle(m_W[0]);
	const double sw = std::sin(w);
	const double cw = std::cos(w);
	const double alpha = kHalfInverseQ * sw;
	const double r = 1.0 / (1.0 + alpha);
	const double a1 = 2.0 * cw * r;
	const double a2 = (alpha - 1.0) * r;
	if (m_HighPass)
	{
		// For the high-pass the middle coefficient is -2 b0, which makes the DC gain zero.
		const double b0 = (1.0 + cw) * 0.5 * r;
		SetCoefficients(b0, (-1.0 - cw) * r, b0, a1, a2);
	}
	else
	{
		// For the low-pass the middle coefficient is 2 b0.
		const double b0 = (1.0 - cw) * 0.5 * r;
		SetCoefficients(b0, (1.0 - cw) * r, b0, a1, a2);
	}
}

const DataModel::Objects::IConstProductInfo& CLowPassFilter::GetInfo() const
{
	static const CProductInfo s_Info("Low Pass Filter", "1.0", GetProductCopyright(), "");
	return s_Info;
}

const DataModel::Objects::IConstProductInfo& CHighPassFilter::GetInfo() const
{
	static const CProductInfo s_Info("High Pass Filter", "1.0", GetProductCopyright(), "");
	return s_Info;
}

} // namespace Filters
} // namespace DSP
} // namespace Audio
} // namespace Pellix
