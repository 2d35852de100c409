/*
 * Checks the runtime object registry against a table of creatable classes. Each row, built by Row
 * or OwnRow, pairs a class id with the interface id it is also made under, plus capture-free
 * lambdas that cast the created void* back to the exact type so its class id can be read and it
 * can be deleted through that type. The first test derives the expected "class-interface" keys
 * from the table, compares them with what the registry's ForEach reports, then checks that
 * registering a held key again fails. The second test creates every class under its own id and its
 * interface, and expects null for every other interface id.
 */
#include "Pellix/Audio/DSP/Algorithm/CBiquadFrequencyResponse.h"
#include "Pellix/Audio/Plugin/CMIDICCSetting.h"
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
#include "Pellix/Math/CSweptCurvesFunction.h"
#include "Pellix/Math/CSweptValues.h"
#include "Pellix/Math/TBinaryFunction.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/Math/TFunctionsOperation.h"
#include "Pellix/Runtime/CObjectsFactory.h"
#include "Pellix/Serialization/CDataBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace Math = Pellix::Math;
namespace DSP = Pellix::Audio::DSP;
namespace Plugin = Pellix::Audio::Plugin;
namespace FL = Pellix::Math::FunctionsLibrary;

// Every interface id the second test tries; for each row, all of them except the row's own
// interface must fail to create anything.
const char* const kInterfaceIDs[] = {"{EC7456EE-AA8C-421c-B49E-3E5CA6519665}",
                                     "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}",
                                     "{EAD44198-7EE3-4880-BC12-476597EF40AA}"};

// One creatable class as stored documents name it: its id, the interface it is also created as
// (null for none), and how to look at and delete what the registry makes under each key.
struct SClassRow
{
	// Braced id text; the second test requires 38 characters, which the key filter in the first
	// test relies on.
	const char* classID;
	const char* interfaceID;
	// Reads the class id through the concrete type, because the object came from the registry as
	// void* under the class's own key.
	const char* (*classIDOfClass)(void*);
	// Deletes through the concrete type, so the matching destructor runs for an object created
	// under the class key.
	void (*deleteClass)(void*);
	// Same reading, but through the interface type, for an object created under the interface key;
	// null in OwnRow rows.
	const char* (*classIDOfInterface)(void*);
	void (*deleteInterface)(void*);
};

// Capture-free lambdas convert to plain function pointers, which lets the table be a constant
// array. The interface id is taken from I::GetInterfaceID(), so the second key is classID + "-" +
// that id.
template <class C, class I> SClassRow Row(const char* classID)
{
	return SClassRow{classID,
	                 I::GetInterfaceID(),
	                 [](void* object) { return static_cast<C*>(object)->GetClassID(); },
	                 [](void* object) { delete static_cast<C*>(object); },
	                 [](void* object) { return static_cast<I*>(object)->GetClassID(); },
	                 [](void* object) { delete static_cast<I*>(object); }};
}

// For classes created only under their own id: the null interface id makes both tests skip the
// interface key, and the second test then expects null for all three kInterfaceIDs.
template <class C> SClassRow OwnRow(const char* classID)
{
	return SClassRow{classID,
	                 nullptr,
	                 [](void* object) { return static_cast<C*>(object)->GetClassID(); },
	                 [](void* object) { delete static_cast<C*>(object); },
	                 nullptr,
	                 nullptr};
}

// 68 rows, of which 2 use OwnRow. That gives 66 × 2 + 2 × 1 = 134 keys, the numbers both tests
// assert.
const SClassRow kClasses[] = {
    Row<Math::CBinaryFunctionComposition, Math::IBinaryFunction>("{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}"),
    Row<Math::TBinaryFunction<&FL::Average>, Math::IBinaryFunction>("{9038848C-7E52-4f6e-AE4A-ED90434DA85A}"),
    Row<Math::TBinaryFunction<&FL::Max>, Math::IBinaryFunction>("{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}"),
    Row<Math::TBinaryFunction<&FL::Min>, Math::IBinaryFunction>("{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}"),
    Row<Math::TBinaryFunction<&FL::Sum>, Math::IBinaryFunction>("{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}"),
    Row<Math::TBinaryFunction<&FL::Difference>, Math::IBinaryFunction>(
        "{B32E9916-D75D-4a9f-B240-C07B49A87E16}"),
    Row<Math::TBinaryFunction<&FL::Product>, Math::IBinaryFunction>("{6CD1764A-CCA1-4872-B522-E5D286388A08}"),
    Row<Math::TBinaryFunction<&FL::Power>, Math::IBinaryFunction>("{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}"),
    Row<Math::TBinaryFunction<&FL::Division>, Math::IBinaryFunction>(
        "{B5669294-5F80-4c67-B405-5D4B61363532}"),
    Row<Math::TBinaryFunction<&FL::Module>, Math::IBinaryFunction>("{5300A115-1DD0-4694-B21A-6D6E1232AF8A}"),
    Row<Math::TBinaryFunction<&FL::Distance>, Math::IBinaryFunction>(
        "{9704DD1D-629D-45ea-AB62-D54657D47EC9}"),
    Row<Math::TBinaryFunction<&FL::Equality>, Math::IBinaryFunction>(
        "{63B8D979-D152-438a-87B6-B48231AA2B6E}"),
    Row<Math::TBinaryFunction<&FL::NotEqual>, Math::IBinaryFunction>(
        "{BA4B3571-18B4-41af-90BE-C43889CFB186}"),
    Row<Math::TBinaryFunction<&FL::LowerThan>, Math::IBinaryFunction>(
        "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}"),
    Row<Math::TBinaryFunction<&FL::LowerThanEqual>, Math::IBinaryFunction>(
        "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}"),
    Row<Math::TBinaryFunction<&FL::GreaterThan>, Math::IBinaryFunction>(
        "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}"),
    Row<Math::TBinaryFunction<&FL::GreaterThanEqual>, Math::IBinaryFunction>(
        "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}"),
    Row<Math::TBinaryFunction<&FL::And>, Math::IBinaryFunction>("{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}"),
    Row<Math::TBinaryFunction<&FL::Or>, Math::IBinaryFunction>("{31547569-62DE-4f2d-817B-E272ACD7E188}"),
    Row<Math::TBinaryFunction<&FL::X>, Math::IBinaryFunction>("{665E9CCB-3130-40d1-A010-CF45501EF826}"),
    Row<Math::TBinaryFunction<&FL::Y>, Math::IBinaryFunction>("{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}"),
    Row<Math::CBinaryFunctionProxy, Math::IBinaryFunction>("{3F409A8F-20F5-4531-80DA-99441215C125}"),
    Row<Math::CBinaryFunctionsCombination, Math::IBinaryFunction>("{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}"),
    Row<DSP::Algorithm::CBiquadGain, Math::IFunction>("{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}"),
    Row<DSP::Algorithm::CBiquadPhaseShift, Math::IFunction>("{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}"),
    Row<Math::CConstant, Math::IConstant>("{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}"),
    Row<Math::CConstantBinaryFunction, Math::IBinaryFunction>("{D21815E0-885C-4996-B493-90E08E953055}"),
    Row<Math::CConstantComposition, Math::IConstant>("{83F37E7C-0ABF-4083-9F35-DD6310CC0951}"),
    Row<Math::CConstantFunction, Math::IFunction>("{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}"),
    Row<Math::CConstantsCombination, Math::IConstant>("{5145420A-1DCF-449e-8AC4-0006CF96D0F2}"),
    OwnRow<Pellix::Serialization::CDataBuffer>("{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}"),
    Row<Math::TFunction<&FL::Identity>, Math::IFunction>("{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}"),
    Row<Math::TFunction<&FL::Negate>, Math::IFunction>("{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}"),
    Row<Math::TFunction<&FL::Square>, Math::IFunction>("{F31A0DDB-1670-420a-AA0B-4AED41271DBC}"),
    Row<Math::TFunction<&FL::SquareRoot>, Math::IFunction>("{9BA5267D-D300-4315-8C25-BDF46423F139}"),
    Row<Math::TFunction<&FL::Exp>, Math::IFunction>("{40211AEA-B310-4254-BE94-B7E5B99CE707}"),
    Row<Math::TFunction<&FL::Log>, Math::IFunction>("{7367BBAB-A156-48b9-A512-4F1912C56839}"),
    Row<Math::TFunction<&FL::NormExp>, Math::IFunction>("{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}"),
    Row<Math::TFunction<&FL::NormLog>, Math::IFunction>("{94E073D9-BACD-49be-B08C-A70980F5E84E}"),
    Row<Math::TFunction<&FL::NormExp1>, Math::IFunction>("{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}"),
    Row<Math::TFunction<&FL::NormLog1>, Math::IFunction>("{10DF14BD-357A-4458-905B-369AD2FD8B21}"),
    Row<Math::TFunction<&FL::NormExp2>, Math::IFunction>("{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}"),
    Row<Math::TFunction<&FL::NormLog2>, Math::IFunction>("{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}"),
    Row<Math::TFunction<&FL::NormExp3>, Math::IFunction>("{F9CA1474-22AE-400b-AFC8-D9A077738A81}"),
    Row<Math::TFunction<&FL::NormLog3>, Math::IFunction>("{7F4CF089-3DF2-40e4-83F3-736603B40160}"),
    Row<Math::TFunction<&FL::TodB>, Math::IFunction>("{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}"),
    Row<Math::TFunction<&FL::FromdB>, Math::IFunction>("{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}"),
    Row<Math::TFunction<&FL::Not>, Math::IFunction>("{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}"),
    Row<Math::TFunction<&FL::Cos>, Math::IFunction>("{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}"),
    Row<Math::TFunction<&FL::Sin>, Math::IFunction>("{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}"),
    Row<Math::TFunction<&FL::Tan>, Math::IFunction>("{4E0F4888-B561-4e5a-9563-315B667D1E18}"),
    Row<Math::TFunction<&FL::Cosh>, Math::IFunction>("{83C7C189-D7BB-4b92-899F-892D82545E44}"),
    Row<Math::TFunction<&FL::Sinh>, Math::IFunction>("{07429AE8-D018-4df8-B2F3-C9534773818F}"),
    Row<Math::TFunction<&FL::Tanh>, Math::IFunction>("{37350F24-0D6A-43ac-BAF2-EC78838DA237}"),
    Row<Math::TFunction<&FL::Floor>, Math::IFunction>("{D40F8690-718C-4618-8C0F-0557C0DE4093}"),
    Row<Math::TFunction<&FL::Ceil>, Math::IFunction>("{BC7532AE-67AC-4498-9173-B49FBADBBCD8}"),
    Row<Math::TFunction<&FL::Round>, Math::IFunction>("{D5FB4F0A-614D-422e-877F-87FB9894ADCB}"),
    Row<Math::TFunction<&FL::Abs>, Math::IFunction>("{7D162F87-5903-4052-9DE6-1A40211A5812}"),
    Row<Math::CFunctionProxy, Math::IFunction>("{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}"),
    Row<Math::CFunctionsCombination, Math::IFunction>("{FA439331-DF20-4e00-8922-1FEEE83F9B39}"),
    Row<Math::CFunctionsComposition, Math::IFunction>("{C6B18AB7-10C4-46c3-975E-91255060ECA9}"),
    Row<Math::TFunctionsOperation<&FL::Difference>, Math::IFunction>(
        "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}"),
    Row<Math::TFunctionsOperation<&FL::Product>, Math::IFunction>("{3D5E106B-C306-476c-8817-24E755168A5C}"),
    Row<Math::TFunctionsOperation<&FL::Division>, Math::IFunction>("{41B8F3B2-540C-4c85-B874-FFA435C71129}"),
    Row<Math::TFunctionsOperation<&FL::Sum>, Math::IFunction>("{B8280134-87FF-44ae-809E-1B645160B214}"),
    OwnRow<Plugin::CMIDICCSetting>("{F6541269-6409-4db8-B203-22D1BA7AD106}"),
    Row<Math::CSweptCurvesFunction, Math::IBinaryFunction>("{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}"),
    Row<Math::CSweptValues, Math::IFunction>("{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}"),
};

// With a 38-character class id, the first 38 characters of a key are the class id itself. The
// own-class key repeats the id, e.g. "{id}-{id}".
std::string Key(const char* classID, const char* interfaceID)
{
	return std::string(classID) + "-" + interfaceID;
}
} // namespace

// Every class registers itself from its own unit while the library loads; what counts is what the
// registry holds afterwards. Keys of other classes (this executable's test doubles) are left aside.
TEST(StartUpRegistration, TheRegistryHoldsSixtyEightClassesUnder134DistinctKeys)
{
	std::set<std::string> classIDs;
	std::set<std::string> expectedKeys;
	for (const SClassRow& row : kClasses)
	{
		// A duplicate id in the table would leave this set below 68, so the assert below also
		// guards against rows copied by mistake.
		classIDs.insert(row.classID);
		expectedKeys.insert(Key(row.classID, row.classID));
		// OwnRow rows add only their own key.
		if (row.interfaceID != nullptr)
			expectedKeys.insert(Key(row.classID, row.interfaceID));
	}
	ASSERT_EQ(classIDs.size(), 68u);
	// 66 rows with an interface give two keys each, and the 2 OwnRow rows give one each: 132 + 2 =
	// 134.
	ASSERT_EQ(expectedKeys.size(), 134u);

	std::set<std::string> heldKeys;
	// The count of callbacks is kept apart from the set. A key reported twice would raise the
	// count above 134 while leaving the set equal, so the two checks together prove each key is
	// held once.
	int heldCount = 0;
	Pellix::Runtime::CObjectsFactory::Instance().ForEach(
	    [&](const char* key, Pellix::Runtime::IObjectFactory* factory)
	    {
		    const std::string text(key);
		    // Keys whose first 38 characters are not a listed class id belong to other classes and
		    // are skipped.
		    if (classIDs.count(text.substr(0, 38)) == 0)
			    return;
		    ++heldCount;
		    heldKeys.insert(text);
		    EXPECT_NE(factory, nullptr) << text;
	    });
	EXPECT_EQ(heldCount, 134);
	EXPECT_EQ(heldKeys, expectedKeys);

	// A second registration of a held key is refused and the first factory stays.
	for (const SClassRow& row : kClasses)
	{
		// A null factory is offered for a held key. The refusal, followed by a successful creation
		// under the same key, shows the factory registered first is still in place.
		EXPECT_FALSE(Pellix::Runtime::RegisterFactory(row.classID, row.classID, nullptr)) << row.classID;
		void* object = Pellix::Runtime::CreateObject(row.classID, row.classID);
		ASSERT_NE(object, nullptr) << row.classID;
		// The object was made under the class key, so it is deleted through the class type.
		row.deleteClass(object);
	}
}

TEST(StartUpRegistration, EveryClassIsCreatedUnderItsOwnIdAndItsInterfaceAndUnderNoOther)
{
	std::set<std::string> ids;
	for (const SClassRow& row : kClasses)
	{
		SCOPED_TRACE(row.classID);
		// The length the substr(0, 38) filter in the first test depends on.
		EXPECT_EQ(std::strlen(row.classID), 38u);
		ids.insert(row.classID);

		void* asClass = Pellix::Runtime::CreateObject(row.classID, row.classID);
		ASSERT_NE(asClass, nullptr);
		// The created object must report the id it was requested under, not merely be non-null.
		EXPECT_STREQ(row.classIDOfClass(asClass), row.classID);
		row.deleteClass(asClass);

		if (row.interfaceID != nullptr)
		{
			void* asInterface = Pellix::Runtime::CreateObject(row.classID, row.interfaceID);
			ASSERT_NE(asInterface, nullptr);
			// Read through the interface type, since the registry hands out the interface-typed
			// object for this key.
			EXPECT_STREQ(row.classIDOfInterface(asInterface), row.classID);
			row.deleteInterface(asInterface);
		}
		for (const char* other : kInterfaceIDs)
		{
			// OwnRow rows have no interface, so every id in kInterfaceIDs must fail for them;
			// other rows skip only their own interface.
			if (row.interfaceID == nullptr || std::strcmp(other, row.interfaceID) != 0)
			{
				EXPECT_EQ(Pellix::Runtime::CreateObject(row.classID, other), nullptr) << other;
			}
		}
	}
	// Repeats the distinct-id count so this test also stands on its own.
	EXPECT_EQ(ids.size(), 68u);

	// Ids that report themselves but are never registered.
	const char* const unregistered[] = {"{333790A5-1B99-4191-9302-B44A3503D4E4}",
	                                    "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}"};
	// Creation under an id with no registered factory returns null rather than failing some other
	// way.
	for (const char* id : unregistered)
		EXPECT_EQ(Pellix::Runtime::CreateObject(id, id), nullptr) << id;
}
