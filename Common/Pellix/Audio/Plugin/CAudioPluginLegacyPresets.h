// Factory presets taken from the filter's built-in presets when there is no presets document: each
// preset sets the host parameters from the filter preset's values and names the current preset.
#pragma once

#include "Pellix/Audio/Plugin/IPreset.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{
class ILegacyPreset;
}

namespace Plugin
{

class CAudioPluginInternalsBase;

class CAudioPluginLegacyPreset : public virtual IPreset
{
public:
	CAudioPluginLegacyPreset() : m_Owner(nullptr), m_Index(0) {}
	CAudioPluginLegacyPreset(CAudioPluginInternalsBase* owner, int index) : m_Owner(owner), m_Index(index) {}
	CAudioPluginLegacyPreset(const CAudioPluginLegacyPreset& other) = default;
	CAudioPluginLegacyPreset& operator=(const CAudioPluginLegacyPreset& other) = default;
	~CAudioPluginLegacyPreset() override = default;

	// The filter preset's name, "" when there is none.
	const char* GetName() override;
	// "Bypass" goes to 0 first. A preset of type 0 sets every filter parameter to its value (0 past
	// the preset's values); one of type 1 gives every parameter whose value is not 0 a random value
	// in its range and leaves the others; other types set no parameter. The preset's name becomes
	// the current preset name in every case.
	void Apply() override;

private:
	// Null when the preset is empty or its index is past the filter's presets.
	DSP::ILegacyPreset* GetFilterPreset() const;

	CAudioPluginInternalsBase* m_Owner;
	int m_Index;
};

class CAudioPluginLegacyPresets : public CoreUtilities::TDynamicCollection<CAudioPluginLegacyPreset, IPreset>
{
public:
	// One preset per built-in preset of the owner's filter; none without a filter.
	explicit CAudioPluginLegacyPresets(CAudioPluginInternalsBase* owner);
	CAudioPluginLegacyPresets(const CAudioPluginLegacyPresets&) = delete;
	CAudioPluginLegacyPresets& operator=(const CAudioPluginLegacyPresets&) = delete;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
