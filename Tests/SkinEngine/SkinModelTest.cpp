/*
 * Tests the object registry of CSkinModel. The covered areas are: the placeholder objects for
 * missing ids, the interfaces each Add call registers, how the third argument's bits choose the
 * object and its derived info and limit entries, and how the fourth argument decides ownership and
 * deletion. The tests also cover typed lookups that report to a message log, persistence events,
 * disconnecting, exposing, and removing another model's objects. KindsOf turns an entry into a
 * list of interface names, so registrations can be checked as text. SModel pairs a model with an
 * in-memory log so that registration and lookup messages can be counted.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>

#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/DataModel/Objects/CAction.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "SkinEngine/SkinModelFakes.h"
#include "Support/FunctionCommand.h"

using namespace Pellix;
using DataModel::ICaptureCurve;
using DataModel::ICaptureParam;
using DataModel::ICaptureString;
using DataModel::IConstCaptureCurve;
using DataModel::IConstCaptureParam;
using DataModel::IConstCaptureString;
using DataModel::IConstCaptureSurface;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::IConstParamInfo;
using PellixTest::CEventRecorder;
using SkinEngine::CSkinModel;
using SkinEngine::FindDynamicObject;
using SkinEngine::QueryDynamicInterface;

namespace
{
CCaptureParam* MakeParam(const char* name, float min, float max, float defaultValue, float value)
{
	// The info's name, limits and default are set first, and the value is set last.
	CCaptureParam* param = new CCaptureParam();
	param->GetParamInfo().SetName(name);
	param->GetParamInfo().SetMin(min);
	param->GetParamInfo().SetMax(max);
	param->GetParamInfo().SetDefault(defaultValue);
	param->SetValue(value);
	return param;
}

// Which interfaces the entry of an id offers, as one text ("event, const param, param").
std::string KindsOf(SkinEngine::ISkinModel& model, const char* id)
{
	// Gives "absent" when the id has no entry. Otherwise it gives the names of the interfaces
	// present, in the fixed order below, joined by ", ", or an empty string if none are present.
	Runtime::IDynamicObject* object = model.GetObjects().Find(id);
	if (object == nullptr)
		return "absent";
	std::string kinds;
	auto add = [&kinds](bool present, const char* name)
	{
		if (present)
			kinds += (kinds.empty() ? "" : ", ") + std::string(name);
	};
	add(QueryDynamicInterface<Core::IValueChangedEventProvider>(*object) != nullptr, "event");
	add(QueryDynamicInterface<IConstCaptureParam>(*object) != nullptr, "const param");
	add(QueryDynamicInterface<ICaptureParam>(*object) != nullptr, "param");
	add(QueryDynamicInterface<IConstCaptureCurve>(*object) != nullptr, "const curve");
	add(QueryDynamicInterface<ICaptureCurve>(*object) != nullptr, "curve");
	add(QueryDynamicInterface<IConstCaptureSurface>(*object) != nullptr, "const surface");
	add(QueryDynamicInterface<IConstCaptureString>(*object) != nullptr, "const string");
	add(QueryDynamicInterface<ICaptureString>(*object) != nullptr, "string");
	add(QueryDynamicInterface<DataModel::IConstCollection>(*object) != nullptr, "const collection");
	add(QueryDynamicInterface<DataModel::ICollection>(*object) != nullptr, "collection");
	add(QueryDynamicInterface<DataModel::Objects::IConstAction>(*object) != nullptr, "action");
	add(QueryDynamicInterface<IConstParamInfo>(*object) != nullptr, "info");
	add(QueryDynamicInterface<Core::IRefreshTime>(*object) != nullptr, "refresh");
	return kinds;
}

struct SModel
{
	CoreUtilities::CMemMessageLog log;
	// The log is the model's message log, the place where refused ids and failed typed lookups are
	// reported.
	CSkinModel model{nullptr, nullptr, &log};
};
} // namespace

TEST(SkinModel, PlaceholdersStandForMissingObjects)
{
	CSkinModel model(nullptr, nullptr, nullptr);
	const IConstParamInfo& param = model.GetMissingParam()->GetInfo();
	EXPECT_STREQ(param.GetName(), "?");
	EXPECT_STREQ(param.GetUnit(), "?");
	EXPECT_STREQ(param.GetComment(), "Parameter not found");
	EXPECT_EQ(param.GetMin(), 0.0f);
	EXPECT_EQ(param.GetMax(), 0.0f);
	EXPECT_EQ(param.GetDefault(), 0.0f);
	EXPECT_EQ(model.GetMissingParam()->GetValue(), 0.0f);
	EXPECT_STREQ(model.GetMissingCurve()->GetInfo().GetComment(), "Curve not found");
	EXPECT_STREQ(model.GetMissingCurve()->GetInfo().GetYAxisInfo().GetUnit(), "?");
	EXPECT_STREQ(model.GetMissingSurface()->GetInfo().GetComment(), "Surface not found");
	EXPECT_STREQ(model.GetMissingSurface()->GetInfo().GetZAxisInfo().GetName(), "?");
	EXPECT_STREQ(model.GetMissingString()->GetValue(), "?");
	EXPECT_STREQ(model.GetMissingString()->GetInfo().GetComment(), "String not found");
	EXPECT_STREQ(model.GetMissingAction()->GetInfo().GetName(), "?");
	EXPECT_STREQ(model.GetMissingAction()->GetInfo().GetComment(), "Action not found");
	// Placeholders are not entries in the object list, so even their name "?" finds nothing.
	EXPECT_EQ(model.GetObjects().Find("?"), nullptr);
	EXPECT_STREQ(model.GetName(), "");
	EXPECT_FALSE(model.IsEnabled());
}

TEST(SkinModel, EachKindIsRegisteredWithTheInterfacesOfItsKind)
{
	CEventRecorder log;
	CSkinModel model(nullptr, nullptr, nullptr);
	ASSERT_TRUE(model.AddCaptureParam("param", new CCaptureParam(), 1, 1));
	ASSERT_TRUE(model.AddConstParam("constParam", new CCaptureParam(), 1, 1));
	// The timer proxy adds refresh to the param interfaces; a const registration such as
	// constParam or surface drops the writable interface.
	ASSERT_TRUE(model.AddParamTimerProxy("proxy", new PellixTest::CFakeParamTimerProxy(), 1, 1));
	ASSERT_TRUE(model.AddCurve("curve", new DataModel::Objects::CCaptureCurve(), 1, 1));
	ASSERT_TRUE(model.AddConstSurface("surface", new DataModel::Objects::CCaptureSurface(), 1, 1));
	ASSERT_TRUE(model.AddString("string", new DataModel::Objects::CCaptureString(), 1, 1));
	ASSERT_TRUE(model.AddAction("action", new DataModel::Objects::CAction(), 1));
	ASSERT_TRUE(model.AddCollection("bands", new PellixTest::CFakeCollection(log, "bands"), 1));
	ASSERT_TRUE(model.AddConstCollection("outs", new PellixTest::CFakeCollection(log, "outs"), 1));

	const struct
	{
		const char* id;
		const char* kinds;
	} cases[] = {
	    {"param", "event, const param, param"},
	    {"constParam", "event, const param"},
	    {"proxy", "event, const param, param, refresh"},
	    {"curve", "event, const curve, curve"},
	    {"surface", "event, const surface"},
	    {"string", "event, const string, string"},
	    {"action", "action"},
	    {"bands", "const collection, collection"},
	    {"outs", "const collection"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.id);
		EXPECT_EQ(KindsOf(model, c.id), c.kinds);
	}
}

TEST(SkinModel, MaskBitsChooseTheObjectAndItsInfoEntries)
{
	CSkinModel model(nullptr, nullptr, nullptr);
	CCaptureParam* onlyInfo = MakeParam("Only Info", 0, 1, 0, 0);
	// Bit 2 alone registers only "g.info", not "g" itself.
	ASSERT_TRUE(model.AddCaptureParam("g", onlyInfo, 2, 1));
	DataModel::Objects::CCaptureCurve* curve = new DataModel::Objects::CCaptureCurve();
	// 3 = 1 + 2 gives both the curve and its axis infos, "eq.x_info" and "eq.y_info".
	ASSERT_TRUE(model.AddCurve("eq", curve, 3, 1));
	DataModel::Objects::CCaptureSurface* surface = new DataModel::Objects::CCaptureSurface();
	ASSERT_TRUE(model.AddConstSurface("map", surface, 2, 1));

	EXPECT_EQ(KindsOf(model, "g"), "absent");
	EXPECT_EQ(KindsOf(model, "g.info"), "info");
	EXPECT_EQ(FindDynamicObject<IConstParamInfo>(model.GetObjects(), "g.info", true), &onlyInfo->GetInfo());
	EXPECT_EQ(FindDynamicObject<IConstParamInfo>(model.GetObjects(), "eq.y_info", true),
	          &curve->GetInfo().GetYAxisInfo());
	EXPECT_EQ(KindsOf(model, "eq.x_info"), "info");
	EXPECT_EQ(FindDynamicObject<IConstParamInfo>(model.GetObjects(), "map.z_info", true),
	          &surface->GetInfo().GetZAxisInfo());
	// The surface got bit 2 only, so "map.z_info" exists but "map" does not.
	EXPECT_EQ(KindsOf(model, "map"), "absent");
}

TEST(SkinModel, FlagsZeroRegistersNothingAndDeletesAnOwnedObjectAtOnce)
{
	CEventRecorder log;
	CSkinModel model(nullptr, nullptr, nullptr);
	// With no bits the id is not registered, and an owned object (last argument 1) is deleted
	// during the call.
	EXPECT_TRUE(model.AddCaptureParam("x", new PellixTest::CTrackedParam(log, "owned"), 0, 1));
	EXPECT_EQ(log.TakeLog(), "delete owned");
	PellixTest::CTrackedParam kept(log, "kept");
	// Not owned (last argument 0), the object is left alone and nothing is logged.
	EXPECT_TRUE(model.AddCaptureParam("x", &kept, 0, 0));
	EXPECT_EQ(model.GetObjects().Find("x"), nullptr);
	EXPECT_EQ(log.TakeLog(), "");
}

TEST(SkinModel, ARefusedIdKeepsTheOwnedObjectUntilClearAndLogsOnce)
{
	CEventRecorder log;
	SModel fixture;
	CSkinModel& model = fixture.model;
	ASSERT_TRUE(model.AddCaptureParam("x", new PellixTest::CTrackedParam(log, "first"), 1, 1));
	PellixTest::CTrackedParam* second = new PellixTest::CTrackedParam(log, "second");
	// The second add under "x" fails, yet the model keeps the owned object for later deletion
	// rather than deleting it now.
	EXPECT_FALSE(model.AddCaptureParam("x", second, 1, 1));
	EXPECT_EQ(log.TakeLog(), "");
	// "x" still refers to the first object, whose value is 0.
	EXPECT_EQ(FindDynamicObject<ICaptureParam>(model.GetObjects(), "x", true)->GetValue(), 0.0f);
	// The refused id writes exactly one message of type 0.
	EXPECT_EQ(fixture.log.CountMessages(0), 1);

	model.Clear();
	// The object handed over last goes first.
	EXPECT_EQ(log.TakeLog(), "delete second, delete first");
	EXPECT_EQ(model.GetObjects().Find("x"), nullptr);
}

TEST(SkinModel, TypedLookupsReportAbsentIdsAndWrongKinds)
{
	SModel fixture;
	fixture.model.AddConstParam("x", MakeParam("X", 0, 1, 0, 0), 1, 1);
	EXPECT_EQ(FindDynamicObject<ICaptureParam>(fixture.model.GetObjects(), "x", true), nullptr);
	EXPECT_NE(FindDynamicObject<IConstCaptureParam>(fixture.model.GetObjects(), "x", true), nullptr);
	EXPECT_EQ(FindDynamicObject<DataModel::ICollection>(fixture.model.GetObjects(), "y", true), nullptr);
	// With false as the third argument, the failed lookup writes no message, so only the two
	// lookups above are logged.
	EXPECT_EQ(FindDynamicObject<ICaptureParam>(fixture.model.GetObjects(), "x", false), nullptr);
	ASSERT_EQ(fixture.log.GetMessagesCount(), 2);
	// Wrong kind and absent id give different texts, each prefixed with the id.
	EXPECT_STREQ(fixture.log.GetMessageAt(0).GetText(), "x: Unknown parameter identifier (wrong object type).");
	EXPECT_STREQ(fixture.log.GetMessageAt(1).GetText(), "y: Unknown identifier (object does not exist).");
	EXPECT_EQ(fixture.log.GetMessageAt(1).GetType(), 0);

	fixture.model.SetMessageLog(nullptr);
	EXPECT_EQ(FindDynamicObject<DataModel::ICollection>(fixture.model.GetObjects(), "x", true), nullptr);
	// After SetMessageLog(nullptr) failed lookups stay silent, and the count stays 2.
	EXPECT_EQ(fixture.log.GetMessagesCount(), 2);
}

TEST(SkinModel, WritableLimitParametersEditTheParameterInfo)
{
	CSkinModel model(nullptr, nullptr, nullptr);
	CCaptureParam* gain = MakeParam("Gain", 0, 1, 0.5f, 0.5f);
	// 1 + 8 adds a writable "g.min" entry; "g.max" needs bit 4.
	ASSERT_TRUE(model.AddCaptureParam("g", gain, 1 + 8, 1));
	EXPECT_EQ(KindsOf(model, "g.min"), "event, const param, param");
	EXPECT_EQ(KindsOf(model, "g.max"), "absent");

	ICaptureParam* min = FindDynamicObject<ICaptureParam>(model.GetObjects(), "g.min", true);
	ASSERT_NE(min, nullptr);
	EXPECT_STREQ(min->GetInfo().GetName(), "Gain Min");
	EXPECT_EQ(min->GetInfo().GetDefault(), 0.0f);
	// The limit parameter is unbounded (±FLT_MAX) with default 0, and its value mirrors gain's min
	// of 0.
	EXPECT_EQ(min->GetInfo().GetMin(), -FLT_MAX);
	EXPECT_EQ(min->GetInfo().GetMax(), FLT_MAX);
	EXPECT_EQ(min->GetValue(), 0.0f);

	CEventRecorder log;
	PellixTest::CFunctionCommand changed(log.Recorder("changed"));
	min->GetValueChangedEvent().AddListener(changed);
	min->SetValue(0.2f);
	// Writing the limit changes gain's own info and fires the limit's value-changed event once.
	EXPECT_EQ(gain->GetInfo().GetMin(), 0.2f);
	EXPECT_EQ(min->GetValue(), 0.2f);
	EXPECT_EQ(log.TakeLog(), "changed");
	min->GetValueChangedEvent().RemoveListener(&changed);
}

TEST(SkinModel, ReadOnlyLimitParametersShowTheBoundsOfOtherParameterKinds)
{
	CSkinModel model(nullptr, nullptr, nullptr);
	// 1 + 4 + 16 adds "g.max" and "g.default"; under AddConstParam they are read-only.
	ASSERT_TRUE(model.AddConstParam("g", MakeParam("Gain", 0, 1, 0.5f, 0.5f), 1 + 4 + 16, 1));
	EXPECT_EQ(KindsOf(model, "g.max"), "event, const param");

	const struct
	{
		const char* id;
		const char* name;
		float min, max, defaultValue, value;
	} cases[] = {
	    {"g.max", "Gain Max", 1, 1, 1, 1},
	    {"g.default", "Gain Default", 0, 1, 0.5f, 0.5f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.id);
		IConstCaptureParam* limit = FindDynamicObject<IConstCaptureParam>(model.GetObjects(), c.id, true);
		ASSERT_NE(limit, nullptr);
		EXPECT_STREQ(limit->GetInfo().GetName(), c.name);
		EXPECT_EQ(limit->GetInfo().GetMin(), c.min);
		EXPECT_EQ(limit->GetInfo().GetMax(), c.max);
		EXPECT_EQ(limit->GetInfo().GetDefault(), c.defaultValue);
		EXPECT_EQ(limit->GetValue(), c.value);
	}
}

TEST(SkinModel, ATakenLimitIdFailsTheRegistrationButKeepsTheParameter)
{
	SModel fixture;
	CSkinModel& model = fixture.model;
	ASSERT_TRUE(model.AddCaptureParam("g.default", new CCaptureParam(), 1, 1));
	// The limit id "g.default" (bit 16) is already taken, so the call fails. The entries that
	// could be added, "g" and "g.min", stay registered, and one message is logged.
	EXPECT_FALSE(model.AddCaptureParam("g", MakeParam("Gain", 0, 1, 0.5f, 0.5f), 1 + 4 + 8, 1));
	EXPECT_EQ(KindsOf(model, "g"), "event, const param, param");
	EXPECT_EQ(KindsOf(model, "g.min"), "event, const param, param");
	EXPECT_EQ(fixture.log.CountMessages(0), 1);
}

// Limit parameters listen to their parameter's info and the model to its persistent objects; once the
// model is disconnected, a parameter it does not own may go before the model does.
TEST(SkinModel, AParameterThatIsNotOwnedMayGoOnceTheModelIsDisconnected)
{
	CSkinModel model(nullptr, nullptr, nullptr);
	std::unique_ptr<CCaptureParam> gain(MakeParam("Gain", 0, 1, 0.5f, 0.5f));
	// Last argument 0: the model does not own gain, which is registered twice with limit entries
	// under "g" and "h".
	ASSERT_TRUE(model.AddCaptureParam("g", gain.get(), 1 + 4 + 8 + 16, 0));
	ASSERT_TRUE(model.AddConstParam("h", gain.get(), 1 + 16, 0));
	ASSERT_TRUE(model.MakePersistent("g", true));
	// Disconnecting first lets gain be deleted while the model still holds its entries.
	model.DisconnectObjects();
	gain.reset();
	IConstCaptureParam* max = FindDynamicObject<IConstCaptureParam>(model.GetObjects(), "h.max", true);
	ASSERT_NE(max, nullptr);
	// "h.max" still answers 1, the max gain's info had.
	EXPECT_EQ(max->GetValue(), 1.0f);
	model.Clear();
}

TEST(SkinModel, PersistentChangesNotifyThePlainThenTheFlaggedEvent)
{
	CEventRecorder log;
	CSkinModel model(nullptr, nullptr, nullptr);
	CCaptureParam* plain = MakeParam("Plain", 0, 1, 0, 0);
	CCaptureParam* flagged = MakeParam("Flagged", 0, 1, 0, 0);
	PellixTest::CFakeCollection* bands = new PellixTest::CFakeCollection(log, "bands");
	model.AddCaptureParam("plain", plain, 1, 1);
	model.AddCaptureParam("flagged", flagged, 1, 1);
	model.AddAction("action", new DataModel::Objects::CAction(), 1);
	model.AddCollection("bands", bands, 1);
	PellixTest::CFunctionCommand persistent(log.Recorder("P"));
	PellixTest::CFunctionCommand flaggedEvent(log.Recorder("F"));
	model.GetPersistentChangeEventProvider()->AddListener(persistent);
	model.GetFlaggedPersistentChangeEventProvider()->AddListener(flaggedEvent);

	EXPECT_TRUE(model.MakePersistent("plain", false));
	EXPECT_TRUE(model.MakePersistent("flagged", true));
	// A second MakePersistent on the same id returns false, as does one for an unregistered id;
	// actions and collections are accepted.
	EXPECT_FALSE(model.MakePersistent("flagged", true));
	EXPECT_TRUE(model.MakePersistent("action", true));
	EXPECT_TRUE(model.MakePersistent("bands", false));
	EXPECT_FALSE(model.MakePersistent("absent", false));

	plain->SetValue(0.3f);
	log.Record("|");
	flagged->SetValue(0.3f);
	log.Record("|");
	bands->SetCount(2);
	// A change to a plain persistent object fires only P. A flagged one fires P and then F, and a
	// collection fires P after its SetCount.
	EXPECT_EQ(log.TakeLog(), "P, |, P, F, |, SetCount bands2, P");

	// Removed ids announce nothing any more.
	model.RemoveObject("flagged");
	EXPECT_EQ(model.GetObjects().Find("flagged"), nullptr);
	// RemoveObject takes the id out of both the object list and the persistent list.
	EXPECT_EQ(model.GetPersistentObjects().Find("flagged"), nullptr);
	flagged->SetValue(0.9f);
	EXPECT_EQ(log.TakeLog(), "");
	model.Clear();
	log.Clear();
}

TEST(SkinModel, DisconnectObjectsIsSilentKeepsIdsAndDisablesOnce)
{
	CEventRecorder log;
	CSkinModel model(nullptr, nullptr, nullptr);
	CCaptureParam* gain = MakeParam("Gain", 0, 1, 0, 0);
	model.AddCaptureParam("gain", gain, 1, 1);
	model.MakePersistent("gain", true);
	model.AddDisconnectAndPause(new PellixTest::CFakeLink(log, "link"), 1);
	model.AddParamWrapper("wrapper", new PellixTest::CFakeParamWrapper(log, "wrapper"), 1, 1);
	model.AddDisconnect(new PellixTest::CFakeLink(log, "other"), 1);
	model.AddCollection("bands", new PellixTest::CFakeCollection(log, "bands"), 1);
	PellixTest::CFunctionCommand persistent(log.Recorder("P"));
	PellixTest::CFunctionCommand enabled(log.Recorder("enabled-changed"));
	model.GetPersistentChangeEventProvider()->AddListener(persistent);
	model.GetEnabledChangedEvent().AddListener(enabled);
	model.Enable(true);
	// A second Enable(true) fires no event, so the log shows one "enabled-changed".
	model.Enable(true);
	EXPECT_EQ(log.TakeLog(), "enabled-changed");

	model.DisconnectObjects();
	// The enabled-changed event comes first, then the wrapper, plain link and collection
	// disconnect, and the link registered to pause is disconnected last.
	EXPECT_EQ(log.TakeLog(), "enabled-changed, disconnect wrapper, disconnect other, disconnect bands, disconnect link");
	EXPECT_FALSE(model.IsEnabled());
	// After the disconnect this change fires no P, although "gain" stays in both the object list
	// and the persistent list.
	gain->SetValue(0.5f);
	EXPECT_EQ(FindDynamicObject<ICaptureParam>(model.GetObjects(), "gain", true), gain);
	EXPECT_NE(model.GetPersistentObjects().Find("gain"), nullptr);
	// A second DisconnectObjects does nothing.
	model.DisconnectObjects();
	EXPECT_EQ(log.TakeLog(), "");

	model.Clear();
	// Clear deletes the collection, the plain link, the wrapper and finally the paused link.
	EXPECT_EQ(log.TakeLog(), "delete bands, delete other, delete wrapper, delete link");
	log.Clear();
}

TEST(SkinModel, ExposeTakesRegisteredIdsOnce)
{
	CSkinModel model(nullptr, nullptr, nullptr);
	model.AddCaptureParam("gain", new CCaptureParam(), 1, 1);
	EXPECT_FALSE(model.Expose("absent"));
	EXPECT_TRUE(model.Expose("gain"));
	// Exposing is refused for an unregistered id and for an id exposed already; the exposed entry
	// is the same object as the registered one.
	EXPECT_FALSE(model.Expose("gain"));
	EXPECT_EQ(model.GetExposedObjects().Find("gain"), model.GetObjects().Find("gain"));
	model.RemoveObject("gain");
	// Removing the id also removes it from the exposed list.
	EXPECT_EQ(model.GetExposedObjects().Find("gain"), nullptr);
}

// An item model copies its entries into its parent; where the parent already had an object of its
// own under an id, the copy was refused and that object must survive the item's removal.
TEST(SkinModel, RemovingAnotherModelsObjectsLeavesTheModelsOwnObjectsWithTheSameIds)
{
	CSkinModel parent(nullptr, nullptr, nullptr);
	CSkinModel item(nullptr, nullptr, nullptr);
	CCaptureParam* own = new CCaptureParam();
	parent.AddCaptureParam("x", own, 1, 1);
	item.AddCaptureParam("x", new CCaptureParam(), 1, 1);
	item.AddCaptureParam("y", new CCaptureParam(), 1, 1);
	for (const char* id : {"x", "y"})
		parent.GetObjects().Add(id, item.GetObjects().Find(id), 0);

	// Only entries that still hold the item's objects are removed from parent, so parent's own "x"
	// survives and the item keeps its "y".
	SkinEngine::RemoveModelObjects(parent, item);
	EXPECT_EQ(FindDynamicObject<ICaptureParam>(parent.GetObjects(), "x", true), own);
	EXPECT_EQ(parent.GetObjects().Find("y"), nullptr);
	EXPECT_NE(item.GetObjects().Find("y"), nullptr);
}

TEST(SkinModel, NamedHelpersReachTheOverloadOfTheirKind)
{
	CSkinModel model(nullptr, nullptr, nullptr);
	PellixTest::CFakeParamTimerProxy* proxy = new PellixTest::CFakeParamTimerProxy();
	// As a plain parameter it would be registered without its refresh time.
	ASSERT_TRUE(model.AddParamTimerProxy("proxy", proxy, 1, 1));
	Core::IRefreshTime* refresh = QueryDynamicInterface<Core::IRefreshTime>(*model.GetObjects().Find("proxy"));
	ASSERT_NE(refresh, nullptr);
	// A refresh time set through the registered entry reaches the proxy itself, 200 in and 200
	// out.
	refresh->SetRefreshTime(200);
	EXPECT_EQ(proxy->GetRefreshTime(), 200);
}
