// One factory preset of the plug-in as the host and the editor list and apply it.
#pragma once

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class IPreset
{
public:
	// Never null, and the same text for the preset's whole life: the host and the editor may ask on
	// two threads at once and keep the text as long as the preset lives.
	virtual const char* GetName() = 0;
	// Brings the preset's values into the plug-in: its parameters and its name, and for presets
	// stored as state records whatever else the record holds.
	virtual void Apply() = 0;
	virtual ~IPreset() = default;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
