/*
 * Tests how a CSkinModel writes the values of its persistent objects as one "state" record inside
 * a "Preset" XML document, and how it reads such a record back. SavedText and Load pass the model
 * through Serialize and DeSerialize, and StateText builds records by hand. SStateModel registers a
 * persistent param, curve, string and fake collection. It also adds a fake link whose pause and
 * resume go into the same CEventRecorder as the collection's calls, so each test checks both the
 * restored values and the order of calls a load makes. The last test calls CollectState and
 * ApplyState directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/SkinEngine/CSkinCollection.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "SkinEngine/SkinCollectionFakes.h"
#include "SkinEngine/SkinModelFakes.h"
#include "Support/FunctionCommand.h"

using namespace Pellix;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using PellixTest::CEventRecorder;
using Serialization::CXmlDataObject;
using SkinEngine::CSkinModel;

namespace
{
// Gives an empty string when SaveToText fails, so a failed save shows up as a mismatch in the
// caller's comparison.
std::string ToText(const CXmlDataObject& document)
{
	char* text = nullptr;
	if (!document.SaveToText(text))
		return "";
	// unique_ptr<char[]> releases the filled buffer with delete[] only after the return statement
	// has copied it into the std::string.
	std::unique_ptr<char[]> owned(text);
	return text;
}

std::string SavedText(const CSkinModel& model)
{
	// The root is named "Preset", the same name Load uses, so text saved here can be loaded back
	// unchanged.
	CXmlDataObject document("Preset", 0);
	EXPECT_TRUE(model.Serialize(document));
	return ToText(document);
}

bool Load(CSkinModel& model, const std::string& text)
{
	CXmlDataObject document("Preset", 0);
	// A parse failure is flagged here, but only DeSerialize's result is returned, so a test can
	// tell a record the model refuses from text that is not XML.
	EXPECT_TRUE(document.LoadFromText(text.c_str(), text.size()));
	return model.DeSerialize(document);
}

// A "state" record; each list is given as its inner text.
std::string StateText(const std::string& version, const std::string& params, const std::string& curves,
                      const std::string& strings, const std::string& counts)
{
	// version goes in as raw text, so passing "" gives a record with no version element; the
	// surface list is always empty.
	return "<Preset><state>" + version + "<paramStates>" + params + "</paramStates><curveStates>" + curves +
	       "</curveStates><surfaceStates><surfaceCount>0</surfaceCount></surfaceStates><stringStates>" + strings +
	       "</stringStates><collectionCountStates>" + counts + "</collectionCountStates></state></Preset>";
}

// Each constant is an empty list: its count element set to 0 and no entries.
const char kNoParams[] = "<paramCount>0</paramCount>";
const char kNoCurves[] = "<curveCount>0</curveCount>";
const char kNoStrings[] = "<stringCount>0</stringCount>";
const char kNoCounts[] = "<collectionCount>0</collectionCount>";

// A model with a persistent gain (0..1, default 0.25, value 0.5), curve eq, text name and collection
// bands of 3 items, and a link that records its pauses.
struct SStateModel
{
	// Shared by the collection and link fakes, so their calls land in one log in the order the
	// model makes them.
	CEventRecorder log;
	CSkinModel model{nullptr, nullptr, nullptr};
	CCaptureParam* gain = new CCaptureParam();
	CCaptureCurve* eq = new CCaptureCurve();
	CCaptureString* name = new CCaptureString();
	// The fourth argument, 3, is the starting item count, which the saved record reports as
	// bands.count.
	PellixTest::CFakeCollection* bands = new PellixTest::CFakeCollection(log, "bands", 3);

	SStateModel()
	{
		gain->GetParamInfo().SetMax(1.0f);
		// The default 0.25 differs from the value 0.5, so a reset to the default can be told apart
		// from a kept value.
		gain->GetParamInfo().SetDefault(0.25f);
		gain->SetValue(0.5f);
		name->GetInfo().SetDefaultValue("untitled");
		model.AddCaptureParam("gain", gain, 1, 1);
		model.AddCurve("eq", eq, 1, 1);
		model.AddString("name", name, 1, 1);
		model.AddCollection("bands", bands, 1);
		for (const char* id : {"gain", "eq", "name", "bands"})
			model.MakePersistent(id, true);
		// Registered as a link to pause, so every load wraps its changes in "pause link" … "resume
		// link".
		model.AddDisconnectAndPause(new PellixTest::CFakeLink(log, "link"), 1);
	}
	~SStateModel()
	{
		// Clear runs in the body, before the members are destroyed, so fakes that record their
		// deletion still find log alive.
		model.Clear();
		log.Clear();
	}
};
} // namespace

TEST(SkinModelState, WritesTheValuesOfThePersistentObjectsAsOneRecord)
{
	SStateModel fixture;
	// With name removed, the record lists no strings (stringCount 0) while gain, eq and the bands
	// count stay.
	fixture.model.RemoveObject("name");
	fixture.eq->SetValue(Math::CConstantFunction(2.0f));
	// Version 2 record with one list per kind; the curve value carries isNull, a class id in type
	// and the function's own content, and the collection appears under the id "bands.count".
	EXPECT_EQ(SavedText(fixture.model),
	          "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><state><version>2</version>"
	          "<paramStates><paramCount>1</paramCount><param0><name>gain</name><value>0.5</value></param0>"
	          "</paramStates><curveStates><curveCount>1</curveCount><curve0><name>eq</name><value>"
	          "<isNull>0</isNull><type>{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}</type><content><value>2</value>"
	          "</content></value></curve0></curveStates><surfaceStates><surfaceCount>0</surfaceCount>"
	          "</surfaceStates><stringStates><stringCount>0</stringCount></stringStates><collectionCountStates>"
	          "<collectionCount>1</collectionCount><collection0><name>bands.count</name><value>3</value>"
	          "</collection0></collectionCountStates></state></Preset>");
}

TEST(SkinModelState, ASavedStateComesBackIntoAFreshModel)
{
	SStateModel first;
	first.gain->SetValue(0.75f);
	first.eq->SetValue(Math::CConstantFunction(-1.5f));
	first.name->SetValue("Bright");
	const std::string text = SavedText(first.model);

	SStateModel second;
	// The proxy is only here so that a load's update of it shows in the log between pause and
	// resume.
	second.model.AddParamProxy("proxy", new PellixTest::CFakeParamProxy(second.log, "proxy"), 1, 1);
	// Starting from 1 item forces the load to call SetCount with the saved 3.
	second.bands->SetCount(1);
	// Drops the entries made while building the fixture, so only the load's calls are compared.
	second.log.Clear();
	EXPECT_TRUE(Load(second.model, text));
	EXPECT_EQ(second.gain->GetValue(), 0.75f);
	EXPECT_EQ(second.eq->GetValue().Evaluate(10.0f), -1.5f);
	EXPECT_STREQ(second.name->GetValue(), "Bright");
	EXPECT_EQ(second.log.TakeLog(), "pause link, update proxy, SetCount bands3, resume link");
	// Saving the restored model gives the same text, so the round trip loses nothing.
	EXPECT_EQ(SavedText(second.model), text);

	// A disconnected model has no links or proxies left to drive.
	second.model.DisconnectObjects();
	second.log.Clear();
	EXPECT_TRUE(Load(second.model, text));
	// After DisconnectObjects the load still succeeds, but nothing is paused, updated or resized.
	EXPECT_EQ(second.log.TakeLog(), "");
}

TEST(SkinModelState, ObjectsTheStateDoesNotMentionReturnToTheirDefaultsWhileLinksArePaused)
{
	SStateModel fixture;
	fixture.eq->SetValue(Math::CConstantFunction(7.0f));
	fixture.name->SetValue("Bright");
	// Records gain each time its value-changed event fires, so a reset shows up in the log with
	// its new value.
	PellixTest::CFunctionCommand gainChanged([&fixture] { fixture.log.Record("gain", fixture.gain->GetValue()); });
	fixture.gain->GetValueChangedEvent().AddListener(gainChanged);
	ASSERT_FALSE(fixture.model.IsEnabled());

	EXPECT_TRUE(Load(fixture.model, StateText("<version>2</version>", kNoParams, kNoCurves,
	                                          "<stringCount>1</stringCount><string0><name>name</name>"
	                                          "<value>Dark</value></string0>",
	                                          kNoCounts)));
	// The record names only "name": gain goes back to its default 0.25 between pause and resume,
	// eq goes back to its default function, and bands keeps 3 because a missing count is not
	// reset.
	EXPECT_EQ(fixture.log.TakeLog(), "pause link, gain0.25, resume link");
	EXPECT_EQ(fixture.eq->GetValue().Evaluate(3.0f), fixture.eq->GetInfo().GetDefaultFunction().Evaluate(3.0f));
	EXPECT_NE(fixture.eq->GetValue().Evaluate(3.0f), 7.0f);
	EXPECT_STREQ(fixture.name->GetValue(), "Dark");
	EXPECT_EQ(fixture.bands->GetCount(), 3);
	// A successful load enables the model, which started out disabled.
	EXPECT_TRUE(fixture.model.IsEnabled());
	fixture.gain->GetValueChangedEvent().RemoveListener(&gainChanged);
}

// The values that an owner keeps elsewhere: neither saved, nor applied from a record that still names
// them, nor reset when a record does not; the objects still in the state go on as before.
TEST(SkinModelState, ObjectsLeftOutOfTheStateAreNeitherSavedNorAppliedNorReset)
{
	SStateModel fixture;
	for (const char* id : {"gain", "name", "bands"})
		fixture.model.LeaveOutOfState(id);
	fixture.name->SetValue("Bright");
	fixture.eq->SetValue(Math::CConstantFunction(7.0f));
	const std::string saved = SavedText(fixture.model);
	// None of the left-out ids appear in the saved text, while eq, still in the state, does.
	for (const char* item : {"<name>gain</name>", "<name>name</name>", "<name>bands.count</name>"})
		EXPECT_EQ(saved.find(item), std::string::npos) << item;
	EXPECT_NE(saved.find("<name>eq</name>"), std::string::npos);

	const std::string named =
	    StateText("<version>2</version>",
	              "<paramCount>1</paramCount><param0><name>gain</name><value>0.9</value></param0>", kNoCurves,
	              "<stringCount>1</stringCount><string0><name>name</name><value>Dark</value></string0>",
	              "<collectionCount>1</collectionCount><collection0><name>bands.count</name><value>5</value>"
	              "</collection0>");
	// One record names the left-out ids with other values (0.9, "Dark", 5), and the other names
	// nothing; in both cases those objects keep 0.5, "Bright" and 3.
	for (const std::string& record :
	     {named, StateText("<version>2</version>", kNoParams, kNoCurves, kNoStrings, kNoCounts)})
	{
		SCOPED_TRACE(record);
		// eq is set to 7 again on each pass, so its reset to the default, which neither record
		// prevents, can be seen every time.
		fixture.eq->SetValue(Math::CConstantFunction(7.0f));
		EXPECT_TRUE(Load(fixture.model, record));
		EXPECT_EQ(fixture.log.TakeLog(), "pause link, resume link");
		EXPECT_EQ(fixture.gain->GetValue(), 0.5f);
		EXPECT_STREQ(fixture.name->GetValue(), "Bright");
		EXPECT_EQ(fixture.bands->GetCount(), 3);
		EXPECT_NE(fixture.eq->GetValue().Evaluate(3.0f), 7.0f);
	}
}

TEST(SkinModelState, CollectionCountsNeedVersionTwoAndAreNeverNegative)
{
	// Counts apply only under version 2. A count equal to the current 3 makes no SetCount call,
	// and a negative count such as -4 is applied as 0.
	const struct
	{
		const char* version;
		const char* count;
		const char* calls;
	} cases[] = {
	    {"<version>2</version>", "5", "SetCount bands5"},
	    {"<version>1</version>", "5", ""},
	    {"", "5", ""},
	    {"<version>2</version>", "3", ""},
	    {"<version>2</version>", "-4", "SetCount bands0"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.version) + " " + c.count);
		SStateModel fixture;
		const std::string counts = std::string("<collectionCount>1</collectionCount><collection0><name>bands.count"
		                                       "</name><value>") +
		                           c.count + "</value></collection0>";
		EXPECT_TRUE(Load(fixture.model, StateText(c.version, kNoParams, kNoCurves, kNoStrings, counts)));
		// The separator is added only when the case expects a call, so an empty calls string gives
		// "pause link, resume link".
		EXPECT_EQ(fixture.log.TakeLog(), std::string("pause link") + (*c.calls ? ", " : "") + c.calls + ", resume link");
	}
}

TEST(SkinModelState, ACollectionCountFromAStateStaysWithinTheCollectionsRangeAndTheItemBound)
{
	const struct
	{
		const char* count;
		int minCount;
		int maxCount;
		int applied;
	} cases[] = {
	    {"9", 1, 5, 5}, {"0", 2, 5, 2}, {"-3", 2, 5, 2}, {"2000000000", 0, 2147483647, SkinEngine::CSkinCollection::kMaxCount},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.count);
		CEventRecorder log;
		CSkinModel model(nullptr, nullptr, nullptr);
		SkinEngine::CSkinCollection* bands = new SkinEngine::CSkinCollection("bands");
		bands->SetCountRange(c.minCount, c.maxCount);
		bands->SetItemFactory(new PellixTest::CRecordingItemFactory(log));
		model.AddCollection("bands", bands, 1);
		model.MakePersistent("bands", false);
		const std::string counts = std::string("<collectionCount>1</collectionCount><collection0><name>bands.count"
		                                       "</name><value>") +
		                           c.count + "</value></collection0>";
		EXPECT_TRUE(Load(model, StateText("<version>2</version>", kNoParams, kNoCurves, kNoStrings, counts)));
		EXPECT_EQ(bands->GetCount(), c.applied);
		// The item factory was asked for exactly as many items as the applied count, so nothing is
		// built for the clamped-off part.
		EXPECT_EQ(bands->GetItemFactory()->GetCount(), c.applied);
		model.Clear();
	}
}

TEST(SkinModelState, AReadOnlyStringIsSavedButNeverRestored)
{
	SStateModel fixture;
	CCaptureString* status = new CCaptureString();
	status->SetValue("ready");
	fixture.model.AddConstString("status", status, 1, 1);
	// A const string is still persistent, so its value "ready" is written to the record.
	fixture.model.MakePersistent("status", false);
	EXPECT_NE(SavedText(fixture.model).find("<name>status</name><value>ready</value>"), std::string::npos);

	EXPECT_TRUE(Load(fixture.model, StateText("<version>2</version>", kNoParams, kNoCurves,
	                                          "<stringCount>1</stringCount><string0><name>status</name>"
	                                          "<value>other</value></string0>",
	                                          kNoCounts)));
	// The record's "other" does not replace the value, because the string was registered as
	// read-only.
	EXPECT_STREQ(status->GetValue(), "ready");
}

// A record that cannot be read whole is not applied at all, and nothing is allocated for what a
// count promises but the record does not hold.
TEST(SkinModelState, ADamagedRecordAppliesNothing)
{
	// A gain of 0.9 would be visible if any part of a damaged record were applied.
	const std::string gain = "<paramCount>1</paramCount><param0><name>gain</name><value>0.9</value></param0>";
	const struct
	{
		const char* what;
		std::string params;
		std::string curves;
	} cases[] = {
	    {"unknown curve class",
	     gain,
	     "<curveCount>1</curveCount><curve0><name>eq</name><value><isNull>0</isNull>"
	     "<type>{00000000-0000-0000-0000-000000000000}</type><content/></value></curve0>"},
	    {"curve without content",
	     gain,
	     "<curveCount>1</curveCount><curve0><name>eq</name><value><isNull>0</isNull>"
	     "<type>{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}</type></value></curve0>"},
	    {"null curve", gain, "<curveCount>1</curveCount><curve0><name>eq</name><value><isNull>1</isNull></value></curve0>"},
	    {"count beyond the items", "<paramCount>2000000000</paramCount>" + gain.substr(26), kNoCurves},
	    {"list missing", gain, ""},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		SStateModel fixture;
		const std::string curves = c.curves.empty() ? "" : c.curves;
		std::string text = StateText("<version>2</version>", c.params, curves, kNoStrings, kNoCounts);
		if (c.curves.empty())
			text.replace(text.find("<curveStates></curveStates>"), 27, "");
		EXPECT_FALSE(Load(fixture.model, text));
		EXPECT_EQ(fixture.gain->GetValue(), 0.5f);
		EXPECT_EQ(fixture.log.TakeLog(), "");
		// A refused record leaves gain at 0.5, does not pause the link (empty log) and leaves the
		// model disabled.
		EXPECT_FALSE(fixture.model.IsEnabled());
	}
}

TEST(SkinModelState, AStateKeepsItsFunctionsApartFromTheModel)
{
	SStateModel fixture;
	fixture.eq->SetValue(Math::CConstantFunction(4.0f));
	CSkinModel::CState state;
	fixture.model.CollectState(state);
	fixture.eq->SetValue(Math::CConstantFunction(1.0f));
	// The state got 4 even though eq was changed to 1 afterwards, so CollectState held its own
	// function rather than a view of the model's.
	ASSERT_EQ(state.m_Curves.size(), 1u);
	EXPECT_EQ(state.m_Curves.front().GetPointer()->Evaluate(0.0f), 4.0f);
	ASSERT_EQ(state.m_CollectionCounts.size(), 1u);
	EXPECT_STREQ(state.m_CollectionCounts.front().GetName().GetString(), "bands.count");

	fixture.model.ApplyState(state);
	EXPECT_EQ(fixture.eq->GetValue().Evaluate(0.0f), 4.0f);
	// Applying the same state a second time still gives 4, so ApplyState leaves the state's
	// functions in place for reuse.
	fixture.model.ApplyState(state);
	EXPECT_EQ(fixture.eq->GetValue().Evaluate(0.0f), 4.0f);
}
