// A small mono filter for tests of the stereo and mid/side adapters: it multiplies its input by a
// "Gain" parameter that follows the block's ramps, and keeps what it last received (parameter
// values and the value sets of the last block) in fixed storage, so that recording allocates nothing.
#pragma once

#include "Pellix/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/CProcessInfo.h"
#include "Pellix/Audio/DSP/IAudioStream.h"
#include "Pellix/Audio/DSP/IParamsVariations.h"
#include "Pellix/Containers/TPointersValueVector.h"
#include "Pellix/Core/CDirty.h"
#include "Pellix/CoreUtilities/TCollection.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"
#include "Pellix/Math/CConstantFunction.h"

namespace PellixTest
{

// Overrides ProcessBlock and UpdateOutputParamsValues of CBaseCoreDSPFilter; the public fields let
// tests inspect what the last block carried.
class CGainChannelFilter : public Pellix::Audio::DSP::CBaseCoreDSPFilter
{
public:
	// Indices into m_Values and into each row of m_LastVariations. kParamsCount (4) sizes both, so
	// a new parameter goes before it.
	enum
	{
		kMode,
		kGain,
		kOffset,
		kLast,
		kParamsCount
	};
	// Row count of m_LastVariations. A block with more sets still counts them all in m_LastSets
	// but stores only the first four.
	static const int kMaxSets = 4;

	// tail goes to the base's m_TailLength, and SetTail can change it later. The single curve slot
	// points at this object's m_Response.
	explicit CGainChannelFilter(int tail = 0) : m_ProcessInfo(1, 1)
	{
		using Pellix::DataModel::Objects::CCurveInfo;
		using Pellix::DataModel::Objects::CParamInfo;
		using Pellix::DataModel::Objects::IConstCurveInfo;
		using Pellix::DataModel::Objects::IConstParamInfo;
		const CParamInfo params[kParamsCount] = {
		    CParamInfo(0, "Mode", nullptr, nullptr, nullptr, 0.0f, 1.0f, 0.0f),
		    CParamInfo(2, "Gain", "x", nullptr, nullptr, 0.0f, 4.0f, 1.0f),
		    CParamInfo(2, "Offset", nullptr, nullptr, nullptr, -1.0f, 1.0f, 0.25f),
		    CParamInfo(2, "Last", nullptr, nullptr, nullptr, 0.0f, 10.0f, 5.0f)};
		SetInputParamsInfos(
		    Pellix::CoreUtilities::TCollection<CParamInfo, IConstParamInfo>(kParamsCount, params));
		const CParamInfo outputs[2] = {CParamInfo(2, "Level", "x"), CParamInfo(0, "Clip")};
		SetOutputParamsInfos(Pellix::CoreUtilities::TCollection<CParamInfo, IConstParamInfo>(2, outputs));
		const CCurveInfo curves[1] = {CCurveInfo("Response")};
		SetOutputCurvesInfos(Pellix::CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo>(1, curves));
		m_ProcessInfo.GetInputs()[0].SetName("Mono In");
		m_ProcessInfo.GetOutputs()[0].SetName("Mono Out");
		m_TailLength = tail;
		m_Curves.SetPointer(0, &m_Response);
	}

	// IFilter is named because it is a virtual base, which the most derived class builds. Fields
	// left out of the list take their initialisers, so a copy starts with m_ValuesCalls 0,
	// m_LastSets -1 and m_Blocks 0. Its curve is pointed at its own m_Response rather than the
	// source's.
	CGainChannelFilter(const CGainChannelFilter& other)
	    : IFilter(), CBaseCoreDSPFilter(other), m_Values(other.m_Values), m_ProcessInfo(other.m_ProcessInfo),
	      m_Outputs(other.m_Outputs)
	{
		m_Curves.SetPointer(0, &m_Response);
	}

	IFilter* Clone() const override { return new CGainChannelFilter(*this); }
	const Pellix::DataModel::Objects::IConstProductInfo& GetInfo() const override
	{
		static const Pellix::DataModel::Objects::CProductInfo info("Gain Channel", "1");
		return info;
	}
	const Pellix::Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_ProcessInfo; }
	// Copies at most kParamsCount values: a shorter vector leaves the rest unchanged, and extra
	// values are ignored. Every call is counted, even an empty one.
	void SetInputParamsValues(const Pellix::Containers::IConstValueVector<float>& values) override
	{
		for (int k = 0; k < kParamsCount && k < values.GetCount(); ++k)
			m_Values.SetValue(k, values.GetValue(k));
		++m_ValuesCalls;
	}
	Pellix::Containers::IValueVector<float>& GetOutputParamsValues() override { return m_Outputs; }
	Pellix::Containers::IValueVector<const Pellix::Math::IFunction&>& GetOutputCurvesValues() override
	{
		return m_Curves;
	}
	Pellix::Containers::IVector<Pellix::Core::IDirty>& GetOutputCurvesDirty() override { return m_Dirty; }

	void SetTail(int tail) { m_TailLength = tail; }
	float GetValue(int k) const { return m_Values.GetValue(k); }

	Pellix::Audio::DSP::CParamsValues m_Values{kParamsCount};
	int m_ValuesCalls = 0;
	// The value sets of the last processed block.
	int m_LastSets = -1;
	// m_LastSets stays -1 until the first block. Rows past the last block's set count keep older
	// data.
	float m_LastVariations[kMaxSets][kParamsCount] = {};
	// Counts ProcessBlock calls, including zero-frame blocks.
	int m_Blocks = 0;

protected:
	// Level reports the gain and Clip the mode, so tests can see parameter values through the
	// outputs.
	void UpdateOutputParamsValues() override
	{
		m_Outputs.SetValue(0, m_Values.GetValue(kGain));
		m_Outputs.SetValue(1, m_Values.GetValue(kMode));
	}
	// Gain follows value set 0 and the increments of set 1, sample by sample.
	void ProcessBlock(const Pellix::Containers::IConstVector<Pellix::Audio::DSP::IAudioStream>& inputs,
	                  Pellix::Containers::IVector<Pellix::Audio::DSP::IAudioStream>& outputs, int frames,
	                  Pellix::Audio::DSP::IParamsVariations* variations) override
	{
		++m_Blocks;
		m_LastSets = variations != nullptr ? variations->GetCount() : 0;
		for (int set = 0; set < m_LastSets && set < kMaxSets; ++set)
			for (int k = 0; k < kParamsCount; ++k)
				m_LastVariations[set][k] = variations->GetVariation(set).GetValue(k);
		// Set 0 replaces every value; set 1 supplies only the gain's per-sample increment, and any
		// later sets are only recorded.
		float increment = 0.0f;
		if (m_LastSets > 0)
			for (int k = 0; k < kParamsCount; ++k)
				m_Values.SetValue(k, m_LastVariations[0][k]);
		if (m_LastSets > 1)
			increment = variations->GetVariation(1).GetValue(kGain);
		// Example: gain 1 from set 0 and increment 0.5 in set 1 over 3 frames scale samples by 1,
		// 1.5 and 2, and leave 2.5 in m_Values. The next block starts there if it brings no sets.
		float gain = m_Values.GetValue(kGain);
		// Strides let interleaved streams be read and written.
		const float* in = inputs.GetAt(0).GetData();
		const int inStride = inputs.GetAt(0).GetStride();
		float* out = outputs.GetAt(0).GetData();
		const int outStride = outputs.GetAt(0).GetStride();
		for (int i = 0; i < frames; ++i)
		{
			out[i * outStride] = in[i * inStride] * gain;
			gain += increment;
		}
		m_Values.SetValue(kGain, gain);
	}

private:
	Pellix::Audio::DSP::CProcessInfo m_ProcessInfo;
	Pellix::Audio::DSP::CParamsValues m_Outputs{2};
	// A constant curve of 1, exposed through m_Curves, with one dirty flag in m_Dirty.
	Pellix::Math::CConstantFunction m_Response{1.0f};
	Pellix::Containers::TPointersValueVector<Pellix::Math::IFunction> m_Curves{1};
	Pellix::CoreUtilities::TCollection<Pellix::Core::CDirty, Pellix::Core::IDirty> m_Dirty{1};
};

} // namespace PellixTest
