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
typedef Pellix::Audio::DSP::Filters::CFastCompressor::CStepper CCompressor;
typedef Pellix::Audio::DSP::Filters::CBrickwallLimiter::CStepper CLimiter;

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

// The steps between a section's output and the next section's input in the pipeline. Longer delays let
// the steps in between overlap a section's latency; measured, one step is the fastest, the loop being
// bound by its number of operations rather than by that latency.
constexpr int kPipelineDelay = 1;

// The shortest block the pipeline takes: below it, its edges (sample by sample) cost more than the lanes
// save.
constexpr int PipelineMinimum(int count)
{
	return 4 * kPipelineDelay * count;
}

// Sections from .. count - 1 of one channel on one sample, in the scalar stages, for the samples the
// vector loops do not cover.
struct CScalarTail
{
	static float Chain(CBandoraLanes::CChannel& channel, int from, int count, float x)
	{
		for (int k = from; k < count; ++k)
		{
			x = channel.m_Sections[k].Step(x);
			if (channel.m_Compressors != nullptr)
				x = channel.m_Compressors[k].Step(x);
		}
		return x;
	}

	// The post gain of one sample, written to the output; the limiter and meter run after the chain.
	static void Finish(CBandoraLanes::CChannel& channel, int i, float x)
	{
		channel.m_Output[i * channel.m_OutputStride] = x * channel.m_PostGain;
	}

	// Limiter and meter of one channel over the block of post gain outputs.
	static void End(CBandoraLanes::CChannel& channel, int frames)
	{
		for (int i = 0; i < frames; ++i)
		{
			float& sample = channel.m_Output[i * channel.m_OutputStride];
			float x = sample;
			if (channel.m_Limiter != nullptr)
				x = channel.m_Limiter->Step(x);
			sample = x;
			channel.m_Meter->Step(x);
		}
	}
};

} // namespace

#if PELLIX_BANDORA_LANES

namespace
{

// Float lanes of SSE registers, for the compressors and limiters.
struct CFloatSSE
{
	typedef __m128 F;
	typedef __m128i I;
	static const int kLanes = 4;

	static F Load(const float* p) { return _mm_load_ps(p); }
	static I LoadInt(const int32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
	static void Store(float* p, F v) { _mm_store_ps(p, v); }
	static void StoreInt(int32_t* p, I v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
	static F Broadcast(float v) { return _mm_set1_ps(v); }
	static F Abs(F v) { return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF))); }
	static F Greater(F a, F b) { return _mm_cmpgt_ps(a, b); }
	static I AsInt(F v) { return _mm_castps_si128(v); }
	static F AsFloat(I v) { return _mm_castsi128_ps(v); }
	// value with the mask's lanes cleared.
	static I AndNotInt(I mask, I value) { return _mm_andnot_si128(mask, value); }
	static F AndNot(F mask, F value) { return _mm_andnot_ps(mask, value); }
	static F Or(F a, F b) { return _mm_or_ps(a, b); }
	static I LessInt(I a, I b) { return _mm_cmplt_epi32(a, b); }
	static I ZeroInt() { return _mm_setzero_si128(); }
	static I SubInt(I a, I b) { return _mm_sub_epi32(a, b); }
	static I OrInt(I a, I b) { return _mm_or_si128(a, b); }
	static F Select(F mask, F a, F b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
	// Whether any lane of a mask is set.
	static bool Any(F mask) { return _mm_movemask_ps(mask) != 0; }
	static F Add(F a, F b) { return _mm_add_ps(a, b); }
	static F Sub(F a, F b) { return _mm_sub_ps(a, b); }
	static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
	static F Div(F a, F b) { return _mm_div_ps(a, b); }
	// Zero, subnormal, infinite and NaN lanes: exponent + 1 wraps all ones to 0 and takes 0 to 1.
	static F Unusable(F v)
	{
		const I exponent = _mm_and_si128(_mm_add_epi32(_mm_srli_epi32(_mm_castps_si128(v), 23), _mm_set1_epi32(1)),
		                                 _mm_set1_epi32(0xFF));
		return _mm_castsi128_ps(_mm_cmplt_epi32(exponent, _mm_set1_epi32(2)));
	}
	static F ZeroExponent(F v)
	{
		const I exponent = _mm_and_si128(_mm_castps_si128(v), _mm_set1_epi32(0x7F800000));
		return _mm_castsi128_ps(_mm_cmpeq_epi32(exponent, _mm_setzero_si128()));
	}
};

#include "PluginsFilters/CBandoraLanesCompressorImpl.h"

// Samples i of both channels' outputs in lanes 0 and 1.
inline __m128 LoadOutputPair(const CBandoraLanes::CChannel* channels, int i)
{
	return _mm_set_ps(0.0f, 0.0f, channels[1].m_Output[i * channels[1].m_OutputStride],
	                  channels[0].m_Output[i * channels[0].m_OutputStride]);
}

// Samples i of both channels, lanes 0 and 1 of x, to the outputs.
__attribute__((always_inline)) inline void StorePair(const CBandoraLanes::CChannel* channels, int i, __m128 x)
{
	channels[0].m_Output[i * channels[0].m_OutputStride] = _mm_cvtss_f32(x);
	channels[1].m_Output[i * channels[1].m_OutputStride] = _mm_cvtss_f32(_mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 1, 1, 1)));
}

// The end of both channels' chains, in a loop of its own after the chain loops have written the post gain
// outputs: the limiters in lanes (their branches follow the signal and are poorly predicted), the meters
// in scalar code (their branches are well predicted, so their recurrences are shorter than through the
// masks of lanes). Inside the chain loops their recurrences would wait for the chain's latency each
// sample; on their own, the processor overlaps the samples.
template <bool kLimiting> void RunTailPair(CBandoraLanes::CChannel* channels, int frames)
{
	CMeter meters[2] = {*channels[0].m_Meter, *channels[1].m_Meter};
	TLimiterLanes<CFloatSSE> limiters;
	if (kLimiting)
		limiters.Load(channels);
	for (int i = 0; i < frames; ++i)
	{
		__m128 x = LoadOutputPair(channels, i);
		if (kLimiting)
		{
			x = limiters.Step(x);
			StorePair(channels, i, x);
		}
		meters[0].Step(_mm_cvtss_f32(x));
		meters[1].Step(_mm_cvtss_f32(_mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 1, 1, 1))));
	}
	if (kLimiting)
		limiters.Store(channels);
	*channels[0].m_Meter = meters[0];
	*channels[1].m_Meter = meters[1];
}

void RunTailPair(CBandoraLanes::CChannel* channels, int frames)
{
	if (channels[0].m_Limiter != nullptr || channels[1].m_Limiter != nullptr)
		RunTailPair<true>(channels, frames);
	else
		RunTailPair<false>(channels, frames);
}

// Samples i of both channels' inputs in lanes 0 and 1.
inline __m128 LoadPair(const CBandoraLanes::CChannel* channels, int i)
{
	return _mm_set_ps(0.0f, 0.0f, channels[1].m_Input[i * channels[1].m_InputStride],
	                  channels[0].m_Input[i * channels[0].m_InputStride]);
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

template <int N, bool kCompressors> void RunPairSSE2(CBandoraLanes::CChannel* channels, int frames)
{
	typedef TCompressorLanes<CFloatSSE> CCompressorLanes;
	CSectionPair sections[N > 0 ? N : 1];
	CCompressorLanes compressors[kCompressors && N > 0 ? N : 1];
	for (int k = 0; k < N; ++k)
	{
		sections[k].Load(channels[0].m_Sections[k], channels[1].m_Sections[k]);
		if (kCompressors)
			compressors[k].Load(channels, N, 2 * k, 2);
	}
	const __m128 pre = _mm_set_ps(0.0f, 0.0f, channels[1].m_PreGain, channels[0].m_PreGain);
	const __m128 post = _mm_set_ps(0.0f, 0.0f, channels[1].m_PostGain, channels[0].m_PostGain);
	for (int i = 0; i < frames; ++i)
	{
		__m128 x = _mm_mul_ps(LoadPair(channels, i), pre);
		if (N > 0)
		{
			__m128d chain = _mm_cvtps_pd(x);
			for (int k = 0; k < N; ++k)
			{
				chain = sections[k].Step(chain);
				if (kCompressors)
					chain = _mm_cvtps_pd(compressors[k].Step(_mm_cvtpd_ps(chain)));
			}
			x = _mm_cvtpd_ps(chain);
		}
		StorePair(channels, i, _mm_mul_ps(x, post));
	}
	for (int k = 0; k < N; ++k)
	{
		sections[k].Store(channels[0].m_Sections[k], channels[1].m_Sections[k]);
		if (kCompressors)
			compressors[k].Store(channels, N, 2 * k, 2);
	}
}

template <bool kCompressors> void RunPairSSE2(CBandoraLanes::CChannel* channels, int count, int frames)
{
	switch (count)
	{
	case 0:
		RunPairSSE2<0, kCompressors>(channels, frames);
		break;
	case 1:
		RunPairSSE2<1, kCompressors>(channels, frames);
		break;
	case 2:
		RunPairSSE2<2, kCompressors>(channels, frames);
		break;
	case 3:
		RunPairSSE2<3, kCompressors>(channels, frames);
		break;
	case 4:
		RunPairSSE2<4, kCompressors>(channels, frames);
		break;
	case 5:
		RunPairSSE2<5, kCompressors>(channels, frames);
		break;
	case 6:
		RunPairSSE2<6, kCompressors>(channels, frames);
		break;
	default:
		RunPairSSE2<7, kCompressors>(channels, frames);
		break;
	}
}

void RunSSE2(CBandoraLanes::CChannel* channels, int count, int frames)
{
	if (channels[0].m_Compressors != nullptr)
		RunPairSSE2<true>(channels, count, frames);
	else
		RunPairSSE2<false>(channels, count, frames);
}


} // namespace

// The pipeline over AVX2 registers: four lanes, two sections (of both channels) per register.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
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

	// The compressors run on the register's lanes as floats.
	typedef CFloatSSE TFloat;
	static __m128 ToFloat(D v) { return _mm256_cvtpd_ps(v); }
	static D ToDouble(__m128 v) { return _mm256_cvtps_pd(v); }
};

#include "PluginsFilters/CBandoraLanesSystolicImpl.h"

} // namespace LanesAVX2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// The same pipeline over AVX-512 registers: eight lanes, four sections per register; the compressors in
// the eight float lanes of AVX registers.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif
namespace LanesAVX512
{

struct CFloatAVX
{
	typedef __m256 F;
	typedef __m256i I;
	static const int kLanes = 8;

	static F Load(const float* p) { return _mm256_load_ps(p); }
	static I LoadInt(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
	static void Store(float* p, F v) { _mm256_store_ps(p, v); }
	static void StoreInt(int32_t* p, I v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
	static F Broadcast(float v) { return _mm256_set1_ps(v); }
	static F Abs(F v) { return _mm256_and_ps(v, _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF))); }
	static F Greater(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
	static I AsInt(F v) { return _mm256_castps_si256(v); }
	static F AsFloat(I v) { return _mm256_castsi256_ps(v); }
	static I AndNotInt(I mask, I value) { return _mm256_andnot_si256(mask, value); }
	static F AndNot(F mask, F value) { return _mm256_andnot_ps(mask, value); }
	static F Or(F a, F b) { return _mm256_or_ps(a, b); }
	static I LessInt(I a, I b) { return _mm256_cmpgt_epi32(b, a); }
	static I ZeroInt() { return _mm256_setzero_si256(); }
	static I SubInt(I a, I b) { return _mm256_sub_epi32(a, b); }
	static I OrInt(I a, I b) { return _mm256_or_si256(a, b); }
	// The masks are whole lanes, so the blend by sign bits takes the same lanes.
	static F Select(F mask, F a, F b) { return _mm256_blendv_ps(b, a, mask); }
	static bool Any(F mask) { return _mm256_movemask_ps(mask) != 0; }
	static F Add(F a, F b) { return _mm256_add_ps(a, b); }
	static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
	static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
	static F Div(F a, F b) { return _mm256_div_ps(a, b); }
	static F Unusable(F v)
	{
		const I exponent = _mm256_and_si256(
		    _mm256_add_epi32(_mm256_srli_epi32(_mm256_castps_si256(v), 23), _mm256_set1_epi32(1)),
		    _mm256_set1_epi32(0xFF));
		return _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(2), exponent));
	}
	static F ZeroExponent(F v)
	{
		const I exponent = _mm256_and_si256(_mm256_castps_si256(v), _mm256_set1_epi32(0x7F800000));
		return _mm256_castsi256_ps(_mm256_cmpeq_epi32(exponent, _mm256_setzero_si256()));
	}
};

#include "PluginsFilters/CBandoraLanesCompressorImpl.h"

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

	typedef CFloatAVX TFloat;
	static __m256 ToFloat(D v) { return _mm512_maskz_cvtpd_ps(0xFF, v); }
	static D ToDouble(__m256 v) { return _mm512_maskz_cvtps_pd(0xFF, v); }
};

#include "PluginsFilters/CBandoraLanesSystolicImpl.h"

} // namespace LanesAVX512
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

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
	// The pipeline fills and drains over delay (count - 1) samples on each side, sample by sample; shorter
	// blocks and chains without sections are quicker in the two lanes.
	const bool pipelined = count > 0 && frames >= PipelineMinimum(count);
	const bool compressors = channels[0].m_Compressors != nullptr;
	if (pipelined && path == kAVX512)
	{
		if (compressors)
			LanesAVX512::RunPipeline<true>(channels, count, frames);
		else
			LanesAVX512::RunPipeline<false>(channels, count, frames);
	}
	else if (pipelined && path == kAVX2)
	{
		if (compressors)
			LanesAVX2::RunPipeline<true>(channels, count, frames);
		else
			LanesAVX2::RunPipeline<false>(channels, count, frames);
	}
	else
	{
		RunSSE2(channels, count, frames);
	}
	RunTailPair(channels, frames);
#else
	(void)path;
	for (int c = 0; c < 2; ++c)
	{
		CChannel& channel = channels[c];
		for (int i = 0; i < frames; ++i)
		{
			const float x = channel.m_Input[i * channel.m_InputStride] * channel.m_PreGain;
			CScalarTail::Finish(channel, i, CScalarTail::Chain(channel, 0, count, x));
		}
		CScalarTail::End(channel, frames);
	}
#endif
}

} // namespace PluginsFilters
