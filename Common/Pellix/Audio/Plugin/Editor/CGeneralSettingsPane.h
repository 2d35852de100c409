// The "General" tab of the settings dialog: the "Use global skin" switch (preset settings only), the
// skin file path with its "Browse..." button, and the output data refresh rate (global settings
// only). It edits the caller's values in place; the caller keeps or drops them after the dialog.
#pragma once

#include "Pellix/Audio/Plugin/Editor/CSettingsPane.h"
#include "Pellix/Audio/Plugin/Editor/SettingsDialogWrappers.h"
#include "Pellix/DataModel/CCaptureText.h"
#include "Pellix/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Platform/Pellix/GUI/Widgets/CButton.h"
#include "Platform/Pellix/GUI/Widgets/CTextEditBoxBase.h"

#include <memory>
#include <vector>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class CGeneralSettingsPane : public CSettingsPane
{
public:
	// The values belong to the caller and must outlive the pane; a null value leaves its row out.
	CGeneralSettingsPane(DataModel::CCaptureText* skinPath, Core::TValue<bool>* useGlobalSkin,
	                     Core::TValue<double>* refreshRate);
	~CGeneralSettingsPane() override;

	// Builds and lays out the rows.
	bool OnCreate(const GUI::IWindowCreateEvent& event) override;
	// Releases what the build made; the wrappers and controls made at construction stay.
	void OnDestroy(const GUI::IEvent& event) override;
	// The "Browse..." command's body: a skin file chooser that replaces the path on acceptance.
	void OnBrowse();
	// With a "Use global skin" switch, the control's enabled state follows it, reversed.
	void AddUseGlobalDependent(Core::IEnable& control);

	GUI::Widgets::CTextEditBoxBase& GetPathBox() { return m_PathBox; }
	GUI::Widgets::CButton& GetBrowseButton() { return m_BrowseButton; }
	// Null without the matching value.
	DataModel::GUIWidgets::CGUISysParamCheckBox* GetSkinCheckBox() const { return m_SkinCheckBox.get(); }
	DataModel::GUIWidgets::CGUISysParamTextEditBox* GetRateBox() const { return m_RateBox.get(); }

private:
	void CleanUp();

	DataModel::CCaptureText* m_SkinPath;
	Core::TCommand<CGeneralSettingsPane> m_BrowseCommand;
	GUI::Widgets::CTextEditBoxBase m_PathBox;
	GUI::Widgets::CButton m_BrowseButton;
	std::unique_ptr<CSettingsFlagWrapper> m_UseGlobalSkinWrapper;
	std::unique_ptr<CSettingsRateWrapper> m_RefreshRateWrapper;
	// What the rate box edits: the rate as typed, finite numbers only.
	std::unique_ptr<CRateEntryWrapper> m_RateEntryWrapper;
	std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> m_UseGlobalLink;
	std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox> m_SkinCheckBox;
	std::unique_ptr<DataModel::GUIWidgets::CGUISysParamTextEditBox> m_RateBox;
	std::vector<std::unique_ptr<CSettingsEnableWrapper>> m_DependentWrappers;
	std::unique_ptr<Layout::CGroupLayoutCell> m_Column;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
