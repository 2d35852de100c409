// The native widget that hosts one skin: it reads the skin file when its view is created and lets it
// go when the view is destroyed, runs the skin model's timers and queued commands on the GUI thread
// (or drives them from a timer thread of its own), keeps the values of the skin's persistent objects
// across skins and in the editor's saved state, sets the opacity of the native window it lives in,
// and turns every edit gesture that changed recorded values into one undo point.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/GUI/CMouseTarget.h"
#include "Pellix/GUI/CWidgetEventsTarget.h"
#include "Pellix/Serialization/ISerializable.h"
#include "Pellix/SkinEngine/CGUISkinData.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/CSkinUIFactory.h"
#include "Pellix/SkinEngine/ISkinWindow.h"
#include "Pellix/System/CThreadInvokerSerializer.h"
#include "Pellix/System/CThreadedTimer.h"
#include "Pellix/System/CTimerSerializer.h"
#include "Platform/Pellix/GUI/CCustomWidget.h"

#include <atomic>
#include <memory>

namespace Pellix
{
namespace Containers
{
class INamedAttributes;
}
namespace Serialization
{
class IHistoryManager;
}

namespace SkinEngine
{

class ISkinModelExposure;

// Everything runs on the GUI thread (the thread that creates the view), except the state-changed
// poster and the modified setter, which run on whatever thread changed a persistent value.
class CGUISkinWindow : public GUI::CCustomWidget,
                       public virtual ISkinWindow,
                       public virtual Serialization::ISerializable,
                       public GUI::CWidgetEventsTarget,
                       public GUI::CMouseTarget
{
public:
	CGUISkinWindow();
	CGUISkinWindow(const CGUISkinWindow&) = delete;
	CGUISkinWindow& operator=(const CGUISkinWindow&) = delete;
	// The timer thread and the queue stop before anything they reach goes; nothing is collected.
	~CGUISkinWindow() override;

	// The ids the skin refers to after a pre-parse without errors, else null; the report follows
	// the options of the skin loaded last.
	ISkinModelExposure* PreParseSkin(const char* path);
	// Creates the view in the parent, which loads the skin; false when either failed (the view is
	// then gone again).
	bool OpenSkin(GUI::IWidget* parent, const char* path, bool visible);
	void ReapplyOpacity() { ApplyOpacity(m_Opacity); }

	// Notified on the GUI thread after a persistent value changed, once per change.
	Core::IEventProvider& GetStateChangedEvent() { return m_StateChangedEvent; }
	Core::IEventProvider& GetOpacityChangedEvent() { return m_OpacityChangedEvent; }
	// Listeners the owner may also subscribe to other change events: the first reports a state
	// change, the second marks the running edit gesture as modified. Any thread.
	Core::ICommand& GetStateChangedPoster() { return m_StateChangedPoster; }
	Core::ICommand& GetModifiedSetter() { return m_ModifiedSetter; }
	// Receives the messages of every pass.
	Core::IMessageLog& GetMessageLog() { return m_Log; }
	// The variables every pass defines before it reads the file.
	Containers::INamedAttributes& GetSkinVariables();
	// Neither is owned; null removes.
	// The history may be set on another thread than the GUI thread, which reads it at each edit's end.
	void SetHistoryManager(Serialization::IHistoryManager* history) { m_HistoryManager.store(history); }
	void SetContextCommand(Core::ICommand* command) { m_ContextCommand = command; }
	void SetShowReport(bool show) { m_ShowReport = show; }

	// The record: "version" 2 and the kept state as "state". The result ANDs the writes.
	bool Save(Serialization::IWriteDataStream& stream) const;
	// Whether "version" was read; the state read (possibly empty) is applied at once, as no edit.
	bool Load(const Serialization::IReadDataStream& stream);
	bool Serialize(Serialization::IWriteDataStream& stream) const override { return Save(stream); }
	bool DeSerialize(const Serialization::IReadDataStream& stream) override { return Load(stream); }

	const char* GetAuthor() const { return m_Author.GetString(); }
	const char* GetComment() const { return m_Comment.GetString(); }
	const char* GetName() const { return m_Name.GetString(); }
	const char* GetLanguageVersion() const { return m_LanguageVersion.GetString(); }
	const char* GetEngineLanguageVersion() const { return m_EngineLanguageVersion.GetString(); }

	// ISkinWindow
	void SetAuthor(const char* text) override { m_Author.Assign(text); }
	void SetComment(const char* text) override { m_Comment.Assign(text); }
	void SetName(const char* text) override { m_Name.Assign(text); }
	void SetLanguageVersion(const char* text) override { m_LanguageVersion.Assign(text); }
	void SetEngineLanguageVersion(const char* text) override { m_EngineLanguageVersion.Assign(text); }
	void SetShowInfo(bool show) override { m_ShowInfo = show; }
	void SetShowWarnings(bool show) override { m_ShowWarnings = show; }
	ISkinUI& GetSkinUI() override { return m_SkinUI; }
	// 1 and 2 move the model's timers to the window's timer thread, anything else back to the GUI
	// thread's timers; the thread itself starts with the next successful load.
	void SetRefreshPriority(int priority) override;
	bool IsLoaded() const override { return m_Loaded; }
	Core::IEventProvider& GetLoadedEvent() const override { return m_LoadedEvent; }
	void SetRootWidget(Graphics::I2DGraphics* graphics) override;
	// Stored as given; applied to the native window as an alpha that never reaches 0.
	void SetOpacity(float opacity) override;
	// 1 while the native window is opaque, else the stored value.
	float GetOpacity() const override;

	// The view's notifications: the creation loads the skin (false refuses the view), the
	// destruction unloads it.
	bool LoadSkin(const GUI::IWindowCreateEvent& event);
	void UnloadSkin(const GUI::IEvent& event);
	// The alpha goes to the new native window.
	void OnWindowChanged(const GUI::IEvent& event) override;
	// Runs the context command.
	void OnRightClick(const GUI::IMouseEvent& event) override;
	// With Control held, runs the context command; the answer is whether Control was held.
	bool OnContextLeftClick(const GUI::IMouseEvent& event);
	void OnLeftClick(const GUI::IMouseEvent& event) override { OnContextLeftClick(event); }

	bool OnCreate(const GUI::IWindowCreateEvent& event) override { return LoadSkin(event); }
	void OnDestroy(const GUI::IEvent& event) override { UnloadSkin(event); }

	// CWidget
	Graphics::I2DGraphics* GetGraphics() const override { return m_RootGraphics.get(); }
	GUI::IWidgetEventsTarget* GetEventsTarget() override
	{
		return static_cast<GUI::CWidgetEventsTarget*>(this);
	}
	GUI::IMouseTarget* GetMouseTarget() override { return static_cast<GUI::CMouseTarget*>(this); }
	using GUI::CCustomWidget::OnWindowChanged;
	// While the view is made, the widget's own restoring of its view opacity is not the window's.
	bool CreateNative(GUI::IWidget* parent) override;

protected:
	// The window's view reports go on to the given target (not owned) instead of the view's own.
	explicit CGUISkinWindow(GUI::IWidgetEventsTarget* inner);

private:
	// The timer, the queue and the listeners stop, the UI goes; the loaded event fires when a skin
	// was loaded.
	void UnloadProper();
	void ShowReport();
	void ApplyOpacity(float opacity);
	void AddModelThreadObject();
	void PostStateChanged();
	void NotifyStateChanged() { m_StateChangedEvent.Notify(); }
	// The flag only says whether anything changed during the gesture: it orders nothing else.
	void SetModified() { m_Modified.store(true, std::memory_order_relaxed); }
	void ClearModified() { m_Modified.store(false, std::memory_order_relaxed); }
	void OnEditEnd();

	CoreUtilities::CMemMessageLog m_Log;
	std::unique_ptr<Graphics::I2DGraphics> m_RootGraphics;
	// These two hear every change of a persistent value.
	Core::TMethodCommand<CGUISkinWindow, &CGUISkinWindow::PostStateChanged> m_StateChangedPoster;
	Core::TMethodCommand<CGUISkinWindow, &CGUISkinWindow::SetModified> m_ModifiedSetter;
	Core::TCommand<CGUISkinWindow> m_ModifiedClearer;
	Core::TCommand<CGUISkinWindow> m_EditEndHandler;
	Core::TCommand<CGUISkinWindow> m_StateChangeNotifier;
	std::atomic<bool> m_Modified{false};
	// Whether the view exists, for the poster on other threads: set while the view is reported.
	std::atomic<bool> m_ViewReported{false};
	Core::CCharString m_Author;
	Core::CCharString m_Name;
	Core::CCharString m_Comment;
	Core::CCharString m_LanguageVersion;
	Core::CCharString m_EngineLanguageVersion;
	Core::CCharString m_SkinFilePath;
	bool m_ShowWarnings = true;
	bool m_ShowInfo = false;
	bool m_ShowReport = true;
	bool m_Loaded = false;
	mutable Core::CEventProvider m_LoadedEvent;
	Core::CEventProvider m_StateChangedEvent;
	Core::CEventProvider m_OpacityChangedEvent;
	// Shared with the state change posted to the GUI thread, which may outlive the window: the
	// destructor revokes it, and changes made while one is posted are counted instead of posted again.
	struct SPostedChanges
	{
		std::atomic<bool> alive{true};
		std::atomic<int> pending{0};
	};
	std::shared_ptr<SPostedChanges> m_PostedChanges;
	System::CThreadedTimer m_ThreadedTimer;
	System::CTimerSerializer m_TimerSerializer;
	System::CThreadInvokerSerializer m_InvokerSerializer;
	CGUISkinData m_SkinUI;
	CSkinModel& m_SkinModel;
	CSkinParser m_Parser;
	CSkinUIFactory m_Factory;
	float m_Opacity = 1.0f;
	bool m_MakingView = false;
	std::atomic<Serialization::IHistoryManager*> m_HistoryManager{nullptr};
	Core::ICommand* m_ContextCommand = nullptr;
	mutable CSkinModel::CState m_KeptState;
};

} // namespace SkinEngine
} // namespace Pellix
