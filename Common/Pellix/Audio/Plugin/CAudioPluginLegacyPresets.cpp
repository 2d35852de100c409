/*
 * Exposes each built-in preset of the owner's filter as a plug-in preset. An entry stores only the
 * owner and an index, and every call looks the filter preset up again. If the filter's preset list
 * has shrunk, a stale entry gives an empty name and an Apply that does nothing.
 */
#include "Pellix/Audio/Plugin/CAudioPluginLegacyPresets.h"

#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/IFilter.h"
#include "Pellix/Audio/DSP/ILegacyPresets.h"
#include "Pellix/Audio/Plugin/CAudioPluginInternals.h"
#include "Pellix/Core/CAutoLock.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/GUI/RandomFunctions.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{
enum
{
	kValuesPreset = 0,
	kRandomPreset = 1
};
} // namespace

DSP::ILegacyPreset* CAudioPluginLegacyPreset::GetFilterPreset() const
{
	DSP::IFilter* filter = m_Owner != nullptr ? m_Owner->GetFilter() : nullptr;
	if (filter == nullptr)
		return nullptr;
	const DSP::ILegacyPresets& presets = filter->GetLegacyPresets();
	// A negative or too-large index gives null rather than reaching GetPreset.
	if (m_Index < 0 || m_Index >= presets.GetCount())
		return nullptr;
	return presets.GetPreset(m_Index);
}

const char* CAudioPluginLegacyPreset::GetName()
{
	const DSP::ILegacyPreset* preset = GetFilterPreset();
	const char* name = preset != nullptr ? preset->GetName() : nullptr;
	return name != nullptr ? name : "";
}

void CAudioPluginLegacyPreset::Apply()
{
	const DSP::ILegacyPreset* preset = GetFilterPreset();
	if (preset == nullptr)
		return;
	// The values and the name are the state a save on another thread writes: all of them or none.
	const Core::CAutoLock lock(m_Owner->GetStateLock());
	CAudioPluginInternalsBase::IInputParams* params = m_Owner->GetConnections().GetInputParams();
	if (params != nullptr && params->GetCount() > 0)
	{
		params->GetAt(0).SetValue(0.0f);
		const DSP::CParamsValues& values = preset->GetValues();
		const int count = params->GetCount();
		switch (preset->GetType())
		{
		case kValuesPreset:
			// Host parameter i takes preset value i - 1 because parameter 0 is set separately
			// above. With 4 parameters, values 0 to 2 go to parameters 1 to 3.
			for (int i = 1; i < count; ++i)
				params->GetAt(i).SetValue(values.GetValue(i - 1));
			break;
		case kRandomPreset:
			GUI::SeedRandomGenerator();
			for (int i = 1; i < count; ++i)
			{
				// In a random preset, a value of 0 keeps the parameter as it is. Any other value
				// only marks it for a random value.
				if (values.GetValue(i - 1) == 0.0f)
					continue;
				DataModel::ICaptureParam& param = params->GetAt(i);
				const DataModel::Objects::IConstParamInfo& info = param.GetInfo();
				param.SetValue(GUI::RandomFloatInRange(info.GetMin(), info.GetMax()));
			}
			break;
		default:
			break;
		}
	}
	// Runs even when no parameter was set, still under the lock, so the name and values change
	// together.
	m_Owner->SetPresetName(preset->GetName());
}

CAudioPluginLegacyPresets::CAudioPluginLegacyPresets(CAudioPluginInternalsBase* owner)
{
	DSP::IFilter* filter = owner != nullptr ? owner->GetFilter() : nullptr;
	if (filter == nullptr)
		return;
	const int count = filter->GetLegacyPresets().GetCount();
	if (count <= 0)
		return;
	// Each slot keeps the raw owner pointer and dereferences it on every call.
	SetSize(count);
	for (int i = 0; i < count; ++i)
		(*this)[i] = CAudioPluginLegacyPreset(owner, i);
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
