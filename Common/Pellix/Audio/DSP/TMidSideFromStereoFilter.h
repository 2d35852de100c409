// A filter that runs a stereo filter F on the mid and side signals of its stereo input: the input is
// encoded with an adjustable centre, F processes mid as its left and side as its right channel, and
// F's output is decoded back to left/right in place. F's descriptions appear under mid/side names.
#pragma once

#include "Pellix/Audio/DSP/CConstParamsValuesMux.h"
#include "Pellix/Audio/DSP/CDynamicAudioStream.h"
#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/CProcessContext.h"
#include "Pellix/Audio/DSP/IFilter.h"
#include "Pellix/Audio/DSP/IProcessInfo.h"
#include "Pellix/Audio/DSP/TStereoToMidSideInfo.h"
#include "Pellix/Containers/TVectorMux.h"
#include "Pellix/CoreUtilities/TCollection.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"
#include "Pellix/DataModel/Objects/CCurveInfo.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"
#include "Pellix/DataModel/Objects/CStringInfo.h"
#include "Pellix/DataModel/Objects/CSurfaceInfo.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

// F is a stereo filter with two inputs and two outputs that exposes its channel filters through
// GetLeftFilter and GetRightFilter (as TStereoFromMonoFilter does).
template <class F> class TMidSideFromStereoFilterBase : public virtual IFilter
{
public:
	typedef TStereoToMidSideInfo<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>
	    TParamInfos;
	typedef TStereoToMidSideInfo<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>
	    TStringInfos;
	typedef TStereoToMidSideInfo<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>
	    TCurveInfos;
	typedef TStereoToMidSideInfo<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>
	    TSurfaceInfos;
	typedef CoreUtilities::TCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>
	    TOwnParamInfos;
	typedef CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream> TScratchStreams;

	// The own parameters (one, a placeholder until the derived class defines it) precede F's, or
	// follow them when ownParamsLast is true.
	TMidSideFromStereoFilterBase(const char* midText, const char* sideText, bool ownParamsLast)
	    : m_CenterIndex(0), m_Stereo(), m_InputParamsInfos(m_Stereo.GetInputParams(), midText, sideText),
	      m_OutputParamsInfos(m_Stereo.GetOutputParams(), midText, sideText),
	      m_OutputStringsInfos(m_Stereo.GetOutputStrings(), midText, sideText),
	      m_OutputCurvesInfos(m_Stereo.GetOutputCurves(), midText, sideText),
	      m_OutputSurfacesInfos(m_Stereo.GetOutputSurfaces(), midText, sideText), m_OwnParamsInfos(1),
	      m_InputParams(&m_OwnParamsInfos, &m_InputParamsInfos), m_StereoVariations(), m_Scratch(2),
	      m_OwnParamsLast(ownParamsLast)
	{
		PlaceOwnParams();
	}

	// The centre travels with the copy, as every other setting does: a clone processes like the
	// original. The scratch streams are not copied.
	TMidSideFromStereoFilterBase(const TMidSideFromStereoFilterBase& other)
	    : IFilter(), m_CenterIndex(0), m_Stereo(other.m_Stereo),
	      m_InputParamsInfos(m_Stereo.GetInputParams(), other.m_InputParamsInfos.GetMidText(),
	                         other.m_InputParamsInfos.GetSideText()),
	      m_OutputParamsInfos(m_Stereo.GetOutputParams(), other.m_InputParamsInfos.GetMidText(),
	                          other.m_InputParamsInfos.GetSideText()),
	      m_OutputStringsInfos(m_Stereo.GetOutputStrings(), other.m_InputParamsInfos.GetMidText(),
	                           other.m_InputParamsInfos.GetSideText()),
	      m_OutputCurvesInfos(m_Stereo.GetOutputCurves(), other.m_InputParamsInfos.GetMidText(),
	                          other.m_InputParamsInfos.GetSideText()),
	      m_OutputSurfacesInfos(m_Stereo.GetOutputSurfaces(), other.m_InputParamsInfos.GetMidText(),
	                            other.m_InputParamsInfos.GetSideText()),
	      m_OwnParamsInfos(1), m_InputParams(&m_OwnParamsInfos, &m_InputParamsInfos), m_StereoVariations(),
	      m_Scratch(2), m_OwnParamsLast(other.m_OwnParamsLast)
	{
		PlaceOwnParams();
		for (int k = 0; k < 3; ++k)
			m_Center[k] = other.m_Center[k];
	}

	TMidSideFromStereoFilterBase& operator=(const TMidSideFromStereoFilterBase&) = delete;
	~TMidSideFromStereoFilterBase() override = default;

	const DataModel::Objects::IConstProductInfo& GetInfo() const override { return m_Stereo.GetInfo(); }

	void Initialize(double sampleRate, const bool& resetToDefaults) override
	{
		m_Stereo.Initialize(sampleRate, resetToDefaults);
		if (!resetToDefaults)
			return;
		const int count = m_InputParams.GetCount();
		CParamsValues defaults(count);
		for (int i = 0; i < count; ++i)
			defaults.SetValue(i, m_InputParams.GetAt(i).GetDefault());
		SetInputParamsValues(defaults);
	}

	void ReleaseBuffers() override
	{
		m_Scratch[0].GetSamples().SetSize(0, true);
		m_Scratch[1].GetSamples().SetSize(0, true);
		m_Stereo.GetLeftFilter().ReleaseBuffers();
		m_Stereo.GetRightFilter().ReleaseBuffers();
	}

	const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParams() const override
	{
		return m_InputParams;
	}
	Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParams() override
	{
		return m_InputParams;
	}

	// F gets every value but the centre, in F's order.
	void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override
	{
		const int count = values.GetCount();
		if (count < 1)
			return;
		const int first = m_OwnParamsLast ? 0 : 1;
		const CConstParamsValuesDeMux stereoValues(&values, first, first + count - 2);
		m_Stereo.SetInputParamsValues(stereoValues);
		SetOwnParamsValues(values, 0);
	}

	const IProcessInfo& GetProcessInfo() const override { return m_Stereo.GetProcessInfo(); }
	int GetTailLength() const override
	{
		const int left = m_Stereo.GetLeftFilter().GetTailLength();
		const int right = m_Stereo.GetRightFilter().GetTailLength();
		return left > right ? left : right;
	}
	int GetLatency() const override
	{
		const int left = m_Stereo.GetLeftFilter().GetLatency();
		const int right = m_Stereo.GetRightFilter().GetLatency();
		return left > right ? left : right;
	}

	// A block with fewer streams than F needs is left alone: nothing is written, no state changes.
	void Process(const CProcessContext& context) override
	{
		const int inputs = RequiredStreams(m_Stereo.GetProcessInfo().GetInputs().GetCount());
		const int outputs = RequiredStreams(m_Stereo.GetProcessInfo().GetOutputs().GetCount());
		if (CountOf(context.inputs) < inputs || CountOf(context.outputs) < outputs)
			return;
		const int frames = context.frames > 0 ? context.frames : 0;
		m_Scratch[0].GetSamples().SetSize(frames, false);
		m_Scratch[1].GetSamples().SetSize(frames, false);
		if (inputs > 0)
			EncodeMidSide(*context.inputs, m_Scratch, frames, context.variations);
		PrepareStereoVariations(context.variations);
		CProcessContext stereo = context;
		stereo.inputs = &m_Scratch;
		stereo.variations = &m_StereoVariations;
		m_Stereo.Process(stereo);
		if (outputs > 0)
			DecodeMidSide(*context.outputs, *context.outputs, frames, context.variations);
	}

	// Silent left/right input is silent mid/side input: only F's output is decoded.
	bool ProcessSilence(const CProcessContext& context) override
	{
		const int outputs = RequiredStreams(m_Stereo.GetProcessInfo().GetOutputs().GetCount());
		if (CountOf(context.outputs) < outputs)
			return false;
		PrepareStereoVariations(context.variations);
		CProcessContext stereo = context;
		stereo.variations = &m_StereoVariations;
		const bool producing = m_Stereo.ProcessSilence(stereo);
		if (outputs > 0)
			DecodeMidSide(*context.outputs, *context.outputs, context.frames > 0 ? context.frames : 0,
			              context.variations);
		return producing;
	}

	IOutputDataSync* GetOutputDataSync() override { return m_Stereo.GetOutputDataSync(); }
	void UpdateOutputs() override { m_Stereo.UpdateOutputs(); }
	const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParams() const override
	{
		return m_OutputParamsInfos;
	}
	Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParams() override
	{
		return m_OutputParamsInfos;
	}
	Containers::IValueVector<float>& GetOutputParamsValues() override
	{
		return m_Stereo.GetOutputParamsValues();
	}
	const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStrings() const override
	{
		return m_OutputStringsInfos;
	}
	Containers::IVector<DataModel::Objects::IConstStringInfo>& GetOutputStrings() override
	{
		return m_OutputStringsInfos;
	}
	Containers::IValueVector<const char*>& GetOutputStringsValues() override
	{
		return m_Stereo.GetOutputStringsValues();
	}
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
		return m_Stereo.GetOutputCurvesValues();
	}
	Containers::IVector<Core::IDirty>& GetOutputCurvesDirty() override
	{
		return m_Stereo.GetOutputCurvesDirty();
	}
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
		return m_Stereo.GetOutputSurfacesValues();
	}
	Containers::IVector<Core::IDirty>& GetOutputSurfacesDirty() override
	{
		return m_Stereo.GetOutputSurfacesDirty();
	}
	ILegacyPresets& GetLegacyPresets() override { return m_Stereo.GetLegacyPresets(); }

	// Stores the own parameters' value (order 0), per-sample change (1) or change of that change (2)
	// found in values.
	virtual void SetOwnParamsValues(const Containers::IConstValueVector<float>& values, int order) = 0;

	F& GetStereoFilter() { return m_Stereo; }
	const F& GetStereoFilter() const { return m_Stereo; }
	// The centre as a fraction, as the next sample would use it.
	float GetCenter() const { return m_Center[0]; }

protected:
	// The description of own parameter index, for the derived class to define.
	DataModel::Objects::IParamInfo& GetOwnParamInfo(int index)
	{
		return dynamic_cast<DataModel::Objects::IParamInfo&>(m_OwnParamsInfos.GetAt(index));
	}

	// Reloads the centre from the block's value sets; returns how many orders they carry (0 to 3).
	// Encode and decode both call it on the same sets, so each sample is decoded with the centre it
	// was encoded with.
	int LoadCenter(IParamsVariations* variations)
	{
		int orders = variations != nullptr ? variations->GetCount() : 0;
		if (orders > 3)
			orders = 3;
		for (int k = 0; k < orders; ++k)
			SetOwnParamsValues(variations->GetVariation(k), k);
		return orders;
	}

	// After every sample; the higher order advances first.
	void AdvanceCenter(int orders)
	{
		for (int k = orders - 2; k >= 0; --k)
			m_Center[k] = m_Center[k] + m_Center[k + 1];
	}

	// Left/right from input streams 0 and 1 into mid (output 0) and side (output 1).
	void EncodeMidSide(const Containers::IConstVector<IAudioStream>& inputs,
	                   Containers::IVector<IAudioStream>& outputs, int frames, IParamsVariations* variations)
	{
		const int orders = LoadCenter(variations);
		const IAudioStream& leftStream = inputs.GetAt(0);
		const IAudioStream& rightStream = inputs.GetAt(1);
		IAudioStream& midStream = outputs.GetAt(0);
		IAudioStream& sideStream = outputs.GetAt(1);
		const float* left = leftStream.GetData();
		const float* right = rightStream.GetData();
		const int leftStride = leftStream.GetStride();
		const int rightStride = rightStream.GetStride();
		float* mid = midStream.GetData();
		float* side = sideStream.GetData();
		const int midStride = midStream.GetStride();
		const int sideStride = sideStream.GetStride();
		if (left == nullptr || right == nullptr || mid == nullptr || side == nullptr)
			return;
		if (orders < 2)
		{
			// A steady centre: the same arithmetic with the factors taken out of the loop.
			const float c = m_Center[0];
			const float a = 1.0f - c;
			const float b = 1.0f + c;
			for (int i = 0; i < frames; ++i)
			{
				const float l = left[i * leftStride];
				const float r = right[i * rightStride];
				mid[i * midStride] = (r * b + l * a) * 0.5f;
				side[i * sideStride] = (r * a - l * b) * 0.5f;
			}
			return;
		}
		for (int i = 0; i < frames; ++i)
		{
			const float l = left[i * leftStride];
			const float r = right[i * rightStride];
			const float c = m_Center[0];
			const float a = 1.0f - c;
			const float b = 1.0f + c;
			mid[i * midStride] = (r * b + l * a) * 0.5f;
			side[i * sideStride] = (r * a - l * b) * 0.5f;
			AdvanceCenter(orders);
		}
	}

	// Mid (input 0) and side (input 1) back to left (output 0) and right (output 1); inputs and
	// outputs may be the same streams, as both values of a sample are read before either is written.
	void DecodeMidSide(const Containers::IConstVector<IAudioStream>& inputs,
	                   Containers::IVector<IAudioStream>& outputs, int frames, IParamsVariations* variations)
	{
		const int orders = LoadCenter(variations);
		const IAudioStream& midStream = inputs.GetAt(0);
		const IAudioStream& sideStream = inputs.GetAt(1);
		IAudioStream& leftStream = outputs.GetAt(0);
		IAudioStream& rightStream = outputs.GetAt(1);
		const float* mid = midStream.GetData();
		const float* side = sideStream.GetData();
		const int midStride = midStream.GetStride();
		const int sideStride = sideStream.GetStride();
		float* left = leftStream.GetData();
		float* right = rightStream.GetData();
		const int leftStride = leftStream.GetStride();
		const int rightStride = rightStream.GetStride();
		if (left == nullptr || right == nullptr || mid == nullptr || side == nullptr)
			return;
		if (orders < 2)
		{
			const float c = m_Center[0];
			const float a = 1.0f - c;
			const float b = 1.0f + c;
			const float g = 1.0f / (c * c + 1.0f);
			for (int i = 0; i < frames; ++i)
			{
				const float m = mid[i * midStride];
				const float s = side[i * sideStride];
				right[i * rightStride] = (s * a + m * b) * g;
				left[i * leftStride] = (m * a - s * b) * g;
			}
			return;
		}
		for (int i = 0; i < frames; ++i)
		{
			const float m = mid[i * midStride];
			const float s = side[i * sideStride];
			const float c = m_Center[0];
			const float a = 1.0f - c;
			const float b = 1.0f + c;
			const float g = 1.0f / (c * c + 1.0f);
			right[i * rightStride] = (s * a + m * b) * g;
			left[i * leftStride] = (m * a - s * b) * g;
			AdvanceCenter(orders);
		}
	}

	int m_CenterIndex;
	F m_Stereo;
	TParamInfos m_InputParamsInfos;
	TParamInfos m_OutputParamsInfos;
	TStringInfos m_OutputStringsInfos;
	TCurveInfos m_OutputCurvesInfos;
	TSurfaceInfos m_OutputSurfacesInfos;
	// Built before the list that shows it.
	TOwnParamInfos m_OwnParamsInfos;
	Containers::TVectorMux<DataModel::Objects::IConstParamInfo> m_InputParams;
	CDynamicParamsVariations m_StereoVariations;
	// Value, per-sample change and change of that change; centred until the first values arrive.
	float m_Center[3] = {0.0f, 0.0f, 0.0f};
	TScratchStreams m_Scratch;
	bool m_OwnParamsLast;

private:
	void PlaceOwnParams()
	{
		if (!m_OwnParamsLast)
			return;
		m_InputParams.Swap();
		m_CenterIndex = m_OwnParamsInfos.GetCount() + m_InputParamsInfos.GetCount() - 1;
	}

	// The block's value sets without the own parameters, all-zero trailing sets dropped.
	void PrepareStereoVariations(IParamsVariations* variations)
	{
		m_StereoVariations.SetSize(0, false);
		if (variations == nullptr || variations->GetCount() < 1)
			return;
		const int count = variations->GetVariation(0).GetCount() - 1;
		m_StereoVariations.CopyRange(variations, m_OwnParamsLast ? 0 : 1, count > 0 ? count : 0, false);
		m_StereoVariations.TrimZeroVariations();
	}

	// Encoding and decoding read streams 0 and 1, so a filter with audio needs both.
	static int RequiredStreams(int declared) { return declared > 0 && declared < 2 ? 2 : declared; }

	template <class Streams> static int CountOf(const Streams* streams)
	{
		return streams != nullptr ? streams->GetCount() : 0;
	}
};

// The mid/side adapter with the texts "(M)" and "(S)" and its one parameter, "Center" (per cent).
template <class F> class TMidSideFromStereoFilter : public TMidSideFromStereoFilterBase<F>
{
	typedef TMidSideFromStereoFilterBase<F> Base;

public:
	explicit TMidSideFromStereoFilter(bool ownParamsLast) : Base("(M)", "(S)", ownParamsLast)
	{
		DefineCenter();
	}
	TMidSideFromStereoFilter(const TMidSideFromStereoFilter& other) : IFilter(), Base(other)
	{
		DefineCenter();
	}
	~TMidSideFromStereoFilter() override = default;

	IFilter* Clone() const override { return new TMidSideFromStereoFilter(*this); }

	void SetOwnParamsValues(const Containers::IConstValueVector<float>& values, int order) override
	{
		// A list too short to hold the centre leaves it as it was.
		if (order < 0 || order > 2 || this->m_CenterIndex >= values.GetCount())
			return;
		this->m_Center[order] = values.GetValue(this->m_CenterIndex) * 0.01f;
	}

private:
	void DefineCenter()
	{
		using DataModel::Objects::CParamInfo;
		const CParamInfo center(DataModel::Objects::kParamTypeReal, "Center", "%",
		                        "Defines the Center of Mid/Side conversion",
		                        new DataModel::Objects::CParamValueToText("%+.0f", false, "{value}"), -100.0f,
		                        100.0f, 0.0f, true);
		this->GetOwnParamInfo(0).CopyFrom(center);
	}
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
