// The layout properties a skin element publishes as model parameters: the placement options a cell
// has in its parent, the options of a group cell, and the visibility of the widget a cell holds.
// Each returns the model's answer, or true when nothing was to be published (PropertyPublisher.h).
#pragma once

#include "Pellix/SkinEngine/PropertyPublisher.h"

namespace Pellix
{
namespace GUI
{
class CLightWidgetLayoutCell;
class CWidgetLayoutCell;
} // namespace GUI
namespace Layout
{
class CGroupLayoutCell;
class IGroupLayoutCell;
class ILayoutCell;
class ILayoutOptions;
} // namespace Layout

namespace SkinEngine
{

// id.visible: the cell's widget shown or hidden ("Hide;Show"); a light widget's cell, or the cell of
// a native widget.
bool PublishWidgetVisible(const SPublication& where, GUI::CLightWidgetLayoutCell& cell);
bool PublishWidgetVisible(const SPublication& where, GUI::CWidgetLayoutCell& cell);

// The options the parent keeps for the cell: id.h_align ("left;center;right"), id.v_align
// ("top;center;bottom"), id.flex (0 to 100).
bool PublishHAlign(const SPublication& where, Layout::ILayoutOptions& options);
bool PublishVAlign(const SPublication& where, Layout::ILayoutOptions& options);
bool PublishFlex(const SPublication& where, Layout::ILayoutOptions& options);

// The group's own options: id.h_margin and id.v_margin (ranges from "min_h_margin" to
// "max_h_margin" and "min_v_margin" to "max_v_margin", -100 to 100 by default), id.internal_h_align,
// id.internal_v_align, id.display ("false;true").
bool PublishHMargin(const SPublication& where, Layout::IGroupLayoutCell& cell,
                    const Containers::IConstNamedAttributes& attributes);
bool PublishVMargin(const SPublication& where, Layout::IGroupLayoutCell& cell,
                    const Containers::IConstNamedAttributes& attributes);
bool PublishInternalHAlign(const SPublication& where, Layout::IGroupLayoutCell& cell);
bool PublishInternalVAlign(const SPublication& where, Layout::IGroupLayoutCell& cell);
bool PublishDisplay(const SPublication& where, Layout::ILayoutCell& cell);

// Rows, columns and layer stacks: id.layout_type ("horizontal;vertical;stack") and id.spacing
// ("min_spacing" to "max_spacing", -100 to 100 by default).
bool PublishLayoutType(const SPublication& where, Layout::CGroupLayoutCell& cell);
bool PublishSpacing(const SPublication& where, Layout::CGroupLayoutCell& cell,
                    const Containers::IConstNamedAttributes& attributes);

} // namespace SkinEngine
} // namespace Pellix
