/*
 * Builds a scrolling table of MIDI CC settings, one row per parameter that has a setting, with
 * every control bound through a wrapper param to the caller's setting objects. OnCreate first
 * drops any earlier build, then makes the row font, the wrappers of the last message's channel and
 * CC, and the pane-wide links: an exclusive-learn link, three links from the "All Parameters "
 * row's own params to every row's wrappers, and a reversed use-global link that drives enabled
 * states. AddRow adds one row's controls and joins them to those links, so every link must exist
 * before the first row. CleanUp disconnects the links before dropping controls and releasing kept
 * objects, and runs on create, destroy and destruction.
 */
#include "Pellix/Audio/Plugin/Editor/CMIDICCSettingsPane.h"

#include "Pellix/Core/Align/EAlign.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/GUI/CCursor.h"
#include "Pellix/Graphics/CTextFormat.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/Layout/ELayoutType.h"

#include <algorithm>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{

using DataModel::GUIWidgets::CGUIParamTextControl;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::GUIWidgets::CGUISysParamDropDownList;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureParamLink;
using DataModel::Objects::CMultipleCaptureParamLink;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeInteger;
using Layout::CLayoutOptions;

// The response curves by kind, 6 being linear.
const char* const kResponseNames[] = {"Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast",  "Linear",
                                      "Slow",   "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5"};
const float kLinearResponse = 6.0f;

// The mux of the learn toggles: whichever toggle changed, every other one is switched off.
float ReturnZeroValue(DataModel::Objects::IMuxValues&)
{
	return 0.0f;
}

// The labels' default font at the rows' height.
std::unique_ptr<Graphics::IFont> MakeRowFont()
{
	// A throwaway text widget only supplies its drawer's default font; the clone belongs to the
	// returned pointer, so it outlives the probe.
	GUI::LightWidgets::CTextLightWidget probe(true);
	std::unique_ptr<Graphics::IFont> font(probe.GetTextDrawer().GetFont().Clone());
	// Only the height changes; the face and style stay the probe's.
	font->SetHeight(kRowFont.m_Height);
	return font;
}

} // namespace

CMIDICCSettingsPane::CMIDICCSettingsPane(const IConstMIDICCMessage* lastMessage, const ParamList& params,
                                         Containers::IVector<IMIDICCSetting>* settings,
                                         Core::TValue<bool>* useGlobal)
    : m_LastMessage(lastMessage), m_Params(params), m_Settings(settings), m_UseGlobal(useGlobal)
{
	SetHorizontalLineScroll(5);
	SetVerticalLineScroll(20);
}

CMIDICCSettingsPane::~CMIDICCSettingsPane()
{
	// The content is detached before CleanUp deletes the controls and layout it holds.
	SetContent(nullptr, false);
	CleanUp();
}

// Ownership passes to m_Controls before the control is created in the content host; the raw
// pointer returned stays valid until CleanUp clears the vector.
template <class T> T* CMIDICCSettingsPane::AddControl(T* control)
{
	m_Controls.emplace_back(control);
	control->Create(&GetContentHost());
	return control;
}

// Shows the bare value with no decimals (a channel of 7.0 reads "7") in a fixed 30 by 20 box;
// Invalidate redraws it after the format change.
CGUISysParamTextEditBox* CMIDICCSettingsPane::AddNumberBox(DataModel::ICaptureParam& param)
{
	CGUISysParamTextEditBox* box = AddControl(new CGUISysParamTextEditBox(param));
	DataModel::Objects::CParamDataToText& toText = box->GetControl().GetValueToText();
	toText.SetFormat("%.0f");
	toText.SetTemplate("{value}");
	box->SetSize(Core::C2DPoint(30, 20));
	box->Invalidate();
	return box;
}

CGUISysParamCheckBox* CMIDICCSettingsPane::AddCheckBox(DataModel::ICaptureParam& param)
{
	CGUISysParamCheckBox* box = AddControl(new CGUISysParamCheckBox(param));
	box->Invalidate();
	return box;
}

// Items go in the order of kResponseNames, so item i stands for response value i; the 13 items
// match the integer range 0 to 12 of the response params.
CGUISysParamDropDownList* CMIDICCSettingsPane::AddResponseList(DataModel::ICaptureParam& param)
{
	CGUISysParamDropDownList* list = AddControl(new CGUISysParamDropDownList(param));
	list->SetFont(*m_RowFont);
	for (const char* name : kResponseNames)
		list->AddItem(name);
	list->SetSize(Core::C2DPoint(72, 22));
	list->Invalidate();
	return list;
}

// Unlike the other controls, it is handed to the root light widget rather than kept in m_Controls.
CGUIParamTextControl* CMIDICCSettingsPane::AddRangeControl(DataModel::ICaptureParam& param)
{
	CGUIParamTextControl* control = new CGUIParamTextControl(param, false);
	Graphics::CTextDrawer& drawer = control->GetGraphics()->GetDrawer();
	// Measured once, when everything that shapes the text is set.
	drawer.SetAutoSize(false, false);
	DataModel::Objects::CParamDataToText& toText = control->GetViewer().GetValueToText();
	const char* unit = param.GetInfo().GetUnit();
	// The unit joins the text only when the info gives a non-empty one, so a unitless value shows
	// no trailing space.
	toText.SetTemplate(unit != nullptr && unit[0] != '\0' ? "{text_value} {unit}" : "{text_value}");
	toText.SetUseSIPrefix(true);
	drawer.SetFont(*m_RowFont);
	drawer.SetTextFormat(
	    Graphics::CTextFormat(Graphics::CTextFormat::SingleLine, Graphics::CTextFormat::VCenter,
	                          Graphics::CTextFormat::Right));
	// With the font and format set, auto-size comes back on in its second axis only; the width is
	// then forced to 70 while the measured height is kept.
	drawer.SetAutoSize(false, true);
	control->SetSize(Core::C2DPoint(70, control->GetSize().y));
	control->SetPixelRange(100);
	const std::unique_ptr<GUI::CCursor> cursor(GUI::CCursor::CreateSystemCursor(GUI::CCursor::kSizeV));
	control->SetCursor(cursor.get());
	GetRootLightWidget()->AddChild(control, true);
	return control;
}

// The param is kept by the pane and freed by ReleaseOwnedObjects in CleanUp; the info is copied
// before the value is set, so the value is set under the copied type and range.
CCaptureParam* CMIDICCSettingsPane::AddParam(const CParamInfo& info, float value)
{
	CCaptureParam* param = Keep(std::unique_ptr<CCaptureParam>(new CCaptureParam()));
	param->GetParamInfo().CopyFrom(info);
	param->SetValue(value);
	return param;
}

// Links live in m_Links, which CleanUp disconnects before any control or param they reach is
// freed.
CMultipleCaptureParamLink* CMIDICCSettingsPane::AddLink()
{
	m_Links.emplace_back(new CMultipleCaptureParamLink());
	return m_Links.back().get();
}

bool CMIDICCSettingsPane::OnCreate(const GUI::IWindowCreateEvent& event)
{
	if (!CWidgetEventsTarget::OnCreate(event))
		return false;
	// A pane created again, as when the dialog reopens, first drops everything built the time
	// before.
	CleanUp();
	using namespace Core::Align;
	m_RowFont = MakeRowFont();

	// Without a last message, m_LastChannel and m_LastCC stay null and the learn links in AddRow
	// are built with null sources.
	if (m_LastMessage != nullptr)
	{
		m_LastChannel = Keep(CreateLastMessageChannelWrapper(*m_LastMessage, m_Output));
		m_LastCC = Keep(CreateLastMessageCCWrapper(*m_LastMessage));
	}
	// AddRow adds every learn param to this link as both source and destination; TriggerOnModify
	// makes it fire on each change of one of them.
	m_ExclusiveLearnLink = AddLink();
	m_ExclusiveLearnLink->Enable(true);
	m_ExclusiveLearnLink->m_TriggerOnModify = true;
	m_ExclusiveLearnLink->SetMuxFunction(&ReturnZeroValue);

	CreateContentHost();
	m_Column.reset(MakeGroup(Layout::kLayoutColumn, 15, 5, 15));
	// The column's layout is off while cells are added; FinishLayout handles the placement at the
	// end.
	m_Column->SetLayoutEnabled(false);

	// Made even without a use-global value, when it stays without source and destinations. It is
	// enabled once the table is built: enabling pushes the switch's state to every control at once,
	// where each destination added to an enabled link would push it to all of them again.
	CMultipleCaptureParamLink& useGlobalLink = *AddLink();
	// Reversed, so a use-global value of true disables the table's controls and false enables
	// them.
	useGlobalLink.SetReverse(true);
	if (m_UseGlobal != nullptr)
	{
		CSettingsFlagWrapper* wrapper = Keep(CreateSettingsFlagWrapper(*m_UseGlobal));
		useGlobalLink.AddSource(wrapper);
		Layout::CGroupLayoutCell* row = MakeGroup(Layout::kLayoutRow, 0, 0, 5);
		m_AllRow.m_UseGlobalBox = AddCheckBox(*wrapper);
		row->AddCell(MakeCell(m_AllRow.m_UseGlobalBox), CLayoutOptions(), 1);
		row->AddCell(MakeCell(AddLabel("Use global setting")), CLayoutOptions(), 1);
		m_Column->AddCell(row, Aligned(kHAlignLeft, kVAlignCenter), 1);
	}

	m_Table.reset(new Layout::CTableLayoutCell(0, 0, 0, 0, 10, 5));
	m_Column->AddCell(m_Table.get(), CLayoutOptions(), 0);

	// Header: one or two lines per column, the range hints in the row font.
	const CLayoutOptions header = Aligned(kHAlignCenter, kVAlignTop);
	// Empty groups keep the columns aligned. A parameter row has 11 cells: name, spacer, channel,
	// CC, enable, learn, two spacers, response, min, max; the header leaves spacers and learn
	// empty, and the "All Parameters " row leaves CC, learn and spacers empty and stops after
	// response.
	const auto empty = [this] { m_Table->AddCell(MakeGroup(Layout::kLayoutColumn, 0, 0, 0), CLayoutOptions(), 1); };
	const auto twoLines = [this, &header](const char* first, const char* second, const SLabelFont& secondFont) {
		Layout::CGroupLayoutCell* cell = MakeGroup(Layout::kLayoutColumn, 0, 0, 0);
		cell->AddCell(MakeCell(AddLabel(first, kHeaderFont)), CLayoutOptions(), 1);
		cell->AddCell(MakeCell(AddLabel(second, secondFont)), CLayoutOptions(), 1);
		m_Table->AddCell(cell, header, 1);
	};
	m_Table->AddRow();
	m_Table->AddCell(MakeCell(AddLabel("Parameter Name", kHeaderFont)), header, 1);
	empty();
	// The output pane's channel box runs 1 to 16, the input's 0 to 16; DescribeMIDIChannel and the
	// channel wrappers get the same flag.
	twoLines("Channel", m_Output ? "(1-16)" : "(0-16)", kRowFont);
	twoLines("CC", "(0-127)", kRowFont);
	twoLines("Enable", "MIDI", kHeaderFont);
	empty();
	empty();
	empty();
	m_Table->AddCell(MakeCell(AddLabel("Response", kHeaderFont)), header, 1);
	m_Table->AddCell(MakeCell(AddLabel("Min", kHeaderFont)), header, 1);
	m_Table->AddCell(MakeCell(AddLabel("Max", kHeaderFont)), header, 1);
	m_Table->AddRow();

	// "All Parameters ": three controls whose links reach the rows only on later changes, so that
	// opening the pane pushes nothing into the settings.
	m_Table->AddRow();
	m_Table->AddCell(MakeCell(AddLabel("All Parameters ", kAllRowFont)), Aligned(kHAlignLeft, kVAlignCenter),
	                 1);
	empty();
	CParamInfo channelInfo(DataModel::Objects::kParamTypeReal);
	DescribeMIDIChannel(channelInfo, m_Output);
	CCaptureParam* allChannel = AddParam(channelInfo, channelInfo.GetDefault());
	m_AllRow.m_ChannelParam = allChannel;
	m_AllRow.m_ChannelBox = AddNumberBox(*allChannel);
	m_Table->AddCell(MakeCell(m_AllRow.m_ChannelBox), CLayoutOptions(), 1);
	AddUseGlobalDependent(*m_AllRow.m_ChannelBox, useGlobalLink);
	m_AllRowsChannelLink = AddLink();
	m_AllRowsChannelLink->m_TriggerOnModify = true;
	m_AllRowsChannelLink->Enable(true);
	// The source wrapper hears every write of the parameter, the same number again included.
	m_AllRowsChannelLink->AddSource(Keep(CreateAllRowsSourceWrapper(*allChannel), true));
	empty();

	// Boolean from 0 to 1, starting unchecked.
	CCaptureParam* allEnable = AddParam(DescribeSettingsParam(kParamTypeBoolean, 0.0f, 1.0f, 0.0f), 0.0f);
	m_AllRow.m_EnableParam = allEnable;
	m_AllRow.m_EnableBox = AddCheckBox(*allEnable);
	m_Table->AddCell(MakeCell(m_AllRow.m_EnableBox), CLayoutOptions(), 1);
	AddUseGlobalDependent(*m_AllRow.m_EnableBox, useGlobalLink);
	m_AllRowsEnableLink = AddLink();
	m_AllRowsEnableLink->m_TriggerOnModify = true;
	m_AllRowsEnableLink->Enable(true);
	// Here the param itself is the source, with no all-rows wrapper as for the channel and
	// response.
	m_AllRowsEnableLink->AddSource(allEnable);
	empty();
	empty();
	empty();

	// An integer 0 to 12 indexing kResponseNames, starting at 6, "Linear".
	CCaptureParam* allResponse =
	    AddParam(DescribeSettingsParam(kParamTypeInteger, 0.0f, 12.0f, kLinearResponse), kLinearResponse);
	m_AllRow.m_ResponseParam = allResponse;
	m_AllRow.m_ResponseList = AddResponseList(*allResponse);
	m_Table->AddCell(MakeCell(m_AllRow.m_ResponseList), CLayoutOptions(), 1);
	AddUseGlobalDependent(*m_AllRow.m_ResponseList, useGlobalLink);
	m_AllRowsResponseLink = AddLink();
	m_AllRowsResponseLink->m_TriggerOnModify = true;
	m_AllRowsResponseLink->Enable(true);
	m_AllRowsResponseLink->AddSource(Keep(CreateAllRowsSourceWrapper(*allResponse), true));

	m_Table->AddRow(Layout::CTableLayoutCell::CRowHeight(-1.0f, 5));

	// Rows are built for the shorter of settings and params: 40 settings with 32 params give 32
	// rows, and a null settings vector gives none.
	const int settingsCount = m_Settings != nullptr ? m_Settings->GetCount() : 0;
	const int rows = std::min(settingsCount, static_cast<int>(m_Params.size()));
	// The max keeps a negative count from wrapping when cast to size_t.
	m_Rows.reserve(static_cast<size_t>(std::max(rows, 0)));
	for (int i = 0; i < rows; ++i)
		AddRow(i, useGlobalLink);
	// The table opens in the state of the switch.
	useGlobalLink.Enable(true);

	FinishLayout(*m_Column);
	ShowVerticalScroller(true);
	ShowHorizontalScroller(true);
	return true;
}

// Builds row index's controls, each bound to a wrapper over setting index, and joins them to the
// pane's links; it needs m_Table and OnCreate's links already made, and index below both counts.
void CMIDICCSettingsPane::AddRow(int index, CMultipleCaptureParamLink& useGlobalLink)
{
	using namespace Core::Align;
	IMIDICCSetting& setting = m_Settings->GetAt(index);
	const DataModel::IConstCaptureParam* param = m_Params[static_cast<size_t>(index)];
	SRow row;

	// The learn links wait disabled until the row's toggle turns on.
	m_LearnLinks.emplace_back(new CCaptureParamLink(m_LastChannel, nullptr));
	CCaptureParamLink* channelLearn = m_LearnLinks.back().get();
	m_LearnLinks.emplace_back(new CCaptureParamLink(m_LastCC, nullptr));
	CCaptureParamLink* ccLearn = m_LearnLinks.back().get();
	channelLearn->Enable(false);
	ccLearn->Enable(false);
	row.m_ChannelLearnLink = channelLearn;
	row.m_CCLearnLink = ccLearn;
	// Enable wrappers over the two learn links let the row's learn param switch both on and off
	// together through rowLearn.
	CSettingsEnableWrapper* channelLearnEnable = Keep(CreateEnableWrapper(*channelLearn));
	CSettingsEnableWrapper* ccLearnEnable = Keep(CreateEnableWrapper(*ccLearn));

	m_Table->AddRow();
	// A null param gives an empty label here and kNoInfo for the range below.
	const char* name = param != nullptr ? param->GetObjectInfo().GetName() : "";
	m_Table->AddCell(MakeCell(AddLabel(name, kRowFont)), Aligned(kHAlignLeft, kVAlignCenter), 1);
	m_Table->AddCell(MakeGroup(Layout::kLayoutColumn, 0, 0, 0), CLayoutOptions(), 1);

	CCCSettingNumberWrapper* channel = Keep(CreateChannelWrapper(setting, m_Output));
	// The channel wrapper is the destination of both the learn link and the all-rows channel link,
	// so learning and an edit of the all-rows channel write the same setting.
	channelLearn->SetDestination(channel);
	m_AllRowsChannelLink->AddDestination(channel);
	row.m_ChannelBox = AddNumberBox(*channel);
	m_Table->AddCell(MakeCell(row.m_ChannelBox), CLayoutOptions(), 1);

	// The CC has no all-rows link; only learning and its own box write it.
	CCCSettingNumberWrapper* cc = Keep(CreateCCNumberWrapper(setting));
	ccLearn->SetDestination(cc);
	row.m_CCBox = AddNumberBox(*cc);
	m_Table->AddCell(MakeCell(row.m_CCBox), CLayoutOptions(), 1);

	CSettingsEnableWrapper* enable = Keep(CreateEnableWrapper(setting));
	m_AllRowsEnableLink->AddDestination(enable);
	row.m_EnableBox = AddCheckBox(*enable);
	m_Table->AddCell(MakeCell(row.m_EnableBox), CLayoutOptions(), 1);

	// Starts at 0, so each row opens with learning off.
	CCaptureParam* learn = AddParam(DescribeSettingsParam(kParamTypeBoolean, 0.0f, 1.0f, 0.0f), 0.0f);
	row.m_LearnParam = learn;
	m_ExclusiveLearnLink->AddSource(learn);
	m_ExclusiveLearnLink->AddDestination(learn);
	CMultipleCaptureParamLink* rowLearn = AddLink();
	rowLearn->AddSource(learn);
	rowLearn->AddDestination(channelLearnEnable);
	rowLearn->AddDestination(ccLearnEnable);
	// Enabled right away; with the learn param at 0 both learn links stay disabled.
	rowLearn->Enable(true);
	row.m_LearnToggle = AddControl(new CGUISysParamCheckBox(*learn));
	// Drawn as a push button that stays down while the param is 1.
	row.m_LearnToggle->SetButtonStyle(true);
	row.m_LearnToggle->SetText("Learn");
	row.m_LearnToggle->SetSize(Core::C2DPoint(60, 25));
	row.m_LearnToggle->Invalidate();
	m_Table->AddCell(MakeCell(row.m_LearnToggle), CLayoutOptions(), 1);
	m_Table->AddCell(MakeGroup(Layout::kLayoutColumn, 0, 0, 0), CLayoutOptions(), 1);
	m_Table->AddCell(MakeGroup(Layout::kLayoutColumn, 0, 0, 0), CLayoutOptions(), 1);

	CCCSettingResponseWrapper* response = Keep(CreateResponseWrapper(setting));
	m_AllRowsResponseLink->AddDestination(response);
	row.m_ResponseList = AddResponseList(*response);
	m_Table->AddCell(MakeCell(row.m_ResponseList), CLayoutOptions(), 1);

	// The span of the parameter's range that the controller covers, in the parameter's own terms.
	static const DataModel::Objects::CParamInfo kNoInfo;
	const DataModel::Objects::IConstParamInfo& info = param != nullptr ? param->GetInfo() : kNoInfo;
	CCCSettingRangeWrapper* minimum = Keep(CreateSettingMinWrapper(setting, info));
	row.m_MinControl = AddRangeControl(*minimum);
	m_Table->AddCell(MakeCell(row.m_MinControl), Aligned(kHAlignRight, kVAlignCenter), 1);
	CCCSettingRangeWrapper* maximum = Keep(CreateSettingMaxWrapper(setting, info));
	row.m_MaxControl = AddRangeControl(*maximum);
	m_Table->AddCell(MakeCell(row.m_MaxControl), Aligned(kHAlignRight, kVAlignCenter), 1);

	// All seven controls, the learn toggle and the range controls included, follow the use-global
	// switch.
	for (Core::IEnable* control :
	     {static_cast<Core::IEnable*>(row.m_ChannelBox), static_cast<Core::IEnable*>(row.m_CCBox),
	      static_cast<Core::IEnable*>(row.m_EnableBox), static_cast<Core::IEnable*>(row.m_LearnToggle),
	      static_cast<Core::IEnable*>(row.m_ResponseList), static_cast<Core::IEnable*>(row.m_MinControl),
	      static_cast<Core::IEnable*>(row.m_MaxControl)})
		AddUseGlobalDependent(*control, useGlobalLink);
	// SRow holds only raw pointers and is copied into m_Rows, which OnCreate reserved for the row
	// count.
	m_Rows.push_back(row);
}

// Does nothing without a use-global value, so every control then stays enabled.
void CMIDICCSettingsPane::AddUseGlobalDependent(Core::IEnable& control, CMultipleCaptureParamLink& link)
{
	if (m_UseGlobal == nullptr)
		return;
	// The switch's state reaches the control when the link is enabled.
	link.AddDestination(Keep(CreateEnableWrapper(control)));
}

void CMIDICCSettingsPane::OnDestroy(const GUI::IEvent& event)
{
	// Runs before the base handler, so controls and links go while the window still exists.
	CleanUp();
	CWidgetEventsTarget::OnDestroy(event);
}

void CMIDICCSettingsPane::CleanUp()
{
	// Learn links, then the other links, the controls and the labels, and only then what they are
	// bound to: nothing may outlive an object it uses.
	m_Column.reset();
	// Layout cells go first: they only place, and the raw pointers in m_Rows, m_AllRow and the
	// link fields are cleared before their owners free them.
	m_Table.reset();
	m_Rows.clear();
	m_AllRow = SAllRow();
	m_ExclusiveLearnLink = nullptr;
	m_AllRowsChannelLink = nullptr;
	m_AllRowsEnableLink = nullptr;
	m_AllRowsResponseLink = nullptr;
	m_LastChannel = nullptr;
	m_LastCC = nullptr;
	for (const auto& link : m_LearnLinks)
		link->Disconnect();
	for (const auto& link : m_Links)
		link->Disconnect();
	m_LearnLinks.clear();
	m_Links.clear();
	m_Controls.clear();
	// The root may be null on a pane never built, as at destruction without OnCreate; the Min and
	// Max controls were added here.
	if (GUI::ILightWidget* root = GetRootLightWidget())
		root->RemoveAllChildren();
	// Frees what Keep took, the params and wrappers, last of all, once nothing refers to them.
	ReleaseOwnedObjects();
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
