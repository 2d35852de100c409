// The plug-in's editor: a skin window inside an isolation widget in the host's view. It chooses the
// skin (the preset's own, the global one, the factory default), publishes the plug-in's objects and
// its named actions into the skin's model, keeps its skin choice and the window's record in the
// plug-in state, and tells the host of size and state changes.
//
// Threads: the views, the skin and, while the editor is open, its skin choice belong to the GUI thread
// (the one that opened it); every other thread saves and loads through a record that the GUI thread
// keeps and takes in through its queue. The editor's lock guards the connections, the undo and redo
// actions and, while the editor is closed, the skin choice and the skin window's kept state. It is
// held briefly: never across a skin load, an alert, a dialog, a menu, the history or a view's
// creation or destruction, and every read of the connections takes it. Its place in the lock order
// (after the core's state lock, before the record lock) is written beside the state lock,
// CAudioPluginInternals.h. What a state holds of the preset's MIDI settings is read and written only
// through the core (IPresetSettings), never directly by the editor, and never by the skin window's
// record, which leaves the skin's MIDI fields out.
#pragma once

#include "Pellix/Audio/Plugin/CGUIConnections.h"
#include "Pellix/Audio/Plugin/Editor/CPluginSettingsDialog.h"
#include "Pellix/Audio/Plugin/IMIDIController.h"
#include "Pellix/Audio/Plugin/IPresetSettings.h"
#include "Pellix/Audio/Plugin/IPluginGUI.h"
#include "Pellix/Containers/IVector.h"
#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Objects/TActionWrapper.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/IHistoryManager.h"
#include "Pellix/System/CCriticalSection.h"
#include "Platform/Pellix/GUI/CIsolationWidget.h"
#include "Platform/Pellix/SkinEngine/CGUISkinWindow.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Pellix
{
namespace SkinEngine
{
class ISkinModel;
class ISkinModelExposure;
} // namespace SkinEngine

namespace Audio
{
namespace Plugin
{

class IAudioPluginDefaultSettings;

class CAudioPluginSkinGUI : public virtual IPluginGUI
{
public:
	typedef std::vector<std::pair<const char*, DataModel::Objects::IConstAction*>> ActionList;
	typedef std::vector<SkinEngine::ISkinModel*> ModelList;

	CAudioPluginSkinGUI();
	// The folder against which "skinFile" is stored relative; by default the plug-in's data folder.
	explicit CAudioPluginSkinGUI(const char* dataFolder);
	CAudioPluginSkinGUI(const CAudioPluginSkinGUI&) = delete;
	CAudioPluginSkinGUI& operator=(const CAudioPluginSkinGUI&) = delete;
	~CAudioPluginSkinGUI() override;

	// IPluginGUI
	void OnIdle() override {}
	// From any thread. Off the GUI thread, the views of an open editor go on the GUI thread.
	void SetConnections(const IPluginGUIConnections* connections) override;
	// False only for a null parent; an editor that is open already moves into the new parent.
	bool Open(void* parentView) override;
	void Close() override;
	void SetVisible(bool visible) override;
	void SetBounds(int left, int top, int right, int bottom) override;
	void AdjustParentSize() override;
	Core::C2DPoint GetSize() const override;
	const char* GetInfoText() const override { return ""; }
	void* GetNativeView() const override;
	Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChangedEvent; }
	Core::IEventProvider& GetStateChangedEvent() override { return m_StateChangedEvent; }
	float GetOpacity() const override;
	Core::IEventProvider& GetOpacityChangedEvent() override { return m_SkinWindow.GetOpacityChangedEvent(); }

	// The editor record: "useDefault", "skinFile" (only for a skin of the preset's own), then the
	// skin window's "version" and "state". Serialize ANDs the writes; DeSerialize keeps what missing
	// fields do not give and returns true. Both from any thread. While the editor is open, a load
	// that would load another skin, or any load off the GUI thread, is taken in from the GUI thread's
	// queue; saves made meanwhile already write it.
	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;
	virtual bool WriteState(Serialization::IWriteDataStream& stream) const;
	virtual void ReadState(const Serialization::IReadDataStream& stream);

	// Targets of the editor's actions; the menus, dialogs and preset files build on them.
	// The About box, over the skin window.
	virtual void ShowAbout();
	// The web pages go to the system's opener; the result is whether it started.
	virtual bool OpenSkinsWebPage();
	virtual bool OpenProductWebPage();
	// The manual file and the legal folder of the data paths; an opener that fails is ignored.
	virtual void OpenUserManual();
	// Builds the editor menu and shows it at the pointer until an item is chosen or it is dismissed.
	virtual void BuildSkinMenu();
	virtual void OpenLegalInformation();
	// A preset file chosen in the load dialog replaces the plug-in state only when all of it was
	// taken: anything else leaves the state as it was, shows the load error and adds no undo point.
	virtual void LoadPresetFile();
	// The work of a load after its dialog: the file checked, read and parsed, a copy of the state kept,
	// the preset applied (the copy restored when the state refuses it) and, after success only, an undo
	// point when a history is given.
	static bool LoadPresetFromFile(Serialization::ISerializable& state,
	                               Serialization::IHistoryManager* history, const char* path);
	// The plug-in state into a preset file chosen in the save dialog, replaced whole or not at all.
	virtual void SavePresetFile();
	// The preset's CC settings become copies of the global ones and follow them again, in one step of
	// the plug-in core; then an undo point.
	virtual void ResetPresetMIDISettings();
	// The settings dialog over working copies of the preset's settings, copied back on "Ok" with one
	// undo point and a state change. The copies are taken and given back through the plug-in core's
	// preset settings, each in one step. Nothing without the MIDI controller, the three use-global flags
	// and both parameter lists. The menu's "Preset Settings..." runs it.
	virtual void ShowPresetSettings();
	// The settings dialog over working copies of the global settings, stored and saved on "Ok".
	// Nothing without the global settings, the MIDI controller and both parameter lists. The menu's
	// "Global Settings..." runs it.
	virtual void ShowGlobalSettings();

	// The editor menu's commands, on the GUI thread. An index out of the factory presets does nothing.
	void LoadFactoryPreset(int index);
	// Lets the user choose a skin for the current preset; a cancel brings the earlier choice back.
	void SetPresetSkin();
	void UseGlobalSkin();

	// Skin loading, on the GUI thread.
	bool LoadSkin();
	static void AddPluginObjectsToSkin(SkinEngine::ISkinModel& model, const IPluginGUIConnections& connections,
	                                   const SkinEngine::ISkinModelExposure* referenced, const ModelList& models,
	                                   const ActionList& actions, Core::ICommand* changeCommand,
	                                   Core::ICommand* modifiedCommand, IPresetSettings* presetSettings);
	bool ChooseSkinFile();
	bool LoadSkinWithFallback();

	// Copies of what the editor holds, taken under its lock.
	CGUIConnections GetConnections() const;
	bool UsesGlobalSkin() const;
	Core::CCharString GetSkinFile() const;
	SkinEngine::CGUISkinWindow& GetSkinWindow() { return m_SkinWindow; }
	GUI::CIsolationWidget& GetIsolationWidget() { return m_IsolationWidget; }
	DataModel::Objects::IConstAction* GetMenuAction() { return &m_MenuAction; }

protected:
	// Makes the dialog of one settings run (the arguments as the dialog takes them).
	virtual std::unique_ptr<CPluginSettingsDialog>
	NewSettingsDialog(const IConstMIDICCMessage* lastMessage, DataModel::CCaptureText* skinPath,
	                  const CPluginSettingsDialog::ParamList& inputParams,
	                  Containers::IVector<IMIDICCSetting>* inputCCSettings,
	                  const CPluginSettingsDialog::ParamList& outputParams,
	                  Containers::IVector<IMIDICCSetting>* outputCCSettings,
	                  Containers::IVector<IAutomationSetting>* automationSettings,
	                  Core::TValue<double>* refreshRate, Core::TValue<bool>* useGlobalSkin,
	                  Core::TValue<bool>* inputUseGlobal, Core::TValue<bool>* outputUseGlobal,
	                  Core::TValue<bool>* automationUseGlobal);
	// The preset command's "Ok" for the lists and flags, in one step of the plug-in core
	// (IPresetSettings::ApplyPresetSettings). Nothing without the MIDI controller and the flags.
	void ApplyPresetCopies(const SPresetSettings& copies);

private:
	// The skin window's part of a record: "version" and "state", each as far as it was read.
	struct SWindowRecord
	{
		void Read(const Serialization::IReadDataStream& stream);
		bool Write(Serialization::IWriteDataStream& stream) const;
		bool m_HasVersion = false;
		int m_Version = 0;
		bool m_HasState = false;
		SkinEngine::CSkinModel::CState m_State;
	};

	void OnSkinWindowSizeChanged();
	void NotifySizeChanged() { m_SizeChangedEvent.Notify(); }
	void OnSkinWindowStateChanged();
	void OpenProductWebPageAction() { OpenProductWebPage(); }
	void OpenSkinsWebPageAction() { OpenSkinsWebPage(); }
	// Posted undo and redo calls run nothing from here on, and the actions let go of the history's
	// events: the history may go before a skin that still shows the actions does.
	void RetireHistoryActions();
	// GUI thread: the copy that saves on other threads write (kept while a load waits for the GUI
	// thread); open tells whether it stands for an open editor.
	void PublishRecord(bool open);
	// GUI thread: the record that a load left for it, when one waits.
	void ApplyPublishedRecord();
	// Takes the record a load left for the GUI thread; false when none waits.
	bool TakePendingRecord(Serialization::CMemDataObject& record);
	// A load while the editor is open: it waits in the published record for the GUI thread. False when
	// the editor closed meanwhile.
	bool LeaveRecordForGUIThread(const Serialization::IReadDataStream& stream);
	// After the views went: a load still waiting is applied, and saves go on from the editor's own copy.
	void FinishClose();
	void TearDownViews();
	// Closed, or the thread that opened the editor.
	bool OnGUIThread() const;
	// The GUI thread of an open editor.
	bool OwnsViews() const;
	// Whether reading the record would load another skin.
	bool WouldReload(const Serialization::IReadDataStream& stream) const;
	IAudioPluginDefaultSettings* GetDefaultSettings() const;
	void GetHistoryActions(DataModel::Objects::IConstAction*& undo, DataModel::Objects::IConstAction*& redo) const;
	bool WalkSkinChain();
	// The rest of the chain after the skin file failed to load, with its messages: the chooser, the
	// global skin, the factory default skin. False when none loaded.
	bool FallBackFromFailedSkin();
	// A global skin that loaded becomes the stored one.
	bool KeepLoadedSkin();
	// The skin file as stored (relative below the data folder); null record: the skin window's own.
	bool WriteRecord(Serialization::IWriteDataStream& stream, bool useGlobalSkin, const Core::CCharString& storedSkinFile,
	                 const SWindowRecord* windowRecord) const;
	// The global skin comes from the settings given (may be null).
	void ReadSkinChoice(const Serialization::IReadDataStream& stream, IAudioPluginDefaultSettings* settings,
	                    bool& useGlobalSkin, Core::CCharString& skinFile) const;
	// The global or the factory default skin; "" without global settings.
	Core::CCharString SettingsPath(void (IAudioPluginDefaultSettings::*getter)(char*&) const) const;
	static Core::CCharString SettingsPath(IAudioPluginDefaultSettings* settings,
	                                      void (IAudioPluginDefaultSettings::*getter)(char*&) const);
	void ShowError(const char* text);
	void ShowInfo(const char* text);
	// The title of a settings dialog: the plug-in's name and a space when it is known, then the text.
	Core::CCharString SettingsDialogTitle(const char* text) const;

	bool m_UseGlobalSkin = true;
	Core::CCharString m_SkinFile;
	Core::CCharString m_DataFolder;
	Core::TCommand<CAudioPluginSkinGUI> m_SizeListener;
	Core::TCommand<CAudioPluginSkinGUI> m_SizeNotifier;
	Core::CEventProvider m_SizeChangedEvent;
	Core::CEventProvider m_StateChangedEvent;
	Core::TCommand<CAudioPluginSkinGUI> m_StateForwarder;
	SkinEngine::CGUISkinWindow m_SkinWindow;
	GUI::CIsolationWidget m_IsolationWidget;
	CGUIConnections m_Connections;
	DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI> m_MenuAction;
	DataModel::Objects::TConstAsyncActionWrapper<CAudioPluginSkinGUI> m_LoadPresetAction;
	DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_SavePresetAction;
	DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_AboutAction;
	DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_ManualAction;
	DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_UpdatesAction;
	DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_ResetMIDIAction;
	DataModel::Objects::TActionWrapper<CAudioPluginSkinGUI> m_LegalAction;
	typedef DataModel::Objects::TConstAsyncActionWrapper<Serialization::IHistoryManager> CHistoryAction;
	std::unique_ptr<CHistoryAction> m_UndoAction;
	std::unique_ptr<CHistoryAction> m_RedoAction;
	// Undo and redo actions replaced on another thread while a skin showed them: they go with its views.
	std::vector<std::unique_ptr<CHistoryAction>> m_RetiredActions;
	mutable System::CCriticalSection m_Lock;
	// Serialises the connecting calls, which retire the undo and redo actions outside the editor lock.
	std::mutex m_ConnectLock;
	Serialization::CMemDataObject m_PresetDialogState;
	Serialization::CMemDataObject m_GlobalDialogState;
	// What a save on another thread writes while the editor is open: the skin choice and the skin
	// window's record, refreshed on the GUI thread at each state change, load and close, or left by a
	// load for the GUI thread. Taken after the core's state lock and the editor's lock, never before
	// them: the record is collected before this lock is taken, and only copied under it.
	mutable std::mutex m_RecordLock;
	bool m_PublishedUseGlobalSkin = true;
	// As stored: relative when below the data folder.
	Core::CCharString m_PublishedSkinFile;
	// Never null; replaced whole by each publication.
	std::unique_ptr<SWindowRecord> m_PublishedWindowRecord{new SWindowRecord};
	// A load left the record for the GUI thread, which has not taken it in yet.
	bool m_LoadPending = false;
	// Set while a view exists or is being made; the thread that opened it is the GUI thread.
	std::atomic<bool> m_Open{false};
	std::atomic<std::thread::id> m_GUIThread{};
	// Revoked by the destructor: posted size notices and reloads then do nothing.
	std::shared_ptr<DataModel::Objects::CCallLiveness> m_Liveness;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
