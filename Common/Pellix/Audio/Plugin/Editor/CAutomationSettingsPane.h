// The "Automation Output" tab of the settings dialog: one "Enable" check box per output parameter
// saying whether it is sent to the host as automation, an "All Parameters " check box that sets every
// row, and (preset settings only) a "Use global setting" switch that greys the table out. It edits
// the caller's working copy of the automation settings in place.
#pragma once

#include "Pellix/Audio/Plugin/Editor/CSettingsPane.h"
#include "Pellix/Audio/Plugin/Editor/SettingsDialogWrappers.h"
#include "Pellix/Audio/Plugin/IAutomationSetting.h"
#include "Pellix/Containers/IVector.h"
#include "Pellix/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Pellix/Layout/CTableLayoutCell.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamCheckBox.h"

#include <list>
#include <memory>
#include <vector>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class CAutomationSettingsPane : public CSettingsPane
{
public:
	typedef std::vector<const DataModel::IConstCaptureParam*> ParamList;

	// Neither the parameters (only their names are read), the settings nor the value are owned; a
	// null value leaves the "Use global setting" row out.
	CAutomationSettingsPane(const ParamList& params, Containers::IVector<IAutomationSetting>* settings,
	                        Core::TValue<bool>* useGlobal);
	~CAutomationSettingsPane() override;

	bool OnCreate(const GUI::IWindowCreateEvent& event) override;
	void OnDestroy(const GUI::IEvent& event) override;
	// With a use-global value, the control's enabled state follows the link, reversed.
	void AddUseGlobalDependent(Core::IEnable& control, DataModel::Objects::CMultipleCaptureParamLink& link);

	// The check boxes in the order built: "Use global setting" first when there is one, then
	// "All Parameters ", then one per row.
	const std::vector<std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox>>& GetControls() const { return m_Controls; }
	// The parameter behind the "All Parameters " check box; null until built.
	DataModel::ICaptureParam* GetAllAutomationParam() const { return m_AllAutomationParam; }

private:
	void CleanUp();
	DataModel::GUIWidgets::CGUISysParamCheckBox* AddCheckBox(DataModel::ICaptureParam& param);

	ParamList m_Params;
	Containers::IVector<IAutomationSetting>* m_Settings;
	Core::TValue<bool>* m_UseGlobal;
	std::vector<std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox>> m_Controls;
	std::vector<std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink>> m_Links;
	std::unique_ptr<Layout::CGroupLayoutCell> m_Column;
	std::unique_ptr<Layout::CTableLayoutCell> m_Table;
	DataModel::ICaptureParam* m_AllAutomationParam = nullptr;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
