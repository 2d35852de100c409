// The pipelined pair block, written once for every register width: included by CBandoraLanes.cpp inside
// a namespace that defines CVector (the register type and its operations) under the matching target.
//
// Lane 2k + c holds section k of channel c (with its compressor, when there are compressors). At step t
// section k works on sample t - kDelay k, so every lane of every register works at once and the
// sections' recurrences overlap. A section's output waits kDelay steps before the next section takes it:
// the steps in between do not wait for it, so the latency of one section (and its compressor) spreads
// over kDelay steps. Each lane does the scalar operations in the scalar order, and each section sees its
// samples in order; the samples before the pipeline is full and after it empties run in the scalar
// stages.

template <int N, bool kCompressors, int kDelay> struct TPipeline
{
	typedef TCompressorLanes<CVector::TFloat> CCompressorLanes;
	typedef CVector::D D;
	static const int kPairs = CVector::kLanes / 2;
	static const int kRegisters = (N + kPairs - 1) / kPairs;
	static const int kLanes = kRegisters * CVector::kLanes;
	static const int kLastRegister = (N - 1) / kPairs;
	static const int kLastPair = (N - 1) % kPairs;
	// The step at which the last section takes sample 0.
	static const int kFull = kDelay * (N - 1);

	// What the vector loop keeps in registers. It is a local of Run, reached only through inlined calls:
	// as a member it would be reloaded after every store of a sample, which the compiler must assume
	// may change it.
	struct CRegisters
	{
		D b0[kRegisters], b1[kRegisters], b2[kRegisters], a1[kRegisters], a2[kRegisters];
		D x1[kRegisters], x2[kRegisters], y1[kRegisters], y2[kRegisters];
		// Slot s: the outputs of the steps t with t % kDelay == s, read by the next section kDelay steps on.
		D out[kDelay][kRegisters];
		CCompressorLanes compressors[kCompressors ? kRegisters : 1];
	};

	// The slots in memory, lane 2k + c for section k of channel c, before and after the vector loop.
	alignas(64) double slots[kDelay][kLanes];

	// The samples before the vector loop: section k takes samples 0 .. kDelay (N - 1 - k) - 1, and its last
	// kDelay outputs wait in the slots.
	void Fill(CBandoraLanes::CChannel& channel, int c)
	{
		for (int j = 0; j < kFull; ++j)
		{
			float x = channel.m_Input[j * channel.m_InputStride] * channel.m_PreGain;
			for (int k = 0; k < N; ++k)
			{
				const int end = kDelay * (N - 1 - k);
				if (j >= end)
					break;
				x = CScalarTail::Chain(channel, k, k + 1, x);
				if (j >= end - kDelay)
					slots[j % kDelay][2 * k + c] = x;
			}
		}
	}

	// The samples after the vector loop, whose last step was last: section k has taken the samples up to
	// last - kDelay k. Each sample starts at the first section that has not taken it, from the slot of
	// the section before.
	void Drain(CBandoraLanes::CChannel& channel, int c, int last, int frames)
	{
		for (int j = last - kFull + 1; j < frames; ++j)
		{
			const int first = j > last ? 0 : (last - j) / kDelay + 1;
			float x = first == 0 ? channel.m_Input[j * channel.m_InputStride] * channel.m_PreGain
			                     : static_cast<float>(slots[j % kDelay][2 * (first - 1) + c]);
			x = CScalarTail::Chain(channel, first, N, x);
			CScalarTail::Finish(channel, j, x);
		}
	}

	__attribute__((always_inline)) void Load(const CBandoraLanes::CChannel* channels, CRegisters& v)
	{
		alignas(64) double values[9][kLanes] = {};
		for (int c = 0; c < 2; ++c)
		{
			for (int k = 0; k < N; ++k)
			{
				const CSection& section = channels[c].m_Sections[k];
				const int lane = 2 * k + c;
				values[0][lane] = section.b0;
				values[1][lane] = section.b1;
				values[2][lane] = section.b2;
				values[3][lane] = section.a1;
				values[4][lane] = section.a2;
				values[5][lane] = section.x1;
				values[6][lane] = section.x2;
				values[7][lane] = section.y1;
				values[8][lane] = section.y2;
			}
		}
		for (int r = 0; r < kRegisters; ++r)
		{
			const int at = r * CVector::kLanes;
			v.b0[r] = CVector::Load(values[0] + at);
			v.b1[r] = CVector::Load(values[1] + at);
			v.b2[r] = CVector::Load(values[2] + at);
			v.a1[r] = CVector::Load(values[3] + at);
			v.a2[r] = CVector::Load(values[4] + at);
			v.x1[r] = CVector::Load(values[5] + at);
			v.x2[r] = CVector::Load(values[6] + at);
			v.y1[r] = CVector::Load(values[7] + at);
			v.y2[r] = CVector::Load(values[8] + at);
			for (int s = 0; s < kDelay; ++s)
				v.out[s][r] = CVector::Load(slots[s] + at);
			if (kCompressors)
				v.compressors[r].Load(channels, N, at, CVector::kLanes);
		}
	}

	__attribute__((always_inline)) void Store(CBandoraLanes::CChannel* channels, CRegisters& v)
	{
		alignas(64) double values[4][kLanes];
		for (int r = 0; r < kRegisters; ++r)
		{
			const int at = r * CVector::kLanes;
			CVector::Store(values[0] + at, v.x1[r]);
			CVector::Store(values[1] + at, v.x2[r]);
			CVector::Store(values[2] + at, v.y1[r]);
			CVector::Store(values[3] + at, v.y2[r]);
			for (int s = 0; s < kDelay; ++s)
				CVector::Store(slots[s] + at, v.out[s][r]);
			if (kCompressors)
				v.compressors[r].Store(channels, N, at, CVector::kLanes);
		}
		for (int c = 0; c < 2; ++c)
		{
			for (int k = 0; k < N; ++k)
			{
				CSection& section = channels[c].m_Sections[k];
				const int lane = 2 * k + c;
				section.x1 = values[0][lane];
				section.x2 = values[1][lane];
				section.y1 = values[2][lane];
				section.y2 = values[3][lane];
			}
		}
	}

	// Step t, whose slot is s; returns the last section's output pair as doubles.
	template <int s>
	__attribute__((always_inline)) __m128d Step(const CBandoraLanes::CChannel* channels, int t, __m128 pre,
	                                            D smallest, CRegisters& v)
	{
		D x[kRegisters];
		for (int r = kRegisters - 1; r > 0; --r)
			x[r] = CVector::Follow(v.out[s][r - 1], v.out[s][r]);
		x[0] = CVector::Enter(v.out[s][0], _mm_cvtps_pd(_mm_mul_ps(LoadPair(channels, t), pre)));
		// Zero, subnormal and NaN outputs are rare (silence aside): the common step keeps every output
		// and state as it is, and one well predicted branch mends the lanes of the others. The feedback
		// recurrence does not wait for the test.
		bool mend = false;
		D sums[kRegisters];
		for (int r = 0; r < kRegisters; ++r)
		{
			D y = CVector::Add(CVector::Mul(v.b2[r], v.x2[r]), CVector::Mul(v.b1[r], v.x1[r]));
			y = CVector::Add(y, CVector::Mul(v.a1[r], v.y1[r]));
			y = CVector::Add(y, CVector::Mul(v.a2[r], v.y2[r]));
			y = CVector::Add(y, CVector::Mul(v.b0[r], x[r]));
			sums[r] = y;
			v.out[s][r] = CVector::Round(y);
			const int used = 2 * N - r * CVector::kLanes;
			const unsigned lanes = used >= CVector::kLanes ? (1u << CVector::kLanes) - 1u : (1u << used) - 1u;
			mend = mend || !CVector::AllAtLeast(v.out[s][r], smallest, lanes);
			v.x2[r] = v.x1[r];
			v.x1[r] = x[r];
			v.y2[r] = v.y1[r];
			v.y1[r] = y;
		}
		if (__builtin_expect(mend, 0))
		{
			for (int r = 0; r < kRegisters; ++r)
			{
				const D magnitude = CVector::Abs(v.out[s][r]);
				v.y1[r] = CVector::KeepIfAtLeast(sums[r], magnitude, smallest);
				v.out[s][r] = CVector::KeepIfNotBelow(v.out[s][r], magnitude, smallest);
			}
		}
		if (kCompressors)
		{
			// Each section's compressor works on the section's output of this step.
			for (int r = 0; r < kRegisters; ++r)
				v.out[s][r] = CVector::ToDouble(v.compressors[r].Step(CVector::ToFloat(v.out[s][r])));
		}
		return CVector::template Pair<kLastPair>(v.out[s][kLastRegister]);
	}

	template <int s>
	__attribute__((always_inline)) void Steps(CBandoraLanes::CChannel* channels, int t, __m128 pre, __m128 post,
	                                          D smallest, CRegisters& v)
	{
		const __m128 result = _mm_cvtpd_ps(Step<s>(channels, t + s, pre, smallest, v));
		StorePair(channels, t + s - kFull, _mm_mul_ps(result, post));
		if constexpr (s + 1 < kDelay)
			Steps<s + 1>(channels, t, pre, post, smallest, v);
	}

	// frames is at least kFull.
	void Run(CBandoraLanes::CChannel* channels, int frames)
	{
		for (int sl = 0; sl < kDelay; ++sl)
			for (int lane = 0; lane < kLanes; ++lane)
				slots[sl][lane] = 0.0;
		for (int c = 0; c < 2; ++c)
			Fill(channels[c], c);
		CRegisters v;
		Load(channels, v);
		const D smallest = CVector::Broadcast(static_cast<double>(FLT_MIN));
		const __m128 pre = _mm_set_ps(0.0f, 0.0f, channels[1].m_PreGain, channels[0].m_PreGain);
		const __m128 post = _mm_set_ps(0.0f, 0.0f, channels[1].m_PostGain, channels[0].m_PostGain);
		int t = kFull;
		for (; t + kDelay <= frames; t += kDelay)
			Steps<0>(channels, t, pre, post, smallest, v);
		Store(channels, v);
		for (int c = 0; c < 2; ++c)
			Drain(channels[c], c, t - 1, frames);
	}
};

template <int N, bool kCompressors> void RunPipelineN(CBandoraLanes::CChannel* channels, int frames)
{
	TPipeline<N, kCompressors, kPipelineDelay> pipeline;
	pipeline.Run(channels, frames);
}

template <bool kCompressors> void RunPipeline(CBandoraLanes::CChannel* channels, int count, int frames)
{
	switch (count)
	{
	case 1:
		RunPipelineN<1, kCompressors>(channels, frames);
		break;
	case 2:
		RunPipelineN<2, kCompressors>(channels, frames);
		break;
	case 3:
		RunPipelineN<3, kCompressors>(channels, frames);
		break;
	case 4:
		RunPipelineN<4, kCompressors>(channels, frames);
		break;
	case 5:
		RunPipelineN<5, kCompressors>(channels, frames);
		break;
	case 6:
		RunPipelineN<6, kCompressors>(channels, frames);
		break;
	default:
		RunPipelineN<7, kCompressors>(channels, frames);
		break;
	}
}
