/*
 * Tests the runtime registry that creates objects by a (class id, interface id) key, and the
 * CDynamicObject that holds members under id strings. CSquare is registered once, at load, by the
 * namespace-scope g_SquareRegistration, so every test here sees the same registry. The tests check
 * which keys exist and how ids are matched, that a duplicate key keeps its first factory, and what
 * each TObjectFactory accepts when called directly. CMarkerFactory answers with heap ints, which
 * TakeMarker reads and frees, so a test can see which factory served a key. The CDynamicObject
 * tests use CCounted to count destructions of owned and borrowed members.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Pellix/Core/TOwnership.h"
#include "Pellix/Runtime/CDynamicObject.h"
#include "Pellix/Runtime/CObjectsFactory.h"
#include "Pellix/Runtime/TObjectFactory.h"
#include "Pellix/Serialization/CDataBuffer.h"

using namespace Pellix::Runtime;

namespace
{
class IShape
{
public:
	static const char* GetInterfaceID() { return "{7A0C5D1E-0000-4000-8000-00000000A001}"; }
	virtual int GetCorners() const = 0;
	virtual ~IShape() = default;
};

class IColoured
{
public:
	static const char* GetInterfaceID() { return "{7A0C5D1E-0000-4000-8000-00000000A002}"; }
	virtual ~IColoured() = default;
};

// Implements both interfaces, but g_SquareRegistration makes it creatable only under its own id
// and as IShape.
class CSquare : public virtual IShape, public virtual IColoured
{
public:
	static const char* GetStaticClassID() { return "{7A0C5D1E-0000-4000-8000-00000000C001}"; }
	int GetCorners() const override { return 4; }
};

// Registered the way every creatable class of the library is: at load, under both keys.
const TClassRegistration<CSquare, IShape> g_SquareRegistration;

// A factory that answers every request with a marker object, to see which factory a key reaches.
class CMarkerFactory : public IObjectFactory
{
public:
	explicit CMarkerFactory(int marker) : m_Marker(marker) {}
	// Ignores both ids and returns a new int holding the marker, which the caller owns and frees.
	void* Create(const char*, const char*) override { return new int(m_Marker); }
	// The one-id request is forwarded as the (id, id) pair, so both forms reach the same answer.
	void* Create(const char* classID) override { return Create(classID, classID); }

private:
	int m_Marker;
};

// Takes ownership of the created object and frees it on return; a null result reads as -1, so a
// missing key fails the comparison instead of crashing.
int TakeMarker(void* object)
{
	std::unique_ptr<int> marker(static_cast<int*>(object));
	return marker ? *marker : -1;
}
} // namespace

TEST(ObjectsFactory, StartUpRegistrationCreatesTheClassUnderItsOwnIdAndItsInterfaceOnly)
{
	// CreateObject returns void*, and this cast holds only because the (class id, class id) key
	// yields a CSquare pointer.
	std::unique_ptr<CSquare> square(static_cast<CSquare*>(CreateObject(CSquare::GetStaticClassID(), CSquare::GetStaticClassID())));
	ASSERT_NE(square, nullptr);
	EXPECT_EQ(square->GetCorners(), 4);

	// The void* must already point at the IShape subobject; with virtual bases that address need
	// not equal the CSquare address, so a cast through CSquare* would not give the same pointer.
	std::unique_ptr<IShape> shape(static_cast<IShape*>(CreateObject(CSquare::GetStaticClassID(), IShape::GetInterfaceID())));
	ASSERT_NE(shape, nullptr);
	EXPECT_EQ(shape->GetCorners(), 4);

	// The class implements IColoured, but it was never registered as one.
	EXPECT_EQ(CreateObject(CSquare::GetStaticClassID(), IColoured::GetInterfaceID()), nullptr);
	// The registry's own-id creation is the (id, id) pair.
	std::unique_ptr<CSquare> own(static_cast<CSquare*>(CObjectsFactory::Instance().Create(CSquare::GetStaticClassID())));
	EXPECT_NE(own, nullptr);
}

TEST(ObjectsFactory, IdsAreComparedByteForByte)
{
	const struct
	{
		const char* classID;
		const char* interfaceID;
	} cases[] = {
		{"{7a0c5d1e-0000-4000-8000-00000000c001}", "{7A0C5D1E-0000-4000-8000-00000000A001}"},
		{"{7A0C5D1E-0000-4000-8000-00000000C001}", "{7a0c5d1e-0000-4000-8000-00000000a001}"},
		{"{7A0C5D1E-0000-4000-8000-00000000C001} ", "{7A0C5D1E-0000-4000-8000-00000000A001}"},
		{"{7A0C5D1E-0000-4000-8000-00000000C001}", nullptr},
		{nullptr, "{7A0C5D1E-0000-4000-8000-00000000A001}"},
		{"{333790A5-1B99-4191-9302-B44A3503D4E4}", "{333790A5-1B99-4191-9302-B44A3503D4E4}"},
	};
	// The cases cover a lowercase class id, a lowercase interface id, a trailing space, a null on
	// either side, and CDynamicObject's class id paired with itself (see
	// ReportsItsTypeInformation), which has no factory under that pair.
	for (const auto& c : cases)
	{
		// A null id is printed as "null" because std::string cannot be built from a null char
		// pointer.
		SCOPED_TRACE(std::string(c.classID ? c.classID : "null") + " / " + (c.interfaceID ? c.interfaceID : "null"));
		EXPECT_EQ(CreateObject(c.classID, c.interfaceID), nullptr);
	}
}

TEST(ObjectsFactory, ASecondRegistrationOfAKeyIsRefusedAndTheFirstFactoryStays)
{
	// Kept static so the pointers handed to the registry stay valid after the test returns, since
	// the registry keeps the key it accepted.
	static CMarkerFactory first(1);
	static CMarkerFactory second(2);
	const char* id = "{7A0C5D1E-0000-4000-8000-00000000D001}";
	EXPECT_TRUE(RegisterFactory(id, id, &first));
	EXPECT_FALSE(RegisterFactory(id, id, &second));
	// Marker 1 shows that the refused second factory did not replace the first one.
	EXPECT_EQ(TakeMarker(CreateObject(id, id)), 1);

	// A null and an empty interface id build the same key (the class id and "-").
	EXPECT_TRUE(RegisterFactory(id, "", &first));
	// Refused because a null interface id builds the same key as the empty one registered just
	// before.
	EXPECT_FALSE(RegisterFactory(id, nullptr, &second));
	EXPECT_EQ(TakeMarker(CreateObject(id, nullptr)), 1);
}

TEST(ObjectsFactory, TheFactoryChecksBothIdsAgainAndServesOwnIdCreationOnlyForItsClass)
{
	TObjectFactory<CSquare, IShape>& asShape = TObjectFactory<CSquare, IShape>::Instance();
	// The factory checks the interface id itself, so a direct call still refuses IColoured.
	EXPECT_EQ(asShape.Create(CSquare::GetStaticClassID(), IColoured::GetInterfaceID()), nullptr);
	// Own-id creation is served only by the factory whose interface is the class itself, which is
	// not the case for the <CSquare, IShape> factory.
	EXPECT_EQ(asShape.Create(CSquare::GetStaticClassID()), nullptr);
	std::unique_ptr<IShape> shape(static_cast<IShape*>(asShape.Create(CSquare::GetStaticClassID(), IShape::GetInterfaceID())));
	EXPECT_NE(shape, nullptr);

	TObjectFactory<CSquare>& asItself = TObjectFactory<CSquare>::Instance();
	std::unique_ptr<CSquare> square(static_cast<CSquare*>(asItself.Create(CSquare::GetStaticClassID())));
	EXPECT_NE(square, nullptr);
}

TEST(ObjectsFactory, DataBufferIsCreatableOnlyUnderItsOwnId)
{
	using Pellix::Serialization::CDataBuffer;
	const char* id = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
	std::unique_ptr<CDataBuffer> buffer(static_cast<CDataBuffer*>(CreateObject(id, id)));
	ASSERT_NE(buffer, nullptr);
	// The created object reports the same id it was created under.
	EXPECT_STREQ(buffer->GetClassID(), id);
	int value = 7;
	// A new buffer holds no value, so the getter fails and leaves the target at 7.
	EXPECT_FALSE(buffer->GetInt(value));
	EXPECT_EQ(value, 7);

	// No factory serves the buffer under this second id.
	EXPECT_EQ(CreateObject(id, "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"), nullptr);
}

namespace
{
class CCounted
{
public:
	// Keeps a reference to the caller's counter, which must outlive every instance.
	explicit CCounted(int& destroyed) : m_Destroyed(destroyed) {}
	~CCounted() { ++m_Destroyed; }

private:
	int& m_Destroyed;
};
} // namespace

TEST(DynamicObject, ADuplicateMemberIsRefusedAndItsHolderDestroyedAtOnce)
{
	using Pellix::Core::TOwnership;
	int destroyed = 0;
	CCounted* first = new CCounted(destroyed);
	CCounted borrowed(destroyed);
	{
		CDynamicObject object;
		// The default holder owns the pointer, as the final count of 2 shows.
		EXPECT_TRUE(object.AddMember(new TOwnership<CCounted>(first), "{A}"));
		// A second member under "{A}" is refused, and the refused holder destroys its object at
		// once, which raises the count to 1.
		EXPECT_FALSE(object.AddMember(new TOwnership<CCounted>(new CCounted(destroyed)), "{A}"));
		EXPECT_EQ(destroyed, 1);
		EXPECT_EQ(object.GetInterface("{A}"), first);

		// A kBorrowed holder gives the object access but not ownership, so borrowed survives the
		// object's scope.
		EXPECT_TRUE(object.AddMember(new TOwnership<CCounted>(&borrowed, TOwnership<CCounted>::kBorrowed), "{B}"));
		const CDynamicObject& constObject = object;
		EXPECT_EQ(constObject.GetInterface("{B}"), &borrowed);
		// Member ids match case-sensitively, so "{a}" does not find "{A}".
		EXPECT_EQ(object.GetInterface("{a}"), nullptr);
		EXPECT_EQ(constObject.GetInterface("{C}"), nullptr);
	}
	// The owned member went with the object; the borrowed one is still alive.
	EXPECT_EQ(destroyed, 2);
}

TEST(DynamicObject, ReportsItsTypeInformation)
{
	CDynamicObject object;
	const IRTTypeInfo& info = object.GetTypeInfo();
	EXPECT_STREQ(info.GetName(), "CDynamicObject");
	EXPECT_STREQ(info.GetClassID(), "{333790A5-1B99-4191-9302-B44A3503D4E4}");
	// A temporary's type info has the same address, so the info is one shared instance, not one
	// per object.
	EXPECT_EQ(&info, &CDynamicObject().GetTypeInfo());
}
