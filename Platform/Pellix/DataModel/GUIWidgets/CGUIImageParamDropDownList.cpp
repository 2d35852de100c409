/*
 * The TRefHolder base comes first, so its action exists by the time the button base takes Get().
 * The action starts without a widget, and the constructor body points it at the button. The reset
 * control wraps the button's own user control and acts on the action's control.
 */
#include "Platform/Pellix/DataModel/GUIWidgets/CGUIImageParamDropDownList.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIImageParamDropDownList::CGUIImageParamDropDownList(ICaptureParam& param)
    : Core::TRefHolder<CDropDownListButtonAction, 0>(nullptr, param), CGUIImageActionButton(Get()),
      m_MenuControl(&GetUserControl(), &GetUserControl(), Get().GetControl())
{
	Get().SetWidget(this);
}

CGUIInvisibleParamDropDownList::CGUIInvisibleParamDropDownList(ICaptureParam& param)
    : Core::TRefHolder<CDropDownListButtonAction, 0>(nullptr, param), CGUIInvisibleActionButton(Get()),
      m_MenuControl(&GetUserControl(), &GetUserControl(), Get().GetControl())
{
	Get().SetWidget(this);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
