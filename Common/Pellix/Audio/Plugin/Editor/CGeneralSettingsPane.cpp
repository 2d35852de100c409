/*
 * Builds the "General" settings tab. The constructor makes the parts that live as long as the
 * pane, each only when its value is given: the browse listener, the reversed use-global link with
 * its flag wrapper and check box, and the refresh-rate wrappers with their edit box. OnCreate lays
 * rows out around them and registers the path box and browse button as dependents, so a set
 * use-global flag disables both. CleanUp undoes only what OnCreate built and leaves the link's
 * source in place for the next build; the destructor then frees the rest in order.
 */
#include "Pellix/Audio/Plugin/Editor/CGeneralSettingsPane.h"

#include "Pellix/Core/Align/EAlign.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/Layout/ELayoutType.h"
#include "Pellix/System/CFilePath.h"
#include "Platform/Pellix/GUI/Dialogs/CFileDialog.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{

// Options that set only left horizontal alignment, used for each row placed in the column.
Layout::CLayoutOptions LeftAligned()
{
	Layout::CLayoutOptions options;
	options.SetHAlign(Core::Align::kHAlignLeft);
	return options;
}

} // namespace

CGeneralSettingsPane::CGeneralSettingsPane(DataModel::CCaptureText* skinPath,
                                           Core::TValue<bool>* useGlobalSkin,
                                           Core::TValue<double>* refreshRate)
    : m_SkinPath(skinPath), m_BrowseCommand(this, &CGeneralSettingsPane::OnBrowse), m_PathBox(skinPath)
{
	// The destructor removes this listener before the button and command go.
	m_BrowseButton.GetClickEvent()->AddListener(&m_BrowseCommand);
	if (useGlobalSkin != nullptr)
	{
		m_UseGlobalLink.reset(new DataModel::Objects::CMultipleCaptureParamLink());
		m_UseGlobalLink->Enable(true);
		// Reversed, a checked "Use global skin" switch disables the path box and browse button.
		m_UseGlobalLink->SetReverse(true);
		m_UseGlobalSkinWrapper = CreateSettingsFlagWrapper(*useGlobalSkin);
		m_UseGlobalLink->AddSource(m_UseGlobalSkinWrapper.get());
		m_SkinCheckBox.reset(new DataModel::GUIWidgets::CGUISysParamCheckBox(*m_UseGlobalSkinWrapper));
	}
	if (refreshRate != nullptr)
	{
		m_RefreshRateWrapper = CreateRefreshRateWrapper(*refreshRate);
		// The rate box edits the entry wrapper, which sits over the rate wrapper, which sits over
		// the caller's value; the destructor frees them in the opposite order.
		m_RateEntryWrapper = CreateRateEntryWrapper(*m_RefreshRateWrapper);
		m_RateBox.reset(new DataModel::GUIWidgets::CGUISysParamTextEditBox(*m_RateEntryWrapper));
		// A whole number without unit.
		DataModel::Objects::CParamDataToText& toText = m_RateBox->GetControl().GetValueToText();
		// With "%.0f" a rate of 59.6 shows as "60".
		toText.SetFormat("%.0f");
		toText.SetTemplate("{value}");
	}
}

CGeneralSettingsPane::~CGeneralSettingsPane()
{
	SetContent(nullptr, false);
	m_BrowseButton.GetClickEvent()->RemoveListener(&m_BrowseCommand);
	CleanUp();
	// Nothing may outlive what it is bound to.
	m_UseGlobalLink.reset();
	// The link goes before the check box and flag wrapper it refers to.
	m_SkinCheckBox.reset();
	m_UseGlobalSkinWrapper.reset();
	m_RateBox.reset();
	m_RateEntryWrapper.reset();
	m_RefreshRateWrapper.reset();
}

bool CGeneralSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event)
{
	if (!CWidgetEventsTarget::OnCreate(event))
		return false;
	// A second build replaces the first.
	CleanUp();
	CreateContentHost();
	GUI::CLightWidgetAdapter& host = GetContentHost();
	m_Column.reset(MakeGroup(Layout::kLayoutColumn, 15, 5, 5));
	m_Column->SetLayoutEnabled(false);
	const Layout::CLayoutOptions centred;

	if (m_SkinCheckBox != nullptr)
	{
		m_SkinCheckBox->Create(&host);
		m_SkinCheckBox->Invalidate();
		Layout::CGroupLayoutCell* row = MakeGroup(Layout::kLayoutRow, 0, 0, 5);
		row->AddCell(MakeCell(m_SkinCheckBox.get()), centred, 1);
		row->AddCell(MakeCell(AddLabel("Use global skin")), centred, 1);
		m_Column->AddCell(row, LeftAligned(), 1);
	}
	// One more spacing gap before the path rows, with or without the switch.
	m_Column->AddCell(MakeGroup(Layout::kLayoutColumn, 0, 0, 0), LeftAligned(), 1);
	m_Column->AddCell(MakeCell(AddLabel("Skin file path:")), LeftAligned(), 1);

	// The size is set before Create so the box is made at its width.
	m_PathBox.SetSize(Core::C2DPoint(450, 20));
	m_PathBox.Create(&host);
	m_BrowseButton.Create(&host);
	m_BrowseButton.SetText("Browse...");
	m_BrowseButton.Invalidate();
	Layout::CGroupLayoutCell* pathRow = MakeGroup(Layout::kLayoutRow, 0, 0, 10);
	pathRow->AddCell(MakeCell(&m_PathBox), centred, 1);
	pathRow->AddCell(MakeCell(&m_BrowseButton), centred, 1);
	m_Column->AddCell(pathRow, LeftAligned(), 1);
	// Registered once both controls exist, so the link can set their enabled state straight away.
	AddUseGlobalDependent(m_PathBox);
	AddUseGlobalDependent(m_BrowseButton);

	if (m_RateBox != nullptr)
	{
		m_RateBox->Create(&host);
		m_RateBox->Invalidate();
		// Only the width changes; the box keeps the height it was created with.
		m_RateBox->SetSize(Core::C2DPoint(35, m_RateBox->GetSize().y));
		Layout::CGroupLayoutCell* rateRow = MakeGroup(Layout::kLayoutRow, 0, 0, 5);
		rateRow->AddCell(MakeCell(AddLabel("Output data refresh rate:")), centred, 1);
		rateRow->AddCell(MakeCell(m_RateBox.get()), centred, 1);
		rateRow->AddCell(MakeCell(AddLabel("Hz")), centred, 1);
		m_Column->AddCell(rateRow, LeftAligned(), 1);
	}
	FinishLayout(*m_Column);
	return true;
}

void CGeneralSettingsPane::OnDestroy(const GUI::IEvent& event)
{
	CleanUp();
	CWidgetEventsTarget::OnDestroy(event);
}

void CGeneralSettingsPane::CleanUp()
{
	m_Column.reset();
	// The destinations are the dependent wrappers, which go next.
	if (m_UseGlobalLink != nullptr)
	{
		m_UseGlobalLink->Disconnect();
		// After disconnecting, the flag wrapper is added back as source, so the next build only
		// has to add its dependents.
		m_UseGlobalLink->AddSource(m_UseGlobalSkinWrapper.get());
	}
	// The dependent wrappers are freed only after the link stopped writing to them.
	m_DependentWrappers.clear();
	if (GUI::ILightWidget* root = GetRootLightWidget())
		root->RemoveAllChildren();
}

void CGeneralSettingsPane::AddUseGlobalDependent(Core::IEnable& control)
{
	if (m_UseGlobalLink == nullptr)
		return;
	m_DependentWrappers.push_back(CreateEnableWrapper(control));
	// Pushes the switch's state at once: the control starts in the right state.
	m_UseGlobalLink->AddDestination(m_DependentWrappers.back().get());
}

void CGeneralSettingsPane::OnBrowse()
{
	GUI::Dialogs::CFileOpenDialog dialog;
	dialog.AddFilter("Skin Files (*.xml)", "xml");
	const char* current = m_SkinPath != nullptr ? m_SkinPath->GetValue() : nullptr;
	// Only a non-empty path to an existing file seeds the dialog; otherwise it opens at its own
	// default place.
	if (current != nullptr && current[0] != '\0' && System::FileExists(current))
		dialog.SetInitialPath(current);
	char* chosen = nullptr;
	// The path changes only when the dialog is accepted, returns a name and a skin path exists; a
	// cancel leaves it as it was.
	if (dialog.Run(this, &chosen) && chosen != nullptr && m_SkinPath != nullptr)
		m_SkinPath->SetValue(chosen);
	// delete[] on a null pointer does nothing, so this also holds after a cancel.
	delete[] chosen;
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
