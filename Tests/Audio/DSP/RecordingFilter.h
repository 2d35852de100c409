// A filter for tests of the filter base and the bypass manager: it doubles its input and records
// every hook call, so tests assert the whole calling order.
#pragma once

#include "Pellix/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Pellix/Audio/DSP/CProcessInfo.h"
#include "Pellix/Audio/DSP/IParamsVariations.h"
#include "Pellix/CoreUtilities/TCollection.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"

#include "Support/EventRecorder.h"

namespace PellixTest
{

// Every hook override below only appends to m_Log, and only while m_Recording is set; ProcessBlock
// is the one override that also writes audio.
class CRecordingFilter : public Pellix::Audio::DSP::CBaseCoreDSPFilter
{
public:
	// Two input parameters with the defaults 0.25 and 0.75.
	CRecordingFilter(int inputs = 1, int outputs = 1, int tail = 0) : m_ProcessInfo(inputs, outputs)
	{
		using Pellix::DataModel::Objects::CParamInfo;
		// Both parameters range from 0 to 1, and the collection below wraps the two records so
		// they become the base's input parameter descriptions.
		const CParamInfo params[2] = {CParamInfo(2, "A", nullptr, nullptr, nullptr, 0.0f, 1.0f, 0.25f),
		                              CParamInfo(2, "B", nullptr, nullptr, nullptr, 0.0f, 1.0f, 0.75f)};
		Pellix::CoreUtilities::TCollection<CParamInfo, Pellix::DataModel::Objects::IConstParamInfo> infos(2, params);
		SetInputParamsInfos(infos);
		m_TailLength = tail;
	}

	// The log is not copied.
	CRecordingFilter(const CRecordingFilter& other)
	    : IFilter(), CBaseCoreDSPFilter(other), m_Gain(other.m_Gain), m_Recording(other.m_Recording), m_ProcessInfo(other.m_ProcessInfo)
	{
	}
	// Only the base and m_Gain are assigned; m_Recording, m_ProcessInfo and the log keep the
	// target's own values.
	CRecordingFilter& operator=(const CRecordingFilter& other)
	{
		CBaseCoreDSPFilter::operator=(other);
		m_Gain = other.m_Gain;
		return *this;
	}

	IFilter* Clone() const override { return nullptr; }
	const Pellix::DataModel::Objects::IConstProductInfo& GetInfo() const override { return m_Info; }
	const Pellix::Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_ProcessInfo; }
	void SetInputParamsValues(const Pellix::Containers::IConstValueVector<float>& values) override
	{
		// Logs the first value, or -1 when the vector is empty, so an empty call still shows in
		// the log.
		Log("Values", values.GetCount() > 0 ? values.GetValue(0) : -1.0);
	}

	int64_t GetSilentSamples() const { return m_SilentSamples; }
	CEventRecorder m_Log;
	float m_Gain = 2.0f;
	// Off for allocation counts: recording itself allocates.
	bool m_Recording = true;

protected:
	void OnSilence(int frames) override { Log("Silence", frames); }
	void UpdateOutputParamsValues() override { Log("OutParams"); }
	void UpdateOutputCurves() override { Log("OutCurves"); }
	void OnInitialize(const bool& resetToDefaults) override
	{
		// The entry name tells a reset from a plain initialize, and the value logged is the base's
		// m_SampleRate at the time of the call.
		Log(resetToDefaults ? "InitReset" : "Init", m_SampleRate);
	}
	void ResetState() override { Log("Reset"); }
	void PostProcess(const Pellix::Audio::DSP::CProcessContext& context) override
	{
		// Separate entries show whether the context carried an input vector.
		Log(context.inputs != nullptr ? "Post" : "PostNoInputs");
	}
	void ProcessBlock(const Pellix::Containers::IConstVector<Pellix::Audio::DSP::IAudioStream>& inputs,
	                  Pellix::Containers::IVector<Pellix::Audio::DSP::IAudioStream>& outputs, int frames,
	                  Pellix::Audio::DSP::IParamsVariations* variations) override
	{
		Log("Block", frames);
		// The set count is logged only when variations arrive, so a block without them leaves a
		// single entry.
		if (variations != nullptr)
			Log("Sets", variations->GetCount());
		// Streams beyond the shorter of the two vectors are not touched: with 1 input and 2
		// outputs, output 1 keeps whatever it held.
		const int count = inputs.GetCount() < outputs.GetCount() ? inputs.GetCount() : outputs.GetCount();
		for (int i = 0; i < count; ++i)
		{
			const float* in = inputs.GetAt(i).GetData();
			const int inStride = inputs.GetAt(i).GetStride();
			float* out = outputs.GetAt(i).GetData();
			const int outStride = outputs.GetAt(i).GetStride();
			// Frame k sits k·stride floats from the start of each stream, so interleaved and
			// separate layouts both work.
			for (int k = 0; k < frames; ++k)
				out[k * outStride] = m_Gain * in[k * inStride];
		}
	}

private:
	void Log(const char* entry)
	{
		if (m_Recording)
			m_Log.Record(entry);
	}
	void Log(const char* name, double value)
	{
		if (m_Recording)
			m_Log.Record(name, value);
	}

	Pellix::DataModel::Objects::CProductInfo m_Info{"Recorder"};
	Pellix::Audio::DSP::CProcessInfo m_ProcessInfo;
};

} // namespace PellixTest
