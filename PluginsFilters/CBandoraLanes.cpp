#include "PluginsFilters/CBandoraLanes.h"

#include <atomic>
#include <cfloat>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#define PELLIX_BANDORA_LANES 1
#endif

namespace PluginsFilters
{

namespace
{

typedef Pellix::Audio::DSP::Filters::CBiquadFilter::CSection CSection;
typedef Pellix::Audio::DSP::Filters::CPeakMeter::CChannelStepper CMeter;

// -1: no path forced.
std::atomic<int> s_ForcedPath(-1);

CBandoraLanes::EPath DetectBestPath()
{
#if PELLIX_BANDORA_LANES
	__builtin_cpu_init();
	if (__builtin_cpu_supports("avx512f"))
		return CBandoraLanes::kAVX512;
	if (__builtin_cpu_supports("avx2"))
		return CBandoraLanes::kAVX2;
	return CBandoraLanes::kSSE2;
#else
	return CBandoraLanes::kScalar;
#endif
}

// Sections from .. count - 1 of one channel on one sample, in the scalar stages, for the samples the
// vector loops do not cover.
struct CScalarTail
{
	static float Chain(CSection* sections, int from, int count, float x)
	{
		for (int k = from; k < count; ++k)
			x = sections[k].Step(x);
		return x;
	}
};

} // namespace

#if PELLIX_BANDORA_LANES

namespace
{

// Both meters sample by sample in scalar code: the followers' branches are well predicted, so the
// envelopes' recurrences are shorter than through the masks of the lanes.
struct CMeterPair
{
	CMeter m_First;
	CMeter m_Second;

	void Load(const CMeter& first, const CMeter& second)
	{
		m_First = first;
		m_Second = second;
	}

	void Store(CMeter& first, CMeter& second) const
	{
		first = m_First;
		second = m_Second;
	}

	void Step(__m128 x)
	{
		m_First.Step(_mm_cvtss_f32(x));
		m_Second.Step(_mm_cvtss_f32(_mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 1, 1, 1))));
	}
};

// Samples i of both channels' inputs in lanes 0 and 1.
inline __m128 LoadPair(const CBandoraLanes::CChannel* channels, int i)
{
	return _mm_set_ps(0.0f, 0.0f, channels[1].m_Input[i * channels[1].m_InputStride],
	                  channels[0].m_Input[i * channels[0].m_InputStride]);
}

inline void StorePair(CBandoraLanes::CChannel* channels, int i, __m128 pair)
{
	_mm_store_ss(channels[0].m_Output + i * channels[0].m_OutputStride, pair);
	_mm_store_ss(channels[1].m_Output + i * channels[1].m_OutputStride,
	             _mm_shuffle_ps(pair, pair, _MM_SHUFFLE(1, 1, 1, 1)));
}

// One section of both channels in the two lanes of SSE2 registers.
struct CSectionPair
{
	__m128d b0, b1, b2, a1, a2, x1, x2, y1, y2;

	void Load(const CSection& first, const CSection& second)
	{
		b0 = _mm_set_pd(second.b0, first.b0);
		b1 = _mm_set_pd(second.b1, first.b1);
		b2 = _mm_set_pd(second.b2, first.b2);
		a1 = _mm_set_pd(second.a1, first.a1);
		a2 = _mm_set_pd(second.a2, first.a2);
		x1 = _mm_set_pd(second.x1, first.x1);
		x2 = _mm_set_pd(second.x2, first.x2);
		y1 = _mm_set_pd(second.y1, first.y1);
		y2 = _mm_set_pd(second.y2, first.y2);
	}

	void Store(CSection& first, CSection& second) const
	{
		_mm_storeh_pd(&second.x1, x1);
		_mm_storel_pd(&first.x1, x1);
		_mm_storeh_pd(&second.x2, x2);
		_mm_storel_pd(&first.x2, x2);
		_mm_storeh_pd(&second.y1, y1);
		_mm_storel_pd(&first.y1, y1);
		_mm_storeh_pd(&second.y2, y2);
		_mm_storel_pd(&first.y2, y2);
	}

	// The scalar recurrence in each lane: the same sum in the same order, the output rounded to float; a
	// zero or subnormal output is written as 0 and, like a NaN, not kept in the feedback state. Returns
	// the output as the double the next section reads.
	__m128d Step(__m128d x)
	{
		__m128d y = _mm_add_pd(_mm_mul_pd(b2, x2), _mm_mul_pd(b1, x1));
		y = _mm_add_pd(y, _mm_mul_pd(a1, y1));
		y = _mm_add_pd(y, _mm_mul_pd(a2, y2));
		y = _mm_add_pd(y, _mm_mul_pd(b0, x));
		const __m128d rounded = _mm_cvtps_pd(_mm_cvtpd_ps(y));
		const __m128d magnitude = _mm_and_pd(rounded, _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll)));
		const __m128d smallest = _mm_set1_pd(static_cast<double>(FLT_MIN));
		x2 = x1;
		x1 = x;
		y2 = y1;
		// Ordered: false for NaN, which leaves the state as zero.
		y1 = _mm_and_pd(y, _mm_cmpge_pd(magnitude, smallest));
		// Unordered: a NaN output is passed on.
		return _mm_and_pd(rounded, _mm_cmpnlt_pd(magnitude, smallest));
	}
};

template <int N> void RunPairSSE2(CBandoraLanes::CChannel* channels, int first, int end, CMeterPair& meter)
{
	CSectionPair sections[N > 0 ? N : 1];
	for (int k = 0; k < N; ++k)
		sections[k].Load(channels[0].m_Sections[k], channels[1].m_Sections[k]);
	const __m128 pre = _mm_set_ps(0.0f, 0.0f, channels[1].m_PreGain, channels[0].m_PreGain);
	const __m128 post = _mm_set_ps(0.0f, 0.0f, channels[1].m_PostGain, channels[0].m_PostGain);
	for (int i = first; i < end; ++i)
	{
		__m128 x = _mm_mul_ps(LoadPair(channels, i), pre);
		if (N > 0)
		{
			__m128d chain = _mm_cvtps_pd(x);
			for (int k = 0; k < N; ++k)
				chain = sections[k].Step(chain);
			x = _mm_cvtpd_ps(chain);
		}
		x = _mm_mul_ps(x, post);
		StorePair(channels, i, x);
		meter.Step(x);
	}
	for (int k = 0; k < N; ++k)
		sections[k].Store(channels[0].m_Sections[k], channels[1].m_Sections[k]);
}

void RunPairSSE2(CBandoraLanes::CChannel* channels, int count, int first, int end, CMeterPair& meter)
{
	switch (count)
	{
	case 0:
		RunPairSSE2<0>(channels, first, end, meter);
		break;
	case 1:
		RunPairSSE2<1>(channels, first, end, meter);
		break;
	case 2:
		RunPairSSE2<2>(channels, first, end, meter);
		break;
	case 3:
		RunPairSSE2<3>(channels, first, end, meter);
		break;
	case 4:
		RunPairSSE2<4>(channels, first, end, meter);
		break;
	case 5:
		RunPairSSE2<5>(channels, first, end, meter);
		break;
	case 6:
		RunPairSSE2<6>(channels, first, end, meter);
		break;
	default:
		RunPairSSE2<7>(channels, first, end, meter);
		break;
	}
}

void RunSSE2(CBandoraLanes::CChannel* channels, int count, int frames)
{
	CMeterPair meter;
	meter.Load(*channels[0].m_Meter, *channels[1].m_Meter);
	RunPairSSE2(channels, count, 0, frames, meter);
	meter.Store(*channels[0].m_Meter, *channels[1].m_Meter);
}

// The part of a pipelined block outside the vector loop. Before it, sample j < count - 1 runs through
// sections 0 .. count - 2 - j and waits as the input of section count - 1 - j; after it, the sample that
// waits at section k >= 1 (sample frames - k) runs through sections k .. count - 1, the post gain and
// the meter. Each section still sees its samples in order.
struct CPipelineEdges
{
	static void Fill(CBandoraLanes::CChannel& channel, int count, double* pending, int stride)
	{
		for (int j = 0; j + 1 < count; ++j)
		{
			float x = channel.m_Input[j * channel.m_InputStride] * channel.m_PreGain;
			x = CScalarTail::Chain(channel.m_Sections, 0, count - 1 - j, x);
			pending[(count - 1 - j) * stride] = x;
		}
	}

	static void Drain(CBandoraLanes::CChannel& channel, int count, int frames, const double* pending, int stride)
	{
		for (int k = count - 1; k >= 1; --k)
		{
			float x = static_cast<float>(pending[k * stride]);
			x = CScalarTail::Chain(channel.m_Sections, k, count, x);
			x = x * channel.m_PostGain;
			channel.m_Output[(frames - k) * channel.m_OutputStride] = x;
			channel.m_Meter->Step(x);
		}
	}
};

} // namespace

// The pipeline over AVX2 registers: four lanes, two sections (of both channels) per register.
#pragma GCC push_options
#pragma GCC target("avx2")
namespace LanesAVX2
{

struct CVector
{
	typedef __m256d D;
	static const int kLanes = 4;

	static D Load(const double* p) { return _mm256_loadu_pd(p); }
	static void Store(double* p, D v) { _mm256_storeu_pd(p, v); }
	static D Zero() { return _mm256_setzero_pd(); }
	static D Add(D a, D b) { return _mm256_add_pd(a, b); }
	static D Mul(D a, D b) { return _mm256_mul_pd(a, b); }
	static D Round(D y) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(y)); }
	static D Abs(D v) { return _mm256_and_pd(v, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFll))); }
	// Keeps v where magnitude >= m (ordered: NaN gives 0).
	static D KeepIfAtLeast(D v, D magnitude, D m) { return _mm256_and_pd(v, _mm256_cmp_pd(magnitude, m, _CMP_GE_OQ)); }
	// Keeps v where not magnitude < m (unordered: NaN is kept).
	static D KeepIfNotBelow(D v, D magnitude, D m) { return _mm256_and_pd(v, _mm256_cmp_pd(magnitude, m, _CMP_NLT_UQ)); }
	// Whether |v| >= m in every lane of the mask (ordered: NaN fails).
	static bool AllAtLeast(D v, D m, unsigned lanes)
	{
		const unsigned passed = static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(Abs(v), m, _CMP_GE_OQ)));
		return (passed & lanes) == lanes;
	}
	static D Broadcast(double v) { return _mm256_set1_pd(v); }
	// Lanes 0 and 1 from pair, the others from v's lanes 0 .. 1.
	static D Enter(D v, __m128d pair) { return _mm256_insertf128_pd(_mm256_castpd128_pd256(pair), _mm256_castpd256_pd128(v), 1); }
	// The lanes that follow previous's last two lanes: previous's lanes 2, 3, then v's lanes 0, 1.
	static D Follow(D previous, D v) { return _mm256_permute2f128_pd(previous, v, 0x21); }
	template <int kPair> static __m128d Pair(D v) { return _mm256_extractf128_pd(v, kPair); }
};

#include "PluginsFilters/CBandoraLanesSystolicImpl.h"

} // namespace LanesAVX2
#pragma GCC pop_options

// The same pipeline over AVX-512 registers: eight lanes, four sections per register.
#pragma GCC push_options
#pragma GCC target("avx512f")
namespace LanesAVX512
{

struct CVector
{
	typedef __m512d D;
	static const int kLanes = 8;

	static D Load(const double* p) { return _mm512_loadu_pd(p); }
	static void Store(double* p, D v) { _mm512_storeu_pd(p, v); }
	static D Zero() { return _mm512_setzero_pd(); }
	static D Add(D a, D b) { return _mm512_add_pd(a, b); }
	static D Mul(D a, D b) { return _mm512_mul_pd(a, b); }
	// The zero-masked forms with every lane selected: the plain forms start from an undefined register
	// that this compiler's headers warn about.
	static D Round(D y) { return _mm512_maskz_cvtps_pd(0xFF, _mm512_maskz_cvtpd_ps(0xFF, y)); }
	static D Abs(D v)
	{
		return _mm512_castsi512_pd(
		    _mm512_and_si512(_mm512_castpd_si512(v), _mm512_set1_epi64(0x7FFFFFFFFFFFFFFFll)));
	}
	static D KeepIfAtLeast(D v, D magnitude, D m)
	{
		return _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(magnitude, m, _CMP_GE_OQ), v);
	}
	static D KeepIfNotBelow(D v, D magnitude, D m)
	{
		return _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(magnitude, m, _CMP_NLT_UQ), v);
	}
	static bool AllAtLeast(D v, D m, unsigned lanes)
	{
		const unsigned passed = static_cast<unsigned>(_mm512_cmp_pd_mask(Abs(v), m, _CMP_GE_OQ));
		return (passed & lanes) == lanes;
	}
	static D Broadcast(double v) { return _mm512_set1_pd(v); }
	static D Enter(D v, __m128d pair)
	{
		const D spread = _mm512_castps_pd(_mm512_maskz_broadcast_f32x4(0xFFFF, _mm_castpd_ps(pair)));
		return _mm512_castsi512_pd(_mm512_maskz_alignr_epi64(0xFF, _mm512_castpd_si512(v), _mm512_castpd_si512(spread), 6));
	}
	static D Follow(D previous, D v)
	{
		return _mm512_castsi512_pd(
		    _mm512_maskz_alignr_epi64(0xFF, _mm512_castpd_si512(v), _mm512_castpd_si512(previous), 6));
	}
	template <int kPair> static __m128d Pair(D v)
	{
		return _mm_castps_pd(_mm512_maskz_extractf32x4_ps(0xF, _mm512_castpd_ps(v), kPair));
	}
};

#include "PluginsFilters/CBandoraLanesSystolicImpl.h"

} // namespace LanesAVX512
#pragma GCC pop_options

#endif

bool CBandoraLanes::IsAvailable(EPath path)
{
	switch (path)
	{
	case kPlain:
	case kScalar:
		return true;
#if PELLIX_BANDORA_LANES
	case kSSE2:
		return true;
	case kAVX2:
		return GetBestPath() >= kAVX2;
	case kAVX512:
		return GetBestPath() >= kAVX512;
#endif
	default:
		return false;
	}
}

CBandoraLanes::EPath CBandoraLanes::GetBestPath()
{
	static const EPath s_Best = DetectBestPath();
	return s_Best;
}

CBandoraLanes::EPath CBandoraLanes::GetPath()
{
	const int forced = s_ForcedPath.load(std::memory_order_relaxed);
	return forced >= 0 ? static_cast<EPath>(forced) : GetBestPath();
}

bool CBandoraLanes::ForcePath(EPath path)
{
	if (path == kPathCount)
	{
		s_ForcedPath.store(-1, std::memory_order_relaxed);
		return true;
	}
	if (!IsAvailable(path))
		return false;
	s_ForcedPath.store(static_cast<int>(path), std::memory_order_relaxed);
	return true;
}

const char* CBandoraLanes::GetPathName(EPath path)
{
	static const char* const s_Names[kPathCount] = {"plain", "scalar", "sse2", "avx2", "avx512"};
	return path >= kPlain && path < kPathCount ? s_Names[path] : "";
}

void CBandoraLanes::Run(EPath path, CChannel* channels, int count, int frames)
{
	if (count < 0)
		count = 0;
	if (count > kMaxSections)
		count = kMaxSections;
#if PELLIX_BANDORA_LANES
	// The pipeline fills and drains over count - 1 samples on each side, sample by sample; short blocks
	// and chains without sections are quicker in the two lanes.
	const bool pipelined = count > 0 && frames >= 4 * count;
	if (pipelined && path == kAVX512)
	{
		LanesAVX512::RunPipeline(channels, count, frames);
		return;
	}
	if (pipelined && path == kAVX2)
	{
		LanesAVX2::RunPipeline(channels, count, frames);
		return;
	}
	RunSSE2(channels, count, frames);
#else
	(void)path;
	for (int c = 0; c < 2; ++c)
	{
		CChannel& channel = channels[c];
		for (int i = 0; i < frames; ++i)
		{
			float x = channel.m_Input[i * channel.m_InputStride] * channel.m_PreGain;
			x = CScalarTail::Chain(channel.m_Sections, 0, count, x) * channel.m_PostGain;
			channel.m_Output[i * channel.m_OutputStride] = x;
			channel.m_Meter->Step(x);
		}
	}
#endif
}

} // namespace PluginsFilters
