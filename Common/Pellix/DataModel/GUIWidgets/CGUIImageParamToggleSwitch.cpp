/*
 * Gives the image switch a painter that follows the base switch's pushable state, connected from
 * construction to destruction.
 */
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamToggleSwitch.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIImageParamToggleSwitch::CGUIImageParamToggleSwitch(ICaptureParam& param)
    : CBaseParamToggleSwitch(param), m_Painter(GetPushableState())
{
	ConnectGraphics();
}

CGUIImageParamToggleSwitch::~CGUIImageParamToggleSwitch()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
