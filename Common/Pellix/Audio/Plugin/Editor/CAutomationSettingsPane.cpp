/*
 * Builds the automation settings table in a scrolling pane. OnCreate makes a column holding an
 * optional "Use global setting" row and a table with a header, an "All Parameters " row and one
 * row per setting, each check box bound to a wrapper. Two links carry values between them: a
 * reversed link greys out every check box of the table while the use-global flag is set, and a
 * second link writes the "All Parameters " box into each row's enable wrapper. CleanUp undoes a
 * build in a fixed order, and runs before each build, on destroy and in the destructor.
 */
#include "Pellix/Audio/Plugin/Editor/CAutomationSettingsPane.h"

#include "Pellix/Core/Align/EAlign.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/Layout/ELayoutType.h"

#include <algorithm>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

using Layout::CLayoutOptions;

CAutomationSettingsPane::CAutomationSettingsPane(const ParamList& params,
                                                 Containers::IVector<IAutomationSetting>* settings,
                                                 Core::TValue<bool>* useGlobal)
    : m_Params(params), m_Settings(settings), m_UseGlobal(useGlobal)
{
	SetHorizontalLineScroll(5);
	SetVerticalLineScroll(20);
}

CAutomationSettingsPane::~CAutomationSettingsPane()
{
	// The content is detached before CleanUp frees the widgets and layout cells it was built from.
	SetContent(nullptr, false);
	CleanUp();
}

DataModel::GUIWidgets::CGUISysParamCheckBox* CAutomationSettingsPane::AddCheckBox(DataModel::ICaptureParam& param)
{
	// m_Controls owns the box, so the returned pointer stays valid until CleanUp clears the
	// vector; the content host must already exist, which OnCreate ensures before any call.
	m_Controls.emplace_back(new DataModel::GUIWidgets::CGUISysParamCheckBox(param));
	DataModel::GUIWidgets::CGUISysParamCheckBox* box = m_Controls.back().get();
	box->Create(&GetContentHost());
	box->Invalidate();
	return box;
}

bool CAutomationSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event)
{
	if (!CWidgetEventsTarget::OnCreate(event))
		return false;
	// Clearing first makes a second OnCreate replace the earlier build instead of adding rows to
	// it.
	CleanUp();
	CreateContentHost();
	m_Column.reset(MakeGroup(Layout::kLayoutColumn, 15, 5, 15));
	// Layout stays off while cells are added; FinishLayout at the end takes the finished column.
	m_Column->SetLayoutEnabled(false);
	using namespace Core::Align;

	// Made even without a use-global value, when it stays without source and destinations.
	m_Links.emplace_back(new DataModel::Objects::CMultipleCaptureParamLink());
	DataModel::Objects::CMultipleCaptureParamLink& useGlobalLink = *m_Links.back();
	useGlobalLink.Enable(true);
	// Reversed, a set use-global flag disables the dependents: flag true leaves every table check
	// box greyed out.
	useGlobalLink.SetReverse(true);
	if (m_UseGlobal != nullptr)
	{
		CSettingsFlagWrapper* wrapper = Keep(CreateSettingsFlagWrapper(*m_UseGlobal));
		useGlobalLink.AddSource(wrapper);
		Layout::CGroupLayoutCell* row = MakeGroup(Layout::kLayoutRow, 0, 0, 5);
		row->AddCell(MakeCell(AddCheckBox(*wrapper)), CLayoutOptions(), 1);
		row->AddCell(MakeCell(AddLabel("Use global setting")), CLayoutOptions(), 1);
		m_Column->AddCell(row, Aligned(kHAlignLeft, kVAlignCenter), 1);
	}

	m_Table.reset(new Layout::CTableLayoutCell(0, 0, 0, 0, 10, 5));
	m_Column->AddCell(m_Table.get(), CLayoutOptions(), 0);

	m_Table->AddRow();
	m_Table->AddCell(MakeCell(AddLabel("Parameter Name", kHeaderFont)), Aligned(kHAlignCenter, kVAlignTop),
	                 1);
	// An empty group fills the middle column, so each row has the same three cells and the columns
	// line up.
	m_Table->AddCell(MakeGroup(Layout::kLayoutColumn, 0, 0, 0), CLayoutOptions(), 1);
	Layout::CGroupLayoutCell* enableHeader = MakeGroup(Layout::kLayoutColumn, 0, 0, 0);
	enableHeader->AddCell(MakeCell(AddLabel("Enable", kHeaderFont)), CLayoutOptions(), 1);
	enableHeader->AddCell(MakeCell(AddLabel("Automation", kHeaderFont)), CLayoutOptions(), 1);
	m_Table->AddCell(enableHeader, Aligned(kHAlignCenter, kVAlignTop), 1);
	// This row stays empty and keeps a gap between the header and the "All Parameters " row.
	m_Table->AddRow();

	m_Table->AddRow();
	m_Table->AddCell(MakeCell(AddLabel("All Parameters ", kAllRowFont)), Aligned(kHAlignLeft, kVAlignCenter),
	                 1);
	m_Table->AddCell(MakeGroup(Layout::kLayoutColumn, 0, 0, 0), CLayoutOptions(), 1);
	DataModel::Objects::CCaptureParam* allParam =
	    Keep(std::unique_ptr<DataModel::Objects::CCaptureParam>(new DataModel::Objects::CCaptureParam()));
	allParam->GetParamInfo().CopyFrom(
	    DescribeSettingsParam(DataModel::Objects::kParamTypeBoolean, 0.0f, 1.0f, 0.0f));
	// The box opens unchecked whatever the rows hold.
	allParam->SetValue(0.0f);
	m_AllAutomationParam = allParam;
	DataModel::GUIWidgets::CGUISysParamCheckBox* allBox = AddCheckBox(*allParam);
	m_Table->AddCell(MakeCell(allBox), CLayoutOptions(), 1);
	// The "All Parameters " box is greyed out with the rows, so it cannot change them while the
	// global setting is used.
	AddUseGlobalDependent(*allBox, useGlobalLink);
	m_Links.emplace_back(new DataModel::Objects::CMultipleCaptureParamLink());
	DataModel::Objects::CMultipleCaptureParamLink& allLink = *m_Links.back();
	// Only later changes of the box reach the rows: opening the pane changes no setting.
	allLink.m_TriggerOnModify = true;
	allLink.Enable(true);
	allLink.AddSource(allParam);

	m_Table->AddRow(Layout::CTableLayoutCell::CRowHeight(-1.0f, 5));

	const int settingsCount = m_Settings != nullptr ? m_Settings->GetCount() : 0;
	// Rows stop at the shorter list: 4 settings and 6 parameters give 4 rows, and null settings
	// give none, so GetAt below is only reached with settings present.
	const int rows = std::min(settingsCount, static_cast<int>(m_Params.size()));
	for (int i = 0; i < rows; ++i)
	{
		m_Table->AddRow();
		const DataModel::IConstCaptureParam* param = m_Params[static_cast<size_t>(i)];
		// A null parameter still gets a row with an empty name, so row i stays matched to setting
		// i.
		const char* name = param != nullptr ? param->GetObjectInfo().GetName() : "";
		m_Table->AddCell(MakeCell(AddLabel(name, kRowFont)), Aligned(kHAlignLeft, kVAlignCenter), 1);
		m_Table->AddCell(MakeGroup(Layout::kLayoutColumn, 0, 0, 0), CLayoutOptions(), 1);
		CSettingsEnableWrapper* wrapper = Keep(CreateEnableWrapper(m_Settings->GetAt(i)));
		// As a destination of the all-link, this row's setting is set whenever the "All Parameters
		// " box changes.
		allLink.AddDestination(wrapper);
		DataModel::GUIWidgets::CGUISysParamCheckBox* box = AddCheckBox(*wrapper);
		m_Table->AddCell(MakeCell(box), CLayoutOptions(), 1);
		AddUseGlobalDependent(*box, useGlobalLink);
	}

	FinishLayout(*m_Column);
	ShowVerticalScroller(true);
	ShowHorizontalScroller(true);
	return true;
}

void CAutomationSettingsPane::AddUseGlobalDependent(Core::IEnable& control,
                                                    DataModel::Objects::CMultipleCaptureParamLink& link)
{
	// Without a use-global value the link has no source, so the control keeps its enabled state.
	if (m_UseGlobal == nullptr)
		return;
	// Pushes the switch's state at once: the table is built in the state it opens with.
	link.AddDestination(Keep(CreateEnableWrapper(control)));
}

void CAutomationSettingsPane::OnDestroy(const GUI::IEvent& event)
{
	// Tearing down before the base destroy keeps links and controls from outliving the window they
	// were built in.
	CleanUp();
	CWidgetEventsTarget::OnDestroy(event);
}

void CAutomationSettingsPane::CleanUp()
{
	// Links first, then controls, then labels, and only then what they are bound to.
	m_Column.reset();
	m_Table.reset();
	// The parameter it points at is freed at the end of CleanUp, so the getter returns null from
	// here on.
	m_AllAutomationParam = nullptr;
	for (const auto& link : m_Links)
		link->Disconnect();
	m_Links.clear();
	m_Controls.clear();
	if (GUI::ILightWidget* root = GetRootLightWidget())
		root->RemoveAllChildren();
	// Freed last, after every link and control that referred to these objects is gone.
	ReleaseOwnedObjects();
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
