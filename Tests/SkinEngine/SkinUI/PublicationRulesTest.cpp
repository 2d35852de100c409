/*
 * Checks the rules by which the skin engine's publish functions turn one property of an element
 * into objects registered in a skin model. Each test builds a fresh CStage and adds ids to the
 * model's exposure list in place of a skin's references. It then calls one publish function with
 * an SPublication naming the element id and an optional property prefix. Finally it counts or
 * looks up what was registered under full dotted ids. The references must be added before the
 * publish call, because publishing builds only what is already referred to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/DataModel/Controls/CParamViewerConfig.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/Layout/CGroupLayoutCell.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Pellix/SkinEngine/LayoutPropertyPublishers.h"
#include "Pellix/SkinEngine/WidgetPropertyPublishers.h"

using namespace Pellix;
using Containers::CNamedAttributes;
using DataModel::IConstCaptureParam;
using SkinEngine::SPublication;

namespace
{
// The log is declared before the model, which keeps its address, so the log is built first and
// destroyed last.
struct CStage
{
	CStage() : model(nullptr, nullptr, &log) {}

	// With id "el" and prefix "x_", a property "name" is matched as "el.x_name"; with no prefix,
	// as "el.name".
	SPublication Where(const char* id, const char* prefix = nullptr)
	{
		return SPublication{&model, model.GetExposure(), id, prefix};
	}
	// Counts every registered id whatever its type; the unique_ptr owns the iterator that
	// CreateIdIterator returns.
	int CountObjects()
	{
		std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(
		    model.GetObjects().CreateIdIterator());
		int count = 0;
		for (ids->First(); !ids->IsEnd(); ids->Next())
			++count;
		return count;
	}
	// Gives null when nothing of this type is registered under the full id.
	IConstCaptureParam* Find(const char* id)
	{
		return SkinEngine::FindDynamicObject<IConstCaptureParam>(model.GetObjects(), id, false);
	}

	CoreUtilities::CMemMessageLog log;
	SkinEngine::CSkinModel model;
	// Target of the align and flex publishers; another CLayoutOptions instance is a different
	// target under the same id.
	Layout::CLayoutOptions options;
};
} // namespace

TEST(PublicationRules, WithoutAnIdOrAReferenceNothingIsBuiltAndTheStepSucceeds)
{
	CStage stage;
	// Even with "*" exposed, a null or empty element id builds nothing, and each call still
	// returns true.
	stage.model.GetExposure()->AddId("*");
	EXPECT_TRUE(SkinEngine::PublishHAlign(stage.Where(nullptr), stage.options));
	EXPECT_TRUE(SkinEngine::PublishHAlign(stage.Where(""), stage.options));
	EXPECT_EQ(stage.CountObjects(), 0);

	CStage unreferenced;
	// One reference names another property of the same element, the other the same property of
	// another element, so neither matches "el.h_align" or "el.x_h_align".
	unreferenced.model.GetExposure()->AddId("el.v_align");
	unreferenced.model.GetExposure()->AddId("other.h_align");
	EXPECT_TRUE(SkinEngine::PublishHAlign(unreferenced.Where("el"), unreferenced.options));
	EXPECT_TRUE(SkinEngine::PublishHAlign(unreferenced.Where("el", "x_"), unreferenced.options));
	EXPECT_EQ(unreferenced.CountObjects(), 0);
}

// A text has no info or limit entries: only a reference to its id itself publishes it.
TEST(PublicationRules, ATextIsPublishedOnlyForAReferenceToItsOwnId)
{
	std::string text = "abc";
	auto read = [](std::string& s) { return s.c_str(); };
	CStage everything;
	everything.model.GetExposure()->AddId("*");
	EXPECT_TRUE(SkinEngine::PublishTextProperty(everything.Where(nullptr), "name", text, read));
	EXPECT_TRUE(SkinEngine::PublishTextProperty(everything.Where(""), "name", text, read));
	EXPECT_EQ(everything.CountObjects(), 0);

	CStage stage;
	// ".info" and ".default" parts do not exist for a text, and "other.name" belongs to another
	// element, so none of these builds anything.
	stage.model.GetExposure()->AddId("el.name.info");
	stage.model.GetExposure()->AddId("el.x_name.default");
	stage.model.GetExposure()->AddId("other.name");
	EXPECT_TRUE(SkinEngine::PublishTextProperty(stage.Where("el"), "name", text, read));
	EXPECT_TRUE(SkinEngine::PublishTextProperty(stage.Where("el", "x_"), "name", text, read));
	EXPECT_EQ(stage.CountObjects(), 0);

	// Referred to: the text and nothing else.
	stage.model.GetExposure()->AddId("el.x_name");
	EXPECT_TRUE(SkinEngine::PublishTextProperty(stage.Where("el", "x_"), "name", text, read));
	EXPECT_EQ(stage.CountObjects(), 1);
	EXPECT_NE(SkinEngine::FindDynamicObject<DataModel::IConstCaptureString>(stage.model.GetObjects(),
	                                                                        "el.x_name", false),
	          nullptr);
}

TEST(PublicationRules, TheReferencedPartsOfAnIdAreWhatTheModelRegisters)
{
	// The targets outlive the model, which disconnects its wrappers as it goes.
	DataModel::Objects::CParamInfo info;
	DataModel::Controls::CParamViewerConfig config(info);
	CStage stage;
	// Only the maximum of the zoom and the info of the offset are referred to.
	stage.model.GetExposure()->AddId("el.x_zoom.max");
	stage.model.GetExposure()->AddId("el.x_offset.info");
	CNamedAttributes attributes;
	// The attribute name carries the publication's prefix, so "x_max_zoom" is read here; published
	// without a prefix in the range test, it is ignored and the maximum stays 10.
	attributes.SetValue("x_max_zoom", "8");
	EXPECT_TRUE(SkinEngine::PublishZoom(stage.Where("el", "x_"), config, attributes));
	EXPECT_TRUE(SkinEngine::PublishZoomPosition(stage.Where("el", "x_"), config));
	// Only the referenced part is registered, not the whole parameter, yet that part reads back as
	// a capture parameter holding 8.
	EXPECT_EQ(stage.Find("el.x_zoom"), nullptr);
	ASSERT_NE(stage.Find("el.x_zoom.max"), nullptr);
	EXPECT_EQ(stage.Find("el.x_zoom.max")->GetValue(), 8.0f);
	EXPECT_EQ(stage.Find("el.x_offset"), nullptr);
	EXPECT_NE(SkinEngine::FindDynamicObject<DataModel::Objects::IConstParamInfo>(stage.model.GetObjects(),
	                                                                             "el.x_offset.info", false),
	          nullptr);
}

TEST(PublicationRules, ARefusedRegistrationFailsTheStep)
{
	CStage stage;
	stage.model.GetExposure()->AddId("el.flex");
	EXPECT_TRUE(SkinEngine::PublishFlex(stage.Where("el"), stage.options));
	Layout::CLayoutOptions other;
	// Same id with a different target: the model refuses the second registration, PublishFlex
	// returns false, and the count keeps only the first object.
	EXPECT_FALSE(SkinEngine::PublishFlex(stage.Where("el"), other));
	EXPECT_EQ(stage.CountObjects(), 1);
}

// The ranges that skins give: a minimum above the maximum, or a maximum zoom that is no number or
// below 1, would describe a parameter no value fits; the defaults stand in for them.
TEST(PublicationRules, RangeAttributesThatDescribeNoRangeFallBackToTheDefaults)
{
	// One signature lets the margin, spacing and zoom publishers share a table; each lambda
	// ignores the target it does not use.
	typedef std::function<bool(const SPublication&, Layout::CGroupLayoutCell&,
	                           DataModel::Controls::IParamViewerConfig&,
	                           const Containers::IConstNamedAttributes&)>
	    TPublish;
	auto hMargin = [](const SPublication& w, Layout::CGroupLayoutCell& c,
	                  DataModel::Controls::IParamViewerConfig&, const Containers::IConstNamedAttributes& a)
	{ return SkinEngine::PublishHMargin(w, c, a); };
	auto vMargin = [](const SPublication& w, Layout::CGroupLayoutCell& c,
	                  DataModel::Controls::IParamViewerConfig&, const Containers::IConstNamedAttributes& a)
	{ return SkinEngine::PublishVMargin(w, c, a); };
	auto spacing = [](const SPublication& w, Layout::CGroupLayoutCell& c,
	                  DataModel::Controls::IParamViewerConfig&, const Containers::IConstNamedAttributes& a)
	{ return SkinEngine::PublishSpacing(w, c, a); };
	auto zoom = [](const SPublication& w, Layout::CGroupLayoutCell&,
	               DataModel::Controls::IParamViewerConfig& c, const Containers::IConstNamedAttributes& a)
	{ return SkinEngine::PublishZoom(w, c, a); };
	// Expected range after publishing "el.<property>" with the given attributes and no prefix.
	const struct
	{
		const char* property;
		TPublish publish;
		std::vector<std::pair<const char*, const char*>> attributes;
		float minimum;
		float maximum;
	} cases[] = {
	    {"h_margin", hMargin, {}, -100, 100},
	    {"h_margin", hMargin, {{"min_h_margin", "-10"}, {"max_h_margin", "40"}}, -10, 40},
	    {"h_margin", hMargin, {{"min_h_margin", "5"}, {"max_h_margin", "5"}}, 5, 5},
	    {"h_margin", hMargin, {{"min_h_margin", "50"}, {"max_h_margin", "40"}}, -100, 100},
	    {"h_margin", hMargin, {{"min_h_margin", "-20"}}, -20, 100},
	    {"h_margin", hMargin, {{"max_h_margin", "-150"}}, -100, 100},
	    {"h_margin", hMargin, {{"min_v_margin", "-5"}, {"max_spacing", "5"}}, -100, 100},
	    {"v_margin", vMargin, {{"min_v_margin", "-5"}, {"max_v_margin", "5"}}, -5, 5},
	    {"v_margin", vMargin, {{"min_v_margin", "9"}, {"max_v_margin", "-9"}}, -100, 100},
	    {"spacing", spacing, {{"min_spacing", "0"}, {"max_spacing", "12"}}, 0, 12},
	    {"spacing", spacing, {{"min_spacing", "2147483647"}}, -100, 100},
	    {"zoom", zoom, {}, 1, 10},
	    {"zoom", zoom, {{"max_zoom", "4"}}, 1, 4},
	    {"zoom", zoom, {{"max_zoom", "1"}}, 1, 1},
	    {"zoom", zoom, {{"max_zoom", "0.5"}}, 1, 10},
	    {"zoom", zoom, {{"max_zoom", "-3"}}, 1, 10},
	    {"zoom", zoom, {{"max_zoom", "nan"}}, 1, 10},
	    {"zoom", zoom, {{"max_zoom", "inf"}}, 1, 10},
	    {"zoom", zoom, {{"max_zoom", "1e39"}}, 1, 10},
	    {"zoom", zoom, {{"max_zoom", "wide"}}, 1, 10},
	    {"zoom", zoom, {{"x_max_zoom", "4"}}, 1, 10},
	};
	for (const auto& test : cases)
	{
		// Builds a trace such as "h_margin min_h_margin=50 max_h_margin=40", so a failing row
		// names itself.
		std::string text = test.property;
		for (const auto& attribute : test.attributes)
			text += std::string(" ") + attribute.first + "=" + attribute.second;
		SCOPED_TRACE(text);
		// Each row gets a fresh cell, config, stage and attributes, so no registration or value
		// carries over to the next row.
		Layout::CGroupLayoutCell cell(0, 0, 2, 2, 2, Layout::kLayoutRow);
		DataModel::Objects::CParamInfo info;
		DataModel::Controls::CParamViewerConfig config(info);
		CStage stage;
		const std::string id = std::string("el.") + test.property;
		// Only the whole property is exposed, so the parameter and its info are registered.
		stage.model.GetExposure()->AddId(id.c_str());
		CNamedAttributes attributes;
		for (const auto& attribute : test.attributes)
			attributes.SetValue(attribute.first, attribute.second);
		// ASSERT ends the whole test at the first failing row.
		ASSERT_TRUE(test.publish(stage.Where("el"), cell, config, attributes));
		ASSERT_NE(stage.Find(id.c_str()), nullptr);
		// For instance, min 50 with max 40 is inverted, so both fall back to -100 and 100. A lone
		// min of -20 keeps the default max of 100, while a lone max of -150 lies below the default
		// min and gives the defaults. Min spacing 2147483647 exceeds the default max. Attributes
		// named for other properties are ignored. A max_zoom of 0.5, -3, nan, inf, 1e39 (beyond
		// float) or "wide" leaves 10.
		EXPECT_EQ(stage.Find(id.c_str())->GetInfo().GetMin(), test.minimum);
		EXPECT_EQ(stage.Find(id.c_str())->GetInfo().GetMax(), test.maximum);
	}
}
