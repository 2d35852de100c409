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
	// Reads the record's name now: the owner's document is not read for it again.
	CAudioPluginXMLPreset(CAudioPluginInternalsBase* owner, int index);
	CAudioPluginXMLPreset(const CAudioPluginXMLPreset& other) = default;
	CAudioPluginXMLPreset& operator=(const CAudioPluginXMLPreset& other) = default;
	~CAudioPluginXMLPreset() override = default;

	// The record's "progName" as it was when the preset was made ("" without one). Never written
	// afterwards, so any thread may read it while the preset lives.
	const char* GetName() override;
	// Reads the record into the owner as a restored plug-in state; a missing record changes nothing.
	void Apply() override;

	int GetIndex() const { return m_Index; }

private:
	CAudioPluginInternalsBase* m_Owner;
	int m_Index;
	Core::CCharString m_Name;
};

// One preset per record "Preset0", "Preset1", ... as far as the records go without a gap: the count
// read from the file never makes presets without records, and a damaged count loses none that are
// there. The owner compares the two and tells the user when they differ.
class CAudioPluginXMLPresets : public CoreUtilities::TDynamicCollection<CAudioPluginXMLPreset, IPreset>
{
public:
	// The most presets a document may give; records beyond it are not read.
	static const int kMaxCount = 1024;

	// The owner's loaded presets document is read now for the count and the names, later for records.
	explicit CAudioPluginXMLPresets(CAudioPluginInternalsBase* owner);
	CAudioPluginXMLPresets(const CAudioPluginXMLPresets&) = delete;
	CAudioPluginXMLPresets& operator=(const CAudioPluginXMLPresets&) = delete;

	// "PresetCount" as a whole decimal number from 0 on; -1 when it is missing or is anything else
	// ("nan", "abc", "-1", "3 presets").
	int GetAnnouncedCount() const { return m_AnnouncedCount; }
	// The stored text of "PresetCount" ("" when missing), for messages.
	const char* GetCountText() const { return m_CountText; }

private:
	int m_AnnouncedCount = -1;
	Core::CCharString m_CountText;
};

// The name of preset record i: "Preset" followed by i in decimal.
void FormatPresetName(int index, Core::CCharString& name);

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
