// A filter's built-in presets: each a type (0 for a preset of parameter values), a name, a
// description and one value per input parameter.
#pragma once

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class CParamsValues;

class ILegacyPreset
{
public:
	virtual int GetType() const = 0;
	// Null when the preset has none.
	virtual const char* GetName() const = 0;
	virtual const char* GetDescription() const = 0;
	virtual const CParamsValues& GetValues() const = 0;
	virtual ~ILegacyPreset() = default;

	// The type under its other name.
	int GetNumber() const { return GetType(); }
};

class ILegacyPresets
{
public:
	virtual int GetCount() const = 0;
	// The number of presets of type 0.
	virtual int GetValuePresetsCount() const = 0;
	// Index in 0 .. GetCount() - 1, not range-checked.
	virtual ILegacyPreset* GetPreset(int index) const = 0;
	virtual ~ILegacyPresets() = default;

	int GetAllocatedCount() const { return GetValuePresetsCount(); }
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
