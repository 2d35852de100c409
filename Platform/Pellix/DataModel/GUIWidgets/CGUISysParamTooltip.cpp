/*
 * Each tooltip builds its viewer over the given parameter or string before the tooltip base, which
 * receives that viewer as its text source; the balloon flag goes straight to the base.
 */
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamTooltip.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysParamTooltip::CGUISysParamTooltip(const IConstCaptureParam& param, bool balloonStyle)
    : Core::TRefHolder<Controls::CParamTextViewer, 0>(param), GUI::Widgets::CTooltipBase(&Get(), balloonStyle)
{
}

CGUISysStringTooltip::CGUISysStringTooltip(const IConstCaptureString& string, bool balloonStyle)
    : Core::TRefHolder<Controls::CStringViewer, 0>(string), GUI::Widgets::CTooltipBase(&Get(), balloonStyle)
{
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
