// Lists stored inside a named object as prefix + "Count" followed by one value per element named
// prefix + decimal index: light views over a dynamic vector, made on the stack for one call.
#pragma once

#include <type_traits>
#include <utility>

#include "Pellix/Core/CCharString.h"
#include "Pellix/Serialization/FormatIntToText.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Serialization
{

namespace VectorSerializerDetail
{

template <class V>
using TElement = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<V&>()[0])>>;

inline bool WriteElement(IWriteDataStream& stream, const char* name, const float& element)
{
	return stream.WriteFloat(name, element);
}

inline bool WriteElement(IWriteDataStream& stream, const char* name, const ISerialize& element)
{
	return stream.WriteObject(name, element);
}

inline bool ReadElement(const IReadDataStream& stream, const char* name, float& element)
{
	return stream.ReadFloat(name, element);
}

inline bool ReadElement(const IReadDataStream& stream, const char* name, IDeSerialize& element)
{
	return stream.ReadObject(name, element);
}

// Tells whether the stream had an object of the name at all, apart from whether it read well.
class CPresenceProbe : public virtual IDeSerialize
{
public:
	explicit CPresenceProbe(IDeSerialize& target) : m_Target(target), m_Found(false) {}

	bool DeSerialize(const IReadDataStream& stream) override
	{
		m_Found = true;
		return m_Target.DeSerialize(stream);
	}

	bool WasFound() const { return m_Found; }

private:
	IDeSerialize& m_Target;
	bool m_Found;
};

inline bool ReadElementIfPresent(const IReadDataStream& stream, const char* name, float& element, bool& found)
{
	found = stream.ReadFloat(name, element);
	return found;
}

inline bool ReadElementIfPresent(const IReadDataStream& stream, const char* name, IDeSerialize& element,
                                 bool& found)
{
	CPresenceProbe probe(element);
	const bool ok = stream.ReadObject(name, probe);
	found = probe.WasFound();
	return ok;
}

} // namespace VectorSerializerDetail

// Writes the count, then every element (objects with WriteObject, floats with WriteFloat); every
// element is attempted and the results are ANDed.
template <class V> class TVectorSerializer : public virtual ISerialize
{
public:
	// The prefix is not copied: the caller keeps it alive (string literals in practice).
	TVectorSerializer(const V& vector, const char* prefix) : m_Vector(&vector), m_Prefix(prefix) {}

	bool Serialize(IWriteDataStream& stream) const override
	{
		Core::CCharString name(m_Prefix);
		name.Append("Count");
		const int count = m_Vector->GetSize();
		bool ok = stream.WriteInt(name, count);
		for (int i = 0; i < count; ++i)
		{
			FormatItemName(m_Prefix, i, name);
			ok = VectorSerializerDetail::WriteElement(stream, name, (*m_Vector)[i]) && ok;
		}
		return ok;
	}

private:
	const V* m_Vector;
	const char* m_Prefix;
};

// Reads into the elements the vector already has, without reading the count: stored items beyond
// its size are ignored, an element whose item is missing keeps its value and makes the result false.
template <class V> class TVectorDeSerializer : public virtual IDeSerialize
{
public:
	TVectorDeSerializer(V& vector, const char* prefix) : m_Vector(&vector), m_Prefix(prefix) {}

	bool DeSerialize(const IReadDataStream& stream) override
	{
		return ReadElements(stream, 0, m_Vector->GetSize());
	}

protected:
	bool ReadElements(const IReadDataStream& stream, int first, int end)
	{
		Core::CCharString name;
		bool ok = true;
		for (int i = first; i < end; ++i)
		{
			FormatItemName(m_Prefix, i, name);
			ok = VectorSerializerDetail::ReadElement(stream, name, (*m_Vector)[i]) && ok;
		}
		return ok;
	}

	V* m_Vector;
	const char* m_Prefix;
};

// Reads the count, resizes the vector to it and reads the elements. A missing or negative count
// fails with the vector unchanged. The stored count is not trusted for memory: elements beyond the
// vector's old size are added only as their items are found, and the first missing one ends the
// list (false), so a damaged count cannot allocate more than the items really present.
template <class V> class TDynamicVectorDeSerializer : public TVectorDeSerializer<V>
{
	typedef TVectorDeSerializer<V> Base;

public:
	TDynamicVectorDeSerializer(V& vector, const char* prefix) : Base(vector, prefix) {}

	bool DeSerialize(const IReadDataStream& stream) override
	{
		V& vector = *this->m_Vector;
		Core::CCharString name(this->m_Prefix);
		name.Append("Count");
		int count = 0;
		if (!stream.ReadInt(name, count) || count < 0)
			return false;

		const int oldSize = vector.GetSize();
		if (count <= oldSize)
		{
			vector.SetSize(count, true);
			return Base::ReadElements(stream, 0, count);
		}

		bool ok = Base::ReadElements(stream, 0, oldSize);
		int size = oldSize;
		for (int i = oldSize; i < count; ++i)
		{
			if (i >= vector.GetCapacity())
			{
				// Double the room as items are found, never beyond the count.
				long long capacity = 2LL * vector.GetCapacity();
				if (capacity < 8)
					capacity = 8;
				if (capacity > count)
					capacity = count;
				vector.SetSize(static_cast<int>(capacity), false);
			}
			vector.SetSize(i + 1, false);
			FormatItemName(this->m_Prefix, i, name);
			bool found = false;
			const bool read = VectorSerializerDetail::ReadElementIfPresent(stream, name, vector[i], found);
			if (!found)
			{
				ok = false;
				break;
			}
			ok = read && ok;
			size = i + 1;
		}
		vector.SetSize(size, true);
		return ok;
	}
};

} // namespace Serialization
} // namespace Pellix
