// The tree most light-widget tests start from: a shown fake host, a root R (opaque, 200 × 100) and its
// child A at (10, 10), 50 × 40, opaque; every widget shows a test painter it owns. The host's log is
// empty when a test begins, and no cursor may be left alive when it ends.
#pragma once

#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"

#include "Support/FakeHostWidget.h"
#include "Support/FakeInputManager.h"
#include "Support/FakePlatformServices.h"
#include "Support/TestPainter.h"

#include <gtest/gtest.h>

#include <memory>

namespace PellixTest
{

class CLightWidgetTest : public ::testing::Test
{
protected:
	typedef Pellix::GUI::LightWidgets::CGraphicsLightWidget CWidget;
	typedef Pellix::Core::C2DPoint C2DPoint;
	typedef Pellix::Core::C2DRectangle C2DRectangle;

	CLightWidgetTest()
	{
		root.reset(Make(0, 0, 200, 100, true));
		root->AttachToHost(&host, &manager);
		A = Add(*root, 10, 10, 50, 40, true);
		host.TakeInvalidateLog();
	}

	void TearDown() override
	{
		root.reset();
		EXPECT_EQ(0, CFakePlatformServices::GetLiveCursors()) << "cursors left alive";
	}

	static CWidget* Make(int x, int y, int width, int height, bool opaque)
	{
		CWidget* widget = new CWidget(new CTestPainter(C2DPoint(width, height), opaque), true);
		widget->SetPosition(C2DPoint(x, y));
		return widget;
	}
	// Owned by the parent, on top of its children.
	static CWidget* Add(Pellix::GUI::ILightWidget& parent, int x, int y, int width, int height, bool opaque)
	{
		CWidget* widget = Make(x, y, width, height, opaque);
		parent.AddChild(widget, true);
		return widget;
	}
	static CTestPainter& Painter(Pellix::GUI::ILightWidget& widget)
	{
		return dynamic_cast<CTestPainter&>(*widget.GetGraphics());
	}
	// The children's painter sizes' widths, bottom to top: "50 30".
	static std::string ChildWidths(Pellix::GUI::ILightWidget& parent)
	{
		std::unique_ptr<Pellix::Containers::I2WaysIterator<Pellix::GUI::ILightWidget>> it(parent.CreateChildIterator());
		std::string widths;
		for (it->First(); !it->IsEnd(); it->Next())
			widths += (widths.empty() ? "" : " ") + std::to_string(it->GetCurrent().GetSize().x);
		return widths;
	}

	CFakePlatformServices services;
	CFakeHostWidget host;
	CFakeInputManager manager;
	std::unique_ptr<CWidget> root;
	CWidget* A = nullptr;
};

} // namespace PellixTest
