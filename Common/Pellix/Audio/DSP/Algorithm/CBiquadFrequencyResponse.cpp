/*
 * Evaluates, for a frequency in Hz, either the gain magnitude or the negated phase of the biquad
 * transfer function, using five stored coefficients and the sampling period. It also serializes
 * those six values by key. Both evaluators expand the numerator and denominator at the angle w =
 * 2π f times the sampling period, and return 0 above half the sample rate. Both concrete classes
 * are registered here so they can be rebuilt from their class id.
 */
#include "Pellix/Audio/DSP/Algorithm/CBiquadFrequencyResponse.h"

#include "Pellix/Runtime/TObjectFactory.h"
#include "Pellix/Serialization/IDataStream.h"

#include <cmath>

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Algorithm
{

namespace
{
// Namespace-scope registrations of both response classes as IFunction implementations, made during
// static initialization of this file.
const Runtime::TClassRegistration<CBiquadGain, Math::IFunction> g_GainRegistration;
const Runtime::TClassRegistration<CBiquadPhaseShift, Math::IFunction> g_PhaseRegistration;

const double kTwoPi = 6.283185307179586;

// The angle of (re, im) in turns, in [0, 1).
double AngleInTurns(double re, double im)
{
	const double modulus = std::sqrt(re * re + im * im);
	if (modulus == 0.0)
		return 0.0;
	double cosine = re / modulus;
	// Underflowing squares can push the ratio a hair past 1, where acos has no value.
	if (cosine > 1.0)
		cosine = 1.0;
	else if (cosine < -1.0)
		cosine = -1.0;
	const double turns = std::acos(cosine) / kTwoPi;
	// Example: (0, 1) gives cosine 0 and acos π/2, so 0.25 turns; (0, -1) falls in the lower half
	// and gives 1 - 0.25 = 0.75; (-1, 0) gives 0.5.
	return im < 0.0 ? 1.0 - turns : turns;
}
} // namespace

bool CBiquadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
	// The keys match those DeSerialize reads, and every write is tried even after an earlier one
	// fails.
	bool ok = stream.WriteDouble("inputCoeff0", m_B0);
	ok = stream.WriteDouble("inputCoeff1", m_B1) && ok;
	ok = stream.WriteDouble("inputCoeff2", m_B2) && ok;
	ok = stream.WriteDouble("outputCoeff1", m_A1) && ok;
	ok = stream.WriteDouble("outputCoeff2", m_A2) && ok;
	ok = stream.WriteDouble("invSampleRate", m_InvSampleRate) && ok;
	return ok;
}

bool CBiquadFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
	// Read into locals so that a failed read leaves its field as it was, whatever the stream does
	// with its output argument.
	static const char* const s_Keys[6] = {"inputCoeff0",  "inputCoeff1",  "inputCoeff2",
	                                      "outputCoeff1", "outputCoeff2", "invSampleRate"};
	double* const fields[6] = {&m_B0, &m_B1, &m_B2, &m_A1, &m_A2, &m_InvSampleRate};
	bool ok = true;
	// All six keys are tried even after a miss, and the result is false if any one is missing.
	for (int i = 0; i < 6; ++i)
	{
		double value = *fields[i];
		if (stream.ReadDouble(s_Keys[i], value))
			*fields[i] = value;
		else
			ok = false;
	}
	return ok;
}

void CBiquadFrequencyResponse::SetCoefficients(double b0, double b1, double b2, double a1, double a2)
{
	m_B0 = b0;
	m_B1 = b1;
	m_B2 = b2;
	m_A1 = a1;
	m_A2 = a2;
}

bool CBiquadFrequencyResponse::HasCoefficients(double b0, double b1, double b2, double a1, double a2) const
{
	// Exact comparison of the five coefficients only; the sampling period is not compared.
	return m_B0 == b0 && m_B1 == b1 && m_B2 == b2 && m_A1 == a1 && m_A2 == a2;
}

float CBiquadGain::Evaluate(float frequency) const
{
	// Example: 12000 Hz at a 48000 Hz rate gives t = 0.25 and w = π/2, so cos w = 0, sin w = 1,
	// cos 2w = -1 and sin 2w = 0. The gain is then sqrt(b1² + (b0 - b2)²) / sqrt(a1² + (1 + a2)²).
	const double t = static_cast<double>(frequency) * m_InvSampleRate;
	if (t > 0.5)
		return 0.0f;
	const double w = kTwoPi * t;
	const double sinW = std::sin(w);
	const double sin2W = std::sin(2.0 * w);
	const double cosW = std::cos(w);
	const double cos2W = std::cos(2.0 * w);
	// These imaginary parts have the opposite sign of the true ones, which leaves both moduli
	// unchanged.
	const double numIm = m_B2 * sin2W + m_B1 * sinW;
	const double numRe = m_B1 * cosW + m_B2 * cos2W + m_B0;
	const double denIm = m_A1 * sinW + m_A2 * sin2W;
	const double denRe = 1.0 - m_A1 * cosW - m_A2 * cos2W;
	const double numerator = std::sqrt(numIm * numIm + numRe * numRe);
	const double denominator = std::sqrt(denIm * denIm + denRe * denRe);
	return static_cast<float>(numerator / denominator);
}

float CBiquadPhaseShift::Evaluate(float frequency) const
{
	const double t = static_cast<double>(frequency) * m_InvSampleRate;
	if (t > 0.5)
		return 0.0f;
	// The phase is evaluated at the single-precision angle, unlike the gain.
	const double w = static_cast<double>(static_cast<float>(kTwoPi * t));
	const double cosW = std::cos(w);
	const double cos2W = std::cos(2.0 * w);
	const double sinW = std::sin(w);
	const double sin2W = std::sin(2.0 * w);
	const double numRe = m_B0 + m_B1 * cosW + m_B2 * cos2W;
	const double numIm = m_B1 * sinW + m_B2 * sin2W;
	const double denRe = 1.0 - m_A1 * cosW - m_A2 * cos2W;
	// numIm and denIm are the negated imaginary parts of numerator and denominator. The difference
	// of their angles is therefore -arg H in turns, and since each angle lies in [0, 1), the
	// result lies in (-1, 1).
	const double denIm = -(m_A1 * sinW + m_A2 * sin2W);
	return static_cast<float>(AngleInTurns(numRe, numIm) - AngleInTurns(denRe, denIm));
}

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Pellix
