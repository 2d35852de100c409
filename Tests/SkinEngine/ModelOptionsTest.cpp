/*
 * Tests the model factory's option readers. Each reader applies an element's enabled, reverse,
 * refresh time or count attribute to a target object. When the exposure references the option's
 * id, the reader also publishes it as a model parameter whose writes go back to that object.
 * CReverse and CRefresh are in-memory targets, Attributes builds a CNamedAttributes from name and
 * value pairs, and Describe flattens a published option to one comparable line. The last tests
 * cover collection and for-each counts and the model's alive parameter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Pellix/Core/CEnable.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/SkinEngine/CSkinCollection.h"
#include "SkinEngine/SkinCollectionFakes.h"
#include "SkinEngine/SkinModelFactoryFixture.h"

using namespace Pellix;
using DataModel::Objects::IConstParamInfo;
using PellixTest::ValueText;

namespace
{
// In-memory IReverse target; the interface's getter for the changed event is const, hence the
// mutable provider.
class CReverse : public DataModel::IReverse
{
public:
	void SetReverse(bool reverse) override { m_Reverse = reverse; }
	bool IsReverse() const override { return m_Reverse; }
	Core::IEventProvider& GetReverseChangedEvent() const override { return m_Changed; }

private:
	bool m_Reverse = false;
	mutable Core::CEventProvider m_Changed;
};

// In-memory refresh target that starts at 50 ms, the period that absent or refused attribute
// values must leave unchanged.
class CRefresh : public Core::IRefreshTime
{
public:
	void SetRefreshTime(int milliseconds) override { m_Period = milliseconds; }
	int GetRefreshTime() const override { return m_Period; }

private:
	int m_Period = 50;
};

// Sets the pairs in the order given; used to build one-off element attribute sets.
Containers::CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
	Containers::CNamedAttributes attributes;
	for (const auto& pair : pairs)
		attributes.SetValue(pair.first, pair.second);
	return attributes;
}

// A null option gives "(none)" so a missing option fails the string comparison instead of
// crashing; snprintf cuts any line longer than the 160-character buffer.
std::string Describe(const DataModel::ICaptureParam* option)
{
	if (option == nullptr)
		return "(none)";
	const IConstParamInfo& info = option->GetInfo();
	char text[160];
	std::snprintf(text, sizeof text, "%s type %d, %g..%g, default %g, unit '%s', value %g", info.GetName(),
	              info.GetType(), info.GetMin(), info.GetMax(), info.GetDefault(),
	              info.GetUnit() ? info.GetUnit() : "", option->GetValue());
	return text;
}
} // namespace

class ModelOptions : public PellixTest::SkinModelFactoryFixture
{
};

TEST_F(ModelOptions, EnabledAndReverseApplyOnlyTheExactWordsAndPublishWhenReferenced)
{
	const struct
	{
		const char* enabled;
		bool isEnabled;
		const char* reverse;
		bool isReverse;
	} cases[] = {{"false", false, "true", true},
	             {"False", true, "True", false},
	             {"0", true, "1", false},
	             {nullptr, true, nullptr, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.enabled ? c.enabled : "absent");
		Core::CEnable enable(false);
		CReverse reverse;
		reverse.SetReverse(true);
		Containers::CNamedAttributes attributes = Attributes({{"id", "link"}});
		if (c.enabled)
			attributes.SetValue("enabled", c.enabled);
		if (c.reverse)
			attributes.SetValue("reverse", c.reverse);
		EXPECT_TRUE(m_Factory.ReadEnabledOption(enable, attributes, nullptr));
		EXPECT_TRUE(m_Factory.ReadReverseOption(reverse, attributes, nullptr));
		EXPECT_EQ(enable.IsEnabled(), c.isEnabled);
		EXPECT_EQ(reverse.IsReverse(), c.isReverse);
	}
	// The exposure does not yet reference the option, so nothing named link.enabled is published.
	EXPECT_EQ(m_Model.GetObjects().Find("link.enabled"), nullptr);

	// Referenced: published with the state after the attribute as default; a prefix is part of the word.
	m_Model.GetExposure()->AddId("link.enabled");
	// With the prefix x_, the reverse option is read from the x_reverse attribute and published as
	// the id, a dot, the prefix and reverse: link.x_reverse.
	m_Model.GetExposure()->AddId("link.x_reverse.info");
	Core::CEnable enable;
	CReverse reverse;
	EXPECT_TRUE(
	    m_Factory.ReadEnabledOption(enable, Attributes({{"id", "link"}, {"enabled", "false"}}), nullptr));
	EXPECT_TRUE(
	    m_Factory.ReadReverseOption(reverse, Attributes({{"id", "link"}, {"x_reverse", "true"}}), "x_"));
	DataModel::ICaptureParam* enabled = Find<DataModel::ICaptureParam>("link.enabled");
	// The published option is a 0..1 parameter whose default and value are both 0, taken from
	// enabled="false".
	EXPECT_EQ(Describe(enabled), "link.enabled type 0, 0..1, default 0, unit '', value 0");
	EXPECT_EQ(ValueText(enabled->GetInfo(), 1.0f), "enabled");
	EXPECT_EQ(ValueText(enabled->GetInfo(), 0.0f), "disabled");
	EXPECT_EQ(Find<IConstParamInfo>("link.x_reverse.info")->GetName(), std::string("link.x_reverse"));
	EXPECT_EQ(ValueText(*Find<IConstParamInfo>("link.x_reverse.info"), 1.0f), "reverse");

	const struct
	{
		float written;
		bool enabled;
	} writes[] = {{0.4f, true}, {0.0f, false}, {-1.0f, true}, {2.0f, true}, {NAN, false}};
	for (const auto& w : writes)
	{
		enabled->SetValue(w.written);
		EXPECT_EQ(enable.IsEnabled(), w.enabled) << w.written;
	}
	// After DisconnectObjects the option no longer writes through, so the enable stays off even
	// when 1 is written.
	m_Model.DisconnectObjects();
	enabled->SetValue(1.0f);
	EXPECT_FALSE(enable.IsEnabled());

	// Without id nothing is published, the attribute still applies.
	Core::CEnable anonymous;
	EXPECT_TRUE(m_Factory.ReadEnabledOption(anonymous, Attributes({{"enabled", "false"}}), nullptr));
	EXPECT_FALSE(anonymous.IsEnabled());
}

TEST_F(ModelOptions, RefreshTimeKeepsItsPeriodForAbsentOrNonPositiveValuesAndShowsTwoDecimals)
{
	const struct
	{
		const char* attribute;
		int period;
	} cases[] = {{"20", 20}, {nullptr, 50}, {"fast", 50}, {"0", 50}, {"-5", 50}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.attribute ? c.attribute : "absent");
		CRefresh refresh;
		Containers::CNamedAttributes attributes = Attributes({{"id", "anim"}});
		if (c.attribute)
			attributes.SetValue("refresh_time_ms", c.attribute);
		EXPECT_TRUE(m_Factory.ReadRefreshTimeOption(refresh, attributes, nullptr));
		EXPECT_EQ(refresh.GetRefreshTime(), c.period);
	}

	m_Model.GetExposure()->AddId("anim.refresh_time_ms");
	CRefresh refresh;
	EXPECT_TRUE(m_Factory.ReadRefreshTimeOption(
	    refresh, Attributes({{"id", "anim"}, {"refresh_time_ms", "20"}}), nullptr));
	DataModel::ICaptureParam* option = Find<DataModel::ICaptureParam>("anim.refresh_time_ms");
	// Published as type 1 with range 0..1e6, the fake's starting 50 as default, unit ms, and the
	// attribute's 20 as the value.
	EXPECT_EQ(Describe(option), "anim.refresh_time_ms type 1, 0..1e+06, default 50, unit 'ms', value 20");
	EXPECT_EQ(ValueText(option->GetInfo(), 50.0f), "50.00");
	// The fraction of a written value is dropped, so 2.9 becomes a period of 2.
	option->SetValue(2.9f);
	EXPECT_EQ(refresh.GetRefreshTime(), 2);

	// A second option of the same name is refused by the model.
	CRefresh other;
	// other has the same id, so publishing anim.refresh_time_ms a second time fails and the reader
	// returns false.
	EXPECT_FALSE(m_Factory.ReadRefreshTimeOption(other, Attributes({{"id", "anim"}}), nullptr));
	EXPECT_EQ(Problems(),
	          "E 'anim.refresh_time_ms' : this object identifier already exists, use another identifier.");
}

TEST_F(ModelOptions, CollectionCountsAreClampedForTheElementAndOptionWritesOnlyToTheMaximum)
{
	// The default is the count clamped into min_count..max_count: 7 with 2..5 gives 5, and 1 gives
	// 2. When the minimum exceeds the maximum (8..5) the maximum wins, giving 5. Without limits
	// the range runs to the int maximum, shown as 2.14748e+09, and the count 4 is kept.
	const struct
	{
		const char* count;
		const char* minCount;
		const char* maxCount;
		const char* described;
	} cases[] = {
	    {"7", "2", "5", "c.count type 1, 2..5, default 5, unit '', value 0"},
	    {"1", "2", "5", "c.count type 1, 2..5, default 2, unit '', value 0"},
	    {"3", "8", "5", "c.count type 1, 8..5, default 5, unit '', value 0"},
	    {"4", nullptr, nullptr, "c.count type 1, 0..2.14748e+09, default 4, unit '', value 0"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.described);
		// Each case uses its own model whose exposure references c.count, so every case publishes
		// into a fresh dictionary.
		SkinEngine::CSkinModel model(nullptr, nullptr, nullptr);
		SkinEngine::CSkinModelFactory factory(&m_Log, &m_Parser, &model, nullptr);
		model.GetExposure()->AddId("c.count");
		Containers::CNamedAttributes attributes = Attributes({{"id", "c"}, {"count", c.count}});
		if (c.minCount)
			attributes.SetValue("min_count", c.minCount), attributes.SetValue("max_count", c.maxCount);
		EXPECT_TRUE(factory.BeginCollection(attributes));
		// No content follows, so the recording opened by BeginCollection is closed here and its
		// result deleted before the next case begins.
		delete m_Parser.EndContentRecording(nullptr);
		DataModel::ICaptureParam* option =
		    SkinEngine::FindDynamicObject<DataModel::ICaptureParam>(model.GetObjects(), "c.count", false);
		EXPECT_EQ(Describe(option), c.described);
		EXPECT_EQ(ValueText(option->GetInfo(), 3.0f), "3.00");

		PellixTest::CEventRecorder log;
		// EndModel builds the collection using this recording item factory.
		factory.SetCollectionItemFactory(new PellixTest::CRecordingItemFactory(log));
		factory.EndModel();
		SkinEngine::CSkinCollection* collection = dynamic_cast<SkinEngine::CSkinCollection*>(
		    SkinEngine::FindDynamicObject<DataModel::ICollection>(model.GetObjects(), "c", false));
		// The collection starts at the clamped default shown in the option's info.
		EXPECT_EQ(static_cast<float>(collection->GetCount()), option->GetInfo().GetDefault());
		option->SetValue(2.9f);
		EXPECT_EQ(collection->GetCount(), 2);
		// A write above "max_count" is held at it; one below "min_count" is not raised.
		option->SetValue(10.0f);
		EXPECT_EQ(collection->GetCount(), c.maxCount ? 5 : 10);
		option->SetValue(-0.5f);
		EXPECT_EQ(collection->GetCount(), 0);
		model.Clear();
	}
	// Clears the messages the cases left in the shared log.
	m_Log.Clear();
}

TEST_F(ModelOptions, AForEachCountIsReadOnlyAndNamedAfterItsIdEvenWithoutOne)
{
	m_Model.GetExposure()->AddId("meters.count");
	m_Model.GetExposure()->AddId(".count");
	// Both an empty collection_id and an element without an id are accepted; the second publishes
	// its count as .count, an empty id followed by the suffix.
	EXPECT_TRUE(m_Factory.BeginForEach(Attributes({{"id", "meters"}, {"collection_id", ""}})));
	delete m_Parser.EndContentRecording(nullptr);
	EXPECT_TRUE(m_Factory.BeginForEach(Attributes({{"collection_id", "x"}})));
	delete m_Parser.EndContentRecording(nullptr);
	// The for-each count is read only: it answers to IConstCaptureParam but not to ICaptureParam.
	EXPECT_EQ(Find<DataModel::ICaptureParam>("meters.count"), nullptr);
	const DataModel::IConstCaptureParam* option = Find<DataModel::IConstCaptureParam>("meters.count");
	ASSERT_NE(option, nullptr);
	// The maximum is 2^31 = 2147483648 as a float.
	EXPECT_EQ(option->GetInfo().GetMax(), 2147483648.0f);
	EXPECT_EQ(option->GetInfo().GetType(), 1);
	EXPECT_NE(Find<DataModel::IConstCaptureParam>(".count"), nullptr);
	m_Factory.Reset();
}

TEST_F(ModelOptions, AliveFollowsTheModelAndIsPublishedOnlyWithoutATargetModel)
{
	EXPECT_TRUE(Parse("<PARAM id=\"x\"/>", true));
	// Parsed with pre-parse, and with no reference to alive, m_Model registers no alive parameter.
	EXPECT_EQ(m_Model.GetObjects().Find("alive"), nullptr);

	SkinEngine::CSkinModel model(nullptr, nullptr, nullptr);
	SkinEngine::CSkinModelFactory factory(&m_Log, &m_Parser, &model, nullptr);
	model.GetExposure()->AddId("alive");
	const std::string path = WriteModel("", "alive.model");
	// The handlers are reset and registered again so the parser dispatches to this factory.
	m_Parser.ResetElementHandlers();
	factory.RegisterParseHandlers();
	EXPECT_TRUE(factory.BeginModel(Attributes({})));
	const DataModel::IConstCaptureParam* alive =
	    SkinEngine::FindDynamicObject<DataModel::IConstCaptureParam>(model.GetObjects(), "alive", false);
	ASSERT_NE(alive, nullptr);
	EXPECT_NE(model.GetObjects().Find("alive.info"), nullptr);
	// alive registers itself, its info and its default, but no alive.min entry.
	EXPECT_NE(model.GetObjects().Find("alive.default"), nullptr);
	EXPECT_EQ(model.GetObjects().Find("alive.min"), nullptr);
	EXPECT_EQ(alive->GetValue(), 0.0f);
	// Before EndModel the value is 0, shown as "asleep"; EndModel then sets it to 1.
	EXPECT_EQ(ValueText(alive->GetInfo(), 0.0f), "asleep");
	EXPECT_TRUE(factory.EndModel());
	EXPECT_EQ(alive->GetValue(), 1.0f);
	model.Clear();

	SkinEngine::CSkinModel item(nullptr, nullptr, nullptr);
	// itemFactory builds into item with model as its target model; even though alive is
	// referenced, BeginModel publishes no alive in item.
	SkinEngine::CSkinModelFactory itemFactory(&m_Log, &m_Parser, &item, &model);
	model.GetExposure()->AddId("alive");
	EXPECT_TRUE(itemFactory.BeginModel(Attributes({})));
	EXPECT_EQ(item.GetObjects().Find("alive"), nullptr);
	m_Log.Clear();
}
