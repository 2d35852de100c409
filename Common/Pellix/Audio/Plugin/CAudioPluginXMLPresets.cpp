#include "Pellix/Audio/Plugin/CAudioPluginXMLPresets.h"

#include "Pellix/Audio/Plugin/CAudioPluginInternals.h"
#include "Pellix/Serialization/FormatIntToText.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

void FormatPresetName(int index, Core::CCharString& name)
{
	Serialization::FormatItemName("Preset", index, name);
}

bool CProgramNameDeSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
	char* text = nullptr;
	const bool read = stream.ReadString("progName", text);
	m_Name = read ? text : "";
	delete[] text;
	return read;
}

const char* CAudioPluginXMLPreset::GetName()
{
	if (m_Owner == nullptr)
		return "";
	Core::CCharString recordName;
	FormatPresetName(m_Index, recordName);
	CProgramNameDeSerializer reader;
	if (m_Owner->GetPresetsDocument().ReadObject(recordName, reader))
		m_Name = reader.GetName();
	return m_Name;
}

void CAudioPluginXMLPreset::Apply()
{
	if (m_Owner == nullptr)
		return;
	Core::CCharString recordName;
	FormatPresetName(m_Index, recordName);
	m_Owner->GetPresetsDocument().ReadObject(recordName, *m_Owner);
}

CAudioPluginXMLPresets::CAudioPluginXMLPresets(CAudioPluginInternalsBase* owner)
{
	if (owner == nullptr)
		return;
	const Serialization::CXmlDataObject& document = owner->GetPresetsDocument();
	int count = 0;
	document.ReadInt("PresetCount", count);
	if (count > kMaxCount)
		count = kMaxCount;
	// Only records that are there become presets, so a damaged count allocates nothing by itself.
	Core::CCharString recordName;
	int present = 0;
	while (present < count)
	{
		FormatPresetName(present, recordName);
		if (!document.HasValue(recordName))
			break;
		++present;
	}
	SetSize(present);
	for (int i = 0; i < present; ++i)
		(*this)[i] = CAudioPluginXMLPreset(owner, i);
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
