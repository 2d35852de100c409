/*
 * Keeps named element definitions, each an owned copy of its attributes, keyed by a pointer into
 * the entry's own name. Define replaces an existing definition and warns. AddDefinition checks
 * "base_type" before storing. ApplyDefinition fills the attributes an element lacks from the
 * stored defaults. Serialize and DeSerialize use "itemsCount" followed by numbered items.
 */
#include "Pellix/SkinEngine/CDefineParser.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/Serialization/CSerializableNamedAttributes.h"
#include "Pellix/Serialization/FormatIntToText.h"
#include "Pellix/Serialization/TSerializableNamedValue.h"

#include <cstring>

namespace Pellix
{
namespace SkinEngine
{

CDefineParser::CDefineParser(Core::IMessageLog* log) : m_Log(log) {}

CDefineParser::~CDefineParser()
{
	ClearDefinitions();
}

// The message is the name followed by the text: "knob" and ": base_type cannot..." give "knob:
// base_type cannot...".
void CDefineParser::Report(int type, const char* name, const char* text) const
{
	if (!m_Log)
		return;
	Core::CCharString message(name);
	message.Append(text);
	m_Log->AddMessage(type, message.GetString(), 0);
}

void CDefineParser::Define(const char* name, const Containers::IConstNamedAttributes& attributes)
{
	if (!name)
		return;
	// The old entry is erased before AddDefinition's checks, so a rejected new definition leaves
	// the name undefined while the override warning is still reported.
	bool wasDefined = false;
	const auto found = m_Definitions.find(name);
	if (found != m_Definitions.end())
	{
		m_Definitions.erase(found);
		wasDefined = true;
	}
	AddDefinition(name, attributes);
	if (wasDefined)
		Report(1, name,
		       ": this element has already been defined. The new definition overrides the previous one.");
}

void CDefineParser::AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes)
{
	if (!name)
		return;
	const char* baseType = attributes.GetValue("base_type");
	if (!baseType)
	{
		Report(0, name, ": invalid definition, the mandatory 'base_type' attribute is not defined");
		return;
	}
	// Only a direct self-reference is caught: "knob" with base_type "knob" is rejected.
	if (std::strcmp(baseType, name) == 0)
	{
		Report(0, name, ": base_type cannot be the same as the defined element name.");
		return;
	}
	std::unique_ptr<CEntry> entry(new CEntry);
	entry->m_Name.Assign(name);
	Containers::CopyNamedAttributes(entry->m_Attributes, attributes);
	// The key points at the entry's own name, which lives exactly as long as the map holds the
	// entry. It is erased first because emplace keeps an existing key.
	const char* key = entry->m_Name.GetString();
	m_Definitions.erase(key);
	m_Definitions.emplace(key, std::move(entry));
}

const char* CDefineParser::ApplyDefinition(const char* name, Containers::INamedAttributes& attributes) const
{
	if (!name)
		return nullptr;
	const auto found = m_Definitions.find(name);
	if (found == m_Definitions.end())
		return nullptr;
	const Containers::CNamedAttributes& defaults = found->second->m_Attributes;
	std::unique_ptr<Containers::IConstValueIterator<const char*>> names(defaults.CreateNamesIterator());
	std::unique_ptr<Containers::IConstValueIterator<const char*>> values(defaults.CreateValuesIterator());
	const Containers::IConstNamedAttributes& present = attributes;
	// Names and values are walked in step, and the walk stops at the end of either one.
	for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
	{
		// Values already present win. With defaults {base_type "button", color "#FF0000"}, an
		// element with color "#00FF00" keeps its own colour and gains base_type.
		if (!present.GetValue(names->GetValue()))
			attributes.SetValue(names->GetValue(), values->GetValue());
	}
	return defaults.GetValue("base_type");
}

const char* CDefineParser::GetBaseType(const char* name) const
{
	if (!name)
		return nullptr;
	const auto found = m_Definitions.find(name);
	return found == m_Definitions.end() ? nullptr : found->second->m_Attributes.GetValue("base_type");
}

void CDefineParser::RemoveDefinition(const char* name)
{
	if (name)
		m_Definitions.erase(name);
}

void CDefineParser::ClearDefinitions()
{
	m_Definitions.clear();
}

bool CDefineParser::Serialize(Serialization::IWriteDataStream& stream) const
{
	// A failed count write does not stop the items from being written, but the result is false.
	const bool countWritten = stream.WriteInt("itemsCount", static_cast<int>(m_Definitions.size()));
	Core::CCharString itemName;
	int index = 0;
	for (const auto& definition : m_Definitions)
	{
		// Items are numbered from 0 in the map's iteration order, not in definition order.
		Serialization::FormatItemName("item", index++, itemName);
		Serialization::CSerializableNamedAttributes value(&definition.second->m_Attributes);
		Serialization::TSerializableNamedPointer<Serialization::CSerializableNamedAttributes> item(
		    definition.first, &value);
		if (!stream.WriteObject(itemName.GetString(), item))
			return false;
	}
	return countWritten;
}

bool CDefineParser::DeSerialize(const Serialization::IReadDataStream& stream)
{
	int count = 0;
	if (!stream.ReadInt("itemsCount", count))
		return false;
	Core::CCharString itemName;
	for (int i = 0; i < count; ++i)
	{
		Serialization::FormatItemName("item", i, itemName);
		std::unique_ptr<CEntry> entry(new CEntry);
		Serialization::CSerializableNamedAttributes value(&entry->m_Attributes);
		Serialization::TSerializableNamedPointer<Serialization::CSerializableNamedAttributes> item(nullptr,
		                                                                                           &value);
		// A failed read returns false at once; the definitions already added stay.
		if (!stream.ReadObject(itemName.GetString(), item))
			return false;
		entry->m_Name.Assign(item.GetName());
		const char* key = entry->m_Name.GetString();
		// When the name is already defined, the read entry is dropped as the loop iteration ends.
		if (m_Definitions.find(key) == m_Definitions.end())
			m_Definitions.emplace(key, std::move(entry));
	}
	return true;
}

} // namespace SkinEngine
} // namespace Pellix
