/*
 * Builds the film-strip parameter button: its painter follows the base's control and pushed state,
 * and stays connected as the widget's graphics until destruction.
 */
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamButton.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIImageParamButton::CGUIImageParamButton(ICaptureParam& param)
    : CBaseParamButton(param), m_Painter(GetControl(), GetPushableState())
{
	ConnectGraphics();
}

CGUIImageParamButton::~CGUIImageParamButton()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
