// The XML store on outside text: loading, every kind of read at every level, and a memory store
// read from the document, written back and read again, which must give the same document.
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
const char* const kValueNames[] = {"value", "type", "version", "ItemsCount", "ItemName0", "Item0",
                                   "isNull", "a", "b"};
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

	const std::string first = StoreAsText(store, mode);
	CXmlDataObject reloaded("other", mode);
	PellixFuzz::Require(reloaded.LoadFromText(first.c_str(), first.size()), "a saved store loads again");
	CMemDataObject again;
	again.DeSerialize(reloaded);
	PellixFuzz::Require(StoreAsText(again, mode) == first, "a store read from its own text is the same store");
	PellixFuzz::Require(StoreAsText(reread, mode) == first, "a store copied through memory is the same store");
	return 0;
}
