// Every widget of the library taken down while the pointer is over it and it has the focus, alone
// and with its whole tree: members go in reverse order after the painter is disconnected, so nothing
// reaches a part already gone.

#include "Pellix/DataModel/GUIWidgets/CGUICurveViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageGroupBox.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamMeter.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamTextWidget.h"
#include "Pellix/DataModel/GUIWidgets/CGUIStringViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUISurfaceColorMap.h"
#include "Pellix/DataModel/GUIWidgets/CXYCurvesViewer.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/CConstantFunction.h"

#include "Graphics/TestFonts.h"
#include "Support/ParamGestureLog.h"
#include "Support/TestImages.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::GUI::CLightWidget;
namespace Widgets = Pellix::DataModel::GUIWidgets;

TEST(GUIWidgets, AWidgetDestroyedWhileHoveredAndFocusedLeavesNothingBehind)
{
	EXPECT_TRUE(InstallTestFonts());
	Pellix::DataModel::Objects::CCaptureParam param;
	DescribeParam(param, Pellix::DataModel::Objects::kParamTypeReal, 0.0f, 1.0f, 0.5f);
	Pellix::DataModel::Objects::CCaptureString text;
	text.SetValue("Level");
	Pellix::DataModel::Objects::CCaptureCurve curve;
	curve.GetInfo().GetXAxisInfo().SetMax(1.0f);
	curve.GetInfo().GetYAxisInfo().SetMax(1.0f);
	Pellix::DataModel::Objects::CCaptureSurface surface;
	const STestImage image = MakeTestImage(20, 40);

	struct SCase
	{
		const char* name;
		std::function<CLightWidget*()> make;
	} const cases[] = {
	    {"meter",
	     [&]
	     {
		     auto* meter = new Widgets::CGUIImageParamMeter(param);
		     meter->GetGraphics()->SetImagesCount(2);
		     meter->GetGraphics()->SetImage(1, image.Image(), nullptr);
		     meter->GetGraphics()->SetImage(0, image.Image(), nullptr);
		     meter->GetGraphics()->FitSizeToImages();
		     return meter;
	     }},
	    {"group box",
	     [&]
	     {
		     auto* box = new Widgets::CGUIImageGroupBox;
		     for (int part = 0; part < 9; ++part)
			     box->GetGraphics()->SetImage(part, image.Image(), nullptr);
		     box->GetGraphics()->SetSize(C2DPoint(50, 50));
		     return box;
	     }},
	    {"parameter text", [&] { return new Widgets::CGUIParamTextWidget(param); }},
	    {"string text", [&] { return new Widgets::CGUIStringViewer(text, false); }},
	    {"curve graph",
	     [&]
	     {
		     // Through the point the pointer rests on, so that the graph is hovered.
		     curve.SetValue(Pellix::Math::CConstantFunction(0.96f));
		     return new Widgets::CGUICurveViewer(curve);
	     }},
	    {"XY curves graph", [&] { return new Widgets::CXYCurvesViewer(curve, curve); }},
	    {"surface colour map", [&] { return new Widgets::CGUISurfaceColorMap(surface); }},
	};
	for (const SCase& c : cases)
		for (bool wholeTree : {false, true})
		{
			SCOPED_TRACE(std::string(c.name) + (wholeTree ? " with its tree" : " alone"));
			CWidgetTree tree;
			CLightWidget& widget = tree.Add(c.make(), 20, 30);
			if (widget.GetSize() == C2DPoint(0, 0))
				widget.SetSize(C2DPoint(50, 50));
			// As with "mouse_sensitive" "true" in the skin.
			widget.SetMouseSensitive(true);
			tree.Move(22, 32);
			tree.Focus(&widget);
			ASSERT_TRUE(widget.IsMouseOver());
			ASSERT_TRUE(widget.HasFocus());
			if (wholeTree)
				tree.DestroyRoot();
			else
				tree.Destroy(widget);
			// The model objects outlive the widget and no longer reach it.
			param.SetValue(wholeTree ? 0.25f : 0.75f);
			text.SetValue(wholeTree ? "Gain" : "Level");
			curve.SetValue(Pellix::Math::CConstantFunction(wholeTree ? 0.25f : 0.75f));
			surface.SetValue(Pellix::Math::CConstantBinaryFunction(wholeTree ? 0.25f : 0.75f));
		}
}

} // namespace
} // namespace PellixTest
