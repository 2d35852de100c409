#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"

#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Pellix/Audio/Plugin/CPresetSettings.h"
#include "Pellix/Audio/Plugin/CreateObjectMTProxies.h"
#include "Pellix/Audio/Plugin/CreatePluginSkinObjects.h"
#include "Pellix/Audio/Plugin/DefinePluginSkinVariables.h"
#include "Pellix/Audio/Plugin/IAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/IAudioPluginModel.h"
#include "Pellix/Audio/Plugin/IMIDIController.h"
#include "Pellix/Audio/Plugin/PluginGUIFunctions.h"
#include "Pellix/Core/CAutoLock.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/CoreUtilities/TDestroyAdapter.h"
#include "Pellix/DataModel/Objects/IProductInfo.h"
#include "Pellix/GUI/AlertFunctions.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Pellix/GUI/PlatformServices.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/ISkinModel.h"
#include "Pellix/SkinEngine/ISkinModelExposure.h"
#include "Pellix/System/CFilePath.h"
#include "Platform/Pellix/GUI/Dialogs/CFileDialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{

using DataModel::Objects::TConstAsyncActionWrapper;
using DataModel::Objects::TPostedMemberCall;

const char* const kSkinLoadError = "Could not load skin. Please choose a valid skin file.";
const char* const kLoadingGlobalSkin = "Loading global skin.";
const char* const kGlobalSkinError = "Could not load global skin. Loading factory default skin instead.";
const char* const kFactorySkinError = "Could not load factory default skin. Please reinstall the software.";
const char* const kErrorTitle = "Error";
const char* const kInfoTitle = "Information";

// Longer paths name no file this editor will read.
const size_t kMaxSkinPathLength = 4096;

// Only a regular file may be parsed: a folder, a FIFO or a device would fail late or block the reader.
bool IsSkinFileCandidate(const char* path)
{
	if (path == nullptr || path[0] == '\0' || std::strlen(path) >= kMaxSkinPathLength)
		return false;
	struct stat info;
	return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

Core::CCharString TakeText(char* text)
{
	Core::CCharString result;
	result.Attach(text);
	return result;
}

// The connected parameters as the settings dialog sees them: pointers to them, none copied, so they
// must stay while the dialog runs.
template <class Param> CPluginSettingsDialog::ParamList ParamView(const Containers::IVector<Param>& params)
{
	CPluginSettingsDialog::ParamList view;
	const int count = params.GetCount();
	view.reserve(count > 0 ? static_cast<size_t>(count) : 0);
	for (int i = 0; i < count; ++i)
		view.push_back(&params.GetAt(i));
	return view;
}

} // namespace

void CAudioPluginSkinGUI::SWindowRecord::Read(const Serialization::IReadDataStream& stream)
{
	m_HasVersion = stream.ReadInt("version", m_Version);
	m_HasState = stream.ReadObject("state", m_State);
	if (!m_HasState)
		m_State.Clear();
}

bool CAudioPluginSkinGUI::SWindowRecord::Write(Serialization::IWriteDataStream& stream) const
{
	bool ok = true;
	if (m_HasVersion)
		ok = stream.WriteInt("version", m_Version) && ok;
	if (m_HasState)
		ok = stream.WriteObject("state", m_State) && ok;
	return ok;
}

CAudioPluginSkinGUI::CAudioPluginSkinGUI() : CAudioPluginSkinGUI(nullptr) {}

CAudioPluginSkinGUI::CAudioPluginSkinGUI(const char* dataFolder)
    : m_SizeListener(this, &CAudioPluginSkinGUI::OnSkinWindowSizeChanged),
      m_SizeNotifier(this, &CAudioPluginSkinGUI::NotifySizeChanged),
      m_StateForwarder(this, &CAudioPluginSkinGUI::OnSkinWindowStateChanged),
      m_MenuAction(m_SkinWindow.GetThreadInvoker(), this, &CAudioPluginSkinGUI::BuildSkinMenu),
      m_LoadPresetAction(m_SkinWindow.GetThreadInvoker(), this, &CAudioPluginSkinGUI::LoadPresetFile),
      m_SavePresetAction(this, &CAudioPluginSkinGUI::SavePresetFile),
      m_AboutAction(this, &CAudioPluginSkinGUI::ShowAbout),
      m_ManualAction(this, &CAudioPluginSkinGUI::OpenUserManual),
      m_UpdatesAction(this, &CAudioPluginSkinGUI::OpenProductWebPageAction),
      m_ResetMIDIAction(this, &CAudioPluginSkinGUI::ResetPresetMIDISettings),
      m_LegalAction(this, &CAudioPluginSkinGUI::OpenLegalInformation),
      m_Liveness(std::make_shared<DataModel::Objects::CCallLiveness>())
{
	if (dataFolder != nullptr)
		m_DataFolder.Assign(dataFolder);
	else
	{
		char* folder = nullptr;
		GetPluginDataFolderPath(folder);
		m_DataFolder.Attach(folder);
	}
	m_SkinWindow.GetStateChangedEvent().AddListener(&m_StateForwarder);
	m_SkinWindow.SetContextCommand(&m_MenuAction);
	m_LoadPresetAction.GetActionInfo().SetName("Load Preset...");
	m_SavePresetAction.GetActionInfo().SetName("Save Preset...");
	m_ManualAction.GetActionInfo().SetName("User Manual");
	m_UpdatesAction.GetActionInfo().SetName("Check for Updates");
	m_LegalAction.GetActionInfo().SetName("Legal Information");
	m_AboutAction.GetActionInfo().SetName("About");
}

CAudioPluginSkinGUI::~CAudioPluginSkinGUI()
{
	m_Liveness->Revoke();
	m_SkinWindow.GetStateChangedEvent().RemoveListener(&m_StateForwarder);
	m_SkinWindow.GetSizeChangedEvent().RemoveListener(&m_SizeListener);
	m_IsolationWidget.Destroy();
	m_SkinWindow.Destroy();
	m_Open.store(false);
	SetConnections(nullptr);
}

bool CAudioPluginSkinGUI::OnGUIThread() const
{
	return !m_Open.load() || m_GUIThread.load() == std::this_thread::get_id();
}

bool CAudioPluginSkinGUI::OwnsViews() const
{
	return m_Open.load() && m_GUIThread.load() == std::this_thread::get_id();
}

IAudioPluginDefaultSettings* CAudioPluginSkinGUI::GetDefaultSettings() const
{
	const Core::CAutoLock lock(m_Lock);
	return m_Connections.GetDefaultSettings();
}

void CAudioPluginSkinGUI::GetHistoryActions(DataModel::Objects::IConstAction*& undo,
                                            DataModel::Objects::IConstAction*& redo) const
{
	const Core::CAutoLock lock(m_Lock);
	undo = m_UndoAction.get();
	redo = m_RedoAction.get();
}

void CAudioPluginSkinGUI::TearDownViews()
{
	Close();
	std::vector<std::unique_ptr<CHistoryAction>> retired;
	{
		const Core::CAutoLock lock(m_Lock);
		retired.swap(m_RetiredActions);
	}
}

void CAudioPluginSkinGUI::SetConnections(const IPluginGUIConnections* connections)
{
	const bool onGUIThread = OnGUIThread();
	if (!onGUIThread)
	{
		// The views are the GUI thread's: they go there, after this call has returned. Posted through
		// the isolation widget, whose queue a skin loading meanwhile does not cancel.
		m_IsolationWidget.GetThreadInvoker()->InvokeAsync(
		    new TPostedMemberCall<CAudioPluginSkinGUI>(m_Liveness, this, &CAudioPluginSkinGUI::TearDownViews),
		    true);
	}
	const std::lock_guard<std::mutex> connecting(m_ConnectLock);
	// Before the editor lock: retiring waits for an undo that runs on the GUI thread, and restoring a
	// state there may take the editor lock.
	RetireHistoryActions();
	if (onGUIThread)
	{
		m_IsolationWidget.Destroy();
		m_SkinWindow.Destroy();
		FinishClose();
	}
	// Made and let go outside the editor lock: they listen to the history's events, whose listeners
	// ask the history, which may be restoring a state that takes the editor lock.
	Serialization::IHistoryManager* history = connections != nullptr ? connections->GetHistoryManager() : nullptr;
	std::unique_ptr<CHistoryAction> undo;
	std::unique_ptr<CHistoryAction> redo;
	if (history != nullptr)
	{
		undo.reset(new CHistoryAction(m_SkinWindow.GetThreadInvoker(), history, &Serialization::IHistoryManager::Undo,
		                              &Serialization::IHistoryManager::CanUndo,
		                              &Serialization::IHistoryManager::GetUndoStateEvent, "Undo"));
		redo.reset(new CHistoryAction(m_SkinWindow.GetThreadInvoker(), history, &Serialization::IHistoryManager::Redo,
		                              &Serialization::IHistoryManager::CanRedo,
		                              &Serialization::IHistoryManager::GetRedoStateEvent, "Redo"));
	}
	const Core::CAutoLock lock(m_Lock);
	if (IAudioPluginModel* model = m_Connections.GetPluginModel())
	{
		model->GetModelChangedEvent().RemoveListener(&m_SkinWindow.GetStateChangedPoster());
		model->GetModelFlaggedChangedEvent().RemoveListener(&m_SkinWindow.GetModifiedSetter());
	}
	// The replaced actions go after the lock (the swap below hands them to these), unless an open skin
	// may still run them until its views go on the GUI thread.
	if (!onGUIThread)
	{
		m_RetiredActions.push_back(std::move(m_RedoAction));
		m_RetiredActions.push_back(std::move(m_UndoAction));
	}
	m_UndoAction.swap(undo);
	m_RedoAction.swap(redo);
	m_Connections.CopyFrom(connections);
	m_SkinWindow.SetHistoryManager(m_Connections.GetHistoryManager());
	if (IAudioPluginModel* model = m_Connections.GetPluginModel())
	{
		model->GetModelChangedEvent().AddListener(&m_SkinWindow.GetStateChangedPoster());
		model->GetModelFlaggedChangedEvent().AddListener(&m_SkinWindow.GetModifiedSetter());
	}
	if (m_Connections.GetDefaultSettings() != nullptr && onGUIThread)
		m_SkinFile = SettingsPath(&IAudioPluginDefaultSettings::GetSkinFile);
}

void CAudioPluginSkinGUI::RetireHistoryActions()
{
	if (m_UndoAction != nullptr)
		m_UndoAction->Retire();
	if (m_RedoAction != nullptr)
		m_RedoAction->Retire();
}

bool CAudioPluginSkinGUI::Open(void* parentView)
{
	// Refused unless it is a view: the editor's view would otherwise be moved out of its parent into
	// nothing (a second opening) or made in nothing (a first one).
	if (GUI::OSXGUIUtils::CastToView(parentView) == nullptr)
		return false;
	{
		// From here on saves and loads on other threads go through the published record, so that
		// none of them waits for the alerts and dialogs of the load below.
		const Core::CAutoLock lock(m_Lock);
		if (!m_Open.load())
		{
			m_GUIThread.store(std::this_thread::get_id());
			PublishRecord(true);
		}
	}
	if (m_IsolationWidget.IsCreated() && m_SkinWindow.IsCreated())
	{
		GUI::SetNativeParent(m_IsolationWidget.GetNativeHandle(), parentView);
		m_IsolationWidget.SetSize(m_SkinWindow.GetSize());
		m_SkinWindow.ReapplyOpacity();
		ApplyPublishedRecord();
		return true;
	}
	// An editor left without a skin by a failed load starts again in the new parent.
	m_IsolationWidget.Destroy();
	m_IsolationWidget.SetPosition(Core::C2DPoint(0, 0));
	m_IsolationWidget.SetVisible(false);
	m_IsolationWidget.CreateInHostView(parentView);
	// Listeners may be added twice: one registration only.
	m_SkinWindow.GetSizeChangedEvent().RemoveListener(&m_SizeListener);
	m_SkinWindow.GetSizeChangedEvent().AddListener(&m_SizeListener);
	LoadSkinWithFallback();
	m_IsolationWidget.SetSize(m_SkinWindow.GetSize());
	m_IsolationWidget.BringToFront();
	if (Serialization::IHistoryManager* history = GetConnections().GetHistoryManager())
		history->UpdateState();
	PublishRecord(true);
	// A load whose posted call went with the views made anew above.
	ApplyPublishedRecord();
	return true;
}

void CAudioPluginSkinGUI::Close()
{
	m_SkinWindow.GetSizeChangedEvent().RemoveListener(&m_SizeListener);
	m_IsolationWidget.Destroy();
	m_SkinWindow.Destroy();
	FinishClose();
}

void CAudioPluginSkinGUI::FinishClose()
{
	if (m_IsolationWidget.IsCreated())
		return;
	const Core::CAutoLock lock(m_Lock);
	// A load that came while the views went is the newest state: taken before saves read the
	// editor's own copy again.
	Serialization::CMemDataObject record;
	while (TakePendingRecord(record))
	{
		ReadState(record);
		record.Clear();
	}
	PublishRecord(false);
}

void CAudioPluginSkinGUI::SetVisible(bool visible)
{
	if (visible != m_IsolationWidget.IsShown())
		m_IsolationWidget.SetVisible(visible);
}

void CAudioPluginSkinGUI::SetBounds(int left, int top, int right, int bottom)
{
	const Core::C2DPoint size(right - left, bottom - top);
	m_IsolationWidget.SetPosition(Core::C2DPoint(left, top));
	m_IsolationWidget.SetSize(size);
	m_SkinWindow.SetSize(size);
}

void CAudioPluginSkinGUI::AdjustParentSize()
{
	const Core::C2DRectangle client = m_IsolationWidget.GetClientRect();
	m_IsolationWidget.AdjustParentSize(Core::C2DPoint(client.width, client.height));
}

Core::C2DPoint CAudioPluginSkinGUI::GetSize() const
{
	return m_SkinWindow.GetSize();
}

void* CAudioPluginSkinGUI::GetNativeView() const
{
	return m_IsolationWidget.GetNativeHandle();
}

float CAudioPluginSkinGUI::GetOpacity() const
{
	return m_SkinWindow.GetOpacity();
}

void CAudioPluginSkinGUI::OnSkinWindowSizeChanged()
{
	if (!m_SkinWindow.IsCreated())
		return;
	m_IsolationWidget.SetSize(m_SkinWindow.GetSize());
	// The editor's own calls all go through the isolation widget's queue: one that destroys the skin
	// window under the editor's liveness must not meet that liveness held by a call of the skin
	// window's queue.
	m_IsolationWidget.GetThreadInvoker()->InvokeAsync(
	    new TPostedMemberCall<CAudioPluginSkinGUI>(m_Liveness, this, &CAudioPluginSkinGUI::NotifySizeChanged), true);
}

void CAudioPluginSkinGUI::OnSkinWindowStateChanged()
{
	PublishRecord(m_Open.load());
	m_StateChangedEvent.Notify();
}

void CAudioPluginSkinGUI::PublishRecord(bool open)
{
	// Collected before the record lock: a save or a restore takes that lock under the core's state lock,
	// and the skin's values are read through objects that may take locks of their own.
	Core::CCharString storedSkinFile(m_SkinFile);
	System::MakeRelativePath(storedSkinFile, m_DataFolder);
	std::unique_ptr<SWindowRecord> collected(new SWindowRecord);
	{
		Serialization::CMemDataObject record;
		m_SkinWindow.Save(record);
		collected->Read(record);
	}
	std::lock_guard<std::mutex> lock(m_RecordLock);
	// A load waiting for the GUI thread is newer than what the editor shows. The record replaced goes
	// after the lock.
	if (!m_LoadPending)
	{
		m_PublishedUseGlobalSkin = m_UseGlobalSkin;
		m_PublishedSkinFile = storedSkinFile;
		m_PublishedWindowRecord.swap(collected);
	}
	m_Open.store(open);
}

// While the editor is open, a save on another thread never waits for the GUI thread, and a load there
// is handed to the GUI thread; so is a load on the GUI thread that would load another skin, whose
// alerts must not run under the locks of its caller (the history's, a restore's).
bool CAudioPluginSkinGUI::Serialize(Serialization::IWriteDataStream& stream) const
{
	if (!m_Open.load())
	{
		const Core::CAutoLock lock(m_Lock);
		if (!m_Open.load())
			return WriteState(stream);
	}
	std::unique_lock<std::mutex> lock(m_RecordLock);
	if (!m_LoadPending && OwnsViews())
	{
		lock.unlock();
		return WriteState(stream);
	}
	return WriteRecord(stream, m_PublishedUseGlobalSkin, m_PublishedSkinFile, m_PublishedWindowRecord.get());
}

bool CAudioPluginSkinGUI::DeSerialize(const Serialization::IReadDataStream& stream)
{
	if (m_Open.load())
	{
		bool waiting = false;
		{
			std::lock_guard<std::mutex> lock(m_RecordLock);
			waiting = m_LoadPending;
		}
		// The window's values alone are taken at once on the GUI thread, after any load still waiting.
		if (OwnsViews() && !waiting && !WouldReload(stream))
		{
			ReadState(stream);
			return true;
		}
		if (LeaveRecordForGUIThread(stream))
			return true;
	}
	const Core::CAutoLock lock(m_Lock);
	if (m_Open.load() && LeaveRecordForGUIThread(stream))
		return true;
	ReadState(stream);
	return true;
}

bool CAudioPluginSkinGUI::LeaveRecordForGUIThread(const Serialization::IReadDataStream& stream)
{
	IAudioPluginDefaultSettings* settings = GetDefaultSettings();
	{
		std::lock_guard<std::mutex> lock(m_RecordLock);
		// Closing sets the flag under this lock after it took the last waiting load.
		if (!m_Open.load())
			return false;
		ReadSkinChoice(stream, settings, m_PublishedUseGlobalSkin, m_PublishedSkinFile);
		System::MakeRelativePath(m_PublishedSkinFile, m_DataFolder);
		m_PublishedWindowRecord->Read(stream);
		m_LoadPending = true;
	}
	// The first posted call takes in every load made before it runs; the others find none. Through the
	// isolation widget: a skin loading meanwhile destroys the skin window and cancels its queue.
	m_IsolationWidget.GetThreadInvoker()->InvokeAsync(
	    new TPostedMemberCall<CAudioPluginSkinGUI>(m_Liveness, this, &CAudioPluginSkinGUI::ApplyPublishedRecord),
	    true);
	return true;
}

bool CAudioPluginSkinGUI::TakePendingRecord(Serialization::CMemDataObject& record)
{
	std::lock_guard<std::mutex> lock(m_RecordLock);
	if (!m_LoadPending)
		return false;
	m_LoadPending = false;
	record.WriteBool("useDefault", m_PublishedUseGlobalSkin);
	if (!m_PublishedUseGlobalSkin)
		record.WriteString("skinFile", m_PublishedSkinFile);
	m_PublishedWindowRecord->Write(record);
	return true;
}

void CAudioPluginSkinGUI::ApplyPublishedRecord()
{
	Serialization::CMemDataObject record;
	// The path resolves to the same file against the data folder. No lock is held: the load may show
	// alerts and the chooser.
	if (TakePendingRecord(record))
		ReadState(record);
}

bool CAudioPluginSkinGUI::WriteRecord(Serialization::IWriteDataStream& stream, bool useGlobalSkin,
                                      const Core::CCharString& storedSkinFile,
                                      const SWindowRecord* windowRecord) const
{
	bool ok = stream.WriteBool("useDefault", useGlobalSkin);
	if (!useGlobalSkin)
		ok = stream.WriteString("skinFile", storedSkinFile) && ok;
	if (windowRecord != nullptr)
		return windowRecord->Write(stream) && ok;
	return m_SkinWindow.Save(stream) && ok;
}

bool CAudioPluginSkinGUI::WriteState(Serialization::IWriteDataStream& stream) const
{
	Core::CCharString stored(m_SkinFile);
	System::MakeRelativePath(stored, m_DataFolder);
	return WriteRecord(stream, m_UseGlobalSkin, stored, nullptr);
}

void CAudioPluginSkinGUI::ReadSkinChoice(const Serialization::IReadDataStream& stream,
                                         IAudioPluginDefaultSettings* settings, bool& useGlobalSkin,
                                         Core::CCharString& skinFile) const
{
	bool flag = useGlobalSkin;
	if (!stream.ReadBool("useDefault", flag))
		return;
	useGlobalSkin = flag;
	char* text = nullptr;
	if (!useGlobalSkin && stream.ReadString("skinFile", text))
	{
		Core::CCharString path = TakeText(text);
		System::MakeAbsolutePath(path, m_DataFolder);
		skinFile = path;
	}
	if (useGlobalSkin && settings != nullptr)
		skinFile = SettingsPath(settings, &IAudioPluginDefaultSettings::GetSkinFile);
}

bool CAudioPluginSkinGUI::WouldReload(const Serialization::IReadDataStream& stream) const
{
	if (!m_SkinWindow.IsCreated())
		return false;
	IAudioPluginDefaultSettings* settings = GetDefaultSettings();
	bool flag = m_UseGlobalSkin;
	Core::CCharString path(m_SkinFile);
	ReadSkinChoice(stream, settings, flag, path);
	if (flag && settings != nullptr)
		path = SettingsPath(settings, &IAudioPluginDefaultSettings::GetSkinFile);
	return flag != m_UseGlobalSkin || path != m_SkinFile;
}

void CAudioPluginSkinGUI::ReadState(const Serialization::IReadDataStream& stream)
{
	const bool oldFlag = m_UseGlobalSkin;
	const Core::CCharString oldPath(m_SkinFile);
	IAudioPluginDefaultSettings* settings = GetDefaultSettings();
	ReadSkinChoice(stream, settings, m_UseGlobalSkin, m_SkinFile);
	if (m_UseGlobalSkin && settings != nullptr)
		m_SkinFile = SettingsPath(settings, &IAudioPluginDefaultSettings::GetSkinFile);
	if (m_SkinWindow.IsCreated() && (m_UseGlobalSkin != oldFlag || m_SkinFile != oldPath))
	{
		// A skin that is gone walks the chain as opening does, so that the editor is never left blank.
		LoadSkinWithFallback();
		m_IsolationWidget.SetSize(m_SkinWindow.GetSize());
	}
	m_SkinWindow.Load(stream);
	if (OnGUIThread())
		PublishRecord(m_Open.load());
}

Core::CCharString CAudioPluginSkinGUI::SettingsPath(void (IAudioPluginDefaultSettings::*getter)(char*&) const) const
{
	return SettingsPath(GetDefaultSettings(), getter);
}

Core::CCharString CAudioPluginSkinGUI::SettingsPath(IAudioPluginDefaultSettings* settings,
                                                    void (IAudioPluginDefaultSettings::*getter)(char*&) const)
{
	if (settings == nullptr)
		return Core::CCharString();
	char* path = nullptr;
	(settings->*getter)(path);
	return TakeText(path);
}

void CAudioPluginSkinGUI::ShowError(const char* text)
{
	GUI::ShowErrorMessage(m_IsolationWidget.GetNativeHandle(), text, kErrorTitle);
}

void CAudioPluginSkinGUI::ShowInfo(const char* text)
{
	GUI::ShowInfoMessage(m_IsolationWidget.GetNativeHandle(), text, kInfoTitle);
}

bool CAudioPluginSkinGUI::LoadSkin()
{
	m_SkinWindow.Destroy();
	// A copy: another thread may connect the editor anew while the skin loads.
	const CGUIConnections connections = GetConnections();
	DefinePluginSkinVariables(&connections, &m_SkinWindow.GetSkinVariables());
	if (!IsSkinFileCandidate(m_SkinFile))
		return false;
	SkinEngine::ISkinModelExposure* referenced = m_SkinWindow.PreParseSkin(m_SkinFile);
	if (referenced == nullptr)
		return false;
	ModelList models;
	if (IAudioPluginModel* pluginModel = connections.GetPluginModel())
	{
		if (SkinEngine::ISkinModel* model = pluginModel->GetModel())
			models.push_back(model);
		if (SkinEngine::ISkinModel* shared = pluginModel->GetSharedModel())
			models.push_back(shared);
	}
	DataModel::Objects::IConstAction* undo = nullptr;
	DataModel::Objects::IConstAction* redo = nullptr;
	GetHistoryActions(undo, redo);
	const bool history = connections.GetHistoryManager() != nullptr;
	const bool state = connections.GetPluginState() != nullptr;
	const std::pair<const char*, DataModel::Objects::IConstAction*> named[] = {
	    {"OpenMenu", &m_MenuAction},
	    {"DisplayAbout", &m_AboutAction},
	    {"OpenManual", &m_ManualAction},
	    {"OpenWebsite", &m_UpdatesAction},
	    {"Undo", history ? undo : nullptr},
	    {"Redo", history ? redo : nullptr},
	    {"LoadPreset", state ? &m_LoadPresetAction : nullptr},
	    {"SavePreset", state ? &m_SavePresetAction : nullptr},
	    {"ResetPresetMIDISettings", &m_ResetMIDIAction},
	};
	ActionList actions;
	for (const auto& entry : named)
		if (entry.second != nullptr && referenced->IsExposed(entry.first))
			actions.push_back(entry);
	SkinEngine::ISkinModel* skinModel = m_SkinWindow.GetSkinUI().GetSkinModel();
	// An editor without a plug-in core edits the table's own settings, through an object the skin
	// model keeps (and destroys after the MIDI objects made over it).
	std::unique_ptr<CPresetSettings> tableSettings;
	IPresetSettings& presetSettings = FindPresetSettings(connections, tableSettings);
	if (tableSettings)
		skinModel->AddOwnedObject(new CoreUtilities::TDestroyAdapter<CPresetSettings>(tableSettings.release()));
	AddPluginObjectsToSkin(*skinModel, connections, referenced, models, actions,
	                       &m_SkinWindow.GetStateChangedPoster(), &m_SkinWindow.GetModifiedSetter(), &presetSettings);
	return m_SkinWindow.OpenSkin(&m_IsolationWidget, m_SkinFile, true);
}

void CAudioPluginSkinGUI::AddPluginObjectsToSkin(SkinEngine::ISkinModel& model,
                                                 const IPluginGUIConnections& connections,
                                                 const SkinEngine::ISkinModelExposure* referenced,
                                                 const ModelList& models, const ActionList& actions,
                                                 Core::ICommand* changeCommand, Core::ICommand* modifiedCommand,
                                                 IPresetSettings* presetSettings)
{
	CreatePluginSkinObjects(&connections, &model, referenced, changeCommand, modifiedCommand, presetSettings);
	for (const auto& entry : actions)
		model.AddObject(entry.first, entry.second, 0);
	for (SkinEngine::ISkinModel* source : models)
		CreateObjectMTProxies(model, *source, referenced);
}

bool CAudioPluginSkinGUI::ChooseSkinFile()
{
	const Core::CCharString initial(m_SkinFile);
	for (;;)
	{
		GUI::Dialogs::CFileOpenDialog dialog;
		dialog.SetTitle(m_UseGlobalSkin ? "Choose global skin" : "Choose skin for current preset");
		dialog.AddFilter("Skin Files (*.xml)", "xml");
		if (initial.GetString()[0] != '\0' && System::FileExists(initial))
			dialog.SetInitialPath(initial);
		char* chosen = nullptr;
		if (!dialog.Run(&m_IsolationWidget, &chosen))
			return false;
		m_SkinFile = TakeText(chosen);
		if (LoadSkin())
			return true;
		ShowError(kSkinLoadError);
	}
}

bool CAudioPluginSkinGUI::LoadSkinWithFallback()
{
	const bool result = WalkSkinChain();
	if (OnGUIThread())
		PublishRecord(m_Open.load());
	return result;
}

bool CAudioPluginSkinGUI::WalkSkinChain()
{
	IAudioPluginDefaultSettings* settings = GetDefaultSettings();
	if (m_SkinFile.GetString()[0] == '\0' || m_UseGlobalSkin)
	{
		if (settings != nullptr)
			m_SkinFile = SettingsPath(&IAudioPluginDefaultSettings::GetSkinFile);
		m_UseGlobalSkin = true;
	}
	return LoadSkin() ? KeepLoadedSkin() : FallBackFromFailedSkin();
}

bool CAudioPluginSkinGUI::FallBackFromFailedSkin()
{
	IAudioPluginDefaultSettings* settings = GetDefaultSettings();
	ShowError(kSkinLoadError);
	bool ok = ChooseSkinFile();
	if (!ok && !m_UseGlobalSkin)
	{
		m_UseGlobalSkin = true;
		ShowInfo(kLoadingGlobalSkin);
		if (settings != nullptr)
			m_SkinFile = SettingsPath(&IAudioPluginDefaultSettings::GetSkinFile);
		ok = LoadSkin();
		if (!ok)
			ShowError(kGlobalSkinError);
	}
	if (!ok)
	{
		const Core::CCharString factory = SettingsPath(&IAudioPluginDefaultSettings::GetDefaultSkinFile);
		if (settings != nullptr)
			m_SkinFile = factory;
		m_UseGlobalSkin = factory != SettingsPath(&IAudioPluginDefaultSettings::GetSkinFile);
		if (!LoadSkin())
		{
			ShowError(kFactorySkinError);
			return false;
		}
	}
	return KeepLoadedSkin();
}

bool CAudioPluginSkinGUI::KeepLoadedSkin()
{
	IAudioPluginDefaultSettings* settings = GetDefaultSettings();
	if (m_UseGlobalSkin && settings != nullptr)
	{
		settings->SetSkinFile(m_SkinFile);
		settings->Save();
	}
	return true;
}

namespace
{

const char* const kPresetRoot = "Preset";
const char* const kPresetFilter = "Presets Files (*.preset)";
const char* const kPresetExtension = "preset";
const char* const kSavePresetErrorTitle = "Save Preset Error";
const char* const kSavePresetError = "Could not save preset file.";
const char* const kSaveSettingsErrorTitle = "Save Settings Error";
const char* const kSaveSettingsError = "Could not save global settings file.";
const char* const kLoadPresetErrorTitle = "Load Preset Error";
const char* const kLoadPresetError = "Could not load preset file. Invalid preset file.";

// Everything that can be told from the file alone is checked before the state sees any of it: the
// load refuses what is not a regular file or exceeds the size a host may restore, then the document
// must be a "Preset" with a "version".
bool ReadPresetDocument(const char* path, Serialization::CXmlDataObject& document)
{
	if (!document.LoadFromFile(path))
		return false;
	const char* root = document.GetElementName();
	return root != nullptr && std::strcmp(root, kPresetRoot) == 0 && document.HasValue("version");
}

// A state may take part of a preset and then refuse the rest: it gets back what it held before, so
// that a refused preset changes nothing. Without that copy the preset is not tried at all.
bool ApplyPresetDocument(Serialization::ISerializable& state, const Serialization::CXmlDataObject& document)
{
	Serialization::CMemDataObject before;
	if (!state.Serialize(before))
		return false;
	if (state.DeSerialize(document))
		return true;
	state.DeSerialize(before);
	return false;
}

} // namespace

void CAudioPluginSkinGUI::SavePresetFile()
{
	Serialization::ISerializable* state = GetConnections().GetPluginState();
	if (state == nullptr)
		return;
	GUI::Dialogs::CFileSaveDialog dialog;
	dialog.SetTitle("Save Preset As");
	dialog.AddFilter(kPresetFilter, kPresetExtension);
	dialog.SetDefaultExtension(kPresetExtension);
	char* chosen = nullptr;
	if (!dialog.Run(&m_SkinWindow, &chosen))
		return;
	const Core::CCharString path = TakeText(chosen);
	Serialization::CXmlDataObject document(kPresetRoot, 0);
	// SaveToFile replaces the file whole or not at all: a failed save leaves the old preset as it was.
	if (!state->Serialize(document) || !document.SaveToFile(path))
		GUI::ShowErrorMessage(m_SkinWindow.GetNativeHandle(), kSavePresetError, kSavePresetErrorTitle);
}

void CAudioPluginSkinGUI::LoadPresetFile()
{
	const CGUIConnections connections = GetConnections();
	Serialization::ISerializable* state = connections.GetPluginState();
	if (state == nullptr)
		return;
	GUI::Dialogs::CFileOpenDialog dialog;
	dialog.SetTitle("Load Preset");
	dialog.AddFilter(kPresetFilter, kPresetExtension);
	char* chosen = nullptr;
	if (!dialog.Run(&m_SkinWindow, &chosen))
		return;
	const Core::CCharString path = TakeText(chosen);
	// Nothing changed on a failure, so there is nothing to undo.
	if (!LoadPresetFromFile(*state, connections.GetHistoryManager(), path))
		GUI::ShowErrorMessage(m_SkinWindow.GetNativeHandle(), kLoadPresetError, kLoadPresetErrorTitle);
}

bool CAudioPluginSkinGUI::LoadPresetFromFile(Serialization::ISerializable& state,
                                             Serialization::IHistoryManager* history, const char* path)
{
	Serialization::CXmlDataObject document(kPresetRoot, 0);
	if (!ReadPresetDocument(path, document) || !ApplyPresetDocument(state, document))
		return false;
	if (history != nullptr)
		history->SaveState();
	return true;
}

std::unique_ptr<CPluginSettingsDialog> CAudioPluginSkinGUI::NewSettingsDialog(
    const IConstMIDICCMessage* lastMessage, DataModel::CCaptureText* skinPath,
    const CPluginSettingsDialog::ParamList& inputParams, Containers::IVector<IMIDICCSetting>* inputCCSettings,
    const CPluginSettingsDialog::ParamList& outputParams,
    Containers::IVector<IMIDICCSetting>* outputCCSettings,
    Containers::IVector<IAutomationSetting>* automationSettings, Core::TValue<double>* refreshRate,
    Core::TValue<bool>* useGlobalSkin, Core::TValue<bool>* inputUseGlobal,
    Core::TValue<bool>* outputUseGlobal, Core::TValue<bool>* automationUseGlobal)
{
	return std::unique_ptr<CPluginSettingsDialog>(
	    new CPluginSettingsDialog(lastMessage, skinPath, inputParams, inputCCSettings, outputParams,
	                              outputCCSettings, automationSettings, refreshRate, useGlobalSkin,
	                              inputUseGlobal, outputUseGlobal, automationUseGlobal));
}

Core::CCharString CAudioPluginSkinGUI::SettingsDialogTitle(const char* text) const
{
	std::string title;
	if (const DataModel::Objects::IConstProductInfo* info = GetConnections().GetPluginInfo())
	{
		if (const char* name = info->GetName())
			title.append(name).append(" ");
	}
	title.append(text);
	return Core::CCharString(title.c_str());
}

void CAudioPluginSkinGUI::ShowPresetSettings()
{
	const CGUIConnections connections = GetConnections();
	IMIDIController* controller = connections.GetMIDIController();
	Core::TIValue<bool>* inputFlag = connections.GetMIDIInputUseDefault();
	Core::TIValue<bool>* outputFlag = connections.GetMIDIOutputUseDefault();
	Core::TIValue<bool>* automationFlag = connections.GetAutomationOutputUseDefault();
	if (controller == nullptr || inputFlag == nullptr || outputFlag == nullptr || automationFlag == nullptr ||
	    connections.GetInputParams() == nullptr || connections.GetOutputParams() == nullptr)
		return;

	// Working copies of this run only, taken in one step: nothing reaches the preset before "Ok", and
	// a state restored meanwhile gives all of its lists and flags or none.
	std::unique_ptr<CPresetSettings> tableSettings;
	SPresetSettings copies;
	if (!FindPresetSettings(connections, tableSettings).GetPresetSettings(copies))
		return;
	Core::TValue<bool> inputUseGlobal(copies.m_InputUseGlobal);
	Core::TValue<bool> outputUseGlobal(copies.m_OutputUseGlobal);
	Core::TValue<bool> automationUseGlobal(copies.m_AutomationUseGlobal);
	Core::TValue<bool> useGlobalSkin(UsesGlobalSkin());
	DataModel::CCaptureText skinText;
	skinText.SetValue(GetSkinFile());
	CConstMIDICCMessageTimerProxy lastMessage(controller->GetLastCCMessage(),
	                                          *m_SkinWindow.GetTimerProvider());
	const CPluginSettingsDialog::ParamList inputs = ParamView(*connections.GetInputParams());
	const CPluginSettingsDialog::ParamList outputs = ParamView(*connections.GetOutputParams());

	std::unique_ptr<CPluginSettingsDialog> dialog =
	    NewSettingsDialog(&lastMessage, &skinText, inputs, &copies.m_InputCC, outputs, &copies.m_OutputCC,
	                      &copies.m_Automation, nullptr, &useGlobalSkin, &inputUseGlobal, &outputUseGlobal,
	                      &automationUseGlobal);
	dialog->SetVisible(false);
	bool ok = false;
	if (dialog->Create(static_cast<GUI::IWidget*>(&m_SkinWindow)))
	{
		dialog->SetTitle(SettingsDialogTitle("Current Preset Settings"));
		GUI::CenterWindow(*dialog);
		dialog->DeSerialize(m_PresetDialogState);
		dialog->SetVisible(true);
		ok = dialog->DoModal();
	}
	{
		const Core::CAutoLock lock(m_Lock);
		// A table replaced while the dialog ran may have taken the controller or a flag away.
		ok = ok && m_Connections.GetMIDIController() == controller &&
		     m_Connections.GetMIDIInputUseDefault() == inputFlag &&
		     m_Connections.GetMIDIOutputUseDefault() == outputFlag &&
		     m_Connections.GetAutomationOutputUseDefault() == automationFlag;
	}
	// No lock from here on: the skin load shows its alerts, and the history takes the core's state lock.
	if (ok)
	{
		copies.m_InputUseGlobal = inputUseGlobal.GetValue();
		copies.m_OutputUseGlobal = outputUseGlobal.GetValue();
		copies.m_AutomationUseGlobal = automationUseGlobal.GetValue();
		ApplyPresetCopies(copies);
		m_UseGlobalSkin = useGlobalSkin.GetValue();
		const Core::CCharString path = m_UseGlobalSkin
		                                   ? SettingsPath(&IAudioPluginDefaultSettings::GetSkinFile)
		                                   : Core::CCharString(skinText.GetValue());
		if (path != m_SkinFile && m_SkinWindow.IsCreated())
		{
			m_SkinFile = path;
			LoadSkinWithFallback();
		}
		else if (OnGUIThread())
			PublishRecord(m_Open.load());
		if (Serialization::IHistoryManager* history = connections.GetHistoryManager())
			history->SaveState();
	}
	m_PresetDialogState.Clear();
	dialog->Serialize(m_PresetDialogState);
	if (ok)
		m_StateChangedEvent.Notify();
}

void CAudioPluginSkinGUI::ApplyPresetCopies(const SPresetSettings& copies)
{
	std::unique_ptr<CPresetSettings> tableSettings;
	FindPresetSettings(GetConnections(), tableSettings).ApplyPresetSettings(copies);
}

void CAudioPluginSkinGUI::ShowGlobalSettings()
{
	const CGUIConnections connections = GetConnections();
	IAudioPluginDefaultSettings* settings = connections.GetDefaultSettings();
	IMIDIController* controller = connections.GetMIDIController();
	if (settings == nullptr || controller == nullptr || connections.GetInputParams() == nullptr ||
	    connections.GetOutputParams() == nullptr)
		return;

	// Fresh defaults sized to the parameters, then the global values over the length both have.
	CMIDICCSettings inputCC(connections.GetInputParams()->GetCount());
	CMIDICCSettings outputCC(connections.GetOutputParams()->GetCount());
	CAutomationSettings automation(connections.GetOutputParams()->GetCount());
	settings->GetInputCCSettings(inputCC);
	settings->GetOutputCCSettings(outputCC);
	settings->GetOutputAutomationSettings(automation);
	Core::TValue<double> refreshRate(settings->GetOutputRefreshRate());
	DataModel::CCaptureText skinText;
	skinText.SetValue(SettingsPath(&IAudioPluginDefaultSettings::GetSkinFile));
	CConstMIDICCMessageTimerProxy lastMessage(controller->GetLastCCMessage(),
	                                          *m_SkinWindow.GetTimerProvider());
	const CPluginSettingsDialog::ParamList inputs = ParamView(*connections.GetInputParams());
	const CPluginSettingsDialog::ParamList outputs = ParamView(*connections.GetOutputParams());

	std::unique_ptr<CPluginSettingsDialog> dialog =
	    NewSettingsDialog(&lastMessage, &skinText, inputs, &inputCC, outputs, &outputCC, &automation,
	                      &refreshRate, nullptr, nullptr, nullptr, nullptr);
	dialog->SetVisible(false);
	bool ok = false;
	if (dialog->CreateInParentWindow(static_cast<id>(m_SkinWindow.GetNativeWindow())))
	{
		dialog->SetTitle(SettingsDialogTitle("Global Settings"));
		GUI::CenterWindow(*dialog);
		dialog->DeSerialize(m_GlobalDialogState);
		dialog->SetVisible(true);
		ok = dialog->DoModal();
	}
	{
		const Core::CAutoLock lock(m_Lock);
		// A table replaced while the dialog ran may have taken the global settings away.
		ok = ok && m_Connections.GetDefaultSettings() == settings;
	}
	// No lock from here on: the skin load shows its alerts, and the history takes the core's state lock.
	bool saved = true;
	if (ok)
	{
		settings->SetInputCCSettings(inputCC);
		settings->SetOutputCCSettings(outputCC);
		settings->SetOutputAutomationSettings(automation);
		settings->SetSkinFile(skinText.GetValue());
		settings->SetOutputRefreshRate(refreshRate.GetValue());
		saved = settings->Save();
		// Only an editor showing the global skin follows it; a preset's own skin stays.
		const Core::CCharString path(skinText.GetValue());
		if (m_UseGlobalSkin && path != m_SkinFile && m_SkinWindow.IsCreated())
		{
			m_SkinFile = path;
			LoadSkinWithFallback();
			if (Serialization::IHistoryManager* history = connections.GetHistoryManager())
				history->SaveState();
		}
	}
	m_GlobalDialogState.Clear();
	dialog->Serialize(m_GlobalDialogState);
	// The settings hold in memory either way, but the user confirmed them to keep them: a file that
	// could not be written is said, as a preset that cannot be saved is.
	if (!saved)
		GUI::ShowErrorMessage(m_SkinWindow.GetNativeHandle(), kSaveSettingsError, kSaveSettingsErrorTitle);
}

CGUIConnections CAudioPluginSkinGUI::GetConnections() const
{
	const Core::CAutoLock lock(m_Lock);
	return m_Connections;
}

bool CAudioPluginSkinGUI::UsesGlobalSkin() const
{
	const Core::CAutoLock lock(m_Lock);
	return m_UseGlobalSkin;
}

Core::CCharString CAudioPluginSkinGUI::GetSkinFile() const
{
	const Core::CAutoLock lock(m_Lock);
	return m_SkinFile;
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
