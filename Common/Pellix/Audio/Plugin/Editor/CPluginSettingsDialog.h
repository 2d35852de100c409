// The modal window in which the user edits what is not a plug-in parameter: the skin choice and the
// output data refresh rate ("General"), the MIDI CC mappings of the input and output parameters
// ("MIDI Input", "MIDI Output") and the automation output ("Automation Output"). It works on the
// working copies and values its caller hands it, and says whether the user confirmed with "Ok"; the
// caller copies the values back or drops them. Its state record keeps the selected tab between runs.
#pragma once

#include "Pellix/Audio/Plugin/Editor/CAutomationSettingsPane.h"
#include "Pellix/Audio/Plugin/Editor/CGeneralSettingsPane.h"
#include "Pellix/Audio/Plugin/Editor/CMIDICCSettingsPane.h"
#include "Pellix/GUI/CWidgetEventsTarget.h"
#include "Pellix/GUI/CWidgetLayoutCell.h"
#include "Pellix/Serialization/ISerializable.h"
#include "Platform/Pellix/GUI/CWindow.h"
#include "Platform/Pellix/GUI/Widgets/CButton.h"
#include "Platform/Pellix/GUI/Widgets/CTabWidget.h"

#include <memory>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class CPluginSettingsDialog : public virtual Serialization::ISerializable,
                              public GUI::CWindow,
                              public GUI::CWidgetEventsTarget
{
public:
	typedef std::vector<const DataModel::IConstCaptureParam*> ParamList;

	// Nothing is owned; everything must outlive the dialog. A null value removes its row: the preset
	// settings give no refresh rate, the global settings no use-global values. Escape closes the
	// window.
	CPluginSettingsDialog(const IConstMIDICCMessage* lastMessage, DataModel::CCaptureText* skinPath,
	                      const ParamList& inputParams, Containers::IVector<IMIDICCSetting>* inputCCSettings,
	                      const ParamList& outputParams,
	                      Containers::IVector<IMIDICCSetting>* outputCCSettings,
	                      Containers::IVector<IAutomationSetting>* automationSettings,
	                      Core::TValue<double>* refreshRate, Core::TValue<bool>* useGlobalSkin,
	                      Core::TValue<bool>* inputUseGlobal, Core::TValue<bool>* outputUseGlobal,
	                      Core::TValue<bool>* automationUseGlobal);
	~CPluginSettingsDialog() override;

	// A titled, closable window in the parent window.
	virtual bool CreateInParentWindow(id parent);
	bool CreateNative(id parent) override { return CreateInParentWindow(parent); }
	GUI::IWidgetEventsTarget* GetEventsTarget() override { return static_cast<CWidgetEventsTarget*>(this); }
	// True only when the window was closed by "Ok".
	virtual bool DoModal();

	// "v" 0, then "tab", the selected tab counted in the tabs shown.
	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	// Selects the stored tab only when both values were read and the tab is shown.
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	// Builds the content: every shown pane, the tabs and the buttons. False without a content widget.
	bool OnCreate(const GUI::IWindowCreateEvent& event) override;
	// The tabs are removed; the panes stay for the next creation.
	void OnDestroy(const GUI::IEvent& event) override;
	void OnOk();
	void OnCancel();

	GUI::Widgets::CTabWidget& GetTabWidget() { return m_TabWidget; }
	CGeneralSettingsPane& GetGeneralPane() { return m_GeneralPane; }
	CMIDICCSettingsPane& GetMIDIInputPane() { return m_MIDIInputPane; }
	CMIDICCSettingsPane& GetMIDIOutputPane() { return m_MIDIOutputPane; }
	CAutomationSettingsPane& GetAutomationPane() { return m_AutomationPane; }
	GUI::Widgets::CButton& GetOkButton() { return m_OkButton; }
	GUI::Widgets::CButton& GetCancelButton() { return m_CancelButton; }

private:
	bool HasMIDIInput() const;
	bool HasOutput() const;
	int GetTabCount() const;
	void AddPane(CSettingsPane& pane, const char* label);
	bool BuildContent();

	std::unique_ptr<Core::TCommand<CPluginSettingsDialog>> m_OkCommand;
	std::unique_ptr<Core::TCommand<CPluginSettingsDialog>> m_CancelCommand;
	// Serialize reads the selection, which asks the native tab view.
	mutable GUI::Widgets::CTabWidget m_TabWidget;
	CGeneralSettingsPane m_GeneralPane;
	CMIDICCSettingsPane m_MIDIInputPane;
	CMIDICCSettingsPane m_MIDIOutputPane;
	CAutomationSettingsPane m_AutomationPane;
	GUI::Widgets::CButton m_OkButton;
	GUI::Widgets::CButton m_CancelButton;
	bool m_Result = false;
	Containers::IVector<IMIDICCSetting>* m_InputCCSettings;
	Containers::IVector<IMIDICCSetting>* m_OutputCCSettings;
	// Only places; goes before the widgets it places.
	std::unique_ptr<GUI::CWidgetLayoutCell> m_Column;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
