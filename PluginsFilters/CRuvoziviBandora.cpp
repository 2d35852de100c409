/*
 * A mid/side parametric equalizer filter built on a stereo equalizer, with one extra switch input
 * placed before the stereo equalizer's own inputs. Each construction, copies included, rebuilds
 * the filter's single "Flat" legacy preset from the input parameters' defaults.
 */
#include "PluginsFilters/CRuvoziviBandora.h"

#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/ProductCopyright.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"

namespace PluginsFilters
{

using Pellix::Audio::DSP::CLegacyPreset;
using Pellix::Audio::DSP::CLegacyPresets;
using Pellix::Audio::DSP::CParamsValues;

// Index 0 is on above 0.5; index 1 is judged as the stereo equalizer's input 0, through
// GetChannelParamIndex(0) and CBandora's own switch rule.
bool CRuvoziviBandora::IsSwitchOn(int index, float value)
{
	// "Center" comes first, then the stereo equalizer's inputs.
	return index >= 1 ? CBandora::IsSwitchOn(CStereoBandora::GetChannelParamIndex(index - 1), value)
	                  : value > 0.5f;
}

CRuvoziviBandora::CRuvoziviBandora() : TMidSideFromStereoFilter(false)
{
	CreateLegacyPresets();
}

// The copy builds its own preset list rather than sharing the source's.
CRuvoziviBandora::CRuvoziviBandora(const CRuvoziviBandora& other) : IFilter(), TMidSideFromStereoFilter(other)
{
	CreateLegacyPresets();
}

CRuvoziviBandora::~CRuvoziviBandora() = default;

Pellix::Audio::DSP::IFilter* CRuvoziviBandora::Clone() const
{
	return new CRuvoziviBandora(*this);
}

const Pellix::DataModel::Objects::IConstProductInfo& CRuvoziviBandora::GetInfo() const
{
	// Built on the first call and shared by every instance afterwards.
	static const Pellix::DataModel::Objects::CProductInfo info(
	    "Rurideza Bandora", "1", Pellix::Audio::DSP::GetProductCopyright(), "Mid/Side Parametric Equalizer");
	return info;
}

// "Flat" holds every parameter's default, "Center" 0 included; it is built from the first filter's
// descriptions.
void CRuvoziviBandora::CreateLegacyPresets()
{
	m_Presets.reset();
	const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstParamInfo>& params =
	    GetInputParams();
	CParamsValues defaults(params.GetCount());
	for (int i = 0; i < params.GetCount(); ++i)
		defaults.SetValue(i, params.GetAt(i).GetDefault());
	// Being static, this preset outlives every filter, so the list made next can point at it.
	static const CLegacyPreset flat(0, defaults, "Flat", "");
	m_Presets.reset(new CLegacyPresets(1, &flat));
}

} // namespace PluginsFilters
