// The product's filter: a mid/side parametric equalizer. The stereo equalizer runs on the mid signal
// (its left channel) and the side signal (its right channel); "Center" moves the mid/side axis.
#pragma once

#include "Pellix/Audio/DSP/CLegacyPresets.h"
#include "Pellix/Audio/DSP/TMidSideFromStereoFilter.h"
#include "PluginsFilters/CStereoBandora.h"

#include <memory>

namespace PluginsFilters
{

class CRuvoziviBandora : public Pellix::Audio::DSP::TMidSideFromStereoFilter<CStereoBandora>
{
public:
	// Whether input `index` of the product, a switch, is played as on at `value`.
	static bool IsSwitchOn(int index, float value);

	CRuvoziviBandora();
	// Copies the stereo equalizer and the centre; the presets are built afresh.
	CRuvoziviBandora(const CRuvoziviBandora& other);
	CRuvoziviBandora& operator=(const CRuvoziviBandora&) = delete;
	~CRuvoziviBandora() override;

	IFilter* Clone() const override;
	const Pellix::DataModel::Objects::IConstProductInfo& GetInfo() const override;
	Pellix::Audio::DSP::ILegacyPresets& GetLegacyPresets() override { return *m_Presets; }

private:
	void CreateLegacyPresets();

	std::unique_ptr<Pellix::Audio::DSP::CLegacyPresets> m_Presets;
};

} // namespace PluginsFilters
