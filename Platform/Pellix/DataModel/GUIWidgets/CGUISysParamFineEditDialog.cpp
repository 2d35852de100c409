#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"

#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/GUI/CWidgetLayoutCell.h"
#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/Layout/CLayoutOptions.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
const int kCloseOnEscape = 1;
const int kRow = 0;
const int kColumn = 1;
const int kOwned = 1;

// A cell for a native widget of the content row, sized from the widget.
GUI::CWidgetLayoutCell* NewWidgetCell(GUI::IWidget& widget)
{
	GUI::CWidgetLayoutCell* cell = new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, kColumn);
	cell->ComputeSize();
	return cell;
}

// The content row: its cell fits what it holds, so the window takes the row's size.
void LayOut(GUI::IWidget& content, std::initializer_list<GUI::IWidget*> widgets)
{
	GUI::CWidgetLayoutCell row(&content, 0, 0, 2, kRow);
	row.SetFitWidth(true);
	row.SetFitHeight(true);
	for (GUI::IWidget* widget : widgets)
		row.AddCell(NewWidgetCell(*widget), Layout::CLayoutOptions(), kOwned);
	row.Relayout();
}
} // namespace

CGUISysFineEditDialogBase::CGUISysFineEditDialogBase(GUI::Widgets::CTextEditBoxBase& box)
    : GUI::CWidgetEventsTarget(*GUI::CWindow::GetEventsTarget()), m_Box(&box),
      m_KeyWindowCommand(this, &CGUISysFineEditDialogBase::OnKeyWindowChanged),
      m_CloseCommand(this, &CGUISysFineEditDialogBase::CloseNow)
{
}

void CGUISysFineEditDialogBase::Shutdown()
{
	EndGesture();
	RemoveListeners();
}

void CGUISysFineEditDialogBase::RemoveListeners()
{
	m_Box->GetFocusChangedEvent().RemoveListener(&m_CloseCommand);
	GetFocusChangedEvent().RemoveListener(&m_KeyWindowCommand);
	m_Box->GetValidateEvent().RemoveListener(&m_CloseCommand);
}

void CGUISysFineEditDialogBase::BeginGesture()
{
	if (m_Capturing)
		return;
	m_Capturing = true;
	StartGesture();
}

void CGUISysFineEditDialogBase::EndGesture()
{
	if (!m_Capturing)
		return;
	m_Capturing = false;
	StopGesture();
}

void CGUISysFineEditDialogBase::OnDestroy(const GUI::IEvent& event)
{
	EndGesture();
	GUI::CWidgetEventsTarget::OnDestroy(event);
}

bool CGUISysFineEditDialogBase::BeginCreate(const GUI::IWindowCreateEvent& event)
{
	const char* title = GetEditedName();
	SetWindowOption(kCloseOnEscape);
	if (!GUI::CWidgetEventsTarget::OnCreate(event))
		return false;
	RemoveListeners();
	SetTitle(title != nullptr ? title : "");
	return true;
}

void CGUISysFineEditDialogBase::FinishCreate()
{
	m_Box->SetFocus(true);
	m_Box->GetFocusChangedEvent().AddListener(&m_CloseCommand);
	GetFocusChangedEvent().AddListener(&m_KeyWindowCommand);
	m_Box->GetValidateEvent().AddListener(&m_CloseCommand);
}

void CGUISysFineEditDialogBase::OnKeyWindowChanged()
{
	if (HasFocus())
		return;
	// After the event that took the key status: closing now would pull the window from under it.
	if (System::IThreadInvoker* invoker = GetThreadInvoker())
		invoker->InvokeAsync(new Core::TCommand<GUI::ISystemObject>(this, &GUI::ISystemObject::Destroy), true);
}

void CGUISysFineEditDialogBase::Open(void* parentWindow, const Core::C2DPoint& screenPosition)
{
	// Not hidden first: ordering out the key window the box is editing in ends that edit (and with it
	// the parameter's gesture) before the user typed anything.
	// Recorded first as well: the window takes the recorded title once its creation is through.
	SetTitle(GetEditedName());
	CreateInNativeWindow(static_cast<id>(parentWindow));
	SetPosition(screenPosition);
	BringToFront();
	SetVisible(true);
}

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl& control)
    : CGUISysFineEditDialogBase(m_EditBox), m_EditBox(control.GetParam()), m_UnitLabel(control.GetParam()),
      m_LabelHost(&m_UnitLabel, false), m_ParamInfoCommand(this, &CGUISysParamFineEditDialog::OnParamInfoChanged),
      m_Control(&control)
{
	m_Control->GetParamInfoChangedEvent().AddListener(&m_ParamInfoCommand);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog()
{
	Shutdown();
	m_Control->GetParamInfoChangedEvent().RemoveListener(&m_ParamInfoCommand);
}

void CGUISysParamFineEditDialog::StartGesture()
{
	m_Control->StartCapture();
}

void CGUISysParamFineEditDialog::StopGesture()
{
	m_Control->StopCapture();
}

bool CGUISysParamFineEditDialog::OnCreate(const GUI::IWindowCreateEvent& event)
{
	BeginGesture();
	if (!BeginCreate(event))
		return false;
	m_UnitLabel.GetGraphics()->SetTransparentBackground(true);
	GUI::IWidget* content = GetContentWidget();
	if (content == nullptr)
		return false;
	m_EditBox.Create(content);
	Objects::CParamDataToText& format = m_EditBox.GetControl().GetValueToText();
	format.SetTemplate("{value}");
	if (m_Control->GetParamInfo().GetType() == 2)
		format.SetFormat("%f");
	m_EditBox.SelectAll();
	m_UnitLabel.GetViewer().GetValueToText().SetTemplate("{unit}");
	m_UnitLabel.GetGraphics()->SetAutoWidthAndHeight(true);
	m_LabelHost.Create(content);
	LayOut(*content, {&m_EditBox, &m_LabelHost});
	FinishCreate();
	return true;
}

void CGUISysParamFineEditDialog::OnParamInfoChanged()
{
	m_UnitLabel.GetViewer().SetParam(m_Control->GetParam());
	m_EditBox.GetControl().Connect(m_Control->GetParam());
	// Rebinding ended the control's gesture on the parameter it left: the visit goes on as a gesture on
	// the new one, ended when the window closes.
	if (IsCapturing())
		StartGesture();
}

CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(ICaptureString& string)
    : CGUISysFineEditDialogBase(m_EditBox), m_EditBox(string), m_String(&string)
{
}

CGUISysStringFineEditDialog::~CGUISysStringFineEditDialog()
{
	Shutdown();
}

void CGUISysStringFineEditDialog::StartGesture()
{
	m_String->StartCapture();
}

void CGUISysStringFineEditDialog::StopGesture()
{
	m_String->StopCapture();
}

bool CGUISysStringFineEditDialog::OnCreate(const GUI::IWindowCreateEvent& event)
{
	BeginGesture();
	if (!BeginCreate(event))
		return false;
	GUI::IWidget* content = GetContentWidget();
	if (content == nullptr)
		return false;
	m_EditBox.Create(content);
	m_EditBox.SelectAll();
	LayOut(*content, {&m_EditBox});
	FinishCreate();
	return true;
}

namespace
{
// The platform's fine-edit dialogs for the knob-like widgets, installed for as long as the module is
// loaded.
class CParamFineEditDialogMaker : public IParamFineEditDialogMaker
{
public:
	CParamFineEditDialogMaker() : m_Previous(SetParamFineEditDialogMaker(this)) {}
	~CParamFineEditDialogMaker() override
	{
		IParamFineEditDialogMaker* current = SetParamFineEditDialogMaker(m_Previous);
		// A maker installed after this one stays.
		if (current != this)
			SetParamFineEditDialogMaker(current);
	}

	IFineEditDialog* OpenParamFineEditDialog(GUI::CLightWidget& widget, Controls::IParamControl& control,
	                                         const Core::C2DPoint& screenPosition) override
	{
		CGUISysParamFineEditDialog* dialog = new CGUISysParamFineEditDialog(control);
		dialog->Open(widget.GetNativeWindow(), screenPosition);
		return dialog;
	}

private:
	IParamFineEditDialogMaker* m_Previous;
};

CParamFineEditDialogMaker s_Maker;
} // namespace

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
