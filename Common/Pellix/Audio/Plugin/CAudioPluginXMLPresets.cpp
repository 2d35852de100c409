/*
 * Builds the factory preset list from the owner's presets document. The collection's constructor
 * reads "PresetCount" strictly as a whole number. It then counts the records "Preset0", "Preset1",
 * ... up to the first missing one or kMaxCount, and makes one preset per record. Each preset reads
 * only its name when it is made, and reads its whole record into the owner when applied.
 */
#include "Pellix/Audio/Plugin/CAudioPluginXMLPresets.h"

#include "Pellix/Audio/Plugin/CAudioPluginInternals.h"
#include "Pellix/Serialization/FormatIntToText.h"

#include <cctype>
#include <charconv>
#include <cstring>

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
	// The text is owned here and freed with delete[] below; it starts null so the delete does
	// nothing when nothing was set.
	const bool read = stream.ReadString("progName", text);
	// The result of the read, not the pointer, decides: a failed read gives an empty name.
	m_Name = read ? text : "";
	delete[] text;
	return read;
}

CAudioPluginXMLPreset::CAudioPluginXMLPreset(CAudioPluginInternalsBase* owner, int index)
    : m_Owner(owner), m_Index(index)
{
	if (m_Owner == nullptr)
		return;
	Core::CCharString recordName;
	FormatPresetName(m_Index, recordName);
	CProgramNameDeSerializer reader;
	if (m_Owner->GetPresetsDocument().ReadObject(recordName, reader))
		m_Name = reader.GetName();
}

const char* CAudioPluginXMLPreset::GetName()
{
	return m_Name;
}

void CAudioPluginXMLPreset::Apply()
{
	if (m_Owner == nullptr)
		return;
	Core::CCharString recordName;
	FormatPresetName(m_Index, recordName);
	// The owner is itself the deserializer, so the record goes through the owner's full state
	// restore.
	m_Owner->GetPresetsDocument().ReadObject(recordName, *m_Owner);
}

CAudioPluginXMLPresets::CAudioPluginXMLPresets(CAudioPluginInternalsBase* owner)
{
	if (owner == nullptr)
		return;
	const Serialization::CXmlDataObject& document = owner->GetPresetsDocument();
	char* text = nullptr;
	if (document.ReadString("PresetCount", text) && text != nullptr)
	{
		m_CountText = text;
		// Blanks around the number as the file's layout may leave them; nothing else.
		const char* first = text;
		const char* last = text + std::strlen(text);
		while (first < last && std::isspace(static_cast<unsigned char>(*first)))
			++first;
		while (last > first && std::isspace(static_cast<unsigned char>(last[-1])))
			--last;
		int count = 0;
		const std::from_chars_result parsed = std::from_chars(first, last, count);
		// Example: " 12 " is trimmed to "12" and gives 12. For "3 presets", parsing stops at the
		// space, so ptr is not last and the count stays -1. A blank text fails first < last.
		if (first < last && parsed.ec == std::errc() && parsed.ptr == last && count >= 0)
			m_AnnouncedCount = count;
	}
	delete[] text;
	Core::CCharString recordName;
	int present = 0;
	// Counting stops at the first gap: with Preset0, Preset1 and Preset3 present, present ends at
	// 2 and Preset3 is never read.
	while (present < kMaxCount)
	{
		FormatPresetName(present, recordName);
		if (!document.HasValue(recordName))
			break;
		++present;
	}
	// The size is set before filling, so each slot is assigned a preset that has already read its
	// name.
	SetSize(present);
	for (int i = 0; i < present; ++i)
		(*this)[i] = CAudioPluginXMLPreset(owner, i);
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
