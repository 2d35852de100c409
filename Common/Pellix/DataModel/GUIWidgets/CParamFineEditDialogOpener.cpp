#include "Pellix/DataModel/GUIWidgets/CParamFineEditDialogOpener.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

void CParamFineEditDialogOpener::Open(GUI::CLightWidget& /*widget*/, Controls::IParamControl& /*control*/,
                                      const Core::C2DPoint& /*screenPosition*/)
{
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
