/*
 * Runs one filter per block in a mode chosen by m_Fading and m_Active. While fading, the filter
 * renders into the scratch streams and CrossfadeStreams blends the dry input with that output into
 * the real outputs, stepping m_Gain; its result decides whether the fade goes on. While active,
 * the filter writes straight to the outputs. While bypassed, the filter processes silence into
 * scratch and the input is copied through. SetBypass reverses the increment's sign to start a
 * fade.
 */
#include "Pellix/Audio/DSP/CFilterBypassManager.h"

#include "Pellix/Audio/DSP/AudioStreamsFunctions.h"
#include "Pellix/Audio/DSP/CEmptyStream.h"
#include "Pellix/Audio/DSP/IFilter.h"
#include "Pellix/Audio/DSP/IProcessInfo.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

void CFilterBypassManagerBase::SetSampleRate(double sampleRate)
{
	m_SampleRate = sampleRate;
	m_Fading = false;
	// The gain snaps to the end value of the current state.
	m_Gain = m_Active ? 1.0f : 0.0f;
}

void CFilterBypassManagerBase::SetFadeTime(float milliseconds)
{
	if (m_SampleRate > 0.0 && milliseconds > 0.0f)
		m_Increment = static_cast<float>(1000.0 / (static_cast<double>(milliseconds) * m_SampleRate));
	else
		m_Increment = 0.0f;
	if (!m_Active)
		m_Increment = -m_Increment;
}

void CFilterBypassManagerBase::SetBypass(bool bypass)
{
	// Asking for the current state again changes nothing and does not restart a fade.
	if (!bypass == m_Active)
		return;
	m_Active = !bypass;
	// Flipping the sign reverses a running fade from the gain it has reached.
	m_Increment = -m_Increment;
	m_Fading = m_Increment != 0.0f;
	if (!m_Fading)
		// Without a fade the switch takes effect at once.
		m_Gain = m_Active ? 1.0f : 0.0f;
}

void CFilterBypassManagerBase::SizeStreams(const IFilter& filter, int frames)
{
	const int count = filter.GetProcessInfo().GetOutputs().GetCount();
	// Storage is never given back, so that a steady block size allocates nothing.
	m_Streams->SetSize(count, false);
	for (int i = 0; i < count; ++i)
		(*m_Streams)[i].Grow(frames);
}

void CFilterBypassManagerBase::ProcessBlock(IFilter& filter, const CProcessContext& context)
{
	if (m_Fading)
	{
		SizeStreams(filter, context.frames);
		CProcessContext scratch = context;
		scratch.outputs = m_Streams;
		filter.Process(scratch);
		// Without inputs or outputs nothing is blended, and m_Fading keeps its value.
		if (context.inputs != nullptr && context.outputs != nullptr)
			m_Fading = CrossfadeStreams(*context.inputs, *m_Streams, *context.outputs, context.frames, m_Gain,
			                            m_Increment);
		return;
	}
	if (m_Active)
	{
		filter.Process(context);
		return;
	}
	SizeStreams(filter, context.frames);
	CProcessContext scratch = context;
	// The filter's own output is discarded into scratch. Only its state moves on.
	scratch.inputs = nullptr;
	scratch.outputs = m_Streams;
	filter.ProcessSilence(scratch);
	// A block processed in place passes through as it is.
	const Containers::IConstVector<IAudioStream>* outputs = context.outputs;
	if (context.inputs != nullptr && outputs != nullptr && context.inputs != outputs)
		CopyStreams(*context.inputs, *context.outputs, context.frames);
}

bool CFilterBypassManagerBase::ProcessSilentBlock(IFilter& filter, const CProcessContext& context)
{
	// Stands in for the dry signal: one zero stream per filter output.
	CEmptyStreams silence(filter.GetProcessInfo().GetOutputs().GetCount(), context.frames);
	bool result = false;
	if (m_Fading)
	{
		SizeStreams(filter, context.frames);
		CProcessContext scratch = context;
		scratch.outputs = m_Streams;
		result = filter.ProcessSilence(scratch);
		if (context.outputs != nullptr)
			m_Fading = CrossfadeStreams(silence, *m_Streams, *context.outputs, context.frames, m_Gain, m_Increment);
	}
	else if (m_Active)
	{
		result = filter.ProcessSilence(context);
	}
	else
	{
		// The outputs get silence first. The filter then still runs into scratch.
		if (context.outputs != nullptr)
			CopyStreams(silence, *context.outputs, context.frames);
		SizeStreams(filter, context.frames);
		CProcessContext scratch = context;
		scratch.outputs = m_Streams;
		result = filter.ProcessSilence(scratch);
	}
	return result;
}

} // namespace DSP
} // namespace Audio
} // namespace Pellix
