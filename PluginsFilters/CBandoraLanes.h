// The steady blocks of a pair of equalizer channels (mid and side, or left and right) in vector lanes,
// and the choice of the implementation from the processor's features. Every lane does exactly the
// operations of one channel's own sample loop in the same order, so that every output bit, filter state
// and meter value is the same on every path.
#pragma once

#include "Pellix/Audio/DSP/Filters/CBiquadFilter.h"
#include "Pellix/Audio/DSP/Filters/CBrickwallLimiter.h"
#include "Pellix/Audio/DSP/Filters/CFastCompressor.h"
#include "Pellix/Audio/DSP/Filters/CPeakMeter.h"

namespace PluginsFilters
{

class CBandoraLanes
{
public:
	enum EPath
	{
		// Every block stage by stage, each stage with its own block loop: the reference.
		kPlain = 0,
		// Each channel alone, every stage per sample in one loop.
		kScalar,
		// Both channels in the two double lanes of SSE2 registers (every x86-64 processor).
		kSSE2,
		// The sections of both channels as a pipeline across the lanes of AVX2 registers, each section one
		// sample behind the one before it.
		kAVX2,
		// The same pipeline in AVX-512 registers.
		kAVX512,
		kPathCount
	};

	// The chain has at most seven biquads.
	static const int kMaxSections = 7;

	// One channel of a pair block: pre gain, the sections in series (each followed by its compressor when
	// there are compressors), post gain, the limiter when there is one, then the meter.
	struct CChannel
	{
		const float* m_Input;
		int m_InputStride;
		float* m_Output;
		int m_OutputStride;
		float m_PreGain;
		float m_PostGain;
		Pellix::Audio::DSP::Filters::CBiquadFilter::CSection* m_Sections;
		// Null, or one per section.
		Pellix::Audio::DSP::Filters::CFastCompressor::CStepper* m_Compressors;
		// Null, or the limiter.
		Pellix::Audio::DSP::Filters::CBrickwallLimiter::CStepper* m_Limiter;
		Pellix::Audio::DSP::Filters::CPeakMeter::CChannelStepper* m_Meter;
	};

	static bool IsAvailable(EPath path);
	// The fastest path the processor runs.
	static EPath GetBestPath();
	// The path that steady blocks take: the forced one, or else the best.
	static EPath GetPath();
	// Makes every later block take path, for tests and benchmarks (kPathCount returns to the best one).
	// False, with nothing changed, when the processor lacks the path.
	static bool ForcePath(EPath path);
	static const char* GetPathName(EPath path);

	// One block of both channels on path (kSSE2 or above; lower paths run as kSSE2) with count sections
	// per channel; both channels have compressors or neither has. The streams of the two channels must not
	// overlap one another; a channel's input and output may be the same.
	static void Run(EPath path, CChannel* channels, int count, int frames);
};

} // namespace PluginsFilters
