// The "MIDI Input" and "MIDI Output" tabs of the settings dialog: per parameter the MIDI control change
// that drives it (channel, controller number, on/off, response curve and the span of the range), a
// "Learn" toggle that takes channel and controller number from the messages arriving while it is on,
// an "All Parameters " row that sets a column of every row, and (preset settings only) a "Use global
// setting" switch that greys the table out. It edits the caller's working copy in place.
#pragma once

#include "Pellix/Audio/Plugin/Editor/CSettingsPane.h"
#include "Pellix/Audio/Plugin/Editor/SettingsDialogWrappers.h"
#include "Pellix/Audio/Plugin/IMIDICCMessage.h"
#include "Pellix/Audio/Plugin/IMIDICCSetting.h"
#include "Pellix/Containers/IVector.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamTextControl.h"
#include "Pellix/DataModel/Objects/CCaptureParamLink.h"
#include "Pellix/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Layout/CTableLayoutCell.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"

#include <list>
#include <memory>
#include <vector>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class CMIDICCSettingsPane : public CSettingsPane
{
public:
	typedef std::vector<const DataModel::IConstCaptureParam*> ParamList;

	// The controls of one parameter's row. The Min and Max text controls belong to the root light
	// widget, the others to the pane.
	struct SRow
	{
		DataModel::GUIWidgets::CGUISysParamTextEditBox* m_ChannelBox = nullptr;
		DataModel::GUIWidgets::CGUISysParamTextEditBox* m_CCBox = nullptr;
		DataModel::GUIWidgets::CGUISysParamCheckBox* m_EnableBox = nullptr;
		DataModel::GUIWidgets::CGUISysParamCheckBox* m_LearnToggle = nullptr;
		DataModel::GUIWidgets::CGUISysParamDropDownList* m_ResponseList = nullptr;
		DataModel::GUIWidgets::CGUIParamTextControl* m_MinControl = nullptr;
		DataModel::GUIWidgets::CGUIParamTextControl* m_MaxControl = nullptr;
		DataModel::ICaptureParam* m_LearnParam = nullptr;
		DataModel::Objects::CCaptureParamLink* m_ChannelLearnLink = nullptr;
		DataModel::Objects::CCaptureParamLink* m_CCLearnLink = nullptr;
	};

	// The controls of the "All Parameters " row and the "Use global setting" box (null without a
	// use-global value).
	struct SAllRow
	{
		DataModel::GUIWidgets::CGUISysParamCheckBox* m_UseGlobalBox = nullptr;
		DataModel::GUIWidgets::CGUISysParamTextEditBox* m_ChannelBox = nullptr;
		DataModel::GUIWidgets::CGUISysParamCheckBox* m_EnableBox = nullptr;
		DataModel::GUIWidgets::CGUISysParamDropDownList* m_ResponseList = nullptr;
		DataModel::ICaptureParam* m_ChannelParam = nullptr;
		DataModel::ICaptureParam* m_EnableParam = nullptr;
		DataModel::ICaptureParam* m_ResponseParam = nullptr;
	};

	// Nothing is owned; a null use-global value leaves the "Use global setting" row out. The last
	// message reports its changes on the GUI thread.
	CMIDICCSettingsPane(const IConstMIDICCMessage* lastMessage, const ParamList& params,
	                    Containers::IVector<IMIDICCSetting>* settings, Core::TValue<bool>* useGlobal);
	~CMIDICCSettingsPane() override;

	bool OnCreate(const GUI::IWindowCreateEvent& event) override;
	void OnDestroy(const GUI::IEvent& event) override;
	// With a use-global value, the control's enabled state follows the link, reversed.
	void AddUseGlobalDependent(Core::IEnable& control, DataModel::Objects::CMultipleCaptureParamLink& link);

	// False (input) until the dialog marks its output pane.
	void SetOutput(bool output) { m_Output = output; }
	bool IsOutput() const { return m_Output; }

	// Empty until built.
	const std::vector<SRow>& GetRows() const { return m_Rows; }
	const SAllRow& GetAllRow() const { return m_AllRow; }
	// Every native control in the order built.
	const std::vector<std::unique_ptr<GUI::CWidget>>& GetControls() const { return m_Controls; }

private:
	void CleanUp();
	template <class T> T* AddControl(T* control);
	DataModel::GUIWidgets::CGUISysParamTextEditBox* AddNumberBox(DataModel::ICaptureParam& param);
	DataModel::GUIWidgets::CGUISysParamCheckBox* AddCheckBox(DataModel::ICaptureParam& param);
	DataModel::GUIWidgets::CGUISysParamDropDownList* AddResponseList(DataModel::ICaptureParam& param);
	DataModel::GUIWidgets::CGUIParamTextControl* AddRangeControl(DataModel::ICaptureParam& param);
	DataModel::Objects::CCaptureParam* AddParam(const DataModel::Objects::CParamInfo& info, float value);
	DataModel::Objects::CMultipleCaptureParamLink* AddLink();
	void AddRow(int index, DataModel::Objects::CMultipleCaptureParamLink& useGlobalLink);

	const IConstMIDICCMessage* m_LastMessage;
	ParamList m_Params;
	Containers::IVector<IMIDICCSetting>* m_Settings;
	bool m_Output = false;
	Core::TValue<bool>* m_UseGlobal;
	std::vector<std::unique_ptr<GUI::CWidget>> m_Controls;
	std::vector<std::unique_ptr<DataModel::Objects::CCaptureParamLink>> m_LearnLinks;
	std::vector<std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink>> m_Links;
	std::unique_ptr<Layout::CGroupLayoutCell> m_Column;
	std::unique_ptr<Layout::CTableLayoutCell> m_Table;
	std::vector<SRow> m_Rows;
	// The font of the lists and of the Min and Max texts.
	std::unique_ptr<Graphics::IFont> m_RowFont;
	SAllRow m_AllRow;
	DataModel::IConstCaptureParam* m_LastChannel = nullptr;
	DataModel::IConstCaptureParam* m_LastCC = nullptr;
	DataModel::Objects::CMultipleCaptureParamLink* m_ExclusiveLearnLink = nullptr;
	DataModel::Objects::CMultipleCaptureParamLink* m_AllRowsChannelLink = nullptr;
	DataModel::Objects::CMultipleCaptureParamLink* m_AllRowsEnableLink = nullptr;
	DataModel::Objects::CMultipleCaptureParamLink* m_AllRowsResponseLink = nullptr;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
