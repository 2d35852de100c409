// The viewer configuration attributes every parameter, curve and surface widget reads, with their
// prefixes, and the viewer properties they publish.

#include "Pellix/Containers/INamedAttributes.h"
#include "Pellix/DataModel/Controls/CBaseParamViewer.h"
#include "Pellix/DataModel/Controls/CCurveViewer.h"
#include "Pellix/DataModel/Controls/CSurfaceViewer.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"

#include "SkinEngine/SkinUI/SkinDocumentFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Containers::IConstNamedAttributes;
using Pellix::DataModel::IConstCaptureParam;
using Pellix::DataModel::Controls::CCurveViewer;
using Pellix::DataModel::Controls::CParamViewer;
using Pellix::DataModel::Controls::CSurfaceViewer;

// AXIS: one viewer configuration without prefix; CURVES: a curve viewer with the prefix "x_curve.",
// as the two-curve graph reads its first one; SURFACE: a surface viewer without prefix. The viewers
// are the test's.
class ViewerConfigAttributes : public PellixTest::SkinDocumentFixture
{
protected:
	ViewerConfigAttributes()
	{
		AddElement("AXIS", nullptr,
		           [this](const IConstNamedAttributes& attributes)
		           {
			           axes.emplace_back(new CParamViewer(*Model().GetMissingParam()));
			           return m_Handler.ReadViewerConfig(*axes.back(), attributes, nullptr);
		           });
		AddElement("CURVES", nullptr,
		           [this](const IConstNamedAttributes& attributes)
		           {
			           curves.emplace_back(new CCurveViewer(*Model().GetMissingCurve()));
			           return m_Handler.ReadCurveViewerConfig(*curves.back(), attributes, "x_curve.");
		           });
		AddElement("SURFACE", nullptr,
		           [this](const IConstNamedAttributes& attributes)
		           {
			           surfaces.emplace_back(new CSurfaceViewer(*Model().GetMissingSurface()));
			           return m_Handler.ReadSurfaceViewerConfig(*surfaces.back(), attributes, nullptr);
		           });
	}
	// The published wrappers let go of the viewers before they go.
	~ViewerConfigAttributes() override { m_SkinUI.ClearUI(); }

	const IConstCaptureParam* Published(const char* id)
	{
		return Pellix::SkinEngine::FindDynamicObject<IConstCaptureParam>(Model().GetObjects(), id, false);
	}

	std::vector<std::unique_ptr<CParamViewer>> axes;
	std::vector<std::unique_ptr<CCurveViewer>> curves;
	std::vector<std::unique_ptr<CSurfaceViewer>> surfaces;
};

} // namespace

// Exact words only; -1 stands for an absent count; every setting is set, also to its default.
TEST_F(ViewerConfigAttributes, EachAttributeSetsItsSettingAndOnlyItsExactWordSwitches)
{
	ASSERT_TRUE(Load("<SKIN><AXIS/><AXIS positions_count='-1'/><AXIS positions_count='0'/>"
	                 "<AXIS positions_count='7' zoom='4' offset='0.5' zoom_positions='no' reverse='true'/>"
	                 "<AXIS zoom_positions='false' reverse='True' zoom='nan' offset='inf'/>"
	                 "<AXIS positions_count='99999999999'/></SKIN>"))
	    << Problems();
	ASSERT_EQ(axes.size(), 6u);
	EXPECT_EQ(axes[1]->GetStepsCount(), axes[0]->GetStepsCount());
	// 0 is set: a single position.
	EXPECT_EQ(axes[2]->GetStepsCount(), 1);
	EXPECT_EQ(axes[3]->GetStepsCount(), 7);
	EXPECT_EQ(axes[3]->GetZoom(), 4.0f);
	EXPECT_EQ(axes[3]->GetZoomPosition(), 0.5f);
	EXPECT_TRUE(axes[3]->IsFixedStepsCount());
	EXPECT_TRUE(axes[3]->IsReverse());
	EXPECT_FALSE(axes[4]->IsFixedStepsCount());
	EXPECT_FALSE(axes[4]->IsReverse());
	EXPECT_EQ(axes[4]->GetZoom(), 1.0f);
	EXPECT_EQ(axes[4]->GetZoomPosition(), 0.0f);
	EXPECT_LE(axes[5]->GetStepsCount(), 1000000);
}

// "max_zoom" is only the top of the published zoom's range; the zoom itself is not held to it.
TEST_F(ViewerConfigAttributes, TheMaximumZoomOnlyRangesThePublishedZoom)
{
	ASSERT_TRUE(Load("<SKIN><AXIS id='a' zoom='4' max_zoom='2'/><AXIS id='b' zoom='4' max_zoom='2'/>"
	                 "<EXPOSED_OBJECTS object_ids='a.zoom;a.offset;a.positions_count'/></SKIN>"))
	    << Problems();
	EXPECT_EQ(axes[0]->GetZoom(), 4.0f);
	const IConstCaptureParam* zoom = Published("a.zoom");
	ASSERT_NE(zoom, nullptr);
	EXPECT_EQ(zoom->GetInfo().GetMin(), 1.0f);
	EXPECT_EQ(zoom->GetInfo().GetMax(), 2.0f);
	EXPECT_EQ(zoom->GetValue(), 4.0f);
	EXPECT_NE(Published("a.offset"), nullptr);
	EXPECT_NE(Published("a.positions_count"), nullptr);
	EXPECT_EQ(Published("b.zoom"), nullptr);
}

// A refused publication fails the element, but the ones after it are still made.
TEST_F(ViewerConfigAttributes, EveryPublicationIsAttemptedAfterARefusal)
{
	EXPECT_FALSE(Load("<SKIN><PARAM id='a.positions_count'/><AXIS id='a'/>"
	                  "<EXPOSED_OBJECTS object_ids='a.zoom;a.offset;a.positions_count'/></SKIN>"));
	EXPECT_NE(Published("a.zoom"), nullptr);
	EXPECT_NE(Published("a.offset"), nullptr);
}

// Each curve axis reads the reader's prefix with its own; the orientation has none of its own but is
// published under the reader's prefix.
TEST_F(ViewerConfigAttributes, ACurveViewerReadsBothAxesUnderItsPrefix)
{
	ASSERT_TRUE(Load("<SKIN><CURVES id='g' x_curve.x_zoom='4' x_zoom='3' orientation='vertical'/>"
	                 "<CURVES orientation='Vertical'/>"
	                 "<EXPOSED_OBJECTS object_ids='g.x_curve.x_zoom;g.x_curve.orientation'/></SKIN>"))
	    << Problems();
	EXPECT_EQ(curves[0]->GetXAxisConfig().GetZoom(), 4.0f);
	EXPECT_EQ(curves[0]->GetYAxisConfig().GetZoom(), 1.0f);
	EXPECT_TRUE(curves[0]->IsVertical());
	EXPECT_FALSE(curves[1]->IsVertical());
	const IConstCaptureParam* zoom = Published("g.x_curve.x_zoom");
	ASSERT_NE(zoom, nullptr);
	EXPECT_EQ(zoom->GetValue(), 4.0f);
	const IConstCaptureParam* orientation = Published("g.x_curve.orientation");
	ASSERT_NE(orientation, nullptr);
	EXPECT_EQ(orientation->GetValue(), 1.0f);
}

// Each axis of a surface reads its own prefix; a refusal on one still lets the others publish.
TEST_F(ViewerConfigAttributes, ASurfaceViewerReadsEachAxisUnderItsOwnPrefix)
{
	EXPECT_FALSE(Load("<SKIN><PARAM id='s.x_zoom'/><SURFACE id='s' x_zoom='2' y_zoom='3' z_zoom='4'/>"
	                  "<EXPOSED_OBJECTS object_ids='s.x_zoom;s.z_zoom'/></SKIN>"));
	ASSERT_EQ(surfaces.size(), 1u);
	EXPECT_EQ(surfaces[0]->GetXAxisConfig().GetZoom(), 2.0f);
	EXPECT_EQ(surfaces[0]->GetYAxisConfig().GetZoom(), 3.0f);
	EXPECT_EQ(surfaces[0]->GetZAxisConfig().GetZoom(), 4.0f);
	const IConstCaptureParam* zoom = Published("s.z_zoom");
	ASSERT_NE(zoom, nullptr);
	EXPECT_EQ(zoom->GetValue(), 4.0f);
}
