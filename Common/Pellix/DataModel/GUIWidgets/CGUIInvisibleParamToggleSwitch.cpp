/*
 * Connects the toggle switch's empty painter for the widget's whole life; the parameter itself is
 * handed to the base switch.
 */
#include "Pellix/DataModel/GUIWidgets/CGUIInvisibleParamToggleSwitch.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIInvisibleParamToggleSwitch::CGUIInvisibleParamToggleSwitch(ICaptureParam& param)
    : CBaseParamToggleSwitch(param)
{
	ConnectGraphics();
}

CGUIInvisibleParamToggleSwitch::~CGUIInvisibleParamToggleSwitch()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
