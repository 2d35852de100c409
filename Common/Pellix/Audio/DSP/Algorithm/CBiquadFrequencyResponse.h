// The frequency response of one set of biquad coefficients as a function of the frequency in Hz:
// linear gain and phase. Filters publish them as output curves; they are stored and rebuilt by class
// id without their filter.
#pragma once

#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Algorithm
{

// The coefficients use the filter's convention: H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 - a1 z^-1 - a2 z^-2).
class CBiquadFrequencyResponse : public virtual Math::IFunction
{
public:
	CBiquadFrequencyResponse() = default;
	CBiquadFrequencyResponse(const CBiquadFrequencyResponse&) = default;
	CBiquadFrequencyResponse& operator=(const CBiquadFrequencyResponse&) = default;

	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	void SetCoefficients(double b0, double b1, double b2, double a1, double a2);
	// True when all five equal the given ones exactly.
	bool HasCoefficients(double b0, double b1, double b2, double a1, double a2) const;
	double GetB0() const { return m_B0; }
	double GetB1() const { return m_B1; }
	double GetB2() const { return m_B2; }
	double GetA1() const { return m_A1; }
	double GetA2() const { return m_A2; }

	// The sampling period in seconds; 0 evaluates every frequency at DC.
	void SetInvSampleRate(double invSampleRate) { m_InvSampleRate = invSampleRate; }
	double GetInvSampleRate() const { return m_InvSampleRate; }

protected:
	double m_B0 = 0.0;
	double m_B1 = 0.0;
	double m_B2 = 0.0;
	double m_A1 = 0.0;
	double m_A2 = 0.0;
	double m_InvSampleRate = 0.0;
};

// |H| at the frequency; 0 above half the sample rate.
class CBiquadGain : public CBiquadFrequencyResponse
{
public:
	static constexpr const char s_ClassID[] = "{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}";
	static const char* GetStaticClassID() { return s_ClassID; }

	const char* GetClassID() const override { return s_ClassID; }
	float Evaluate(float frequency) const override;
	Math::IFunction* Clone() const override { return new CBiquadGain(*this); }
};

// The negated phase of H in turns, in (-1, 1); 0 above half the sample rate.
class CBiquadPhaseShift : public CBiquadFrequencyResponse
{
public:
	static constexpr const char s_ClassID[] = "{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}";
	static const char* GetStaticClassID() { return s_ClassID; }

	const char* GetClassID() const override { return s_ClassID; }
	float Evaluate(float frequency) const override;
	Math::IFunction* Clone() const override { return new CBiquadPhaseShift(*this); }
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Pellix
