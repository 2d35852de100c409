// The pixels one skin may take: its decoded images, counted once per file wherever they are used (its
// collection items' included), and its 3-D views' buffers. What does not fit is left out with a
// warning naming it, and the skin loads.

#include "Pellix/DataModel/ICollection.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/Graphics/CPixelBudget.h"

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

} // namespace
