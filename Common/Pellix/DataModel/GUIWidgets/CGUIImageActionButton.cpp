/*
 * Builds the image action button: its painter reads the base button's pushed state, and serves as
 * the widget's graphics until the destructor disconnects it.
 */
#include "Pellix/DataModel/GUIWidgets/CGUIImageActionButton.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIImageActionButton::CGUIImageActionButton(Objects::IConstAction& action)
    : CBaseActionButton(action), m_Painter(GetPushableState())
{
	ConnectGraphics();
}

CGUIImageActionButton::~CGUIImageActionButton()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
