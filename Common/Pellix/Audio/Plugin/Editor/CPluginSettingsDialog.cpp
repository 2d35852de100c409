/*
 * Runs the settings dialog: the constructor hands each pane its share of the caller's values and
 * marks the output CC pane, OnCreate builds a tab widget holding only the panes that have data
 * plus Ok and Cancel, and each button records the result DoModal returns before closing the
 * window. Tab indices, as Serialize writes them and DeSerialize checks them, count only the shown
 * tabs: General, then MIDI Input when there are input settings, then MIDI Output and Automation
 * Output when there are output settings. On destruction the click listeners come off before the
 * window is closed.
 */
#include "Pellix/Audio/Plugin/Editor/CPluginSettingsDialog.h"

#include "Pellix/Core/Align/EAlign.h"
#include "Pellix/GUI/CCursor.h"
#include "Pellix/GUI/PlatformServices.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/Layout/ELayoutType.h"
#include "Pellix/Serialization/IDataStream.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{

const Core::C2DPoint kTabWidgetSize(680, 540);
const Core::C2DPoint kPaneSize(665, 510);
// The pane at (5, 24) sized 665 by 510 ends at 670 of the tab widget's 680 width and 534 of its
// 540 height.
const Core::C2DPoint kPanePosition(5, 24);

// Shows the "working" cursor while it lives, and the cursor shown before afterwards.
class CWorkingCursor
{
public:
	// The default cursor is fetched only when there is no current one, to be restored in its
	// place.
	CWorkingCursor()
	    : m_Previous(GUI::GetCurrentCursor()),
	      m_Fallback(m_Previous == nullptr ? GUI::GetDefaultCursor() : nullptr),
	      m_Working(GUI::CreateSystemCursor(GUI::CCursor::kWorking))
	{
		GUI::SetCurrentCursor(m_Working);
	}
	~CWorkingCursor()
	{
		GUI::SetCurrentCursor(m_Previous != nullptr ? m_Previous : m_Fallback);
		GUI::ReleaseCursor(m_Working);
		GUI::ReleaseCursor(m_Fallback);
	}
	CWorkingCursor(const CWorkingCursor&) = delete;
	CWorkingCursor& operator=(const CWorkingCursor&) = delete;

private:
	CFTypeHandle m_Previous;
	CFTypeHandle m_Fallback;
	CFTypeHandle m_Working;
};

} // namespace

CPluginSettingsDialog::CPluginSettingsDialog(
    const IConstMIDICCMessage* lastMessage, DataModel::CCaptureText* skinPath, const ParamList& inputParams,
    Containers::IVector<IMIDICCSetting>* inputCCSettings, const ParamList& outputParams,
    Containers::IVector<IMIDICCSetting>* outputCCSettings,
    Containers::IVector<IAutomationSetting>* automationSettings, Core::TValue<double>* refreshRate,
    Core::TValue<bool>* useGlobalSkin, Core::TValue<bool>* inputUseGlobal,
    Core::TValue<bool>* outputUseGlobal, Core::TValue<bool>* automationUseGlobal)
    : CWidgetEventsTarget(*CWindow::GetEventsTarget()), m_GeneralPane(skinPath, useGlobalSkin, refreshRate),
      m_MIDIInputPane(lastMessage, inputParams, inputCCSettings, inputUseGlobal),
      m_MIDIOutputPane(lastMessage, outputParams, outputCCSettings, outputUseGlobal),
      m_AutomationPane(outputParams, automationSettings, automationUseGlobal),
      m_InputCCSettings(inputCCSettings), m_OutputCCSettings(outputCCSettings)
{
	// Set before any creation, so the output pane builds its channel column as 1 to 16.
	m_MIDIOutputPane.SetOutput(true);
	SetWindowOption(1);
}

CPluginSettingsDialog::~CPluginSettingsDialog()
{
	// The listeners come off before the commands are freed, so the buttons keep no pointer to a
	// deleted command.
	if (m_OkCommand != nullptr)
		m_OkButton.GetClickEvent()->RemoveListener(m_OkCommand.get());
	if (m_CancelCommand != nullptr)
		m_CancelButton.GetClickEvent()->RemoveListener(m_CancelCommand.get());
	m_OkCommand.reset();
	m_CancelCommand.reset();
	// A window still open is closed while the panes and buttons are whole; its tabs go with it.
	Destroy();
	m_Column.reset();
}

bool CPluginSettingsDialog::CreateInParentWindow(id parent)
{
	return CreateWindow(parent);
}

bool CPluginSettingsDialog::DoModal()
{
	// Reset first, so a window closed by Escape or the close box reports false; only OnOk sets
	// true.
	m_Result = false;
	RunModal();
	return m_Result;
}

bool CPluginSettingsDialog::Serialize(Serialization::IWriteDataStream& stream) const
{
	// Both writes are attempted; ok is false if either fails.
	bool ok = stream.WriteInt("v", 0);
	ok = stream.WriteInt("tab", m_TabWidget.GetSelectedTab()) && ok;
	return ok;
}

bool CPluginSettingsDialog::DeSerialize(const Serialization::IReadDataStream& stream)
{
	int version = 0;
	int tab = 0;
	// Both reads are attempted even when the first fails; tab stays 0 if unread.
	bool ok = stream.ReadInt("v", version);
	ok = stream.ReadInt("tab", tab) && ok;
	// A record from a dialog that showed more tabs selects nothing.
	if (ok && tab >= 0 && tab < GetTabCount())
		m_TabWidget.SelectTab(tab);
	return ok;
}

bool CPluginSettingsDialog::HasMIDIInput() const
{
	return m_InputCCSettings != nullptr && m_InputCCSettings->GetCount() > 0;
}

bool CPluginSettingsDialog::HasOutput() const
{
	return m_OutputCCSettings != nullptr && m_OutputCCSettings->GetCount() > 0;
}

int CPluginSettingsDialog::GetTabCount() const
{
	// Input and output settings both present give 4 tabs, output only gives 3, neither gives 1.
	return 1 + (HasMIDIInput() ? 1 : 0) + (HasOutput() ? 2 : 0);
}

bool CPluginSettingsDialog::OnCreate(const GUI::IWindowCreateEvent& event)
{
	// The working cursor shows while the base creation and every pane's build run, and is restored
	// on return.
	const CWorkingCursor working;
	CWidgetEventsTarget::OnCreate(event);
	return BuildContent();
}

void CPluginSettingsDialog::AddPane(CSettingsPane& pane, const char* label)
{
	pane.SetSize(kPaneSize);
	pane.SetPosition(kPanePosition);
	// Adding the tab creates the pane, which builds its content.
	m_TabWidget.AddTab(&pane, label);
}

bool CPluginSettingsDialog::BuildContent()
{
	GUI::IWidget* content = GetContentWidget();
	if (content == nullptr)
		return false;
	m_Column.reset(new GUI::CWidgetLayoutCell(content, 4, 4, 4, Layout::kLayoutColumn));
	m_Column->SetFit(true);
	// Layout is off while cells are added, then enabled and placed once at the end.
	m_Column->SetLayoutEnabled(false);
	const Layout::CLayoutOptions centred;

	m_TabWidget.Create(content);
	m_Column->AddCell(new GUI::CWidgetLayoutCell(&m_TabWidget, 0, 0, 0, Layout::kLayoutColumn), centred, 1);
	AddPane(m_GeneralPane, "General");
	if (HasMIDIInput())
		AddPane(m_MIDIInputPane, "MIDI Input");
	// Automation output is set per output parameter: without them neither tab is shown.
	if (HasOutput())
	{
		AddPane(m_MIDIOutputPane, "MIDI Output");
		AddPane(m_AutomationPane, "Automation Output");
	}
	m_TabWidget.SetSize(kTabWidgetSize);
	// Adding a tab puts its page at (0, 0): each pane takes its place once all are added.
	for (CSettingsPane* pane :
	     {static_cast<CSettingsPane*>(&m_GeneralPane), static_cast<CSettingsPane*>(&m_MIDIInputPane),
	      static_cast<CSettingsPane*>(&m_MIDIOutputPane), static_cast<CSettingsPane*>(&m_AutomationPane)})
	{
		// A pane whose tab was not added was never created and is skipped.
		if (!pane->IsCreated())
			continue;
		pane->SetSize(kPaneSize);
		pane->SetPosition(kPanePosition);
	}

	m_OkButton.Create(content);
	m_OkButton.SetText("Ok");
	m_CancelButton.Create(content);
	m_CancelButton.SetText("Cancel");
	Layout::CGroupLayoutCell* buttons = new Layout::CGroupLayoutCell(0, 0, 2, 2, 5, Layout::kLayoutRow);
	buttons->AddCell(new GUI::CWidgetLayoutCell(&m_OkButton, 0, 0, 0, Layout::kLayoutColumn), centred, 1);
	buttons->AddCell(new GUI::CWidgetLayoutCell(&m_CancelButton, 0, 0, 0, Layout::kLayoutColumn), centred, 1);
	Layout::CLayoutOptions right;
	right.SetHAlign(Core::Align::kHAlignRight);
	m_Column->AddCell(buttons, right, 1);
	m_Column->SetLayoutEnabled(true);
	m_Column->PlaceAt(Core::C2DPoint(0, 0));

	// Made once: a window created again reuses them.
	if (m_OkCommand == nullptr)
	{
		m_OkCommand.reset(new Core::TCommand<CPluginSettingsDialog>(this, &CPluginSettingsDialog::OnOk));
		m_OkButton.GetClickEvent()->AddListener(m_OkCommand.get());
	}
	if (m_CancelCommand == nullptr)
	{
		m_CancelCommand.reset(
		    new Core::TCommand<CPluginSettingsDialog>(this, &CPluginSettingsDialog::OnCancel));
		m_CancelButton.GetClickEvent()->AddListener(m_CancelCommand.get());
	}
	return true;
}

void CPluginSettingsDialog::OnDestroy(const GUI::IEvent& event)
{
	m_TabWidget.RemoveAllTabs();
	CWidgetEventsTarget::OnDestroy(event);
}

void CPluginSettingsDialog::OnOk()
{
	// The result is set before Destroy closes the window, so DoModal reads it once RunModal
	// returns.
	m_Result = true;
	Destroy();
}

void CPluginSettingsDialog::OnCancel()
{
	m_Result = false;
	Destroy();
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
