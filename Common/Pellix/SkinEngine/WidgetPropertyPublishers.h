// The widget properties a skin element publishes as model parameters: the state of every widget, the
// pushed state of pressable ones, the position of parameter controls and viewers, and the settings of
// viewer configurations and curve viewers. Each returns the model's answer, or true when nothing was
// to be published (PropertyPublisher.h).
#pragma once

#include "Pellix/SkinEngine/PropertyPublisher.h"

namespace Pellix
{
namespace GUI
{
class IObject;
class IWidgetBase;
} // namespace GUI
namespace DataModel
{
namespace Controls
{
class CParamControl;
class ICurveViewer;
class IParamViewer;
class IParamViewerConfig;
} // namespace Controls
namespace GUIWidgets
{
class CPushableWidgetState;
}
} // namespace DataModel

namespace SkinEngine
{

// Every widget: id.mouse_over (read-only), id.focus, both 0 by default and following the widget's
// events, and id.opacity (0 to 1).
bool PublishMouseOver(const SPublication& where, GUI::IWidgetBase& widget);
bool PublishFocus(const SPublication& where, GUI::IObject& widget);
bool PublishOpacity(const SPublication& where, GUI::IObject& widget);

// id.pushed of a pressable widget, "up;down" over 0 to 2, its default the widget's look (0 disabled to
// 4 pushed) when published. It has a setter but is offered as a read-only parameter: a skin reads the
// pushed state, never drives it.
bool PublishPushed(const SPublication& where, DataModel::GUIWidgets::CPushableWidgetState& state);

// id.Pvalue of a parameter control: its position, real 0 to 1, edited in gestures of the
// control (which pass them on to its parameter) and following the parameter's own gestures.
bool PublishControlPosition(const SPublication& where, DataModel::Controls::CParamControl& control);
// id.value of a parameter viewer (the meters): its position, read-only, real 0 to 1.
bool PublishViewerPosition(const SPublication& where, DataModel::Controls::IParamViewer& viewer);

// A viewer configuration: id.Poffset (the zoom position, 0 to 1), id.Pzoom (1 to the
// prefix + "max_zoom" attribute, 10 by default) and id.Ppositions_count (its steps, 0 to 1 as the
// range although it counts).
bool PublishZoomPosition(const SPublication& where, DataModel::Controls::IParamViewerConfig& config);
bool PublishZoom(const SPublication& where, DataModel::Controls::IParamViewerConfig& config,
                 const Containers::IConstNamedAttributes& attributes);
bool PublishPositionsCount(const SPublication& where, DataModel::Controls::IParamViewerConfig& config);
// The maximum of id.Pzoom: the attribute when it is a finite number of at least 1, else 10.
float ReadMaxZoom(const Containers::IConstNamedAttributes& attributes, const char* prefix);

// id.Porientation of a curve viewer, "horizontal;vertical".
bool PublishOrientation(const SPublication& where, DataModel::Controls::ICurveViewer& viewer);

} // namespace SkinEngine
} // namespace Pellix
