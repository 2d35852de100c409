// The pixels one skin may take: its decoded images, counted once per file wherever they are used (its
// collection items' included), and its 3-D views' buffers. What does not fit is left out with a
// warning naming it, and the skin loads.

#include "Pellix/DataModel/ICollection.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/Graphics/CPixelBudget.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Platform/Pellix/GUI/RecordedAlerts.h"

#include "SkinEngine/SkinUI/SkinDocumentTrace.h"

#include <string>

using namespace Pellix;

namespace
{

class PixelBudget : public PellixTest::SkinDocumentTrace
{
protected:
	Graphics::CSkinPixelBudget& Budget() { return m_Trace.Window().GetSkinUI().GetPixelBudget(); }
	// The widths of the root's light children, in stacking order.
	std::string Widths()
	{
		std::string widths;
		std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> it(
		    Entry("SKIN").light->CreateChildIterator());
		for (it->First(); !it->IsEnd(); it->Next())
			widths += (widths.empty() ? "" : " ") + std::to_string(it->GetCurrent().GetSize().x);
		return widths;
	}
	// Where the root's first light child of that width stands, -1 without one.
	int XOfWidth(int width)
	{
		std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> it(
		    Entry("SKIN").light->CreateChildIterator());
		for (it->First(); !it->IsEnd(); it->Next())
			if (it->GetCurrent().GetSize().x == width)
				return it->GetCurrent().GetPosition().x;
		return -1;
	}
	DataModel::ICollection* Collection(const char* id)
	{
		return SkinEngine::FindDynamicObject<DataModel::ICollection>(m_Trace.Model().GetObjects(), id, false);
	}
	static std::vector<std::string> AlertTexts()
	{
		std::vector<std::string> texts;
		for (const GUI::CRecordedAlert& alert : GUI::GetRecordedAlerts())
			texts.push_back(std::string(alert.m_Title.GetString()) + ": " + alert.m_Text.GetString());
		GUI::ClearRecordedAlerts();
		return texts;
	}
};

// The budget holds the 10 × 10 and the 20 × 10 images (1,200 bytes).
TEST_F(PixelBudget, WhatDoesNotFitIsLeftOutWithAWarningAndTheSkinLoads)
{
	const struct
	{
		const char* name;
		const char* content;
		const char* widths;
		const char* problems;
	} cases[] = {
	    {"a file used twice counts once",
	     "<IMAGE image='10x10.png'/><IMAGE image='20x10.png'/><IMAGE image='10x10.png'/>", "10 20 10", ""},
	    {"the file past the budget is left out",
	     "<IMAGE image='10x10.png'/><IMAGE image='30x20.png'/><IMAGE image='20x10.png'/>", "10 0 20",
	     "W image '30x20.png' (30 x 20 pixels) does not fit in the 0 MiB the skin's images may take: it is left "
	     "out"},
	    {"collection items count with the skin",
	     "<IMAGE image='20x10.png'/><COLLECTION id='c' count='3'><IMAGE image='10x10.png'/></COLLECTION>"
	     "<IMAGE image='30x20.png'/>",
	     "20 0 10 10 10",
	     "W image '30x20.png' (30 x 20 pixels) does not fit in the 0 MiB the skin's images may take: it is left "
	     "out"},
	    {"a 3-D view's buffer counts too",
	     "<IMAGE image='10x10.png'/><VIEW_3D width='15' height='10'/><IMAGE image='20x10.png'/>"
	     "<VIEW_3D width='5' height='10'/><VIEW_3D width='1' height='1'/>",
	     "10 0",
	     "W image '20x10.png' (20 x 10 pixels) does not fit in the 0 MiB the skin's images may take: it is left "
	     "out\n"
	     "W VIEW_3D: 1 x 1 pixels do not fit in the 0 MiB the skin's images and 3-D views may take: the view is "
	     "left out"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		m_Trace.Unload();
		Budget().SetLimit((10 * 10 + 20 * 10) * 4);
		ASSERT_TRUE(m_Trace.Load(Write(std::string("<SKIN><ROW>") + c.content + "</ROW></SKIN>")))
		    << m_Trace.Problems();
		EXPECT_EQ(m_Trace.Problems(), c.problems);
		EXPECT_EQ(Widths(), c.widths);
	}
	// A file left out for one skin's budget loads in the next skin: the refusal is not remembered.
	m_Trace.Unload();
	Budget().SetLimit(Graphics::CSkinPixelBudget::kDefaultBytes);
	ASSERT_TRUE(m_Trace.Load(Write("<SKIN><ROW><IMAGE image='30x20.png'/></ROW></SKIN>")));
	EXPECT_EQ(Widths(), "30");
	EXPECT_EQ(m_Trace.Problems(), "");
}

// A 3-D view inside a collection item holds its buffer's bytes only while the item lives: rebuilt
// again and again, the view keeps its size (the image after it stays put) and the skin's budget holds
// one view, never more.
TEST_F(PixelBudget, AViewOfACollectionItemGivesItsBufferBackWhenTheItemGoes)
{
	const size_t view = 40 * 30 * 4;
	const size_t image = 10 * 10 * 4;
	m_Trace.Unload();
	Budget().SetLimit(2 * view + image);
	GUI::ClearRecordedAlerts();
	ASSERT_TRUE(m_Trace.Load(Write("<SKIN><ROW><COLLECTION id='c' count='1'><VIEW_3D width='40' height='30'/>"
	                               "</COLLECTION><IMAGE image='10x10.png'/></ROW></SKIN>")))
	    << m_Trace.Problems();
	ASSERT_NE(Collection("c"), nullptr);
	EXPECT_EQ(XOfWidth(10), 40);
	for (int change = 0; change < 50; ++change)
	{
		SCOPED_TRACE("change " + std::to_string(change));
		Collection("c")->SetCount(0);
		EXPECT_EQ(Budget().GetUsed(), image);
		EXPECT_EQ(XOfWidth(10), 0);
		Collection("c")->SetCount(1);
		EXPECT_EQ(Budget().GetUsed(), image + view);
		ASSERT_EQ(XOfWidth(10), 40);
	}
	EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
	EXPECT_EQ(m_Trace.Problems(), "");
	m_Trace.Unload();
	EXPECT_EQ(Budget().GetUsed(), 0u);
}

// What collection items leave out, or cannot find, is reported as in the rest of the skin: each file
// or view once per load of the skin, whatever the items and the count changes, and not at all when
// the skin hides its warnings. Their other warnings stay in the items, as before.
TEST_F(PixelBudget, WhatItemsLeaveOutIsWarnedOncePerLoad)
{
	const std::string unbound = "<PARAM_TEXT width='5' height='5'/>";
	ASSERT_TRUE(m_Trace.Load(Write("<SKIN>" + unbound + "</SKIN>"))) << m_Trace.Problems();
	ASSERT_NE(m_Trace.Problems(), "") << "a warning of another kind";
	const std::string items =
	    "<ROW><COLLECTION id='c' count='2'><IMAGE image='10x10.png'/><IMAGE image='30x20.png'/>"
	    "<IMAGE image='gone.png'/><VIEW_3D width='20' height='20'/>" +
	    unbound + "</COLLECTION></ROW></SKIN>";
	const std::vector<std::string> report{
	    "Skin Parsing Warning: There were warnings while parsing the skin:\n"
	    "- warning: c[0]: image '" +
	    m_Folder.PathOf("30x20.png") +
	    "' (30 x 20 pixels) does not fit in the 0 MiB the skin's images may take: it is left out\n"
	    "- warning: c[0]: image '" +
	    m_Folder.PathOf("gone.png") +
	    "' is missing or cannot be read: it is not shown\n"
	    "- warning: c[0]: VIEW_3D: 20 x 20 pixels do not fit in the 0 MiB the skin's images and 3-D views "
	    "may take: the view is left out"};
	GUI::ClearRecordedAlerts();
	for (int load = 0; load < 2; ++load)
	{
		SCOPED_TRACE("load " + std::to_string(load));
		m_Trace.Unload();
		Budget().SetLimit(10 * 10 * 4);
		ASSERT_TRUE(m_Trace.Load(Write("<SKIN>" + items))) << m_Trace.Problems();
		EXPECT_EQ(AlertTexts(), report);
		for (int count : {0, 3, 1, 4})
			Collection("c")->SetCount(count);
		EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
		EXPECT_EQ(m_Trace.Problems(), "");
	}
	m_Trace.Unload();
	ASSERT_TRUE(m_Trace.Load(Write("<SKIN show_warnings='false'>" + items))) << m_Trace.Problems();
	Collection("c")->SetCount(5);
	EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
	m_Trace.Unload();
}

} // namespace
