// The built-in presets of a filter, each a copy of the values and texts it was built from.
#pragma once

#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/DSP/ILegacyPresets.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class CLegacyPreset : public virtual ILegacyPreset
{
public:
	// Texts are copied; a null text stays null.
	CLegacyPreset(int type, const Containers::IConstValueVector<float>& values, const char* name,
	              const char* description);
	CLegacyPreset(const CLegacyPreset& other);
	CLegacyPreset& operator=(const CLegacyPreset&) = delete;
	~CLegacyPreset() override;

	int GetType() const override { return m_Type; }
	const char* GetName() const override { return m_Name; }
	const char* GetDescription() const override { return m_Description; }
	const CParamsValues& GetValues() const override { return m_Values; }

private:
	int m_Type;
	CParamsValues m_Values;
	char* m_Name;
	char* m_Description;
};

class CLegacyPresets : public virtual ILegacyPresets
{
public:
	// count copies of presets[0 .. count - 1]; empty when presets is null or count is not positive.
	CLegacyPresets(int count = 0, const CLegacyPreset* presets = nullptr);
	CLegacyPresets(const CLegacyPresets&) = delete;
	CLegacyPresets& operator=(const CLegacyPresets&) = delete;
	~CLegacyPresets() override;

	int GetCount() const override { return m_Count; }
	int GetValuePresetsCount() const override { return m_ValuePresetsCount; }
	ILegacyPreset* GetPreset(int index) const override { return m_Presets[index]; }

private:
	void Release();

	CLegacyPreset** m_Presets;
	int m_Count;
	int m_ValuePresetsCount;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
