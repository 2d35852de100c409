// The XML store on outside text: loading, every kind of read at every level, and a memory store
// read from the document, copied, written back and read again, which must keep its values.
#include "FuzzSupport.h"

#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/CXmlDataObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
using Pellix::Serialization::CMemDataObject;
using Pellix::Serialization::CXmlDataObject;
using Pellix::Serialization::IDeSerialize;
using Pellix::Serialization::IReadDataStream;

// The names a state record, a memory store and a typed pointer use, and two plain ones.
const char* const kValueNames[] = {"value", "type",   "version", "ItemsCount", "ItemName0",
                                   "Item0", "isNull", "a",       "b"};
const char* const kObjectNames[] = {"value", "content", "Item0", "Item1", "a", "b"};

// Reads every kind under every name, then goes down into the objects.
class CProbe : public virtual IDeSerialize
{
public:
	explicit CProbe(int depth) : m_Depth(depth) {}

	bool DeSerialize(const IReadDataStream& stream) override
	{
		for (const char* name : kValueNames)
		{
			bool flag = false;
			int integer = 0;
			float single = 0.0f;
			double real = 0.0;
			stream.ReadBool(name, flag);
			stream.ReadInt(name, integer);
			stream.ReadFloat(name, single);
			stream.ReadDouble(name, real);
			char* text = nullptr;
			if (stream.ReadString(name, text))
				delete[] text;
			unsigned char* data = nullptr;
			int size = -1;
			if (stream.ReadData(name, data, size))
			{
				PellixFuzz::Require(size >= 0 && (size == 0) == (data == nullptr), "data read size");
				delete[] data;
			}
		}
		if (m_Depth > 0)
		{
			for (const char* name : kObjectNames)
			{
				CProbe nested(m_Depth - 1);
				stream.ReadObject(name, nested);
			}
		}
		return true;
	}

private:
	int m_Depth;
};

std::string SaveText(const CXmlDataObject& document)
{
	char* text = nullptr;
	PellixFuzz::Require(document.SaveToText(text), "SaveToText");
	const std::unique_ptr<char[]> owned(text);
	return owned.get();
}

std::string StoreAsText(const CMemDataObject& store, int mode)
{
	CXmlDataObject document("store", mode);
	store.Serialize(document);
	return SaveText(document);
}
bool ReadStore(const std::string& text, int mode, CMemDataObject& store)
{
	CXmlDataObject document("other", mode);
	if (!document.LoadFromText(text.c_str(), text.size()))
		return false;
	store.DeSerialize(document);
	return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	if (size < 2)
		return 0;
	const int mode = data[0] % 3;
	const char* text = reinterpret_cast<const char*>(data + 1);
	const std::size_t length = size - 1;

	CXmlDataObject document("root", mode);
	const bool loaded = document.LoadFromText(text, length);

	CProbe probe(8);
	probe.DeSerialize(document);
	if (!loaded)
		return 0;
	SaveText(document);

	// The root read as a memory store, moved through a second memory store and through its text.
	CMemDataObject store;
	store.DeSerialize(document);
	CMemDataObject copy;
	store.Serialize(copy);
	CMemDataObject reread;
	reread.DeSerialize(copy);
	probe.DeSerialize(reread);

	PellixFuzz::Require(PellixFuzz::CanonicalText(reread) == PellixFuzz::CanonicalText(store),
	                    "a store copied through memory holds the same values");

	// Texts that are not UTF-8 change on their first write: the store read from it is the first
	// that must come back the same.
	CMemDataObject again;
	PellixFuzz::Require(ReadStore(StoreAsText(store, mode), mode, again), "a saved store loads again");
	CMemDataObject third;
	PellixFuzz::Require(ReadStore(StoreAsText(again, mode), mode, third), "a saved store loads again");
	PellixFuzz::Require(PellixFuzz::CanonicalText(third) == PellixFuzz::CanonicalText(again),
	                    "a store read from its own text holds the same values");
	return 0;
}
