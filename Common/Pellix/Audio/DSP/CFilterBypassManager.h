// Switches one filter on and off without clicks: the caller hands each block to the manager, which
// runs the filter, passes the input through, or cross-fades linearly between both. A bypassed
// filter is still driven with silent blocks so that its tail decays and its parameters stay current.
#pragma once

#include "Pellix/Audio/DSP/CDynamicAudioStream.h"
#include "Pellix/Audio/DSP/CProcessContext.h"
#include "Pellix/Core/THolder.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class IFilter;

class CFilterBypassManagerBase
{
public:
	typedef CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream> TStreams;

	// The scratch streams are not owned.
	explicit CFilterBypassManagerBase(TStreams* streams) : m_Streams(streams) {}
	CFilterBypassManagerBase(const CFilterBypassManagerBase&) = delete;
	CFilterBypassManagerBase& operator=(const CFilterBypassManagerBase&) = delete;
	virtual ~CFilterBypassManagerBase() = default;

	// Ends a running fade; call SetFadeTime afterwards.
	void SetSampleRate(double sampleRate);
	void SetFadeTime(float milliseconds);
	void SetBypass(bool bypass);
	void ProcessBlock(IFilter& filter, const CProcessContext& context);
	// Returns the filter's ProcessSilence result.
	bool ProcessSilentBlock(IFilter& filter, const CProcessContext& context);

	bool IsFading() const { return m_Fading; }
	bool IsActive() const { return m_Active; }
	float GetGain() const { return m_Gain; }
	float GetIncrement() const { return m_Increment; }

private:
	void SizeStreams(const IFilter& filter, int frames);

	TStreams* m_Streams;
	double m_SampleRate = 0.0;
	bool m_Fading = false;
	// 0 = dry only, 1 = filter output only.
	float m_Gain = 0.0f;
	// Positive while active, negative while bypassed.
	float m_Increment = 0.0f;
	bool m_Active = true;
};

class CFilterBypassManager : public Core::THolder<CFilterBypassManagerBase::TStreams>,
                             public CFilterBypassManagerBase
{
public:
	CFilterBypassManager() : CFilterBypassManagerBase(&Get()) {}
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
