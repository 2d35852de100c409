// Factory presets read from the "factory.presets" document: each preset is a whole plug-in state
// record stored as "Preset" + index under the document's root, named by its "progName".
#pragma once

#include "Pellix/Audio/Plugin/IPreset.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"
#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class CAudioPluginInternalsBase;

// Reads only the "progName" text of a state record.
class CProgramNameDeSerializer : public virtual Serialization::IDeSerialize
{
public:
	// False when the record has no "progName"; the name read is then empty.
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;
	const char* GetName() const { return m_Name; }

private:
	Core::CCharString m_Name;
};

class CAudioPluginXMLPreset : public virtual IPreset
{
public:
	CAudioPluginXMLPreset() : m_Owner(nullptr), m_Index(0) {}
	CAudioPluginXMLPreset(CAudioPluginInternalsBase* owner, int index) : m_Owner(owner), m_Index(index) {}
	CAudioPluginXMLPreset(const CAudioPluginXMLPreset& other) = default;
	CAudioPluginXMLPreset& operator=(const CAudioPluginXMLPreset& other) = default;
	~CAudioPluginXMLPreset() override = default;

	// The record's "progName" when the record is there; otherwise the name read last ("" at first).
	const char* GetName() override;
	// Reads the record into the owner as a restored plug-in state; a missing record changes nothing.
	void Apply() override;

	int GetIndex() const { return m_Index; }

private:
	CAudioPluginInternalsBase* m_Owner;
	int m_Index;
	Core::CCharString m_Name;
};

// One preset per record "Preset0", "Preset1", ... as far as "PresetCount" says and the records go:
// the count read from the file never makes presets without records.
class CAudioPluginXMLPresets : public CoreUtilities::TDynamicCollection<CAudioPluginXMLPreset, IPreset>
{
public:
	// The most presets a document may give; counts beyond it are cut.
	static const int kMaxCount = 1024;

	// The owner's loaded presets document is read now for the count and later for names and records.
	explicit CAudioPluginXMLPresets(CAudioPluginInternalsBase* owner);
	CAudioPluginXMLPresets(const CAudioPluginXMLPresets&) = delete;
	CAudioPluginXMLPresets& operator=(const CAudioPluginXMLPresets&) = delete;
};

// The name of preset record i: "Preset" followed by i in decimal.
void FormatPresetName(int index, Core::CCharString& name);

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
