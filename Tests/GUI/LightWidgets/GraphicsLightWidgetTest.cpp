// The two ready-made light widgets: one showing any painter, one showing an image painter of its own.

#include "GUI/LightWidgetTestSupport.h"

#include "Graphics/ImageTestSupport.h"
#include "Pellix/GUI/LightWidgets/CBitmapLightWidget.h"

namespace PellixTest
{
namespace
{

using Pellix::GUI::LightWidgets::CBitmapLightWidget;

class GraphicsLightWidget : public CLightWidgetTest
{
};

// Each flag is set by its CTestPainter's destructor, so the test can see whether deleting a widget
// also deleted its painter.
TEST_F(GraphicsLightWidget, ABorrowedPainterOutlivesItsWidgetAnOwnedOneGoesWithIt)
{
	bool borrowedDeleted = false, ownedDeleted = false;
	CTestPainter borrowed(C2DPoint(5, 5), true, &borrowedDeleted);
	{
		// With false the widget does not own the painter, so leaving this scope destroys only the
		// widget.
		CWidget widget(&borrowed, false);
		EXPECT_EQ(&borrowed, widget.GetGraphics());
	}
	EXPECT_FALSE(borrowedDeleted);
	// The widget left the painter's events: firing reaches nobody.
	borrowed.Fire(C2DRectangle(0, 0, 1, 1));
	borrowed.SetSize(C2DPoint(6, 6));

	// With true the widget owns the painter, so deleting the widget must delete the painter as
	// well.
	delete new CWidget(new CTestPainter(C2DPoint(5, 5), true, &ownedDeleted), true);
	EXPECT_TRUE(ownedDeleted);
}

TEST_F(GraphicsLightWidget, ResizesWithItsPainter)
{
	CTestPainter painter(C2DPoint(20, 10), true);
	CWidget* widget = new CWidget(&painter, false);
	widget->SetPosition(C2DPoint(30, 40));
	root->AddChild(widget, true);
	// Drops the invalidations from adding the widget, so the next check sees only the resize.
	host.TakeInvalidateLog();

	widget->SetSize(C2DPoint(25, 15));
	EXPECT_EQ(C2DPoint(25, 15), painter.GetSize());
	EXPECT_EQ("(30,40,25,15)", host.TakeInvalidateLog());
	// Size flows both ways: resizing the painter directly makes the widget invalidate its
	// rectangle at the new 5 by 5 size.
	painter.SetSize(C2DPoint(5, 5));
	EXPECT_EQ("(30,40,5,5)", host.TakeInvalidateLog());
	root->RemoveChild(widget);
	delete widget;
}

class BitmapLightWidget : public CLightWidgetTest
{
protected:
	// Runs after the base teardown has destroyed the tree, so every object the test made should be
	// released and the live-object count must be back at the value taken when the fixture was
	// built.
	void TearDown() override
	{
		CLightWidgetTest::TearDown();
		EXPECT_EQ(m_LiveObjects, StandIn::CoreFoundation::GetLiveObjectCount())
		    << "stand-in objects left alive";
	}

	// The cursors of the tree already made are gone by then.
	long m_LiveObjects =
	    StandIn::CoreFoundation::GetLiveObjectCount() - CFakePlatformServices::GetLiveCursors();
};

TEST_F(BitmapLightWidget, ANewImageInvalidatesExactlyThePaintersRectangle)
{
	CBitmapLightWidget* widget = new CBitmapLightWidget;
	widget->SetPosition(C2DPoint(20, 30));
	root->AddChild(widget, true);
	host.TakeInvalidateLog();

	// The image painter fits itself to 12 by 7, and that reaches the host as exactly one rectangle
	// at the widget's position (20, 30).
	std::unique_ptr<Pellix::Graphics::CSharedImage> image(MakeOpaqueImage(12, 7));
	widget->GetImageGraphics().SetImage(*image, nullptr);
	widget->GetImageGraphics().FitSizeToImage();
	EXPECT_EQ("(20,30,12,7)", host.TakeInvalidateLog());
	EXPECT_EQ(C2DPoint(12, 7), widget->GetSize());
	// An opaque image makes the widget opaque.
	EXPECT_FALSE(widget->IsTransparent());

	// The size is unchanged, so a new fill mode redraws the same 12 by 7 rectangle.
	widget->GetImageGraphics().SetFillMode(Pellix::Graphics::CImageGraphics::Tiled);
	EXPECT_EQ("(20,30,12,7)", host.TakeInvalidateLog());
}

} // namespace
} // namespace PellixTest
