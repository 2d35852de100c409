// The compressors of the chain in float lanes, written once for every register width: included by
// CBandoraLanes.cpp inside each namespace that runs them, under the matching target. TFloat gives the
// register types F (floats) and I (32-bit integers) and their operations.
//
// Each lane does the scalar compressor's step: the follower's branch and the curve's branch are taken
// through masks, choosing between values computed with the same operations in the same order.

template <class TFloat> struct TCompressorLanes
{
	typedef typename TFloat::F F;
	typedef typename TFloat::I I;
	static const int kLanes = TFloat::kLanes;

	F m_Envelope;
	I m_Counter;
	I m_Clipped;
	F m_Gain;
	F m_Attack;
	F m_Release;
	I m_Hold;
	F m_Threshold;
	F m_KneeHalfWidth;
	F m_Slope;
	F m_KneeTop;
	F m_KneeBottom;
	// slope - 1 and 4 kneeHalfWidth, as the curve computes them.
	F m_SlopeLessOne;
	F m_FourKnees;

	// Lane 2k + c from compressor k of channel c, for the lanes first .. first + used - 1; the other lanes
	// stay zero.
	void Load(const CBandoraLanes::CChannel* channels, int count, int first, int used)
	{
		alignas(64) float envelope[kLanes] = {}, gain[kLanes] = {}, attack[kLanes] = {}, release[kLanes] = {},
		                  threshold[kLanes] = {}, knee[kLanes] = {}, slope[kLanes] = {}, top[kLanes] = {},
		                  bottom[kLanes] = {}, slopeLessOne[kLanes] = {}, fourKnees[kLanes] = {};
		alignas(64) int32_t counter[kLanes] = {}, clipped[kLanes] = {}, hold[kLanes] = {};
		for (int j = 0; j < used; ++j)
		{
			const int lane = first + j;
			const int k = lane / 2;
			if (k >= count)
				break;
			const CCompressor& s = channels[lane % 2].m_Compressors[k];
			envelope[j] = s.state.envelope;
			counter[j] = s.state.holdCounter;
			clipped[j] = s.state.clipped ? -1 : 0;
			gain[j] = s.gain;
			attack[j] = s.attack;
			release[j] = s.release;
			hold[j] = s.holdLength;
			threshold[j] = s.threshold;
			knee[j] = s.kneeHalfWidth;
			slope[j] = s.slope;
			top[j] = s.kneeTop;
			bottom[j] = s.kneeBottom;
			slopeLessOne[j] = s.slope - 1.0f;
			fourKnees[j] = 4.0f * s.kneeHalfWidth;
		}
		m_Envelope = TFloat::Load(envelope);
		m_Counter = TFloat::LoadInt(counter);
		m_Clipped = TFloat::LoadInt(clipped);
		m_Gain = TFloat::Load(gain);
		m_Attack = TFloat::Load(attack);
		m_Release = TFloat::Load(release);
		m_Hold = TFloat::LoadInt(hold);
		m_Threshold = TFloat::Load(threshold);
		m_KneeHalfWidth = TFloat::Load(knee);
		m_Slope = TFloat::Load(slope);
		m_KneeTop = TFloat::Load(top);
		m_KneeBottom = TFloat::Load(bottom);
		m_SlopeLessOne = TFloat::Load(slopeLessOne);
		m_FourKnees = TFloat::Load(fourKnees);
	}

	void Store(CBandoraLanes::CChannel* channels, int count, int first, int used) const
	{
		alignas(64) float envelope[kLanes], gain[kLanes];
		alignas(64) int32_t counter[kLanes], clipped[kLanes];
		TFloat::Store(envelope, m_Envelope);
		TFloat::Store(gain, m_Gain);
		TFloat::StoreInt(counter, m_Counter);
		TFloat::StoreInt(clipped, m_Clipped);
		for (int j = 0; j < used; ++j)
		{
			const int lane = first + j;
			const int k = lane / 2;
			if (k >= count)
				break;
			CCompressor& s = channels[lane % 2].m_Compressors[k];
			s.state.envelope = envelope[j];
			s.state.holdCounter = counter[j];
			s.state.clipped = clipped[j] != 0;
			s.gain = gain[j];
		}
	}

	__attribute__((always_inline)) F Step(F x)
	{
		const F magnitude = TFloat::Abs(x);
		const F rising = TFloat::Greater(magnitude, m_Envelope);
		const I risingBits = TFloat::AsInt(rising);
		// Holding: not rising and the counter below the hold length.
		const I holding = TFloat::AndNotInt(risingBits, TFloat::LessInt(m_Counter, m_Hold));
		const F coefficient = TFloat::Select(rising, m_Attack, m_Release);
		const F stepped = TFloat::Add(TFloat::Mul(TFloat::Sub(m_Envelope, magnitude), coefficient), magnitude);
		F envelope = TFloat::Select(TFloat::AsFloat(holding), m_Envelope, stepped);
		// Rising clears the counter; holding adds 1 (the mask is -1).
		m_Counter = TFloat::AndNotInt(risingBits, TFloat::SubInt(m_Counter, holding));
		m_Clipped = TFloat::OrInt(m_Clipped, TFloat::AsInt(TFloat::Greater(magnitude, TFloat::Broadcast(1.0f))));
		envelope = TFloat::AndNot(TFloat::Unusable(envelope), envelope);
		m_Envelope = envelope;

		// Both curve parts divide by the envelope: the lane's part chooses the dividend, and one division
		// gives the quotient that part would give. Below the knee the gain is 1: when no lane is above
		// it, the curve is not computed at all.
		const F above = TFloat::Greater(envelope, m_KneeTop);
		const F inKnee = TFloat::Greater(envelope, m_KneeBottom);
		const F curved = TFloat::Or(above, inKnee);
		F gain = TFloat::Broadcast(1.0f);
		if (TFloat::Any(curved))
		{
			const F line = TFloat::Add(m_Threshold, TFloat::Mul(TFloat::Sub(envelope, m_Threshold), m_Slope));
			const F distance = TFloat::Add(TFloat::Sub(envelope, m_Threshold), m_KneeHalfWidth);
			const F bend = TFloat::Div(TFloat::Mul(TFloat::Mul(distance, distance), m_SlopeLessOne), m_FourKnees);
			const F curve = TFloat::Add(envelope, bend);
			const F quotient = TFloat::Div(TFloat::Select(above, line, curve), envelope);
			gain = TFloat::Select(curved, quotient, gain);
		}
		m_Gain = gain;
		// Zero and subnormal products are written as 0.
		const F y = TFloat::Mul(x, gain);
		return TFloat::AndNot(TFloat::ZeroExponent(y), y);
	}
};

// The limiters of both channels in lanes 0 and 1 (instantaneous attack, no hold); a lane without a
// limiter passes its samples through.
template <class TFloat> struct TLimiterLanes
{
	typedef typename TFloat::F F;
	typedef typename TFloat::I I;
	static const int kLanes = TFloat::kLanes;

	F m_Envelope;
	I m_Counter;
	I m_Clipped;
	F m_Gain;
	F m_Release;
	F m_Knee;
	// 2 - knee and 4 (1 - knee), as the curve computes them.
	F m_Top;
	F m_Width;
	F m_Limiting;

	void Load(const CBandoraLanes::CChannel* channels)
	{
		alignas(64) float envelope[kLanes] = {}, gain[kLanes] = {}, release[kLanes] = {}, knee[kLanes] = {},
		                  top[kLanes] = {}, width[kLanes] = {};
		alignas(64) int32_t counter[kLanes] = {}, clipped[kLanes] = {}, limiting[kLanes] = {};
		for (int c = 0; c < 2; ++c)
		{
			const CLimiter* s = channels[c].m_Limiter;
			if (s == nullptr)
				continue;
			envelope[c] = s->state.envelope;
			counter[c] = s->state.holdCounter;
			clipped[c] = s->state.clipped ? -1 : 0;
			gain[c] = s->gain;
			release[c] = s->release;
			knee[c] = s->knee;
			top[c] = 2.0f - s->knee;
			width[c] = 4.0f * (1.0f - s->knee);
			limiting[c] = -1;
		}
		m_Envelope = TFloat::Load(envelope);
		m_Counter = TFloat::LoadInt(counter);
		m_Clipped = TFloat::LoadInt(clipped);
		m_Gain = TFloat::Load(gain);
		m_Release = TFloat::Load(release);
		m_Knee = TFloat::Load(knee);
		m_Top = TFloat::Load(top);
		m_Width = TFloat::Load(width);
		m_Limiting = TFloat::AsFloat(TFloat::LoadInt(limiting));
	}

	void Store(CBandoraLanes::CChannel* channels) const
	{
		alignas(64) float envelope[kLanes], gain[kLanes];
		alignas(64) int32_t counter[kLanes], clipped[kLanes];
		TFloat::Store(envelope, m_Envelope);
		TFloat::Store(gain, m_Gain);
		TFloat::StoreInt(counter, m_Counter);
		TFloat::StoreInt(clipped, m_Clipped);
		for (int c = 0; c < 2; ++c)
		{
			CLimiter* s = channels[c].m_Limiter;
			if (s == nullptr)
				continue;
			s->state.envelope = envelope[c];
			s->state.holdCounter = counter[c];
			s->state.clipped = clipped[c] != 0;
			s->gain = gain[c];
		}
	}

	__attribute__((always_inline)) F Step(F x)
	{
		const F magnitude = TFloat::Abs(x);
		const F rising = TFloat::Greater(magnitude, m_Envelope);
		const I risingBits = TFloat::AsInt(rising);
		// The hold length is 0: a lane that does not rise releases; the attack coefficient is 0.
		const F coefficient = TFloat::AndNot(rising, m_Release);
		F envelope = TFloat::Add(TFloat::Mul(TFloat::Sub(m_Envelope, magnitude), coefficient), magnitude);
		const I holding = TFloat::AndNotInt(risingBits, TFloat::LessInt(m_Counter, TFloat::ZeroInt()));
		envelope = TFloat::Select(TFloat::AsFloat(holding), m_Envelope, envelope);
		m_Counter = TFloat::AndNotInt(risingBits, TFloat::SubInt(m_Counter, holding));
		m_Clipped = TFloat::OrInt(m_Clipped, TFloat::AsInt(TFloat::Greater(magnitude, TFloat::Broadcast(1.0f))));
		envelope = TFloat::AndNot(TFloat::Unusable(envelope), envelope);

		// As in the compressor, one division by the envelope for both curve parts, and none while no lane
		// is above the knee.
		const F above = TFloat::Greater(envelope, m_Top);
		const F inKnee = TFloat::Greater(envelope, m_Knee);
		const F one = TFloat::Broadcast(1.0f);
		const F curved = TFloat::Or(above, inKnee);
		F gain = one;
		if (TFloat::Any(curved))
		{
			const F distance = TFloat::Sub(envelope, m_Knee);
			const F curve = TFloat::Sub(envelope, TFloat::Div(TFloat::Mul(distance, distance), m_Width));
			const F quotient = TFloat::Div(TFloat::Select(above, one, curve), envelope);
			gain = TFloat::Select(curved, quotient, one);
		}
		F y = TFloat::Mul(x, gain);
		y = TFloat::AndNot(TFloat::ZeroExponent(y), y);
		m_Envelope = TFloat::Select(m_Limiting, envelope, m_Envelope);
		m_Gain = TFloat::Select(m_Limiting, gain, m_Gain);
		return TFloat::Select(m_Limiting, y, x);
	}
};
