/*
 * Tests how skin commands find named objects in a dynamic-objects dictionary by interface id, and
 * how texts reach the system opener. Each test fills a CDynamicObjectsDictionary that reports to a
 * CMemMessageLog. FindDynamicObject and the connect commands look names up in it, and LogText
 * drains the log so each check sees only the messages of its own step. Every member MakeObject
 * adds points at g_Member, so a successful lookup can be compared with that address. The opener
 * tests swap in a recording handler through SRecordedOpener for the life of one test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Pellix/Core/TOwnership.h"
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/Runtime/CDynamicObject.h"
#include "Pellix/Runtime/CDynamicObjectsDictionary.h"
#include "Pellix/SkinEngine/COpenUrlFunctionWrapperCommand.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Pellix/SkinEngine/TConnectCommand.h"
#include "Pellix/System/OpenWithSystem.h"

using namespace Pellix;
using CoreUtilities::CMemMessageLog;
using Runtime::CDynamicObject;
using Runtime::CDynamicObjectsDictionary;
using SkinEngine::FindDynamicObject;

namespace
{
// Joins the messages one per line as their numeric type, a space and their text, so a type 0
// message "x" gives "0 x". It then clears the log so the next call starts empty.
std::string LogText(CMemMessageLog& log)
{
	std::string text;
	for (int i = 0; i < log.GetMessagesCount(); ++i)
		text += (text.empty() ? "" : "\n") + std::to_string(log.GetMessageAt(i).GetType()) + " " +
		        log.GetMessageAt(i).GetText();
	log.Clear();
	return text;
}

// Only its address matters: every member built by MakeObject borrows it, so any found member
// equals &g_Member.
char g_Member;

// An object that answers exactly the given interface ids, each with the same member.
CDynamicObject* MakeObject(const std::vector<const char*>& interfaceIds)
{
	CDynamicObject* object = new CDynamicObject();
	for (const char* id : interfaceIds)
		object->AddMember(new Core::TOwnership<char>(&g_Member, Core::TOwnership<char>::kBorrowed), id);
	return object;
}

// Fixes the interface type so that one plain function pointer per kind can call FindDynamicObject.
// The true asks for failures to be written to the dictionary's log.
template <class I> const void* Find(Runtime::ISkinDynamicObjectsDictionary& objects, const char* id)
{
	return FindDynamicObject<I>(objects, id, true);
}

// One row of the lookup test: the word the log uses for the kind, the id the test expects, the id
// the code reports for the interface, and a finder bound to that interface.
struct SKind
{
	const char* word;
	const char* interfaceId;
	const char* codeInterfaceId;
	const void* (*find)(Runtime::ISkinDynamicObjectsDictionary&, const char*);
	// The read-only kind every object of a writable kind answers as well; null for the others.
	const char* readOnlyId;
};

template <class I> SKind Kind(const char* word, const char* interfaceId, const char* readOnlyId)
{
	// The code's id comes from GetDynamicInterfaceID<I>(). The test compares it with the written
	// id, so the two tables cannot drift apart unnoticed.
	return SKind{word, interfaceId, SkinEngine::GetDynamicInterfaceID<I>(), &Find<I>, readOnlyId};
}
} // namespace

TEST(FindDynamicObject, EveryKindFindsItsObjectsAndNamesWrongKindsAndMissingIds)
{
	using namespace DataModel;
	const char* readOnlyParam = "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}";
	const char* readOnlyCurve = "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}";
	const char* readOnlySurface = "{72BCFC64-1048-4321-BA13-3A56808BD2F3}";
	const char* readOnlyString = "{30196F3F-B5D5-4571-930A-83D3F0E32D16}";
	const char* readOnlyCollection = "{678763D0-382C-4946-A1B9-5F13ACD72127}";
	// The first five kinds are writable and each names its read-only partner id. The other seven
	// have no partner.
	const SKind kinds[] = {
	    Kind<ICaptureParam>("parameter", "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}", readOnlyParam),
	    Kind<ICaptureCurve>("curve", "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}", readOnlyCurve),
	    Kind<ICaptureSurface>("surface", "{98B642F9-935C-4f63-94FD-66A23E6E11B2}", readOnlySurface),
	    Kind<ICaptureString>("string", "{1D41C51D-D802-4836-BFC9-14D33EDE6974}", readOnlyString),
	    Kind<ICollection>("collection", "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}", readOnlyCollection),
	    Kind<IConstCaptureParam>("read only parameter", readOnlyParam, nullptr),
	    Kind<IConstCaptureCurve>("read only curve", readOnlyCurve, nullptr),
	    Kind<IConstCaptureSurface>("read only surface", readOnlySurface, nullptr),
	    Kind<IConstCaptureString>("read only string", readOnlyString, nullptr),
	    Kind<IConstCollection>("read only collection", readOnlyCollection, nullptr),
	    Kind<Objects::IConstParamInfo>("parameter info", "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}", nullptr),
	    Kind<Objects::IConstAction>("action", "{4C631B07-8FDD-4987-9124-736B79C0F3E0}", nullptr),
	};
	for (const SKind& kind : kinds)
	{
		SCOPED_TRACE(kind.word);
		EXPECT_STREQ(kind.codeInterfaceId, kind.interfaceId);
		CMemMessageLog log;
		CDynamicObjectsDictionary objects(&log);
		const bool writable = kind.readOnlyId != nullptr;
		// "own" answers the kind's id, and for a writable kind the read-only id too, so every kind
		// must find it.
		objects.Add(
		    "own",
		    writable ? MakeObject({kind.interfaceId, kind.readOnlyId}) : MakeObject({kind.interfaceId}), 1);
		// Writable kinds: an object registered read-only only; read-only kinds: a writable one.
		objects.Add("partner",
		            writable ? MakeObject({kind.readOnlyId}) : MakeObject({"{writable}", kind.interfaceId}),
		            1);
		objects.Add("other", MakeObject({"{something else}"}), 1);

		EXPECT_EQ(kind.find(objects, "own"), &g_Member);
		// A writable lookup refuses an object that answers only the read-only id. A read-only
		// lookup accepts an object that answers its id among others.
		EXPECT_EQ(kind.find(objects, "partner"), writable ? nullptr : &g_Member);
		EXPECT_EQ(kind.find(objects, "other"), nullptr);
		EXPECT_EQ(kind.find(objects, "missing"), nullptr);
		// Names are matched case-sensitively, so "Own" counts as a missing object, not a wrong
		// type.
		EXPECT_EQ(kind.find(objects, "Own"), nullptr);
		const std::string wrong = std::string(": Unknown ") + kind.word + " identifier (wrong object type).";
		// A wrong-type message names the kind and a missing-object message does not. For a
		// read-only kind "partner" is found, so only "other" and the two missing names are logged.
		EXPECT_EQ(LogText(log), (writable ? "0 partner" + wrong + "\n" : std::string()) + "0 other" + wrong +
		                            "\n0 missing: Unknown identifier (object does not exist)."
		                            "\n0 Own: Unknown identifier (object does not exist).");

		// Without the report flag, or without a log, nothing is written and the answers stay.
		EXPECT_EQ(FindDynamicObject<Objects::IConstAction>(objects, "missing", false), nullptr);
		EXPECT_EQ(LogText(log), "");
		// With the log detached, the lookup still answers null, and the earlier log receives
		// nothing.
		objects.SetMessageLog(nullptr);
		EXPECT_EQ(kind.find(objects, "other"), nullptr);
		EXPECT_EQ(LogText(log), "");
	}
}

TEST(ConnectCommands, RunTheMemberOnlyWithAnObjectOfTheWantedKind)
{
	CMemMessageLog log;
	CDynamicObjectsDictionary objects(&log);
	DataModel::Objects::CCaptureParam gain;
	CDynamicObject* entry = new CDynamicObject();
	// The entry answers only the read-only parameter id, so a command asking for the writable
	// ICaptureParam must find the wrong type.
	entry->AddMember(new Core::TOwnership<DataModel::IConstCaptureParam>(&gain, 0),
	                 DataModel::IConstCaptureParam::GetInterfaceID());
	objects.Add("gain", entry, 1);

	// Records which member ran, and how, so the test can check the order of calls and that refused
	// commands call nothing.
	struct STarget
	{
		std::vector<std::string> calls;
		void ByPointer(const DataModel::IConstCaptureParam* p) { calls.push_back(p ? "pointer" : "null"); }
		void ByReference(const DataModel::IConstCaptureParam&) { calls.push_back("reference"); }
		void WithId(const char* id, const DataModel::IConstCaptureParam&)
		{
			calls.push_back(std::string("id ") + id);
		}
	} target;
	typedef DataModel::IConstCaptureParam P;
	SkinEngine::TConnectCommand<STarget, P> byPointer(&objects, &target, &STarget::ByPointer, "gain");
	SkinEngine::TConnectByRefCommand<STarget, P> byReference(&objects, &target, &STarget::ByReference,
	                                                         "gain");
	SkinEngine::TConnectByRefWithIdCommand<STarget, P> withId(&objects, &target, &STarget::WithId, "gain");
	// The trailing space makes this a different name, which the dictionary does not hold.
	SkinEngine::TConnectCommand<STarget, P> missing(&objects, &target, &STarget::ByPointer, "gain ");
	// Its member is null: the test expects Execute to return false on the wrong type and to record
	// no call.
	SkinEngine::TConnectCommand<STarget, DataModel::ICaptureParam, const DataModel::ICaptureParam*> wrong(
	    &objects, &target, nullptr, "gain");
	EXPECT_TRUE(byPointer.Execute());
	EXPECT_TRUE(byReference.Execute());
	EXPECT_TRUE(withId.Execute());
	EXPECT_FALSE(missing.Execute());
	EXPECT_FALSE(wrong.Execute());
	// Only the three commands that found an object of their kind ran their members, in the order
	// they were executed.
	EXPECT_EQ(target.calls, (std::vector<std::string>{"pointer", "reference", "id gain"}));
	// The messages follow the order of Execute: first the missing name with its trailing space,
	// then the wrong type.
	EXPECT_EQ(LogText(log), "0 gain : Unknown identifier (object does not exist).\n"
	                        "0 gain: Unknown parameter identifier (wrong object type).");
}

namespace
{
std::vector<std::string> g_Opened;
// Stands in for the system opener: it records each text and reports success.
bool RecordOpen(const char* text)
{
	g_Opened.push_back(text);
	return true;
}

// Installs the recording opener for one test; nothing is ever launched.
struct SRecordedOpener
{
	SRecordedOpener()
	{
		g_Opened.clear();
		previous = System::SetOpenWithSystemHandler(&RecordOpen);
	}
	// Puts back whichever handler was installed before, so later tests see the opener they had.
	~SRecordedOpener() { System::SetOpenWithSystemHandler(previous); }
	System::TOpenWithSystemHandler previous;
};
} // namespace

TEST(OpenUrlCommand, OpensTheCurrentTextOfItsStringOnlyWhileConnected)
{
	SRecordedOpener opener;
	COpenUrlFunctionWrapperCommand command;
	// Not yet connected, so this call opens nothing.
	command.Execute();
	DataModel::Objects::CCaptureString url;
	url.SetValue("https://example.org/a b;c");
	command.Connect(url);
	command.Execute();
	url.SetValue("/tmp/manual.pdf");
	// The text is read at each Execute, not at Connect, so the changed value is what gets opened.
	command.Execute();
	command.Disconnect();
	// After Disconnect nothing is opened, so exactly two texts are recorded.
	command.Execute();
	EXPECT_EQ(g_Opened, (std::vector<std::string>{"https://example.org/a b;c", "/tmp/manual.pdf"}));
}

TEST(OpenWithSystem, RefusesEmptyTextsAndTextsTheOpenerWouldTakeForOptions)
{
	SRecordedOpener opener;
	// Null, empty and dash-led texts are refused before the handler is reached, so none of them is
	// recorded.
	EXPECT_FALSE(System::OpenWithSystem(nullptr));
	EXPECT_FALSE(System::OpenWithSystem(""));
	EXPECT_FALSE(System::OpenWithSystem("--help"));
	// Quotes, ampersands and dollar signs pass to the handler unchanged.
	EXPECT_TRUE(System::OpenWithSystem("file name with 'quotes' & $(signs)"));
	EXPECT_EQ(g_Opened, (std::vector<std::string>{"file name with 'quotes' & $(signs)"}));
}
