#include "Platform/Pellix/GUI/Widgets/CTooltip.h"

namespace Pellix
{
namespace GUI
{
namespace Widgets
{

CTooltip::CTooltip(bool balloonStyle)
    : Core::THolder<DataModel::CCaptureText>(""), CTooltipBase(&Get(), balloonStyle)
{
}

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
