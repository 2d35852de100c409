/*
 * Checks the biquad gain and phase-shift responses against a transfer function computed here, and
 * checks what they return above half the sample rate, at a zero period and with zero coefficients.
 * It also checks that they survive a serialize, factory-create and deserialize round trip, and
 * what Serialize and DeSerialize do when one field cannot be written. Load puts the same
 * coefficients and period into either response type, and Transfer is the reference the evaluated
 * values are compared with.
 */
#include "Pellix/Audio/DSP/Algorithm/CBiquadFrequencyResponse.h"
#include "Pellix/Runtime/CObjectsFactory.h"
#include "Pellix/Serialization/CMemDataObject.h"

#include "Support/FailingWriteStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

namespace
{

namespace Algorithm = Pellix::Audio::DSP::Algorithm;
using Pellix::Math::IFunction;
using Pellix::Serialization::CMemDataObject;

const double kPi = 3.14159265358979323846;

struct SCoefficients
{
	// b are feedforward and a feedback coefficients; as Transfer shows, a1 and a2 enter the
	// denominator with a minus sign.
	double b0, b1, b2, a1, a2;
};

// A 1 kHz low pass at 44.1 kHz and a peaking band, in the filter's sign convention.
const SCoefficients kLowPass = {0.00460399853816, 0.00920799707632, 0.00460399853816, 1.79909640805,
                                -0.8175124022};
const SCoefficients kBell = {1.2, -1.5, 0.55, 1.5, -0.7};
const double kPeriod = 1.0 / 44100.0;

// Works for any response with SetCoefficients and SetInvSampleRate; period is the inverse sample
// rate, and 0 is passed to test the DC fallback.
template <class T> void Load(T& response, const SCoefficients& c, double period)
{
	response.SetCoefficients(c.b0, c.b1, c.b2, c.a1, c.a2);
	response.SetInvSampleRate(period);
}

// H(e^jw) straight from the transfer function.
std::complex<double> Transfer(const SCoefficients& c, double w)
{
	// z^-1 on the unit circle at w radians per sample.
	const std::complex<double> z1 = std::polar(1.0, -w);
	const std::complex<double> z2 = z1 * z1;
	// For kBell at w = 0 this is (1.2 - 1.5 + 0.55) / (1 - 1.5 + 0.7) = 0.25 / 0.2 = 1.25.
	return (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 - c.a1 * z1 - c.a2 * z2);
}

} // namespace

TEST(BiquadFrequencyResponse, GainAndPhaseMatchTheTransferFunctionBelowHalfTheSampleRate)
{
	for (const SCoefficients& c : {kLowPass, kBell})
	{
		Algorithm::CBiquadGain gain;
		Algorithm::CBiquadPhaseShift phase;
		Load(gain, c, kPeriod);
		Load(phase, c, kPeriod);
		for (float frequency : {0.0f, 20.0f, 440.0f, 1000.0f, 5000.0f, 15000.0f, 22000.0f})
		{
			SCOPED_TRACE(frequency);
			// w = 2π·f·T, so 22000 Hz lands just under π, since half of 44100 is 22050.
			const std::complex<double> h = Transfer(c, 2.0 * kPi * frequency * kPeriod);
			// Relative tolerance plus an absolute floor, so the tiny low-pass gains near the top
			// still compare.
			EXPECT_NEAR(gain.Evaluate(frequency), std::abs(h), 1e-6 * std::abs(h) + 1e-9);

			// The phase is in turns, a fraction of a full cycle, and must stay strictly inside
			// (-1, 1).
			const float turns = phase.Evaluate(frequency);
			EXPECT_GT(turns, -1.0f);
			EXPECT_LT(turns, 1.0f);
			// The result is the negated phase, up to whole turns.
			double offset = std::fmod(turns + std::arg(h) / (2.0 * kPi) + 2.0, 1.0);
			// The +2 keeps the fmod argument positive, because turns > -1 and arg/2π ≥ -0.5. The
			// min treats a result just below 1 as the same small distance as one just above 0.
			EXPECT_NEAR(std::min(offset, 1.0 - offset), 0.0, 1e-5);
		}
	}
}

TEST(BiquadFrequencyResponse, AboveHalfTheSampleRateBothAreZeroAndWithoutPeriodBothSeeDC)
{
	Algorithm::CBiquadGain gain;
	Algorithm::CBiquadPhaseShift phase;
	Load(gain, kBell, kPeriod);
	Load(phase, kBell, kPeriod);
	EXPECT_EQ(gain.Evaluate(22051.0f), 0.0f);
	EXPECT_EQ(phase.Evaluate(30000.0f), 0.0f);
	EXPECT_NE(gain.Evaluate(22050.0f), 0.0f);

	// A period of 0 maps every frequency to w = 0, so even 1e9 Hz gives the DC gain of 1.25 and
	// phase 0.
	Load(gain, kBell, 0.0);
	Load(phase, kBell, 0.0);
	const double dc = (kBell.b0 + kBell.b1 + kBell.b2) / (1.0 - kBell.a1 - kBell.a2);
	for (float frequency : {0.0f, 1000.0f, 1e9f})
	{
		EXPECT_FLOAT_EQ(gain.Evaluate(frequency), static_cast<float>(std::fabs(dc)));
		EXPECT_EQ(phase.Evaluate(frequency), 0.0f);
	}

	// A fresh response has all coefficients 0: no gain, and no angle for a zero numerator.
	Algorithm::CBiquadGain fresh;
	Algorithm::CBiquadPhaseShift freshPhase;
	EXPECT_EQ(fresh.Evaluate(1000.0f), 0.0f);
	EXPECT_EQ(freshPhase.Evaluate(1000.0f), 0.0f);
}

TEST(BiquadFrequencyResponse, SurvivesSerializeThenCreateByClassIDThenDeSerialize)
{
	Algorithm::CBiquadGain gain;
	Algorithm::CBiquadPhaseShift phase;
	Load(gain, kBell, kPeriod);
	Load(phase, kBell, kPeriod);
	const Algorithm::CBiquadFrequencyResponse* sources[] = {&gain, &phase};
	for (const Algorithm::CBiquadFrequencyResponse* source : sources)
	{
		const char* classID = source->GetClassID();
		SCOPED_TRACE(classID);
		CMemDataObject store;
		// Serialize first, so the store holds the source's fields before either factory object
		// reads them.
		ASSERT_TRUE(source->Serialize(store));

		// By its own id and as a function: both registrations create a fresh, zeroed object.
		std::unique_ptr<IFunction> asFunction(
		    static_cast<IFunction*>(Pellix::Runtime::CreateObject(classID, IFunction::GetInterfaceID())));
		// Requested with the class id as the interface id too: the class registers under its own
		// id as well as under IFunction.
		std::unique_ptr<Algorithm::CBiquadFrequencyResponse> asClass(
		    static_cast<Algorithm::CBiquadFrequencyResponse*>(
		        Pellix::Runtime::CreateObject(classID, classID)));
		ASSERT_NE(asFunction, nullptr);
		ASSERT_NE(asClass, nullptr);
		EXPECT_STREQ(asFunction->GetClassID(), classID);
		// The factory object must start zeroed, so equality after DeSerialize shows that the state
		// came from the store.
		EXPECT_EQ(asClass->GetB0(), 0.0);
		EXPECT_EQ(asClass->GetInvSampleRate(), 0.0);

		ASSERT_TRUE(asFunction->DeSerialize(store));
		// Cloned after DeSerialize, so the clone must carry the loaded coefficients; 30000 Hz also
		// covers the zero path above half the rate.
		std::unique_ptr<IFunction> clone(asFunction->Clone());
		for (float frequency : {20.0f, 1000.0f, 12345.0f, 30000.0f})
		{
			EXPECT_EQ(asFunction->Evaluate(frequency), source->Evaluate(frequency));
			EXPECT_EQ(clone->Evaluate(frequency), source->Evaluate(frequency));
		}
	}
}

TEST(BiquadFrequencyResponse, WritesEveryFieldInOrderAndKeepsFieldsThatCannotBeRead)
{
	Algorithm::CBiquadGain gain;
	Load(gain, kBell, kPeriod);
	CMemDataObject store;
	// The stream fails only on "inputCoeff1" and records the name of every field it is asked to
	// write.
	PellixTest::CFailingWriteStream failing(store, {"inputCoeff1"});
	EXPECT_FALSE(gain.Serialize(failing));
	const std::vector<std::string> expected = {"inputCoeff0",  "inputCoeff1",  "inputCoeff2",
	                                           "outputCoeff1", "outputCoeff2", "invSampleRate"};
	// Serialize reports failure but still attempts all six fields in this fixed order.
	EXPECT_EQ(failing.GetAttempts(), expected);

	// Every other field is read; the missing one keeps its value.
	Algorithm::CBiquadGain read;
	// Seeding 9 makes the unwritten b1 visible; the other seeded values must be overwritten.
	read.SetCoefficients(9.0, 9.0, 9.0, 9.0, 9.0);
	// DeSerialize returns false because one field is missing, yet it still reads every field that
	// is present.
	EXPECT_FALSE(read.DeSerialize(store));
	EXPECT_EQ(read.GetB0(), kBell.b0);
	EXPECT_EQ(read.GetB1(), 9.0);
	EXPECT_EQ(read.GetB2(), kBell.b2);
	EXPECT_EQ(read.GetA1(), kBell.a1);
	EXPECT_EQ(read.GetA2(), kBell.a2);
	EXPECT_EQ(read.GetInvSampleRate(), kPeriod);
}
