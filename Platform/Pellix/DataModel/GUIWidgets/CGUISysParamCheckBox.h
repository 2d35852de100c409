// Native check box and pop-up list bound to a parameter's normalised position: the box is checked
// above one half and writes position 1 or 0 when clicked; the list's entries stand evenly for the
// positions from 0 to 1 and picking one writes its position. Every user change is one edit gesture.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/GUI/IButtonEventsHandler.h"
#include "Pellix/GUI/IDropDownListEventsHandler.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUIThreadRefresh.h"
#include "Platform/Pellix/GUI/Widgets/CCheckBoxBase.h"
#include "Platform/Pellix/GUI/Widgets/CDropDownListWidgetBase.h"

#include <atomic>
#include <memory>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase
{
public:
	// The parameter must outlive the box or be replaced first (Connect of the control).
	explicit CGUISysParamCheckBox(ICaptureParam& param);
	~CGUISysParamCheckBox() override;

	Controls::CParamControl& GetControl() { return m_Control; }
	// Brings the native state in line with the parameter, then redraws; from another thread, posts
	// that to the GUI thread.
	void Invalidate() override;
	GUI::IButtonEventsHandler* GetEventsHandler() override { return &m_EventsHandler; }

	class CGUISysParamCheckBoxEventsHandler : public GUI::IButtonEventsHandler
	{
	public:
		explicit CGUISysParamCheckBoxEventsHandler(CGUISysParamCheckBox& owner) : m_Owner(&owner) {}
		// After the native state toggled: the present position written back, then 1 or 0.
		void OnClicked() override;

	private:
		CGUISysParamCheckBox* m_Owner;
	};

private:
	// On the thread of the change: the position handed over, then the refresh.
	void OnPositionChanged();

	Controls::CParamControl m_Control;
	std::atomic<float> m_ShownPosition;
	Core::TCommand<CGUISysParamCheckBox> m_RefreshCommand;
	CGUISysParamCheckBoxEventsHandler m_EventsHandler;
	CGUIThreadRefresh m_Refresh;
};

class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase
{
public:
	explicit CGUISysParamDropDownList(ICaptureParam& param);
	~CGUISysParamDropDownList() override;

	Controls::CParamControl& GetControl() { return m_Control; }
	// Selects the entry of the parameter's position (none while the list is empty), then redraws.
	void Invalidate() override;
	IDropDownListEventsHandler* GetEventsHandler() override { return &m_EventsHandler; }

	class CGUISysParamDropDownListEventsHandler : public IDropDownListEventsHandler
	{
	public:
		explicit CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList& owner) : m_Owner(&owner) {}
		void OnSelectionStarted() override;
		// Writes the entry's position and ends the gesture.
		void OnSelectionChanged(int index) override;
		void OnSelectionEnded() override;

	private:
		CGUISysParamDropDownList* m_Owner;
	};

private:
	void OnPositionChanged();

	Controls::CParamControl m_Control;
	std::atomic<float> m_ShownPosition;
	std::unique_ptr<Core::TCommand<CGUISysParamDropDownList>> m_RefreshCommand;
	CGUISysParamDropDownListEventsHandler m_EventsHandler;
	CGUIThreadRefresh m_Refresh;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
