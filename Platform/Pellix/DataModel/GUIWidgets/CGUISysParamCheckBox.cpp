/*
 * Binds a native check box and a native pop-up list to a parameter control. Each one listens for
 * position changes, stores the position in an atomic so that any thread may report it, and calls
 * Invalidate. Invalidate hands the work to the refresh helper when called off the GUI thread; on
 * the GUI thread it brings the native state in line and redraws. User input comes back through
 * each widget's events handler, which writes positions between StartCapture and StopCapture.
 */
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamCheckBox.h"

#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysParamCheckBox::CGUISysParamCheckBox(ICaptureParam& param)
    : m_Control(param), m_ShownPosition(m_Control.GetPosition()),
      m_RefreshCommand(this, &CGUISysParamCheckBox::OnPositionChanged), m_EventsHandler(*this),
      m_Refresh(*this, [this] { Invalidate(); })
{
	// The listener is removed in the destructor, so a later position change cannot call into a
	// destroyed box.
	m_Control.GetPositionChangedEvent().AddListener(&m_RefreshCommand);
}

CGUISysParamCheckBox::~CGUISysParamCheckBox()
{
	m_Control.GetPositionChangedEvent().RemoveListener(&m_RefreshCommand);
}

void CGUISysParamCheckBox::OnPositionChanged()
{
	m_ShownPosition.store(m_Control.GetPosition());
	Invalidate();
}

void CGUISysParamCheckBox::Invalidate()
{
	// When this returns false the work belongs to the lambda given to m_Refresh, which calls
	// Invalidate again; the native state is left untouched here.
	if (!m_Refresh.IsGUIThreadOrPost())
		return;
	// Strictly above one half: 0.6 checks the box, and 0.5 leaves it unchecked.
	const bool checked = m_ShownPosition.load() > 0.5f;
	if (checked != IsChecked())
		SetChecked(checked);
	CCheckBoxBase::Invalidate();
}

void CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::OnClicked()
{
	Controls::CParamControl& control = m_Owner->m_Control;
	control.StartCapture();
	control.SetPosition(control.GetPosition());
	control.SetPosition(m_Owner->IsChecked() ? 1.0f : 0.0f);
	control.StopCapture();
}

CGUISysParamDropDownList::CGUISysParamDropDownList(ICaptureParam& param)
    : m_Control(param), m_ShownPosition(m_Control.GetPosition()),
      m_RefreshCommand(new Core::TCommand<CGUISysParamDropDownList>(this, &CGUISysParamDropDownList::OnPositionChanged)),
      m_EventsHandler(*this), m_Refresh(*this, [this] { Invalidate(); })
{
	// The command is heap-held and removed in the destructor, before the unique_ptr frees it.
	m_Control.GetPositionChangedEvent().AddListener(m_RefreshCommand.get());
}

CGUISysParamDropDownList::~CGUISysParamDropDownList()
{
	m_Control.GetPositionChangedEvent().RemoveListener(m_RefreshCommand.get());
}

void CGUISysParamDropDownList::OnPositionChanged()
{
	m_ShownPosition.store(m_Control.GetPosition());
	Invalidate();
}

void CGUISysParamDropDownList::Invalidate()
{
	if (!m_Refresh.IsGUIThreadOrPost())
		return;
	const int count = GetItemCount();
	// An empty list selects nothing, which keeps PositionToIndex from getting a count of 0.
	if (count > 0)
		SelectItem(PositionToIndex(m_ShownPosition.load(), count));
	CDropDownListWidgetBase::Invalidate();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionStarted()
{
	m_Owner->m_Control.StartCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionChanged(int index)
{
	Controls::CParamControl& control = m_Owner->m_Control;
	const int count = m_Owner->GetItemCount();
	// One entry stands for position 1; an index the list does not hold writes nothing.
	if (count > 0 && index >= 0 && index < count)
		control.SetPosition(count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 1.0f);
	// This ends the gesture OnSelectionStarted began, even when the index was out of range and
	// nothing was written; with 3 entries, index 1 writes 0.5.
	control.StopCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionEnded()
{
	m_Owner->m_Control.StopCapture();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
