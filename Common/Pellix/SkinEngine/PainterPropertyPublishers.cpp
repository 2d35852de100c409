#include "Pellix/SkinEngine/PainterPropertyPublishers.h"

#include "Pellix/DataModel/GUIWidgets/CGUICurveViewer.h"
#include "Pellix/DataModel/GUIWidgets/CParamScratchPad.h"
#include "Pellix/DataModel/GUIWidgets/CXYCurvesViewer.h"

#include <algorithm>
#include <cstdint>

namespace Pellix
{
namespace SkinEngine
{

using DataModel::GUIWidgets::CCurveGraphics;
using DataModel::GUIWidgets::CParamScratchPad;
using DataModel::GUIWidgets::CPlotGraphicsBase;
using DataModel::GUIWidgets::CXYCurvesGraphics;

namespace
{
const float kLargestInt = 2147483648.0f;
// The most positions an XY curves graph is given through its published count.
const int32_t kMaxWrittenPositions = 65536;

// A read/write setting without events of its target: the wrapper announces its own writes.
template <class Target, typename Value, typename Param, class Getter, class Setter>
bool PublishSetting(const SPublication& where, const char* property, const SPublishedParam& param,
                    Target& target, Getter getter, Setter setter)
{
	return PublishProperty<TPropertyWrapper<Target, Value, Param>>(
	    where, property, param, &target, getter, setter, nullptr, nullptr, nullptr, nullptr, nullptr);
}
} // namespace

bool PublishAntiAlias(const SPublication& where, CXYCurvesGraphics& graphics)
{
	return PublishSetting<CXYCurvesGraphics, bool, bool>(
	    where, "anti_alias", SPublishedParam::Boolean().Labels("Off;On"), graphics,
	    &CPlotGraphicsBase::IsAntiAliased, &CPlotGraphicsBase::SetAntiAlias);
}

bool PublishAntiAlias(const SPublication& where, CCurveGraphics& graphics)
{
	return PublishSetting<CCurveGraphics, bool, bool>(
	    where, "anti_alias", SPublishedParam::Boolean(kLargestInt).Labels("Off;On"), graphics,
	    &CPlotGraphicsBase::IsAntiAliased, &CPlotGraphicsBase::SetAntiAlias);
}

bool PublishGraphStyle(const SPublication& where, CXYCurvesGraphics& graphics)
{
	// The number reaches the graph as it is: every style other than a curve draws dots.
	return PublishSetting<CXYCurvesGraphics, CXYCurvesGraphics::EGraphStyle, int>(
	    where, "graph_style", SPublishedParam::Integer(0.0f, 1.0f).Labels("Dots;Curve"), graphics,
	    &CXYCurvesGraphics::IsCurveStyle,
	    [](CXYCurvesGraphics& target, int style)
	    { target.SetCurveStyle(static_cast<CXYCurvesGraphics::EGraphStyle>(style)); });
}

bool PublishXYPositionsCount(const SPublication& where, CXYCurvesGraphics& graphics)
{
	return PublishSetting<CXYCurvesGraphics, int32_t, int32_t>(
	    where, "positions_count", SPublishedParam::Integer(0.0f, kLargestInt), graphics,
	    &CXYCurvesGraphics::GetPositionsCount,
	    // Every position is evaluated on both curves at each draw.
	    [](CXYCurvesGraphics& target, int32_t count)
	    { target.SetPositionsCount(std::clamp(count, int32_t{0}, kMaxWrittenPositions)); });
}

bool PublishPixelRange(const SPublication& where, CParamScratchPad& pad, int axis)
{
	typedef int (CParamScratchPad::*TGetter)() const;
	static const char* const kNames[3] = {"x_pixel_range", "y_pixel_range", "z_pixel_range"};
	static const TGetter kGetters[3] = {&CParamScratchPad::GetXPixelRange, &CParamScratchPad::GetYPixelRange,
	                                    &CParamScratchPad::GetZPixelRange};
	typedef void (*TSetter)(CParamScratchPad&, int);
	// A negative range would drag the wrong way: it is 0, which stops dragging that axis.
	static const TSetter kSetters[3] = {
	    [](CParamScratchPad& target, int range) { target.SetXPixelRange(std::max(range, 0)); },
	    [](CParamScratchPad& target, int range) { target.SetYPixelRange(std::max(range, 0)); },
	    [](CParamScratchPad& target, int range) { target.SetZPixelRange(std::max(range, 0)); }};
	if (axis < 0 || axis > 2)
		return false;
	return PublishSetting<CParamScratchPad, int, int>(where, kNames[axis],
	                                                  SPublishedParam::Integer(0.0f, kLargestInt), pad,
	                                                  kGetters[axis], kSetters[axis]);
}

} // namespace SkinEngine
} // namespace Pellix
