/*
 * Checks, row by row, that each skin property publisher registers a parameter with the expected
 * description and keeps it bound to its target. CTargets builds every target the way a skin wires
 * them, with a distinct value per property. Catalogue lists one SRow per property: the expected
 * name, type, range, default, value texts and editability, plus how to read, change, write and
 * gesture the target. The first test publishes each row into a fresh CSkinModel, once without a
 * prefix and once with "p_". It then checks the description, value forwarding, writes and capture
 * events. The second test does the same for the three read-only viewer texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/DataModel/Controls/CBaseParamViewer.h"
#include "Pellix/DataModel/Controls/CCurveViewer.h"
#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/Controls/CSurfaceViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUICurveViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUIGrid.h"
#include "Pellix/DataModel/GUIWidgets/CGUISurfaceColorMap.h"
#include "Pellix/DataModel/GUIWidgets/CParamScratchPad.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/DataModel/GUIWidgets/CXYCurvesViewer.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/GUI/CLightWidgetLayoutCell.h"
#include "Pellix/GUI/CWidgetLayoutCell.h"
#include "Pellix/Layout/CGroupLayoutCell.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Pellix/SkinEngine/LayoutPropertyPublishers.h"
#include "Pellix/SkinEngine/PainterPropertyPublishers.h"
#include "Pellix/SkinEngine/View3DPropertyPublishers.h"
#include "Pellix/SkinEngine/WidgetPropertyPublishers.h"
#include "Pellix/SkinEngine/WindowPropertyPublishers.h"

#include "SkinEngine/SkinModelFactoryFixture.h"
#include "Support/FakeHostWidget.h"
#include "Support/WidgetTree.h"

using namespace Pellix;
using Containers::CNamedAttributes;
using DataModel::IConstCaptureParam;
using SkinEngine::SPublication;

namespace
{
// The skin window's operations, as the window publishers use them.
class CFakeSkinWindow
{
public:
	float GetOpacity() const { return m_Opacity; }
	void SetOpacity(float opacity) { m_Opacity = opacity; }
	bool IsLoaded() const { return m_Loaded; }
	Core::IEventProvider& GetLoadedEvent() { return m_LoadedEvent; }
	// Sets the flag before notifying, so a listener that reads IsLoaded from the event already
	// sees true. The window.loaded row expects a value of 1 after this, with one forwarded
	// notification.
	void SetLoaded()
	{
		m_Loaded = true;
		m_LoadedEvent.Notify();
	}

private:
	// 0.8 is the default the window.opacity row expects; its change to 0.5 and its write of 0.25
	// both land here.
	float m_Opacity = 0.8f;
	bool m_Loaded = false;
	// Fired only by SetLoaded; the published window.loaded parameter is expected to forward it.
	Core::CEventProvider m_LoadedEvent;
};

// A view with a fixed 100 × 100 size whose context can never be made current; it gives the
// transform member a view to be built on.
class CFakeView : public GUI::OpenGL::IOpenGLView
{
public:
	Core::C2DPoint GetViewSize() const override { return Core::C2DPoint(100, 100); }
	bool MakeCurrentContext() override { return false; }
	void ClearCurrentContext() override {}
	void Redraw() override {}
	void DrawScene() override {}
};

// Every target of the catalogue, wired as a skin builds it, each property at a value of its own.
struct CTargets
{
	// Members are built in declaration order, not initializer order. Each member therefore appears
	// after everything its initializer uses: tree before widget, param before control and config,
	// curveViewer before both graphs, view before transform.
	CTargets()
	    : widget(tree.Add(new GUI::LightWidgets::CGraphicsLightWidget(
	                          new PellixTest::CTestPainter(Core::C2DPoint(20, 10), true), true),
	                      20, 30)),
	      pushable(widget), lightCell(&widget, 0, 0, 0, Layout::kLayoutRow),
	      nativeCell(&native, 0, 0, 0, Layout::kLayoutRow), group(0, 0, 4, 5, 3, Layout::kLayoutColumn),
	      control(param), viewer(param), config(param.GetInfo()), pad(param, param, param),
	      curveViewer(curve), yCurveViewer(curve), curveGraph(curveViewer),
	      xyGraph(curveViewer, yCurveViewer), surfaceViewer(surface), colorMap(surfaceViewer),
	      grid(surfaceViewer.GetXAxisConfig(), surfaceViewer.GetYAxisConfig()),
	      curves(curve, curve), colorSurface(surface), transform(view)
	{
		widget.SetOpacity(0.6f);
		group.SetInternalHAlign(0);
		group.SetInternalVAlign(2);
		group.SetDisplayed(false);
		// With max 10 and value 5, the control and viewer positions read 0.5. The rows' change to
		// value 2 then reads 0.2.
		DataModel::Objects::CParamInfo& info = param.GetParamInfo();
		info.SetMax(10.0f);
		param.SetValue(5.0f);
		config.SetZoom(4.0f);
		config.SetZoomPosition(0.25f);
		config.SetStepsCount(5);
		pad.SetXPixelRange(100);
		pad.SetYPixelRange(200);
		pad.SetZPixelRange(300);
		// The plots at 60 × 40; the axes that reach beyond them: x 1.5 and y 2 of the curve viewer
		// (the XY graph's x), y 3 of the second viewer (the XY graph's y), x 1.5 and y 2 of the surface.
		curveGraph.SetSize(Core::C2DPoint(60, 40));
		xyGraph.SetSize(Core::C2DPoint(60, 40));
		colorMap.SetSize(Core::C2DPoint(60, 40));
		grid.SetSize(Core::C2DPoint(60, 40));
		// The expected extra pixels fit (zoom − 1) × size. For the curve graph, x is (1.5 − 1) ×
		// 60 = 30 and y is (2 − 1) × 40 = 40. The XY graph takes its x from this viewer's y axis,
		// (2 − 1) × 60 = 60, and its y from the second viewer, (3 − 1) × 40 = 80.
		curveViewer.GetXAxisConfig().SetZoom(1.5f);
		curveViewer.GetYAxisConfig().SetZoom(2.0f);
		yCurveViewer.GetYAxisConfig().SetZoom(3.0f);
		surfaceViewer.GetXAxisConfig().SetZoom(1.5f);
		surfaceViewer.GetYAxisConfig().SetZoom(2.0f);
		curveGraph.SetAntiAlias(true);
		// Curve style, so graph_style reads 1 before its change to dots reads 0.
		xyGraph.SetCurveStyle(DataModel::GUIWidgets::CXYCurvesGraphics::kCurve);
		// 300 here and 100 for the 3-D curves are the defaults of the two positions_count rows
		// that follow these targets.
		xyGraph.SetPositionsCount(300);
		curves.SetOpacity(0.7f);
		curves.SetPositionsCount(100);
		colorSurface.SetDrawStyle(1);
		// Scales of 0.5, rotations of 30 and positions (−1, −1, −5) are the transform rows'
		// per-axis defaults.
		transform.SetScaleX(0.5f);
		transform.SetScaleY(0.5f);
		transform.SetScaleZ(0.5f);
		transform.SetRotationX(30.0f);
		transform.SetRotationY(30.0f);
		transform.SetRotationZ(30.0f);
		transform.SetPositionX(-1.0f);
		transform.SetPositionY(-1.0f);
		transform.SetPositionZ(-5.0f);
	}

	PellixTest::CWidgetTree tree;
	// Bound to what tree.Add returns, so tree must be declared, and thus built, before it.
	GUI::LightWidgets::CGraphicsLightWidget& widget;
	DataModel::GUIWidgets::CPushableWidgetState pushable;
	PellixTest::CFakeHostWidget native;
	// Left at its own defaults; the h_align, v_align and flex rows expect 1, 2 and 0 from it.
	Layout::CLayoutOptions options;
	GUI::CLightWidgetLayoutCell lightCell;
	GUI::CWidgetLayoutCell nativeCell;
	// The spacing, h_margin, v_margin and layout_type rows expect 3, 4, 5 and 1 (vertical) from
	// this construction. The constructor body then sets internal alignments 0 and 2 and hides the
	// cell.
	Layout::CGroupLayoutCell group;
	DataModel::Objects::CCaptureParam param;
	DataModel::Controls::CParamControl control;
	DataModel::Controls::CParamViewer viewer;
	DataModel::Controls::CParamViewerConfig config;
	DataModel::GUIWidgets::CParamScratchPad pad;
	DataModel::Objects::CCaptureCurve curve;
	DataModel::Controls::CCurveViewer curveViewer;
	// Serves only as the XY graph's y source; its y zoom of 3 gives that graph's y extra pixels.
	DataModel::Controls::CCurveViewer yCurveViewer;
	DataModel::GUIWidgets::CCurveGraphics curveGraph;
	DataModel::GUIWidgets::CXYCurvesGraphics xyGraph;
	DataModel::Objects::CCaptureSurface surface;
	DataModel::Controls::CSurfaceViewer surfaceViewer;
	DataModel::GUIWidgets::CGUISurfaceColorMapDrawer colorMap;
	DataModel::GUIWidgets::CGridGraphics grid;
	DataModel::GUIWidgets::C3DXYZCurves curves;
	DataModel::GUIWidgets::C3DColorSurface colorSurface;
	CFakeView view;
	GUI::OpenGL::COpenGLViewTransform transform;
	CFakeSkinWindow window;
};

// A row's publisher: it takes the publication, the stage and the skin's attributes, and returns
// the publisher's result, which the test asserts is true.
typedef std::function<bool(const SPublication&, CTargets&, const Containers::IConstNamedAttributes&)>
    TPublish;

// Aggregate-initialized positionally, so each catalogue entry must list its values in exactly this
// field order. A misplaced float would silently move an expectation.
struct SRow
{
	// After the element's id, "." and the prefix; a fixed id when the row publishes under one.
	std::string property;
	// Fixed-id rows publish under property itself, with no element id or prefix, so the test skips
	// their "p_" pass.
	bool fixedId;
	TPublish publish;
	// The info's name; null: the published id.
	const char* name;
	// Type, minimum and maximum are compared exactly against the published info. defaultValue is
	// checked against the target's value before publishing.
	int type;
	float minimum;
	float maximum;
	float defaultValue;
	// Sample values paired with the text the info must give for each; an empty list checks no
	// texts.
	std::vector<std::pair<float, const char*>> texts;
	// Whether the writable lookup finds the parameter. When false, that lookup must instead log
	// the wrong-object-type error.
	bool editable;
	// The property as the target holds it, and a change made on the target.
	std::function<float(CTargets&)> read;
	std::function<void(CTargets&)> change;
	// Expected read after change, within 1e-5; the parameter's value must equal that read.
	float changed;
	// Notifications of the wrapper's value-changed event for that change: those of its source.
	int forwarded;
	// Written through the wrapper (editable rows), and what the target holds then.
	float written;
	// Stored shows how writes are converted. Integers truncate toward zero (1.7 → 1, −3.9 → −3),
	// booleans take any non-zero as 1 (0.5 and −0.2 → 1), and some writes land outside the
	// published range (v_margin's 250).
	float stored;
	// A gesture of the target's own, for rows that follow one.
	std::function<void(CTargets&, bool)> gesture;
	// The description's default when it is not the property's value (the pushed state's is the look).
	std::function<float(CTargets&)> publishedDefault = nullptr;
};

// Short names for the three parameter types the rows expect.
const int kBoolean = DataModel::Objects::kParamTypeBoolean;
const int kInteger = DataModel::Objects::kParamTypeInteger;
const int kReal = DataModel::Objects::kParamTypeReal;

// A row's publisher over one target of the stage.
template <class Target, class Publish> TPublish On(Target CTargets::*member, Publish publish)
{
	return [member, publish](const SPublication& where, CTargets& t, const Containers::IConstNamedAttributes&)
	{ return publish(where, t.*member); };
}
// Like On, but passes the skin attributes through, for publishers that read their ranges or
// defaults from them.
template <class Target, class Publish> TPublish WithAttributes(Target CTargets::*member, Publish publish)
{
	return
	    [member, publish](const SPublication& where, CTargets& t, const Containers::IConstNamedAttributes& a)
	{ return publish(where, t.*member, a); };
}

typedef DataModel::Controls::CParamViewerConfig Config;

// How far a plot reaches beyond its 60 × 40 pixels: x follows a zoom of 3 on the axis given, y a
// resize to 60 × 50.
template <class Painter>
void AddExtraPixelRows(std::vector<SRow>& rows, Painter CTargets::*painter,
                       std::function<Config&(CTargets&)> xAxis, float x, float y)
{
	// Shared by the x and y rows: one publisher call registers both properties of the painter.
	auto publish = [painter](const SPublication& w, CTargets& t, const Containers::IConstNamedAttributes&)
	{ return SkinEngine::PublishExtraPixels(w, t.*painter); };
	// Read-only integer up to 2^31. Zoom 3 on the given axis makes x (3 − 1) × 60 = 120, with one
	// forwarded notification.
	rows.push_back({"x_extra_pixels",
	                false,
	                publish,
	                nullptr,
	                kInteger,
	                0,
	                2147483648.0f,
	                x,
	                {},
	                false,
	                [painter](CTargets& t) { return (t.*painter).GetXExtraPixels(); },
	                [xAxis](CTargets& t) { xAxis(t).SetZoom(3.0f); },
	                120,
	                1,
	                0,
	                0,
	                nullptr});
	// Growing the plot to 50 high scales y by 50/40: 40 becomes 50, and the XY graph's 80 becomes
	// 100.
	rows.push_back({"y_extra_pixels",
	                false,
	                publish,
	                nullptr,
	                kInteger,
	                0,
	                2147483648.0f,
	                y,
	                {},
	                false,
	                [painter](CTargets& t) { return (t.*painter).GetYExtraPixels(); },
	                [painter](CTargets& t) { (t.*painter).SetSize(Core::C2DPoint(60, 50)); },
	                y * 50 / 40,
	                1,
	                0,
	                0,
	                nullptr});
}

// Built afresh on each call. Rows hold member pointers and lambdas over a CTargets passed in, not
// over a particular stage, so each pass can bind them to its own targets.
std::vector<SRow> Catalogue()
{
	using namespace SkinEngine;
	// T keeps the long row literals readable.
	typedef CTargets T;
	// One row per property, as the catalogue reads.
	// clang-format off
	std::vector<SRow> rows = {
	    {"visible", false,
	     On(&T::lightCell,
	        [](const SPublication& w, GUI::CLightWidgetLayoutCell& c) { return PublishWidgetVisible(w, c); }),
	     nullptr, kBoolean, 0, 1, 1, {{0, "Hide"}, {1, "Show"}}, true,
	     [](T& t) { return t.widget.IsVisible() ? 1.0f : 0.0f; },
	     [](T& t) { t.lightCell.SetWidgetVisible(false); }, 0, 0, 0.5f, 1, nullptr},
	    {"visible", false,
	     On(&T::nativeCell,
	        [](const SPublication& w, GUI::CWidgetLayoutCell& c) { return PublishWidgetVisible(w, c); }),
	     nullptr, kBoolean, 0, 1, 1, {{0, "Hide"}, {1, "Show"}}, true,
	     [](T& t) { return t.native.IsVisible() ? 1.0f : 0.0f; },
	     [](T& t) { t.nativeCell.SetWidgetVisible(false); }, 0, 0, -0.2f, 1, nullptr},
	    {"h_align", false, On(&T::options, &PublishHAlign), "H Align", kInteger, 0, 2, 1,
	     {{0, "left"}, {1, "center"}, {2, "right"}}, true, [](T& t) { return float(t.options.GetHAlign()); },
	     [](T& t) { t.options.SetHAlign(2); }, 2, 0, 1.7f, 1, nullptr},
	    {"v_align", false, On(&T::options, &PublishVAlign), "V Align", kInteger, 0, 2, 1,
	     {{0, "top"}, {1, "center"}, {2, "bottom"}}, true, [](T& t) { return float(t.options.GetVAlign()); },
	     [](T& t) { t.options.SetVAlign(0); }, 0, 0, 2.9f, 2, nullptr},
	    {"flex", false, On(&T::options, &PublishFlex), "Flex", kReal, 0, 100, 0, {{12.4f, "12"}}, true,
	     [](T& t) { return t.options.GetFlex(); }, [](T& t) { t.options.SetFlex(3.0f); },
	     3, 0, 12.5f, 12.5f, nullptr},
	    {"h_margin", false, WithAttributes(&T::group, &PublishHMargin), "H Margin", kInteger, -10, 40, 4,
	     {{7, "7"}}, true, [](T& t) { return float(t.group.GetHMargin()); },
	     [](T& t) { t.group.SetHMargin(7); }, 7, 0, -3.9f, -3, nullptr},
	    {"v_margin", false, WithAttributes(&T::group, &PublishVMargin), "V Margin", kInteger, -100, 100, 5,
	     {{-2, "-2"}}, true, [](T& t) { return float(t.group.GetVMargin()); },
	     [](T& t) { t.group.SetVMargin(8); }, 8, 0, 250, 250, nullptr},
	    {"internal_h_align", false, On(&T::group, &PublishInternalHAlign), "Internal H-Align", kInteger, 0, 2,
	     0, {{0, "left"}, {1, "center"}, {2, "right"}}, true,
	     [](T& t) { return float(t.group.GetInternalHAlign()); },
	     [](T& t) { t.group.SetInternalHAlign(2); }, 2, 0, 1, 1, nullptr},
	    {"internal_v_align", false, On(&T::group, &PublishInternalVAlign), "Internal V-Align", kInteger, 0,
	     2, 2, {{0, "top"}, {1, "center"}, {2, "bottom"}}, true,
	     [](T& t) { return float(t.group.GetInternalVAlign()); },
	     [](T& t) { t.group.SetInternalVAlign(1); }, 1, 0, 0, 0, nullptr},
	    // Writing 0 hides the cell.
	    {"display", false, On(&T::group, &PublishDisplay), "Display", kBoolean, 0, 1, 0,
	     {{0, "false"}, {1, "true"}}, true, [](T& t) { return t.group.IsDisplayed() ? 1.0f : 0.0f; },
	     [](T& t) { t.group.SetDisplayed(true); }, 1, 0, 0, 0, nullptr},
	    {"layout_type", false, On(&T::group, &PublishLayoutType), "Layout", kInteger, 0, 2, 1,
	     {{0, "horizontal"}, {1, "vertical"}, {2, "stack"}}, true,
	     [](T& t) { return float(t.group.GetLayoutType()); },
	     [](T& t) { t.group.SetLayoutType(Layout::kLayoutRow); }, 0, 0, 2.9f, 2, nullptr},
	    {"spacing", false, WithAttributes(&T::group, &PublishSpacing), "Spacing", kInteger, -100, 100, 3,
	     {{3, "3"}}, true, [](T& t) { return float(t.group.GetSpacing()); },
	     [](T& t) { t.group.SetSpacing(6); }, 6, 0, 15, 15, nullptr},
	    {"window.opacity", true,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
		     // The window publishers take the model and its referenced ids rather than the
		     // SPublication, so the element id and prefix never reach them.
		     return PublishWindowOpacity(*w.model, *w.referencedIds, t.window);
	     },
	     "Window Opacity", kReal, 0, 1, 0.8f, {{0.25f, "0.25"}}, true,
	     [](T& t) { return t.window.GetOpacity(); },
	     [](T& t) { t.window.SetOpacity(0.5f); }, 0.5f, 0, 0.25f, 0.25f, nullptr},
	    {"window.loaded", true,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
		     // Read-only: SetLoaded's event is forwarded once, and the writable lookup must fail
		     // and log.
		     return PublishWindowLoaded(*w.model, *w.referencedIds, t.window);
	     },
	     "Window Loaded", kBoolean, 0, 1, 0, {{0, "Not loaded"}, {1, "Loaded"}}, false,
	     [](T& t) { return t.window.IsLoaded() ? 1.0f : 0.0f; }, [](T& t) { t.window.SetLoaded(); },
	     1, 1, 0, 0, nullptr},
	    {"mouse_over", false,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
		     // Moving the tree's pointer with Move(25, 35) turns mouse_over to 1 with one
		     // forwarded notification; it cannot be written.
		     return PublishMouseOver(w, t.widget);
	     },
	     nullptr, kBoolean, 0, 1, 0, {}, false, [](T& t) { return t.widget.IsMouseOver() ? 1.0f : 0.0f; },
	     [](T& t) { t.tree.Move(25, 35); }, 1, 1, 0, 0, nullptr},
	    {"focus", false,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
		     // Focus is writable: writing 0 reads back 0, after focusing through the tree gave 1.
		     return PublishFocus(w, t.widget);
	     },
	     nullptr, kBoolean, 0, 1, 0, {}, true, [](T& t) { return t.widget.HasFocus() ? 1.0f : 0.0f; },
	     [](T& t) { t.tree.Focus(&t.widget); }, 1, 1, 0, 0, nullptr},
	    {"opacity", false,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
		     // Forwards the widget's own opacity change; a write of 0.9 stores 0.9.
		     return PublishOpacity(w, t.widget);
	     },
	     nullptr, kReal, 0, 1, 0.6f, {{0.5f, "0.50"}}, true, [](T& t) { return t.widget.GetOpacity(); },
	     [](T& t) { t.widget.SetOpacity(0.3f); }, 0.3f, 1, 0.9f, 0.9f, nullptr},
	    // Offered read-only although its wrapper could write.
	    {"pushed", false, On(&T::pushable, &PublishPushed), "Pushed", kBoolean, 0, 2, 0,
	     {{0, "up"}, {1, "down"}},
	     false, [](T& t) { return t.pushable.IsPushed() ? 1.0f : 0.0f; },
	     [](T& t) { t.pushable.SetPushed(true); }, 1, 1, 0, 0, nullptr,
	     [](T& t) { return static_cast<float>(t.pushable.GetValue()); }},
	    {"value", false, On(&T::control, &PublishControlPosition), nullptr, kReal, 0, 1, 0.5f,
	     {{0.5f, "0.50"}},
	     true, [](T& t) { return t.control.GetPosition(); }, [](T& t) { t.param.SetValue(2.0f); }, 0.2f, 1, 0.8f,
	     0.8f, [](T& t, bool start) { start ? t.param.StartCapture() : t.param.StopCapture(); }},
	    {"value", false,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
		     // Reads 0.2 after the same SetValue(2) as the control row, but it is read-only. It
		     // still follows the param's capture gesture.
		     return PublishViewerPosition(w, t.viewer);
	     },
	     nullptr, kReal, 0, 1, 0.5f, {}, false, [](T& t) { return t.viewer.GetPosition(); },
	     [](T& t) { t.param.SetValue(2.0f); }, 0.2f, 1, 0, 0,
	     [](T& t, bool start) { start ? t.param.StartCapture() : t.param.StopCapture(); }},
	    {"offset", false,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
		     // Offset is the config's zoom position: 0.25 at the start, 0.5 after the change, 0.75
		     // stored.
		     return PublishZoomPosition(w, t.config);
	     },
	     nullptr, kReal, 0, 1, 0.25f, {}, true, [](T& t) { return t.config.GetZoomPosition(); },
	     [](T& t) { t.config.SetZoomPosition(0.5f); }, 0.5f, 1, 0.75f, 0.75f, nullptr},
	    {"zoom", false,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes& a) {
		     // The attributes carry both max_zoom and p_max_zoom at 6, and the row expects a
		     // maximum of 6 under either prefix, with minimum 1.
		     return PublishZoom(w, t.config, a);
	     },
	     nullptr, kReal, 1, 6, 4, {}, true, [](T& t) { return t.config.GetZoom(); },
	     [](T& t) { t.config.SetZoom(2.0f); }, 2, 1, 3.5f, 3.5f, nullptr},
	    {"positions_count", false,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
		     // The config's step count 5 is published with the range 0..1 this row expects; 7.9
		     // written stores 7.
		     return PublishPositionsCount(w, t.config);
	     },
	     nullptr, kInteger, 0, 1, 5, {}, true, [](T& t) { return float(t.config.GetStepsCount()); },
	     [](T& t) { t.config.SetStepsCount(3); }, 3, 0, 7.9f, 7, nullptr},
	    {"orientation", false,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
		     // Polled rather than forwarded: SetVertical(true) reads 1 with no notification.
		     return PublishOrientation(w, t.curveViewer);
	     },
	     nullptr, kBoolean, 0, 1, 0, {{0, "horizontal"}, {1, "vertical"}}, true,
	     [](T& t) { return t.curveViewer.IsVertical() ? 1.0f : 0.0f; },
	     [](T& t) { t.curveViewer.SetVertical(true); }, 1, 0, 0, 0, nullptr},
	    {"opacity", false,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
		     // 3-D opacity is also polled: 0.4 reads back with no notification, and 0.2 written
		     // stores 0.2.
		     return Publish3DOpacity(w, t.curves);
	     },
	     nullptr, kReal, 0, 1, 0.7f, {}, true, [](T& t) { return t.curves.GetOpacity(); },
	     [](T& t) { t.curves.SetOpacity(0.4f); }, 0.4f, 0, 0.2f, 0.2f, nullptr},
	    {"visible", false,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
		     return Publish3DVisible(w, t.colorSurface);
	     },
	     nullptr, kBoolean, 0, 1, 1, {{0, "false"}, {1, "true"}}, true,
	     [](T& t) { return t.colorSurface.IsVisible() ? 1.0f : 0.0f; },
	     [](T& t) { t.colorSurface.SetVisible(false); }, 0, 0, 1, 1, nullptr},
	    {"positions_count", false, On(&T::curves, &Publish3DPositionsCount), nullptr, kInteger, 0, 2147483648.0f,
	     100, {}, true, [](T& t) { return float(t.curves.GetPositionsCount()); },
	     [](T& t) { t.curves.SetPositionsCount(50); }, 50, 0, 20.9f, 20, nullptr},
	    {"draw_style", false, On(&T::colorSurface, &Publish3DDrawStyle), nullptr, kInteger, 1, 2, 1,
	     {{1, "wireframe"}, {2, "solid"}}, true, [](T& t) { return float(t.colorSurface.GetDrawStyle()); },
	     [](T& t) { t.colorSurface.SetDrawStyle(2); }, 2, 0, 1.9f, 1, nullptr},
	    {"anti_alias", false,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
		     // Starts off; the change turns it on and reads 1, without a notification.
		     return PublishAntiAlias(w, t.xyGraph);
	     },
	     nullptr, kBoolean, 0, 1, 0, {{0, "Off"}, {1, "On"}}, true,
	     [](T& t) { return t.xyGraph.IsAntiAliased() ? 1.0f : 0.0f; },
	     [](T& t) { t.xyGraph.SetAntiAlias(true); }, 1, 0, 0, 0, nullptr},
	    // A boolean up to the largest int.
	    {"anti_alias", false,
	     [](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
		     // Starts on; a write of 0.5 counts as on and reads back 1.
		     return PublishAntiAlias(w, t.curveGraph);
	     },
	     nullptr, kBoolean, 0, 2147483648.0f, 1, {{0, "Off"}, {1, "On"}}, true,
	     [](T& t) { return t.curveGraph.IsAntiAliased() ? 1.0f : 0.0f; },
	     [](T& t) { t.curveGraph.SetAntiAlias(false); }, 0, 0, 0.5f, 1, nullptr},
	    {"graph_style", false, On(&T::xyGraph, &PublishGraphStyle), nullptr, kInteger, 0, 1, 1,
	     {{0, "Dots"}, {1, "Curve"}}, true, [](T& t) { return float(t.xyGraph.IsCurveStyle()); },
	     [](T& t) { t.xyGraph.SetCurveStyle(DataModel::GUIWidgets::CXYCurvesGraphics::kDots); }, 0, 0, 1.9f, 1,
	     nullptr},
	    {"positions_count", false, On(&T::xyGraph, &PublishXYPositionsCount), nullptr, kInteger, 0,
	     2147483648.0f, 300, {}, true, [](T& t) { return float(t.xyGraph.GetPositionsCount()); },
	     [](T& t) { t.xyGraph.SetPositionsCount(50); }, 50, 0, 20.9f, 20, nullptr},
	};

	// Curve graph with x driven by its viewer's x axis: 30 and 40 at the set zooms.
	AddExtraPixelRows(rows, &T::curveGraph, [](T& t) -> Config& { return t.curveViewer.GetXAxisConfig(); },
	                  30, 40);
	// The XY graph's x axis is the curve viewer's y axis at zoom 2, so x starts at 60 and y at 80.
	AddExtraPixelRows(rows, &T::xyGraph, [](T& t) -> Config& { return t.curveViewer.GetYAxisConfig(); }, 60,
	                  80);
	// Color map and grid share the surface viewer's axes: both start at 30 and 40, and change to
	// 120 and 50.
	AddExtraPixelRows(rows, &T::colorMap, [](T& t) -> Config& { return t.surfaceViewer.GetXAxisConfig(); },
	                  30, 40);
	AddExtraPixelRows(rows, &T::grid, [](T& t) -> Config& { return t.surfaceViewer.GetXAxisConfig(); }, 30,
	                  40);

	// One row per pad axis, with defaults 100, 200 and 300 from the constructor. Each change sets
	// 50, and a write of 70.9 stores 70.
	for (int axis = 0; axis < 3; ++axis)
	{
		typedef DataModel::GUIWidgets::CParamScratchPad CPad;
		const char* const names[3] = {"x_pixel_range", "y_pixel_range", "z_pixel_range"};
		// Per-axis accessors. The lambdas below capture the chosen pointer and the axis by value,
		// because these arrays are gone once the loop ends.
		int (CPad::*const getters[3])() const = {&CPad::GetXPixelRange, &CPad::GetYPixelRange,
		                                          &CPad::GetZPixelRange};
		void (CPad::*const setters[3])(int) = {&CPad::SetXPixelRange, &CPad::SetYPixelRange,
		                                        &CPad::SetZPixelRange};
		const auto get = getters[axis];
		const auto set = setters[axis];
		rows.push_back({names[axis], false,
		                [axis](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
			                return PublishPixelRange(w, t.pad, axis);
		                },
		                nullptr, kInteger, 0, 2147483648.0f, 100.0f * (axis + 1), {}, true,
		                [get](T& t) { return float((t.pad.*get)()); }, [set](T& t) { (t.pad.*set)(50); }, 50,
		                0, 70.9f, 70, nullptr});
	}

	// The view of the 3-D viewer, one row per axis and property.
	typedef GUI::OpenGL::COpenGLViewTransform CTransform;
	// Member-function pointer types for the transform's per-axis accessors. The lambdas capture
	// single pointers by value for the same reason as the pad rows.
	typedef float (CTransform::*TGetter)() const;
	typedef void (CTransform::*TSetter)(float);
	const char* const axes[3] = {"x", "y", "z"};
	const TGetter scales[3] = {&CTransform::GetScaleX, &CTransform::GetScaleY, &CTransform::GetScaleZ};
	const TSetter scaleSetters[3] = {&CTransform::SetScaleX, &CTransform::SetScaleY, &CTransform::SetScaleZ};
	const TGetter rotations[3] = {&CTransform::GetRotationX, &CTransform::GetRotationY,
	                              &CTransform::GetRotationZ};
	const TSetter rotationSetters[3] = {&CTransform::SetRotationX, &CTransform::SetRotationY,
	                                    &CTransform::SetRotationZ};
	const TGetter positions[3] = {&CTransform::GetPositionX, &CTransform::GetPositionY,
	                              &CTransform::GetPositionZ};
	const TSetter positionSetters[3] = {&CTransform::SetPositionX, &CTransform::SetPositionY,
	                                    &CTransform::SetPositionZ};
	// Capture on the view transform, shared by the rotation and position rows; the ratio rows have
	// no gesture.
	auto viewGesture = [](T& t, bool start) {
		start ? t.transform.GetViewCapture().StartCapture() : t.transform.GetViewCapture().StopCapture();
	};
	for (int axis = 0; axis < 3; ++axis)
	{
		const TGetter scale = scales[axis], rotation = rotations[axis], position = positions[axis];
		const TSetter setScale = scaleSetters[axis], setRotation = rotationSetters[axis],
		              setPosition = positionSetters[axis];
		// Scale rows are polled: 0.25 set reads 0.25 with no notification, and 0.75 written stores
		// 0.75.
		rows.push_back({std::string(axes[axis]) + "_ratio", false,
		                [axis](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
			                return PublishViewScale(w, t.transform, axis);
		                },
		                nullptr, kReal, 0, 1, 0.5f, {}, true, [scale](T& t) { return (t.transform.*scale)(); },
		                [setScale](T& t) { (t.transform.*setScale)(0.25f); }, 0.25f, 0, 0.75f, 0.75f, nullptr});
		// Rotation spans −180..180 with default 30. Its change to 45 forwards one notification,
		// and its write of −90 is stored.
		rows.push_back({std::string("transform.r") + axes[axis], false,
		                [axis](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
			                return PublishViewRotation(w, t.transform, axis);
		                },
		                nullptr, kReal, -180, 180, 30, {}, true,
		                [rotation](T& t) { return (t.transform.*rotation)(); },
		                [setRotation](T& t) { (t.transform.*setRotation)(45.0f); },
		                45, 1, -90, -90, viewGesture});
		// z gets its own range: −20..0 with default −5 and a change to −8. x and y use −10..10,
		// default −1 and a change to 2; every axis stores a write of −3.
		const bool z = axis == 2;
		rows.push_back({std::string("transform.t") + axes[axis], false,
		                [axis](const SPublication& w, T& t, const Containers::IConstNamedAttributes&) {
			                return PublishViewPosition(w, t.transform, axis);
		                },
		                nullptr, kReal, z ? -20.0f : -10.0f, z ? 0.0f : 10.0f, z ? -5.0f : -1.0f, {}, true,
		                [position](T& t) { return (t.transform.*position)(); },
		                [setPosition, z](T& t) { (t.transform.*setPosition)(z ? -8.0f : 2.0f); },
		                z ? -8.0f : 2.0f, 1,
		                -3, -3, viewGesture});
	}
	// clang-format on
	return rows;
}

// Counts the notifications of one event.
class CCounter : public Core::ICommand
{
public:
	// Registers on construction and unregisters on destruction through the kept pointer, so the
	// event must outlive the counter.
	explicit CCounter(Core::IEventProvider& event) : m_Event(&event) { m_Event->AddListener(this); }
	~CCounter() override { m_Event->RemoveListener(static_cast<const Core::ICommand*>(this)); }
	// Each notification adds one; tests compare count with the row's forwarded value or with 1 for
	// capture events.
	void Execute() override { ++count; }
	int count = 0;

private:
	Core::IEventProvider* m_Event;
};
} // namespace

TEST(PropertyCatalogue, EveryRowPublishesItsDescriptionAndBindsItsTarget)
{
	// Range attributes for the attribute-reading publishers: h_margin's −10..40 and zoom's maximum
	// of 6 come from here. Rows with no attributes of their own expect their built-in ranges.
	CNamedAttributes attributes;
	attributes.SetValue("min_h_margin", "-10");
	attributes.SetValue("max_h_margin", "40");
	attributes.SetValue("max_zoom", "6");
	attributes.SetValue("p_max_zoom", "6");
	for (const SRow& row : Catalogue())
	{
		// Each row is published twice, with no prefix and with "p_", and must describe itself the
		// same way both times.
		for (const char* prefix : {static_cast<const char*>(nullptr), "p_"})
		{
			if (row.fixedId && prefix != nullptr)
				continue;
			// For example "el.h_align" and "el.p_h_align"; fixed rows use their property, such as
			// "window.opacity", as is.
			const std::string id = row.fixedId
			                           ? row.property
			                           : "el." + std::string(prefix != nullptr ? prefix : "") + row.property;
			SCOPED_TRACE(id + (row.name != nullptr ? std::string(" ") + row.name : std::string()));
			// A fresh stage, log and model per pass, so one pass's change or write cannot shift
			// the next pass's default.
			CTargets t;
			CoreUtilities::CMemMessageLog log;
			SkinEngine::CSkinModel model(nullptr, nullptr, &log);
			// Marks the id as referenced in the exposure, which the publication carries as its
			// referenced ids.
			model.GetExposure()->AddId(id.c_str());
			const float before = row.read(t);
			EXPECT_NEAR(before, row.defaultValue, 1e-5f);
			// The pushed row's description default is the pushable state's value rather than the
			// pushed flag it reads.
			const float published = row.publishedDefault ? row.publishedDefault(t) : before;
			ASSERT_TRUE(row.publish(SPublication{&model, model.GetExposure(), "el", prefix}, t, attributes));

			// Looked up read-only first; the second lookup asks for a writable parameter and must
			// find one only on editable rows.
			IConstCaptureParam* param =
			    SkinEngine::FindDynamicObject<IConstCaptureParam>(model.GetObjects(), id.c_str(), false);
			ASSERT_NE(param, nullptr);
			DataModel::ICaptureParam* writable =
			    SkinEngine::FindDynamicObject<DataModel::ICaptureParam>(model.GetObjects(), id.c_str(), true);
			EXPECT_EQ(writable != nullptr, row.editable);
			// A failed writable lookup logs exactly one error naming the id; an editable row logs
			// nothing.
			EXPECT_EQ(PellixTest::MessagesText(log),
			          row.editable ? "" : "E " + id + ": Unknown parameter identifier (wrong object type).");

			const DataModel::Objects::IConstParamInfo& info = param->GetInfo();
			// Rows with a null name expect the published id itself as the info's name.
			EXPECT_STREQ(info.GetName(), row.name != nullptr ? row.name : id.c_str());
			EXPECT_EQ(info.GetType(), row.type);
			EXPECT_EQ(info.GetMin(), row.minimum);
			EXPECT_EQ(info.GetMax(), row.maximum);
			EXPECT_EQ(info.GetDefault(), published);
			for (const auto& text : row.texts)
				EXPECT_EQ(PellixTest::ValueText(info, text.first), text.second) << text.first;
			// Right after publishing, the parameter reports the target's current value.
			EXPECT_EQ(param->GetValue(), before);

			// The getter, and the target's own event when the row follows one; the default stays.
			{
				// Counting is scoped to this block, so the later write and gesture add nothing to
				// the forwarded check.
				CCounter changes(param->GetValueChangedEvent());
				row.change(t);
				EXPECT_NEAR(row.read(t), row.changed, 1e-5f);
				// Exact equality: the parameter must read the target's value itself, not a rounded
				// copy.
				EXPECT_EQ(param->GetValue(), row.read(t));
				EXPECT_EQ(changes.count, row.forwarded);
				// Changing the target must not move the published default.
				EXPECT_EQ(info.GetDefault(), published);
			}
			if (writable != nullptr)
			{
				// Writes go through the wrapper to the target; stored shows how the value was
				// converted on the way.
				writable->SetValue(row.written);
				EXPECT_NEAR(row.read(t), row.stored, 1e-5f);
			}
			if (row.gesture)
			{
				// A gesture must start and end capture on the parameter exactly once each, and
				// IsCapturing must follow it.
				CCounter started(param->GetCaptureStartedEvent());
				CCounter ended(param->GetCaptureEndedEvent());
				row.gesture(t, true);
				EXPECT_TRUE(param->IsCapturing());
				row.gesture(t, false);
				EXPECT_FALSE(param->IsCapturing());
				EXPECT_EQ(started.count, 1);
				EXPECT_EQ(ended.count, 1);
			}
			model.Clear();
		}
	}
}

namespace
{
// The 3-D viewer's texts, as the text publishers use them.
class CFakeGLViewer
{
public:
	// Each getter returns the current string's buffer, so the published text sees any later
	// assignment.
	const char* GetGLVendor() const { return vendor.c_str(); }
	const char* GetGLRenderer() const { return renderer.c_str(); }
	const char* GetGLVersion() const { return version.c_str(); }

	std::string vendor = "Vendor A";
	std::string renderer = "Renderer B";
	std::string version = "2.1";
};

} // namespace

TEST(PropertyCatalogue, TheViewerTextsArePublishedAsReadOnlyStrings)
{
	// Text publishers take only the publication and the viewer; there are no attributes and no
	// shared stage.
	typedef std::function<bool(const SPublication&, CFakeGLViewer&)> TPublishText;
	struct STextRow
	{
		const char* property;
		TPublishText publish;
		// Member pointer to the viewer's string, used both to read the text before publishing and
		// to change it afterwards.
		std::string CFakeGLViewer::*text;
	};
	const STextRow rows[] = {
	    {"vendor", &SkinEngine::PublishGLVendor<CFakeGLViewer>, &CFakeGLViewer::vendor},
	    {"renderer", &SkinEngine::PublishGLRenderer<CFakeGLViewer>, &CFakeGLViewer::renderer},
	    {"version", &SkinEngine::PublishGLVersion<CFakeGLViewer>, &CFakeGLViewer::version},
	};
	for (const STextRow& row : rows)
	{
		// Text rows have no fixed ids, so each is published under both the plain and the "p_"
		// prefix.
		for (const char* prefix : {static_cast<const char*>(nullptr), "p_"})
		{
			const std::string id = "el." + std::string(prefix != nullptr ? prefix : "") + row.property;
			SCOPED_TRACE(id);
			CFakeGLViewer viewer;
			// Copied as a std::string, so the expectations keep the text from publication time
			// after the viewer changes.
			const std::string before = viewer.*row.text;
			CoreUtilities::CMemMessageLog log;
			SkinEngine::CSkinModel model(nullptr, nullptr, &log);
			model.GetExposure()->AddId(id.c_str());
			ASSERT_TRUE(row.publish(SPublication{&model, model.GetExposure(), "el", prefix}, viewer));

			DataModel::IConstCaptureString* text =
			    SkinEngine::FindDynamicObject<DataModel::IConstCaptureString>(model.GetObjects(), id.c_str(),
			                                                                  false);
			ASSERT_NE(text, nullptr);
			// Texts are read-only: the writable lookup finds nothing and logs the
			// string-identifier error checked next.
			EXPECT_EQ(SkinEngine::FindDynamicObject<DataModel::ICaptureString>(model.GetObjects(), id.c_str(),
			                                                                   true),
			          nullptr);
			EXPECT_EQ(PellixTest::MessagesText(log),
			          "E " + id + ": Unknown string identifier (wrong object type).");
			EXPECT_STREQ(text->GetInfo().GetName(), id.c_str());
			EXPECT_EQ(text->GetValue(), before);
			// The info's default is the text at publication, here "Vendor A", "Renderer B" or
			// "2.1".
			EXPECT_EQ(text->GetInfo().GetDefaultValue(), before);

			// Read on every call; the default stays the text at publication.
			viewer.*row.text = "changed";
			// The value is read from the viewer on every call, so the assignment shows at once.
			EXPECT_STREQ(text->GetValue(), "changed");
			EXPECT_EQ(text->GetInfo().GetDefaultValue(), before);
			model.Clear();
		}
	}
}
