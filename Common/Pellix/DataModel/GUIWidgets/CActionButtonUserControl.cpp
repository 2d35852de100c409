/*
 * Fills in the push user control's hooks for action buttons: only Return is a push key, the press
 * start and end do nothing, and a committed press runs the action after release.
 */
#include "Pellix/DataModel/GUIWidgets/CActionButtonUserControl.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CActionButtonUserControl::CActionButtonUserControl(GUI::IMouseTarget* innerMouse,
                                                   GUI::IKeyboardTarget* innerKeys, GUI::ILightWidget& widget,
                                                   Core::TConnectablePointer<Objects::IConstAction>& action,
                                                   CPushableWidgetState& state)
    : CBasePushUserControl(innerMouse, innerKeys, widget, state), m_Action(&action)
{
}

bool CActionButtonUserControl::IsPushKey(const GUI::IKeyEvent& event) const
{
	return event.GetKeyCode() == GUI::kKeyReturn;
}

void CActionButtonUserControl::BeginPress() {}

void CActionButtonUserControl::EndPress(bool) {}

void CActionButtonUserControl::AfterRelease(bool commit)
{
	if (commit)
		m_Action->Get().Execute();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
