// The pipelined pair block, written once for every register width: included by CBandoraLanes.cpp inside
// a namespace that defines CVector (the register type and its operations) under the matching target.
//
// Lane 2k + c holds section k of channel c. At step t section k works on sample t - k, so every lane of
// every register works at once and the sections' recurrences overlap; between steps the outputs move
// one section (two lanes) on. Each lane does the scalar recurrence's operations in the scalar order.

template <int N, bool kCompressors> void RunPipelineN(CBandoraLanes::CChannel* channels, int frames)
{
	typedef TCompressorLanes<CVector::TFloat> CCompressorLanes;
	typedef CVector::D D;
	const int kPairs = CVector::kLanes / 2;
	const int kRegisters = (N + kPairs - 1) / kPairs;
	const int kLanes = kRegisters * CVector::kLanes;
	const int kLastRegister = (N - 1) / kPairs;
	const int kLastPair = (N - 1) % kPairs;

	alignas(64) double pending[kLanes] = {};
	for (int c = 0; c < 2; ++c)
		CPipelineEdges::Fill(channels[c], N, pending + c, 2);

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
	// The outputs of a step before the first, as the pending inputs one section earlier.
	alignas(64) double previous[kLanes] = {};
	for (int lane = 0; lane + 2 < kLanes; ++lane)
		previous[lane] = pending[lane + 2];

	D b0[kRegisters], b1[kRegisters], b2[kRegisters], a1[kRegisters], a2[kRegisters];
	D x1[kRegisters], x2[kRegisters], y1[kRegisters], y2[kRegisters], out[kRegisters];
	for (int r = 0; r < kRegisters; ++r)
	{
		const int at = r * CVector::kLanes;
		b0[r] = CVector::Load(values[0] + at);
		b1[r] = CVector::Load(values[1] + at);
		b2[r] = CVector::Load(values[2] + at);
		a1[r] = CVector::Load(values[3] + at);
		a2[r] = CVector::Load(values[4] + at);
		x1[r] = CVector::Load(values[5] + at);
		x2[r] = CVector::Load(values[6] + at);
		y1[r] = CVector::Load(values[7] + at);
		y2[r] = CVector::Load(values[8] + at);
		out[r] = CVector::Load(previous + at);
	}
	CCompressorLanes compressors[kCompressors ? kRegisters : 1];
	if (kCompressors)
	{
		for (int r = 0; r < kRegisters; ++r)
			compressors[r].Load(channels, N, r * CVector::kLanes, CVector::kLanes);
	}

	const D smallest = CVector::Broadcast(static_cast<double>(FLT_MIN));
	const __m128 pre = _mm_set_ps(0.0f, 0.0f, channels[1].m_PreGain, channels[0].m_PreGain);
	const __m128 post = _mm_set_ps(0.0f, 0.0f, channels[1].m_PostGain, channels[0].m_PostGain);
	CTailPair tail;
	tail.Load(channels);
	D x[kRegisters];
	for (int t = N - 1; t < frames; ++t)
	{
		const __m128d entering = _mm_cvtps_pd(_mm_mul_ps(LoadPair(channels, t), pre));
		for (int r = kRegisters - 1; r > 0; --r)
			x[r] = CVector::Follow(out[r - 1], out[r]);
		x[0] = CVector::Enter(out[0], entering);
		// Zero, subnormal and NaN outputs are rare (silence aside): the common step keeps every output
		// and state as it is, and one well predicted branch mends the lanes of the others. The feedback
		// recurrence does not wait for the test.
		bool mend = false;
		D sums[kRegisters];
		for (int r = 0; r < kRegisters; ++r)
		{
			D y = CVector::Add(CVector::Mul(b2[r], x2[r]), CVector::Mul(b1[r], x1[r]));
			y = CVector::Add(y, CVector::Mul(a1[r], y1[r]));
			y = CVector::Add(y, CVector::Mul(a2[r], y2[r]));
			y = CVector::Add(y, CVector::Mul(b0[r], x[r]));
			sums[r] = y;
			out[r] = CVector::Round(y);
			const int used = 2 * N - r * CVector::kLanes;
			const unsigned lanes = used >= CVector::kLanes ? (1u << CVector::kLanes) - 1u : (1u << used) - 1u;
			mend = mend || !CVector::AllAtLeast(out[r], smallest, lanes);
			x2[r] = x1[r];
			x1[r] = x[r];
			y2[r] = y1[r];
			y1[r] = y;
		}
		if (__builtin_expect(mend, 0))
		{
			for (int r = 0; r < kRegisters; ++r)
			{
				const D magnitude = CVector::Abs(out[r]);
				y1[r] = CVector::KeepIfAtLeast(sums[r], magnitude, smallest);
				out[r] = CVector::KeepIfNotBelow(out[r], magnitude, smallest);
			}
		}
		if (kCompressors)
		{
			// Each section's compressor works on the section's output of this step.
			for (int r = 0; r < kRegisters; ++r)
				out[r] = CVector::ToDouble(compressors[r].Step(CVector::ToFloat(out[r])));
		}
		__m128 result = _mm_cvtpd_ps(CVector::template Pair<kLastPair>(out[kLastRegister]));
		tail.Finish(channels, t - (N - 1), _mm_mul_ps(result, post));
	}
	tail.Store(channels);
	if (kCompressors)
	{
		for (int r = 0; r < kRegisters; ++r)
			compressors[r].Store(channels, N, r * CVector::kLanes, CVector::kLanes);
	}

	// What waits at each section after the last step.
	for (int r = kRegisters - 1; r > 0; --r)
		x[r] = CVector::Follow(out[r - 1], out[r]);
	x[0] = CVector::Enter(out[0], _mm_setzero_pd());
	for (int r = 0; r < kRegisters; ++r)
	{
		const int at = r * CVector::kLanes;
		CVector::Store(pending + at, x[r]);
		CVector::Store(values[5] + at, x1[r]);
		CVector::Store(values[6] + at, x2[r]);
		CVector::Store(values[7] + at, y1[r]);
		CVector::Store(values[8] + at, y2[r]);
	}
	for (int c = 0; c < 2; ++c)
	{
		for (int k = 0; k < N; ++k)
		{
			CSection& section = channels[c].m_Sections[k];
			const int lane = 2 * k + c;
			section.x1 = values[5][lane];
			section.x2 = values[6][lane];
			section.y1 = values[7][lane];
			section.y2 = values[8][lane];
		}
		CPipelineEdges::Drain(channels[c], N, frames, pending + c, 2);
	}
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
