/*
 * Connects the action button's empty painter for the widget's whole life; the action itself is
 * handed to the base button.
 */
#include "Pellix/DataModel/GUIWidgets/CGUIInvisibleActionButton.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIInvisibleActionButton::CGUIInvisibleActionButton(Objects::IConstAction& action)
    : CBaseActionButton(action)
{
	ConnectGraphics();
}

CGUIInvisibleActionButton::~CGUIInvisibleActionButton()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
