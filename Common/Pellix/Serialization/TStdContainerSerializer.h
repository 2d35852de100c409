// Standard lists of serializable items stored as prefix + "Count" followed by one object per item
// named prefix + decimal index (the skin model state's parameter, curve and string lists).
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Serialization/FormatIntToText.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Serialization
{

// Every item is attempted; the results are ANDed.
template <class L> class TStdContainerSerializer : public virtual ISerialize
{
public:
	// The prefix is not copied: the caller keeps it alive.
	TStdContainerSerializer(const L& list, const char* prefix) : m_List(&list), m_Prefix(prefix) {}

	bool Serialize(IWriteDataStream& stream) const override
	{
		int count = 0;
		for (auto item = m_List->begin(); item != m_List->end(); ++item)
			++count;
		Core::CCharString name(m_Prefix);
		name.Append("Count");
		bool ok = stream.WriteInt(name, count);
		int index = 0;
		for (const auto& item : *m_List)
		{
			FormatItemName(m_Prefix, index++, name);
			ok = stream.WriteObject(name, item) && ok;
		}
		return ok;
	}

private:
	const L* m_List;
	const char* m_Prefix;
};

// Appends the stored items (copies of default-constructed items I that read themselves) after those
// already in the list, in order and without gaps: the first item that fails, and every one after
// it, is not appended. Reading stops there, since nothing after it could be kept, so a damaged
// count cannot make the reader spin over items that do not exist.
template <class I, class L> class TStdContainerDeSerializer : public virtual IDeSerialize
{
public:
	TStdContainerDeSerializer(L& list, const char* prefix) : m_List(&list), m_Prefix(prefix) {}

	bool DeSerialize(const IReadDataStream& stream) override
	{
		Core::CCharString name(m_Prefix);
		name.Append("Count");
		int count = 0;
		bool ok = stream.ReadInt(name, count);
		for (int i = 0; ok && i < count; ++i)
		{
			I item;
			FormatItemName(m_Prefix, i, name);
			ok = stream.ReadObject(name, item);
			if (ok)
				m_List->push_back(item);
		}
		return ok;
	}

private:
	L* m_List;
	const char* m_Prefix;
};

} // namespace Serialization
} // namespace Pellix
