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
	// Never null; a document preset's text stays valid until its next GetName, a built-in preset's
	// as long as the filter's presets live.
	virtual const char* GetName() = 0;
	// Brings the preset's values into the plug-in: its parameters and its name, and for presets
	// stored as state records whatever else the record holds.
	virtual void Apply() = 0;
	virtual ~IPreset() = default;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
