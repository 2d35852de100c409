/*
 * Writes an attribute map as a "count" followed by numbered pair objects, and reads them back
 * through a pair type that notes whether its object was present.
 */
#include "Pellix/Serialization/CNamedAttributesSerializer.h"

#include <memory>

#include "Pellix/Core/CCharString.h"
#include "Pellix/Serialization/FormatIntToText.h"
#include "Pellix/Serialization/TSerializableNamedValue.h"

namespace Pellix
{
namespace Serialization
{

namespace
{

typedef Containers::IConstValueIterator<const char*> TTextIterator;

// Reads a pair and remembers whether the stream had the object at all.
class CFoundPair : public TSerializableNamedValue<char*>
{
public:
	bool DeSerialize(const IReadDataStream& stream) override
	{
		// DeSerialize is called only when the stream had the object, so this marks presence.
		m_Found = true;
		return TSerializableNamedValue<char*>::DeSerialize(stream);
	}

	bool WasFound() const { return m_Found; }

private:
	bool m_Found = false;
};

} // namespace

bool CNamedAttributesSerializer::Serialize(IWriteDataStream& stream) const
{
	const std::unique_ptr<TTextIterator> names(m_Source->CreateNamesIterator());
	const std::unique_ptr<TTextIterator> values(m_Source->CreateValuesIterator());
	if (!names || !values)
		return false;

	int count = 0;
	// Only names are counted; the pair loop stops at the shorter iterator, so the count can exceed
	// the pairs written.
	for (names->First(); !names->IsEnd(); names->Next())
		++count;
	bool ok = stream.WriteInt("count", count);

	Core::CCharString itemName;
	int index = 0;
	for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
	{
		FormatIntToText(index++, itemName, false);
		const TSerializableNamedValue<char*> pair(names->GetValue(), values->GetValue());
		ok = stream.WriteObject(itemName, pair) && ok;
	}
	return ok;
}

bool CNamedAttributesDeSerializer::DeSerialize(const IReadDataStream& stream)
{
	m_Target->Clear();
	int count = 0;
	if (!stream.ReadInt("count", count))
		return true;

	bool ok = true;
	Core::CCharString itemName;
	for (int i = 0; i < count; ++i)
	{
		FormatIntToText(i, itemName, false);
		CFoundPair pair;
		ok = stream.ReadObject(itemName, pair) && ok;
		// A pair that was present but failed to read is still set, with whatever it read.
		if (!pair.WasFound())
			break;
		m_Target->SetValue(pair.GetName(), pair.GetValue());
	}
	return ok;
}

} // namespace Serialization
} // namespace Pellix
