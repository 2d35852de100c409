// The menu buttons of a skin: an image button, or an undrawn area over the skin's artwork, that pops up
// the steps of a parameter (IMAGE_PARAM_MENU_BUTTON, INVISIBLE_PARAM_MENU_BUTTON). Input passes the
// reset gestures first, then reaches the action button's own handling.
#pragma once

#include "Pellix/Core/TRefHolder.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageActionButton.h"
#include "Pellix/DataModel/GUIWidgets/CGUIInvisibleActionButton.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CDropDownListButtonAction.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIImageParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction, 0>, public CGUIImageActionButton
{
public:
	// The parameter is edited until the action's control is connected to another one.
	explicit CGUIImageParamDropDownList(ICaptureParam& param);

	GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_MenuControl; }
	GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_MenuControl; }
	CDropDownListButtonAction& GetMenuAction() { return Get(); }

private:
	CSkinParamDropDownUserControl m_MenuControl;
};

class CGUIInvisibleParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction, 0>,
                                       public CGUIInvisibleActionButton
{
public:
	explicit CGUIInvisibleParamDropDownList(ICaptureParam& param);

	GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_MenuControl; }
	GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_MenuControl; }
	CDropDownListButtonAction& GetMenuAction() { return Get(); }

private:
	CSkinParamDropDownUserControl m_MenuControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
