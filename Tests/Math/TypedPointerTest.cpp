/*
 * Checks that typed pointers carry whole trees of functions, binary functions and constants
 * through a memory store and through XML stores in three modes, and come back evaluating the same.
 * Three builders make nested trees that cover every holder class, a null slot and factory-made
 * library entries. RoundTrip writes one tree, moves the store through its saved form, and hands
 * the reader's result to a unique_ptr. The other tests open the written record with inspectors to
 * check the null flag and the empty content of library functions, and check that the reader
 * refuses mismatched or incomplete records.
 */
#include "FunctionTestSupport.h"

#include "Pellix/Math/CBinaryFunctionComposition.h"
#include "Pellix/Math/CBinaryFunctionProxy.h"
#include "Pellix/Math/CBinaryFunctionsCombination.h"
#include "Pellix/Math/CConstant.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/CConstantComposition.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Math/CConstantsCombination.h"
#include "Pellix/Math/CFunctionProxy.h"
#include "Pellix/Math/CFunctionsCombination.h"
#include "Pellix/Math/CFunctionsComposition.h"
#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/Math/TFunctionsOperation.h"
#include "Pellix/Math/TypedPointerIO.h"
#include "Pellix/Runtime/CObjectsFactory.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/CXmlDataObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace
{

namespace Math = Pellix::Math;
namespace FL = Pellix::Math::FunctionsLibrary;
using Pellix::Serialization::CMemDataObject;
using Pellix::Serialization::CXmlDataObject;
using Pellix::Serialization::IReadDataStream;
using Pellix::Serialization::IWriteDataStream;

// Every holder class of one variable, nested, with a null entry and a FromdB (which has no shared
// instance).
std::unique_ptr<Math::IFunction> MakeFunctionTree()
{
	// Slot 1 is never set, so the round trip must also carry an empty entry inside the
	// composition.
	auto* composition = new Math::CFunctionsComposition(3, 1);
	composition->SetFunction(0, Math::GetSquareFunction()->Clone());
	composition->SetFunction(2, new Math::CFunctionProxy(Math::GetNegateFunction()->Clone(), 1));
	auto* product = new Math::CFunctionsProduct(3, 1);
	product->SetFunction(0, new Math::CConstantFunction(2.5f));
	product->SetFunction(1, Math::GetIdentityFunction()->Clone());
	auto* difference = new Math::CFunctionsDifference(2, 1);
	difference->SetFunction(0, product);
	difference->SetFunction(
	    1, static_cast<Math::IFunction*>(Pellix::Runtime::CreateObject(
	           Math::TFunction<&FL::FromdB>::GetStaticClassID(), Math::IFunction::GetInterfaceID())));
	return std::make_unique<Math::CFunctionsCombination>(composition, difference,
	                                                     Math::GetSumFunction()->Clone(), 1);
}

std::unique_ptr<Math::IBinaryFunction> MakeBinaryTree()
{
	auto* inner = new Math::CBinaryFunctionsCombination(Math::GetXFunction()->Clone(),
	                                                    new Math::CConstantBinaryFunction(-1.5f),
	                                                    Math::GetMaxFunction()->Clone(), 1);
	auto* composition = new Math::CBinaryFunctionComposition(Math::GetAbsFunction()->Clone(), inner, 1);
	return std::make_unique<Math::CBinaryFunctionsCombination>(
	    composition, new Math::CBinaryFunctionProxy(Math::GetYFunction()->Clone(), 1),
	    static_cast<Math::IBinaryFunction*>(Pellix::Runtime::CreateObject(
	        Math::TBinaryFunction<&FL::Module>::GetStaticClassID(), Math::IBinaryFunction::GetInterfaceID())),
	    1);
}

// The expected value is sqrt(16) = 4 minus 3, which gives the 1.0f checked after every round trip.
std::unique_ptr<Math::IConstant> MakeConstantTree()
{
	auto* composition = new Math::CConstantComposition(Math::GetSquareRootFunction()->Clone(),
	                                                   new Math::CConstant(16.0f), true);
	return std::make_unique<Math::CConstantsCombination>(composition, new Math::CConstant(3.0f),
	                                                     Math::GetDifferenceFunction()->Clone(), true);
}

// Writes the object as a typed pointer named "value" into a fresh store of the given kind, moves the
// store through its saved form where it has one, and reads it back.
template <class T> bool RoundTrip(const std::string& store, const T* object, std::unique_ptr<T>& read)
{
	// result stays null unless ReadTypedPointer fills it, so read is reset to null on a failed
	// read.
	T* result = nullptr;
	bool ok = false;
	if (store == "memory")
	{
		CMemDataObject written;
		// The EXPECT checks let the copy and reread steps still run after a failure, so the final
		// read reports the real outcome.
		EXPECT_TRUE(Math::WriteTypedPointer(written, "value", object));
		CMemDataObject copy;
		EXPECT_TRUE(written.Serialize(copy));
		CMemDataObject reread;
		EXPECT_TRUE(reread.DeSerialize(copy));
		ok = Math::ReadTypedPointer(reread, "value", result);
	}
	else
	{
		// The XML mode is the digit at the end of the store name: "xml mode 2" gives '2' - '0' =
		// 2.
		const int mode = store.back() - '0';
		CXmlDataObject written("root", mode);
		EXPECT_TRUE(Math::WriteTypedPointer(written, "value", object));
		char* text = nullptr;
		EXPECT_TRUE(written.SaveToText(text));
		// owned releases the saved text with delete[] when this block ends, after LoadFromText has
		// used it.
		std::unique_ptr<char[]> owned(text);
		// The reading store is built with another root name, so reading does not depend on the
		// root name the writer used.
		CXmlDataObject loaded("other", mode);
		EXPECT_TRUE(loaded.LoadFromText(text, 0));
		ok = Math::ReadTypedPointer(loaded, "value", result);
	}
	// read takes whatever pointer came back, even when ok is false, so nothing returned is left
	// unowned.
	read.reset(result);
	return ok;
}

// Any name other than "memory" is taken as an XML store, with its mode in the last character.
const char* const kStores[] = {"memory", "xml mode 0", "xml mode 1", "xml mode 2"};

} // namespace

TEST(TypedPointer, WholeTreesRoundTripThroughTheMemoryAndXmlStores)
{
	const auto function = MakeFunctionTree();
	const auto binary = MakeBinaryTree();
	const auto constant = MakeConstantTree();
	for (const char* store : kStores)
	{
		SCOPED_TRACE(store);
		std::unique_ptr<Math::IFunction> readFunction;
		ASSERT_TRUE(RoundTrip<Math::IFunction>(store, function.get(), readFunction));
		ASSERT_NE(readFunction, nullptr);
		EXPECT_STREQ(readFunction->GetClassID(), function->GetClassID());
		// The check is exact equality, so the read tree must compute bit for bit like the original
		// at each sample point.
		for (float x : {-2.0f, 0.5f, 1.0f, 3.0f})
			EXPECT_EQ(readFunction->Evaluate(x), function->Evaluate(x)) << x;

		std::unique_ptr<Math::IBinaryFunction> readBinary;
		ASSERT_TRUE(RoundTrip<Math::IBinaryFunction>(store, binary.get(), readBinary));
		ASSERT_NE(readBinary, nullptr);
		for (float x : {-4.0f, 0.0f, 2.0f})
			for (float y : {-1.0f, 3.0f})
				EXPECT_EQ(readBinary->Evaluate(x, y), binary->Evaluate(x, y)) << x << ", " << y;

		std::unique_ptr<Math::IConstant> readConstant;
		ASSERT_TRUE(RoundTrip<Math::IConstant>(store, constant.get(), readConstant));
		ASSERT_NE(readConstant, nullptr);
		// Only the value is checked here, not the class, since a constant's result is its whole
		// observable behaviour.
		EXPECT_EQ(readConstant->GetValue(), 1.0f);
	}
}

TEST(TypedPointer, ANullPointerIsOnlyItsFlagAndReadsBackAsNoObject)
{
	CMemDataObject store;
	// Writing nullptr alone must succeed, even with no object whose type could be recorded.
	ASSERT_TRUE(Math::WriteTypedPointer(store, "value", nullptr));
	bool isNull = false;
	bool hasMore = true;
	PellixTest::CInspector inspector(
	    [&](const IReadDataStream& record)
	    {
		    char* type = nullptr;
		    // hasMore becomes false when the record has no "type" item, which proves a null
		    // pointer stores only its flag.
		    hasMore = record.ReadString("type", type);
		    delete[] type;
		    return record.ReadBool("isNull", isNull);
	    });
	ASSERT_TRUE(store.ReadObject("value", inspector));
	EXPECT_TRUE(isNull);
	EXPECT_FALSE(hasMore);

	Math::IFunction* read = nullptr;
	// Reading a null record counts as success and gives back no object.
	EXPECT_TRUE(Math::ReadTypedPointer(store, "value", read));
	EXPECT_EQ(read, nullptr);
}

TEST(TypedPointer, LibraryFunctionsAreTheirTypeWithAnEmptyContent)
{
	std::unique_ptr<Math::IFunction> abs(Math::GetAbsFunction()->Clone());
	CMemDataObject store;
	ASSERT_TRUE(Math::WriteTypedPointer(store, "value", abs.get()));
	std::string type;
	int contentItems = -1;
	PellixTest::CInspector contentInspector(
	    [&](const IReadDataStream& content)
	    {
		    // The memory store lists its items under "ItemsCount" when it saves itself.
		    CMemDataObject listing;
		    // The content is cast to the memory store because only that class can save itself and
		    // so expose its item count.
		    const bool saved = dynamic_cast<const CMemDataObject&>(content).Serialize(listing);
		    return listing.ReadInt("ItemsCount", contentItems) && saved;
	    });
	PellixTest::CInspector inspector(
	    [&](const IReadDataStream& record)
	    {
		    char* text = nullptr;
		    const bool ok = record.ReadString("type", text);
		    type = text != nullptr ? text : "";
		    delete[] text;
		    return record.ReadObject("content", contentInspector) && ok;
	    });
	ASSERT_TRUE(store.ReadObject("value", inspector));
	// A library function's record names its class by this id text alone.
	EXPECT_EQ(type, "{7D162F87-5903-4052-9DE6-1A40211A5812}");
	// Zero items means library functions store no state of their own, only their type.
	EXPECT_EQ(contentItems, 0);

	Math::IFunction* read = nullptr;
	ASSERT_TRUE(Math::ReadTypedPointer(store, "value", read));
	std::unique_ptr<Math::IFunction> owned(read);
	// The reader builds a new object rather than handing back the shared library instance.
	EXPECT_NE(read, abs.get());
	// EXPECT_EQ on const char* compares addresses, so both objects must report the same class-id
	// string, not only equal text.
	EXPECT_EQ(read->GetClassID(), abs->GetClassID());
	EXPECT_EQ(read->Evaluate(-3.0f), 3.0f);
}

TEST(TypedPointer, ReadersRefuseClassesOfAnotherInterfaceAnotherCaseOrWithoutContent)
{
	struct SCase
	{
		const char* name;
		std::function<bool(IWriteDataStream&)> write;
	};
	// Each case writes a record under "value" that ReadTypedPointer must refuse when it reads a
	// function.
	const SCase cases[] = {
	    {"a binary function read as a function",
	     [](IWriteDataStream& s) { return Math::WriteTypedPointer(s, "value", Math::GetSumFunction()); }},
	    {"a class id in another case",
	     [](IWriteDataStream& s) {
		     // The class id is written in lower case, so the reader must match class ids
		     // case-sensitively.
		     return s.WriteObject("value",
		                          PellixTest::TypedPointerNaming("{7d162f87-5903-4052-9de6-1a40211a5812}"));
	     }},
	    {"a record without content",
	     [](IWriteDataStream& s)
	     {
		     return s.WriteObject(
		         "value", PellixTest::CRecord(
		                      [](IWriteDataStream& r)
		                      {
			                      bool ok = r.WriteBool("isNull", false);
			                      // isNull and type are both written and their results combined,
			                      // while the "content" object is left out on purpose.
			                      return r.WriteString("type", Math::CConstantFunction::s_ClassID) && ok;
		                      }));
	     }},
	    {"a constant function without its value",
	     [](IWriteDataStream& s) {
		     // The record names the constant-function class but has none of its stored value, so
		     // the object cannot be rebuilt.
		     return s.WriteObject("value",
		                          PellixTest::TypedPointerNaming(Math::CConstantFunction::s_ClassID));
	     }},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CMemDataObject store;
		ASSERT_TRUE(c.write(store));
		Math::IFunction* read = nullptr;
		// Each refused read must also leave the output pointer null, so callers never receive a
		// half-built object.
		EXPECT_FALSE(Math::ReadTypedPointer(store, "value", read));
		EXPECT_EQ(read, nullptr);
	}
}
