// Per-channel peak detector with attack, hold and release: the level sensor of the compressor, the
// brickwall limiter and the peak meter.
#pragma once

#include "Pellix/Core/TDynamicVector.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Pellix
{
namespace Audio
{
namespace DSP
{
namespace Algorithm
{

// -ln 10, computed once per process: a coefficient exp(-ln 10 / N) shrinks a distance tenfold in N samples.
double GetMinusLn10();

// True for zero, subnormal, infinite and not-a-number values (exponent bits all zero or all one): none of
// them may be kept as an envelope. A subnormal would slow every later step down, a non-finite value would
// never leave again (NaN stays NaN, Inf minus Inf gives NaN) and the processors would stop reacting.
inline bool IsUnusableEnvelope(float value)
{
	uint32_t bits;
	std::memcpy(&bits, &value, sizeof(bits));
	// Exponent + 1 wraps all ones to 0 and takes 0 to 1: one compare for both ends.
	return (((bits >> 23) + 1u) & 0xFFu) <= 1u;
}

inline bool IsUnusableEnvelope(double value)
{
	uint64_t bits;
	std::memcpy(&bits, &value, sizeof(bits));
	return (((bits >> 52) + 1u) & 0x7FFu) <= 1u;
}

// A sample count truncated toward zero, held within the int range (NaN gives 0): lengths come from
// parameter values that a host may set to anything.
template <class T> inline int SampleCountToInt(T samples)
{
	if (!(samples == samples))
		return 0;
	if (samples >= T(2147483648.0))
		return 2147483647;
	if (samples <= T(-2147483648.0))
		return -2147483647 - 1;
	return static_cast<int>(samples);
}

template <class T> class TPeakEnvelopeFollower
{
public:
	// Coefficients 0 and lengths 0 (an instantaneous follower), every channel's state zero.
	explicit TPeakEnvelopeFollower(int channelCount)
	    : m_ReleaseCoefficient(0), m_AttackCoefficient(0), m_HoldLength(0), m_ReleaseLength(0),
	      m_HoldCounters(channelCount > 0 ? channelCount : 0),
	      m_Envelopes(channelCount > 0 ? channelCount : 0), m_ClipFlags(channelCount > 0 ? channelCount : 0),
	      m_ChannelCount(channelCount > 0 ? channelCount : 0)
	{
		for (int c = 0; c < m_ChannelCount; ++c)
		{
			m_HoldCounters[c] = 0;
			m_Envelopes[c] = 0;
			m_ClipFlags[c] = 0;
		}
	}

	TPeakEnvelopeFollower(const TPeakEnvelopeFollower&) = default;
	TPeakEnvelopeFollower& operator=(const TPeakEnvelopeFollower&) = default;
	virtual ~TPeakEnvelopeFollower() {}

	void SetHoldLength(int samples) { m_HoldLength = samples; }

	void SetAttackLength(T samples) { m_AttackCoefficient = LengthToCoefficient(samples); }

	// Also keeps the whole number of samples for tail computations.
	void SetReleaseLength(T samples)
	{
		m_ReleaseCoefficient = LengthToCoefficient(samples);
		m_ReleaseLength = SampleCountToInt(samples);
	}

	// For releases that are not a time (a fall in dB per second): the coefficient and the length in samples
	// that the tail computations read.
	void SetReleaseCoefficient(T coefficient, int releaseLength)
	{
		m_ReleaseCoefficient = coefficient;
		m_ReleaseLength = releaseLength;
	}

	void SetAttackCoefficient(T coefficient) { m_AttackCoefficient = coefficient; }

	T GetReleaseCoefficient() const { return m_ReleaseCoefficient; }
	T GetAttackCoefficient() const { return m_AttackCoefficient; }
	int GetHoldLength() const { return m_HoldLength; }
	int GetReleaseLength() const { return m_ReleaseLength; }
	int GetChannelCount() const { return m_ChannelCount; }

	T GetEnvelope(int channel) const { return m_Envelopes[channel]; }
	int GetHoldCounter(int channel) const { return m_HoldCounters[channel]; }
	bool GetClipFlag(int channel) const { return m_ClipFlags[channel] != 0; }

	// Clip flags stay set until cleared here; Reset leaves them alone.
	void ClearClipFlags()
	{
		for (int c = 0; c < m_ChannelCount; ++c)
			m_ClipFlags[c] = 0;
	}

	// One step on every channel, channel c reading inputs[c].
	void Step(const T* inputs)
	{
		for (int c = 0; c < m_ChannelCount; ++c)
			StepChannel(c, inputs[c]);
	}

	// One channel's state, for block loops that keep it in locals instead of going through memory at every
	// sample (the envelope is a loop-carried dependency): GetChannelState, Advance per sample,
	// SetChannelState.
	struct CChannelState
	{
		T envelope;
		int holdCounter;
		bool clipped;
	};

	CChannelState GetChannelState(int channel) const
	{
		return CChannelState{m_Envelopes[channel], m_HoldCounters[channel], m_ClipFlags[channel] != 0};
	}

	void SetChannelState(int channel, const CChannelState& state)
	{
		m_Envelopes[channel] = state.envelope;
		m_HoldCounters[channel] = state.holdCounter;
		m_ClipFlags[channel] = state.clipped ? 1 : 0;
	}

	// One follower step of a channel state with this follower's settings; returns the new envelope.
	T Advance(CChannelState& state, T x) const
	{
		return Advance(state, x, m_AttackCoefficient, m_ReleaseCoefficient, m_HoldLength);
	}

	static T Advance(CChannelState& state, T x, T attackCoefficient, T releaseCoefficient, int holdLength)
	{
		const T magnitude = std::fabs(x);
		T envelope = state.envelope;
		if (magnitude > envelope)
		{
			state.holdCounter = 0;
			envelope = (envelope - magnitude) * attackCoefficient + magnitude;
		}
		else if (state.holdCounter < holdLength)
		{
			++state.holdCounter;
		}
		else
		{
			envelope = (envelope - magnitude) * releaseCoefficient + magnitude;
		}
		state.clipped |= magnitude > T(1);
		// A non-finite input starts the channel afresh instead of locking it up for good.
		if (IsUnusableEnvelope(envelope))
			envelope = T(0);
		state.envelope = envelope;
		return envelope;
	}

	// One step on one channel; returns the new envelope.
	T StepChannel(int channel, T x)
	{
		CChannelState state = GetChannelState(channel);
		const T envelope = Advance(state, x);
		SetChannelState(channel, state);
		return envelope;
	}

	// Envelopes and hold counters to 0; clip flags untouched.
	void Reset()
	{
		for (int c = 0; c < m_ChannelCount; ++c)
		{
			m_Envelopes[c] = 0;
			m_HoldCounters[c] = 0;
		}
	}

	// float(exp(-ln 10 / N)), 0 (instantaneous) for a length of 0.
	static T LengthToCoefficient(T samples)
	{
		if (samples == T(0))
			return T(0);
		return static_cast<T>(std::exp(GetMinusLn10() / static_cast<double>(samples)));
	}

protected:
	T m_ReleaseCoefficient;
	T m_AttackCoefficient;
	int m_HoldLength;
	int m_ReleaseLength;
	Core::TDynamicVector<int> m_HoldCounters;
	Core::TDynamicVector<T> m_Envelopes;
	Core::TDynamicVector<unsigned char> m_ClipFlags;
	int m_ChannelCount;
};

} // namespace Algorithm
} // namespace DSP
} // namespace Audio
} // namespace Pellix
