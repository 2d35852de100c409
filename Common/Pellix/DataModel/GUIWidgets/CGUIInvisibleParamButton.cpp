/*
 * Connects the parameter button's empty painter for the widget's whole life; the parameter itself
 * is handed to the base button.
 */
#include "Pellix/DataModel/GUIWidgets/CGUIInvisibleParamButton.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIInvisibleParamButton::CGUIInvisibleParamButton(ICaptureParam& param) : CBaseParamButton(param)
{
	ConnectGraphics();
}

CGUIInvisibleParamButton::~CGUIInvisibleParamButton()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
