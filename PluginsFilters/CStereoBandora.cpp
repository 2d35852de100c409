/*
 * Makes the stereo equalizer out of two mono equalizer channels and gives it its product
 * information, its cloning and a single preset. Process first tries to run both channels together,
 * and only when there are no value sets and both buffers are present. Otherwise it falls back to
 * the base class, which processes the channels one after the other. Each constructor builds its
 * own preset list after the base class is complete.
 */
#include "PluginsFilters/CStereoBandora.h"

#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/ProductCopyright.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"

namespace PluginsFilters
{

using Pellix::Audio::DSP::CLegacyPreset;
using Pellix::Audio::DSP::CLegacyPresets;
using Pellix::Audio::DSP::CParamsValues;

CStereoBandora::CStereoBandora() : TFullStereoFromMonoFilter(kFirstChannelParam, -1)
{
	// Must run in the body: CreateLegacyPresets reads GetInputParams, which needs the fully built
	// base.
	CreateLegacyPresets();
}

CStereoBandora::CStereoBandora(const CStereoBandora& other) : IFilter(), TFullStereoFromMonoFilter(other)
{
	// The copy gets its own preset list, so the two filters never share m_Presets.
	CreateLegacyPresets();
}

CStereoBandora::~CStereoBandora() = default;

Pellix::Audio::DSP::IFilter* CStereoBandora::Clone() const
{
	return new CStereoBandora(*this);
}

const Pellix::DataModel::Objects::IConstProductInfo& CStereoBandora::GetInfo() const
{
	static const Pellix::DataModel::Objects::CProductInfo info(
	    "Stereo Bandora", "3.0", Pellix::Audio::DSP::GetProductCopyright(), "Stereo Parametric Equalizer");
	return info;
}

void CStereoBandora::Process(const Pellix::Audio::DSP::CProcessContext& context)
{
	// A null pointer and an empty set count are treated alike.
	const bool withoutSets = context.variations == nullptr || context.variations->GetCount() == 0;
	if (withoutSets && context.inputs != nullptr && context.outputs != nullptr &&
	    CBandora::ProcessSteadyPair(m_Left, m_Right, *context.inputs, *context.outputs, context.frames))
		return;
	TFullStereoFromMonoFilter::Process(context);
}

// "Flat" holds every parameter's default; it is built from the first filter's descriptions.
void CStereoBandora::CreateLegacyPresets()
{
	m_Presets.reset();
	const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstParamInfo>& params =
	    GetInputParams();
	CParamsValues defaults(params.GetCount());
	for (int i = 0; i < params.GetCount(); ++i)
		defaults.SetValue(i, params.GetAt(i).GetDefault());
	static const CLegacyPreset flat(0, defaults, "Flat", "");
	// One preset, pointing at the static "Flat".
	m_Presets.reset(new CLegacyPresets(1, &flat));
}

} // namespace PluginsFilters
