// The menu of a parameter's steps behind a menu button: clicking the button pops up one entry per step
// of the parameter, titled with the parameter's text for that step, the current one checked; choosing
// an entry sets the parameter. The whole time the menu is open is one edit gesture. The user control
// in front of the button's own input adds resetting to the default (a right click, "d").
#pragma once

#include "Pellix/Core/CEnable.h"
#include "Pellix/DataModel/Controls/CBaseParamTextViewer.h"
#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/Objects/CActionInfo.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/IAction.h"
#include "Pellix/GUI/CKeyboardTarget.h"
#include "Pellix/GUI/CMouseTarget.h"

namespace Pellix
{
namespace GUI
{
class ILightWidget;
}

namespace DataModel
{
namespace GUIWidgets
{

class CDropDownListButtonAction : public virtual Objects::IConstAction, public Core::CEnable
{
public:
	// More entries than this make no menu: a skin's "positions_count" can ask for billions.
	static const int kMaxEntries = 1024;

	// The parameter must outlive the action or be replaced first (Connect of the control); the widget
	// (null until SetWidget) must outlive the action's use.
	CDropDownListButtonAction(GUI::ILightWidget* widget, ICaptureParam& param);

	bool IsEnabled() const override { return CEnable::IsEnabled(); }
	Core::IEventProvider& GetEnabledChangedEvent() const override { return CEnable::GetEnabledChangedEvent(); }
	const Objects::IConstActionInfo& GetInfo() const override { return m_Info; }
	// Pops up the menu at the widget's top-right corner and applies the choice; nothing without a host
	// or without steps.
	void Execute() override;

	void SetWidget(GUI::ILightWidget* widget) { m_Widget = widget; }
	Controls::CParamControl& GetControl() { return m_Control; }
	// Its converter formats the entries' titles.
	Controls::CParamTextViewer& GetEntryText() { return m_EntryText; }

private:
	Objects::CActionInfo m_Info;
	Objects::CCaptureParam m_EntryParam;
	GUI::ILightWidget* m_Widget;
	Controls::CParamControl m_Control;
	Controls::CParamTextViewer m_EntryText;
};

class CSkinParamDropDownUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
	// Nothing is owned.
	CSkinParamDropDownUserControl(GUI::IMouseTarget* innerMouse, GUI::IKeyboardTarget* innerKeys,
	                              Controls::IParamControl& control);

	// The inner target's handling, then a reset to the default in one gesture.
	void OnRightClick(const GUI::IMouseEvent& event) override;
	// "d" and "D", and what the inner target takes.
	bool AcceptsKey(const GUI::IKeyEvent& event) override;
	// "d" or "D" resets to the default; every key then goes to the inner target.
	void OnKeyDown(const GUI::IKeyEvent& event) override;

private:
	Controls::IParamControl* m_Control;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
