// Typed pointers from outside documents: function, binary function and constant trees re-created
// through the object factory, read straight from the XML store or from a memory store nested in it
// (as the editor's kept window state is). The first byte picks the write mode and the route.
#include "FunctionTreeChecks.h"

#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/CXmlDataObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
template <class T> void ReadAndCheck(const Pellix::Serialization::IReadDataStream& stream, int mode)
{
	T* read = nullptr;
	Pellix::Math::ReadTypedPointer(stream, "value", read);
	const std::unique_ptr<T> object(read);
	if (object)
		PellixFuzz::CheckTree(*object, mode);
}

void ReadEveryKind(const Pellix::Serialization::IReadDataStream& stream, int mode)
{
	ReadAndCheck<Pellix::Math::IFunction>(stream, mode);
	ReadAndCheck<Pellix::Math::IBinaryFunction>(stream, mode);
	ReadAndCheck<Pellix::Math::IConstant>(stream, mode);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	if (size < 2)
		return 0;
	const int mode = data[0] % 3;
	const bool nestedStore = (data[0] & 4) != 0;
	Pellix::Serialization::CXmlDataObject document("root", mode);
	if (!document.LoadFromText(reinterpret_cast<const char*>(data + 1), size - 1))
		return 0;
	if (nestedStore)
	{
		Pellix::Serialization::CMemDataObject store;
		store.DeSerialize(document);
		ReadEveryKind(store, mode);
	}
	else
	{
		ReadEveryKind(document, mode);
	}
	return 0;
}
