// A stereo filter made of two instances of a mono filter class F, stream 0 through the left one and
// stream 1 through the right one, with both channels' outputs published as one list (left first).
// TFullStereoFromMonoFilter gives each channel its own copy of a range of the mono parameters.
#pragma once

#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CConstParamsValuesMux.h"
#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/COutputDataSync.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/CProcessContext.h"
#include "Pellix/Audio/DSP/CProcessInfo.h"
#include "Pellix/Audio/DSP/IFilter.h"
#include "Pellix/Audio/DSP/TMonoToStereoInfo.h"
#include "Pellix/Containers/TVectorMux.h"
#include "Pellix/Core/IDirty.h"
#include "Pellix/DataModel/Objects/CCurveInfo.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CStringInfo.h"
#include "Pellix/DataModel/Objects/CSurfaceInfo.h"
#include "Pellix/Math/CConstFunctionValuesMux.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

// A read-only multiplexer seen through the writable value-vector interface that filters return
// for their outputs. Published outputs are only read, so writes through it are ignored.
template <class Mux, class V> class TOutputValuesMux : public virtual Containers::IValueVector<V>
{
public:
	// Forwards both source pointers to the mux unchanged; the stereo filter always passes the left
	// filter's vector as the first source.
	template <class Source> TOutputValuesMux(const Source* first, const Source* second) : m_Mux(first, second)
	{
	}

	int GetCount() const override { return m_Mux.GetCount(); }
	V GetValue(int index) const override { return m_Mux.GetValue(index); }
	void SetValue(int, V) override {}

	// Gives the owner write access to the mux itself, so that it can point the mux at new source
	// vectors with SetSources, which the value-vector interface cannot do.
	Mux& GetMux() { return m_Mux; }

private:
	Mux m_Mux;
};

// Calls that change state or process audio go to both F instances. Descriptive queries (product
// info, input parameters, legacy presets) are answered by the left instance alone. Output
// descriptions come from lists built once from the left instance's outputs.
template <class F> class TStereoFromMonoFilter : public virtual IFilter
{
public:
	typedef TMonoToStereoInfo<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>
	    TParamInfos;
	typedef TMonoToStereoInfo<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>
	    TStringInfos;
	typedef TMonoToStereoInfo<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>
	    TCurveInfos;
	typedef TMonoToStereoInfo<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>
	    TSurfaceInfos;

	// The description lists use the range 0 .. -1, so every mono output appears twice: a mono
	// filter with outputs "Gain" and "Peak" publishes "Gain (L)", "Peak (L)", "Gain (R)", "Peak
	// (R)".
	TStereoFromMonoFilter()
	    : m_Left(), m_Right(), m_OutputParamsInfos(m_Left.GetOutputParams(), 0, -1),
	      m_OutputStringsInfos(m_Left.GetOutputStrings(), 0, -1),
	      m_OutputCurvesInfos(m_Left.GetOutputCurves(), 0, -1),
	      m_OutputSurfacesInfos(m_Left.GetOutputSurfaces(), 0, -1),
	      m_OutputParamsValues(&m_Left.GetOutputParamsValues(), &m_Right.GetOutputParamsValues()),
	      m_OutputStringsValues(&m_Left.GetOutputStringsValues(), &m_Right.GetOutputStringsValues()),
	      m_OutputCurvesValues(&m_Left.GetOutputCurvesValues(), &m_Right.GetOutputCurvesValues()),
	      m_OutputSurfacesValues(&m_Left.GetOutputSurfacesValues(), &m_Right.GetOutputSurfacesValues()),
	      m_OutputCurvesDirty(&m_Left.GetOutputCurvesDirty(), &m_Right.GetOutputCurvesDirty()),
	      m_OutputSurfacesDirty(&m_Left.GetOutputSurfacesDirty(), &m_Right.GetOutputSurfacesDirty()),
	      m_InputCount(2 * m_Left.GetProcessInfo().GetInputs().GetCount()),
	      m_OutputCount(2 * m_Left.GetProcessInfo().GetOutputs().GetCount()),
	      m_ProcessInfo(MakeProcessInfo(m_Left.GetProcessInfo(), m_InputCount, m_OutputCount)),
	      m_OutputDataSync(&m_Left, &m_Right)
	{
	}

	// Rebuilds the lists, muxes and sync from this object's own copied filters instead of copying
	// other's, whose muxes point at other's filters. IFilter is named here because a virtual base
	// is initialized by the most derived class.
	TStereoFromMonoFilter(const TStereoFromMonoFilter& other)
	    : IFilter(), m_Left(other.m_Left), m_Right(other.m_Right),
	      m_OutputParamsInfos(m_Left.GetOutputParams(), 0, -1),
	      m_OutputStringsInfos(m_Left.GetOutputStrings(), 0, -1),
	      m_OutputCurvesInfos(m_Left.GetOutputCurves(), 0, -1),
	      m_OutputSurfacesInfos(m_Left.GetOutputSurfaces(), 0, -1),
	      m_OutputParamsValues(&m_Left.GetOutputParamsValues(), &m_Right.GetOutputParamsValues()),
	      m_OutputStringsValues(&m_Left.GetOutputStringsValues(), &m_Right.GetOutputStringsValues()),
	      m_OutputCurvesValues(&m_Left.GetOutputCurvesValues(), &m_Right.GetOutputCurvesValues()),
	      m_OutputSurfacesValues(&m_Left.GetOutputSurfacesValues(), &m_Right.GetOutputSurfacesValues()),
	      m_OutputCurvesDirty(&m_Left.GetOutputCurvesDirty(), &m_Right.GetOutputCurvesDirty()),
	      m_OutputSurfacesDirty(&m_Left.GetOutputSurfacesDirty(), &m_Right.GetOutputSurfacesDirty()),
	      m_InputCount(2 * m_Left.GetProcessInfo().GetInputs().GetCount()),
	      m_OutputCount(2 * m_Left.GetProcessInfo().GetOutputs().GetCount()),
	      m_ProcessInfo(MakeProcessInfo(m_Left.GetProcessInfo(), m_InputCount, m_OutputCount)),
	      m_OutputDataSync(&m_Left, &m_Right)
	{
	}

	TStereoFromMonoFilter& operator=(const TStereoFromMonoFilter&) = delete;
	~TStereoFromMonoFilter() override = default;

	// Goes through the copy constructor, so the clone's muxes and sync refer to the clone's own
	// filters.
	IFilter* Clone() const override { return new TStereoFromMonoFilter(*this); }
	const DataModel::Objects::IConstProductInfo& GetInfo() const override { return m_Left.GetInfo(); }
	void Initialize(double sampleRate, const bool& resetToDefaults) override
	{
		m_Left.Initialize(sampleRate, resetToDefaults);
		m_Right.Initialize(sampleRate, resetToDefaults);
	}
	void ReleaseBuffers() override
	{
		m_Left.ReleaseBuffers();
		m_Right.ReleaseBuffers();
	}
	// Both channels share one parameter set.
	const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParams() const override
	{
		return static_cast<const F&>(m_Left).GetInputParams();
	}
	Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParams() override
	{
		return m_Left.GetInputParams();
	}
	// Left and right receive the identical value vector; TFullStereoFromMonoFilter overrides this
	// to give each channel its own share.
	void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override
	{
		m_Left.SetInputParamsValues(values);
		m_Right.SetInputParamsValues(values);
	}
	const IProcessInfo& GetProcessInfo() const override { return m_ProcessInfo; }
	// The stereo tail is the longer of the two, e.g. left 64 and right 128 give 128; GetLatency
	// below takes the maximum the same way.
	int GetTailLength() const override
	{
		const int left = m_Left.GetTailLength();
		const int right = m_Right.GetTailLength();
		return left > right ? left : right;
	}
	int GetLatency() const override
	{
		const int left = m_Left.GetLatency();
		const int right = m_Right.GetLatency();
		return left > right ? left : right;
	}
	// The left filter always gets stream 0 and the right filter stream 1, each in a one-stream
	// block, and both see the block's variations object unchanged.
	void Process(const CProcessContext& context) override
	{
		ProcessChannel(m_Left, 0, context, context.variations);
		ProcessChannel(m_Right, 1, context, context.variations);
	}
	bool ProcessSilence(const CProcessContext& context) override
	{
		// Both results go into locals first, so the right channel runs even when the left one
		// returns true; the stereo result is true when either channel returns true.
		const bool left = ProcessChannelSilence(m_Left, 0, context, context.variations);
		const bool right = ProcessChannelSilence(m_Right, 1, context, context.variations);
		return left || right;
	}
	IOutputDataSync* GetOutputDataSync() override { return m_OutputDataSync.GetSync(); }
	// After both filters update, the parameter and curve muxes are pointed again at the vectors
	// the filters now return, rather than keeping the ones taken at construction.
	void UpdateOutputs() override
	{
		m_Left.UpdateOutputs();
		m_Right.UpdateOutputs();
		m_OutputParamsValues.GetMux().SetSources(&m_Left.GetOutputParamsValues(),
		                                         &m_Right.GetOutputParamsValues());
		m_OutputCurvesValues.GetMux().SetSources(&m_Left.GetOutputCurvesValues(),
		                                         &m_Right.GetOutputCurvesValues());
	}
	const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParams() const override
	{
		return m_OutputParamsInfos;
	}
	Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParams() override
	{
		return m_OutputParamsInfos;
	}
	Containers::IValueVector<float>& GetOutputParamsValues() override { return m_OutputParamsValues; }
	const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStrings() const override
	{
		return m_OutputStringsInfos;
	}
	Containers::IVector<DataModel::Objects::IConstStringInfo>& GetOutputStrings() override
	{
		return m_OutputStringsInfos;
	}
	Containers::IValueVector<const char*>& GetOutputStringsValues() override { return m_OutputStringsValues; }
	const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurves() const override
	{
		return m_OutputCurvesInfos;
	}
	Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurves() override
	{
		return m_OutputCurvesInfos;
	}
	Containers::IValueVector<const Math::IFunction&>& GetOutputCurvesValues() override
	{
		return m_OutputCurvesValues;
	}
	Containers::IVector<Core::IDirty>& GetOutputCurvesDirty() override { return m_OutputCurvesDirty; }
	const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfaces() const override
	{
		return m_OutputSurfacesInfos;
	}
	Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfaces() override
	{
		return m_OutputSurfacesInfos;
	}
	Containers::IValueVector<const Math::IBinaryFunction&>& GetOutputSurfacesValues() override
	{
		return m_OutputSurfacesValues;
	}
	Containers::IVector<Core::IDirty>& GetOutputSurfacesDirty() override { return m_OutputSurfacesDirty; }
	// Legacy presets come from the left filter alone.
	ILegacyPresets& GetLegacyPresets() override { return m_Left.GetLegacyPresets(); }

	F& GetLeftFilter() { return m_Left; }
	F& GetRightFilter() { return m_Right; }
	const F& GetLeftFilter() const { return m_Left; }
	const F& GetRightFilter() const { return m_Right; }

protected:
	typedef TOutputValuesMux<CConstParamsValuesMux, float> TParamsValuesMux;
	typedef TOutputValuesMux<Containers::TConstValueVectorMux<const char*>, const char*> TStringsValuesMux;
	typedef TOutputValuesMux<Math::CConstFunctionValuesMux, const Math::IFunction&> TCurvesValuesMux;
	typedef TOutputValuesMux<Containers::TConstValueVectorMux<const Math::IBinaryFunction&>,
	                         const Math::IBinaryFunction&>
	    TSurfacesValuesMux;
	typedef Containers::TVectorMux<Core::IDirty> TDirtyMux;

	// Stream index of the channel, wrapped as a one-stream vector. A channel without audio of that
	// direction gets an empty vector; a stream the block lacks gives no vector at all, so that the
	// channel skips its work instead of reading a stream that is not there.
	void ProcessChannel(F& filter, int index, const CProcessContext& context, IParamsVariations* variations)
	{
		IAudioStream* input = nullptr;
		IAudioStream* output = nullptr;
		// The declared stream count, not the block's, decides whether a direction exists for the
		// channel at all.
		const bool hasInputs = FindStream(context.inputs, m_InputCount, index, input);
		const bool hasOutputs = FindStream(context.outputs, m_OutputCount, index, output);
		CAudioStreamToStreams inputs(input, false);
		CAudioStreamToStreams outputs(output, false);
		CProcessContext channel;
		channel.inputs = hasInputs ? &inputs : nullptr;
		channel.outputs = hasOutputs ? &outputs : nullptr;
		channel.frames = context.frames;
		channel.variations = variations;
		channel.events = context.events;
		filter.Process(channel);
	}

	bool ProcessChannelSilence(F& filter, int index, const CProcessContext& context,
	                           IParamsVariations* variations)
	{
		IAudioStream* output = nullptr;
		const bool hasOutputs = FindStream(context.outputs, m_OutputCount, index, output);
		CAudioStreamToStreams outputs(output, false);
		CProcessContext channel;
		// Only the outputs are narrowed to the channel's stream; the block's input vector is
		// passed on whole.
		channel.inputs = context.inputs;
		channel.outputs = hasOutputs ? &outputs : nullptr;
		channel.frames = context.frames;
		channel.variations = variations;
		channel.events = context.events;
		return filter.ProcessSilence(channel);
	}

	// Declaration order is initialization order. Every member below reads m_Left or m_Right, and
	// m_ProcessInfo reads m_InputCount and m_OutputCount, so these must stay declared before the
	// members that read them.
	F m_Left;
	F m_Right;
	TParamInfos m_OutputParamsInfos;
	TStringInfos m_OutputStringsInfos;
	TCurveInfos m_OutputCurvesInfos;
	TSurfaceInfos m_OutputSurfacesInfos;
	TParamsValuesMux m_OutputParamsValues;
	TStringsValuesMux m_OutputStringsValues;
	TCurvesValuesMux m_OutputCurvesValues;
	TSurfacesValuesMux m_OutputSurfacesValues;
	TDirtyMux m_OutputCurvesDirty;
	TDirtyMux m_OutputSurfacesDirty;
	// Twice the mono filter's stream counts; FindStream treats 0 as a direction the filter does
	// not have.
	int m_InputCount;
	int m_OutputCount;
	CProcessInfo m_ProcessInfo;
	COutputDataSyncMux m_OutputDataSync;

private:
	template <class Streams, class Stream>
	static bool FindStream(Streams* streams, int declared, int index, Stream*& stream)
	{
		// Returns true with the stream still null, so the channel gets a wrapper around no stream
		// instead of a null vector.
		if (declared == 0)
			return true;
		// index is the channel, 0 or 1; a block with fewer streams, or with no stream vector,
		// fails the lookup.
		if (streams == nullptr || index >= streams->GetCount())
			return false;
		// Input streams are only read by the channel; the one-stream wrapper has no const form.
		stream = const_cast<IAudioStream*>(static_cast<const IAudioStream*>(&streams->GetAt(index)));
		return true;
	}

	// Each stereo stream is described as a copy of mono stream 0: a mono filter with one input and
	// one output gives two inputs and two outputs, each copied from that one. With no mono streams
	// of a direction, those stereo entries stay as the CProcessInfo constructor left them.
	static CProcessInfo MakeProcessInfo(const IProcessInfo& mono, int inputs, int outputs)
	{
		CProcessInfo info(inputs, outputs);
		if (mono.GetInputs().GetCount() > 0)
			for (int i = 0; i < inputs; ++i)
				info.GetInputs()[i].CopyFrom(mono.GetInputs().GetAt(0));
		if (mono.GetOutputs().GetCount() > 0)
			for (int i = 0; i < outputs; ++i)
				info.GetOutputs()[i].CopyFrom(mono.GetOutputs().GetAt(0));
		return info;
	}
};

// The stereo input list is laid out as: shared prefix, the range as "(L)", the range as "(R)",
// then the shared suffix. FillShare maps each channel's part of that list back to the mono layout
// the F instances expect.
template <class F> class TFullStereoFromMonoFilter : public TStereoFromMonoFilter<F>
{
	typedef TStereoFromMonoFilter<F> Base;

public:
	typedef typename Base::TParamInfos TParamInfos;

	// Mono parameters first .. last (-1: to the end) exist once per channel; the others are shared.
	TFullStereoFromMonoFilter(int first, int last)
	    : Base(), m_InputParamsInfos(this->m_Left.GetInputParams(), first, last),
	      m_MonoParamsCount(this->m_Left.GetInputParams().GetCount()),
	      m_ChannelVariations(3, m_MonoParamsCount)
	{
	}

	// Takes other's descriptions and counts, but builds a fresh variations object, because every
	// call that uses it refills it first.
	TFullStereoFromMonoFilter(const TFullStereoFromMonoFilter& other)
	    : IFilter(), Base(other), m_InputParamsInfos(other.m_InputParamsInfos),
	      m_MonoParamsCount(other.m_MonoParamsCount), m_ChannelVariations(3, m_MonoParamsCount)
	{
	}

	~TFullStereoFromMonoFilter() override = default;

	IFilter* Clone() const override { return new TFullStereoFromMonoFilter(*this); }
	void Initialize(double sampleRate, const bool& resetToDefaults) override
	{
		Base::Initialize(sampleRate, resetToDefaults);
		// Sizes the values of the variations object to the mono parameter count after both filters
		// are initialized.
		m_ChannelVariations.SetValuesCount(m_MonoParamsCount, false);
	}
	const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParams() const override
	{
		return m_InputParamsInfos;
	}
	Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParams() override
	{
		return m_InputParamsInfos;
	}
	void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override
	{
		// Variation 0 serves as one buffer. It is filled with the left share and passed to the
		// left filter, then overwritten with the right share for the right filter.
		m_ChannelVariations.SetSize(1, false);
		CDynamicParamsValues& share = m_ChannelVariations.GetVariation(0);
		FillShare(share, values, false, true);
		this->m_Left.SetInputParamsValues(share);
		FillShare(share, values, true, true);
		this->m_Right.SetInputParamsValues(share);
	}
	void Process(const CProcessContext& context) override
	{
		// Separate statements keep the order: fill left, process left, fill right, process right.
		// Both fills write the same object, so the right fill must not run before the left channel
		// has processed.
		this->ProcessChannel(this->m_Left, 0, context, FillChannelVariations(context.variations, false));
		this->ProcessChannel(this->m_Right, 1, context, FillChannelVariations(context.variations, true));
	}
	bool ProcessSilence(const CProcessContext& context) override
	{
		const bool left = this->ProcessChannelSilence(this->m_Left, 0, context,
		                                              FillChannelVariations(context.variations, false));
		const bool right = this->ProcessChannelSilence(this->m_Right, 1, context,
		                                               FillChannelVariations(context.variations, true));
		return left || right;
	}

private:
	// The channel's share of a block's value sets, in the one variations object both channels use in
	// turn; trailing all-zero sets are dropped so that a channel without ramps runs without them.
	IParamsVariations* FillChannelVariations(const IParamsVariations* block, bool right)
	{
		// Emptied first, so a block without variations leaves no sets from the previous call.
		m_ChannelVariations.SetSize(0, false);
		// A null block counts as zero sets; the method still returns the member object, never
		// null.
		const int sets = block != nullptr ? block->GetCount() : 0;
		if (sets > 0)
		{
			m_ChannelVariations.SetSize(sets, false);
			m_ChannelVariations.SetValuesCount(m_MonoParamsCount, false);
			for (int i = 0; i < sets; ++i)
				FillShare(m_ChannelVariations.GetVariation(i), block->GetVariation(i), right, i == 0);
			m_ChannelVariations.TrimZeroVariations();
		}
		return &m_ChannelVariations;
	}

	// Mono value k comes from the shared position k outside the range and from the channel's own
	// position inside it. A value list shorter than the stereo parameter count leaves the missing
	// values at their defaults (value sets) or at 0 (increments), never at the other channel's.
	void FillShare(CDynamicParamsValues& target, const Containers::IConstValueVector<float>& values,
	               bool right, bool startValues)
	{
		// Example: 4 mono parameters with first 1 and last 2 give doubled 2. The stereo layout is
		// then: 0 shared, 1–2 left copies, 3–4 right copies, 5 shared.
		const int first = m_InputParamsInfos.GetFirst();
		const int last = m_InputParamsInfos.GetLast();
		const int doubled = last - first + 1;
		// Positions below split are read in place, and the rest skip the other channel's block. In
		// the example above, left has split 3, so mono 0, 1, 2, 3 read stereo 0, 1, 2, 5. Right
		// has split 1, so they read 0, 3, 4, 5.
		const int split = right ? first : last + 1;
		const int available = values.GetCount();
		target.SetSize(m_MonoParamsCount, false);
		for (int k = 0; k < m_MonoParamsCount; ++k)
		{
			const int source = k < split ? k : k + doubled;
			float value = 0.0f;
			// Positions past the end of the given vector are never read.
			if (source < available)
				value = values.GetValue(source);
			else if (startValues)
				value = this->m_Left.GetInputParams().GetAt(k).GetDefault();
			target.SetValue(k, value);
		}
	}

	// Stereo input descriptions; their first and last, already clamped by ResolveRange, drive
	// FillShare's mapping.
	TParamInfos m_InputParamsInfos;
	// Read from the left filter at construction; every value set handed to a channel is sized to
	// this count.
	int m_MonoParamsCount;
	CDynamicParamsVariations m_ChannelVariations;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
