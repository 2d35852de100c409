// The stereo equalizer: one equalizer channel per stereo channel. The five global settings are shared
// by both channels; every other setting exists once for the left and once for the right channel.
#pragma once

#include "Pellix/Audio/DSP/CLegacyPresets.h"
#include "Pellix/Audio/DSP/TStereoFromMonoFilter.h"
#include "PluginsFilters/CBandora.h"

#include <memory>

namespace PluginsFilters
{

class CStereoBandora : public Pellix::Audio::DSP::TFullStereoFromMonoFilter<CBandora>
{
public:
	// The channel parameters from "Pre" on exist per channel.
	static const int kFirstChannelParam = CBandora::kPre;

	// The channel's input that input `index` of the stereo equalizer sets (the same for both channels).
	static int GetChannelParamIndex(int index)
	{
		return index < kFirstChannelParam
		           ? index
		           : kFirstChannelParam +
		                 (index - kFirstChannelParam) % (CBandora::kInputParamsCount - kFirstChannelParam);
	}

	CStereoBandora();
	// Copies both channels; the presets are built afresh.
	CStereoBandora(const CStereoBandora& other);
	CStereoBandora& operator=(const CStereoBandora&) = delete;
	~CStereoBandora() override;

	IFilter* Clone() const override;
	const Pellix::DataModel::Objects::IConstProductInfo& GetInfo() const override;
	Pellix::Audio::DSP::ILegacyPresets& GetLegacyPresets() override { return *m_Presets; }
	// A block without value sets runs both channels together where they allow it; the output is the same
	// as one channel after the other.
	void Process(const Pellix::Audio::DSP::CProcessContext& context) override;

private:
	void CreateLegacyPresets();

	std::unique_ptr<Pellix::Audio::DSP::CLegacyPresets> m_Presets;
};

} // namespace PluginsFilters
