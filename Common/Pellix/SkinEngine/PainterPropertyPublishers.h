// The settings of plots and pads a skin element publishes as model parameters: how far a zoomed
// plot reaches beyond its widget, how the curve graphs draw, and the pixel ranges of the scratch
// pad. Each returns the model's answer, or true when nothing was to be published
// (PropertyPublisher.h).
#pragma once

#include "Pellix/SkinEngine/PropertyPublisher.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{
class CCurveGraphics;
class CParamScratchPad;
class CXYCurvesGraphics;
} // namespace GUIWidgets
} // namespace DataModel

namespace SkinEngine
{

// id.x_extra_pixels and id.y_extra_pixels: the pixels a plot's zoomed axes reach beyond its widget,
// read-only, 0 to the largest int, following the painter's extra-pixels event. Painter is any plot
// painter with float GetXExtraPixels() const, float GetYExtraPixels() const and
// Core::IEventProvider& GetExtraPixelsChangedEvent() const. Both are attempted; the results are
// ANDed.
template <class Painter> bool PublishExtraPixels(const SPublication& where, Painter& painter)
{
	typedef TConstPropertyWrapper<Painter, float> TWrapper;
	const SPublishedParam param = SPublishedParam::Integer(0.0f, 2147483648.0f);
	bool ok = PublishProperty<TWrapper>(where, "x_extra_pixels", param, &painter, &Painter::GetXExtraPixels,
	                                    &painter.GetExtraPixelsChangedEvent(), nullptr, nullptr);
	ok = PublishProperty<TWrapper>(where, "y_extra_pixels", param, &painter, &Painter::GetYExtraPixels,
	                               &painter.GetExtraPixelsChangedEvent(), nullptr, nullptr) &&
	     ok;
	return ok;
}

// id.anti_alias ("Off;On"): 0 to 1 on the XY curves graph, 0 to the largest int on the curve graph.
bool PublishAntiAlias(const SPublication& where, DataModel::GUIWidgets::CXYCurvesGraphics& graphics);
bool PublishAntiAlias(const SPublication& where, DataModel::GUIWidgets::CCurveGraphics& graphics);

// The XY curves graph: id.graph_style ("Dots;Curve") and id.positions_count (0 to the largest int).
bool PublishGraphStyle(const SPublication& where, DataModel::GUIWidgets::CXYCurvesGraphics& graphics);
bool PublishXYPositionsCount(const SPublication& where, DataModel::GUIWidgets::CXYCurvesGraphics& graphics);

// id.x_pixel_range, id.y_pixel_range, id.z_pixel_range of the scratch pad, per axis (0 x, 1 y, 2 z;
// any other axis publishes nothing and fails), 0 to the largest int.
bool PublishPixelRange(const SPublication& where, DataModel::GUIWidgets::CParamScratchPad& pad, int axis);

} // namespace SkinEngine
} // namespace Pellix
