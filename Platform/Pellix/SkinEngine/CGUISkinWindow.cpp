#include "Platform/Pellix/SkinEngine/CGUISkinWindow.h"

#include "Pellix/Core/TOwnership.h"
#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/GUI/IEvent.h"
#include "Pellix/GUI/PlatformServices.h"
#include "Pellix/Graphics/I2DGraphics.h"
#include "Pellix/Runtime/CDynamicObject.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/Serialization/IHistoryManager.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Pellix/SkinEngine/SkinParsingReport.h"

namespace Pellix
{
namespace SkinEngine
{

namespace
{
const char* const kModelThreadId = "model_thread";
// The period of the model's queued commands until a skin sets another.
const int kDefaultModelThreadPeriodMs = 50;
const int kStateVersion = 2;
// A side of 0 would leave nothing to click on.
const int kMinimumSide = 20;

// Notifies the window's state-changed event on the GUI thread once for every change counted since it
// was posted, unless the window went meanwhile.
template <class TChanges> class TPostedStateChanges : public virtual Core::ICommand
{
public:
	TPostedStateChanges(std::shared_ptr<TChanges> changes, Core::ICommand& notify)
	    : m_Changes(std::move(changes)), m_Notify(notify)
	{
	}
	void Execute() override
	{
		int count = m_Changes->pending.exchange(0);
		while (count-- > 0 && m_Changes->alive.load())
			m_Notify.Execute();
	}

private:
	std::shared_ptr<TChanges> m_Changes;
	Core::ICommand& m_Notify;
};
} // namespace

CGUISkinWindow::CGUISkinWindow() : CGUISkinWindow(nullptr) {}

CGUISkinWindow::CGUISkinWindow(GUI::IWidgetEventsTarget* inner)
    : GUI::CCustomWidget(false), GUI::CWidgetEventsTarget(
                                     inner != nullptr ? *inner : *GUI::CCustomWidget::GetEventsTarget()),
      GUI::CMouseTarget(GUI::CCustomWidget::GetMouseTarget()),
      m_StateChangedPoster(this), m_ModifiedSetter(this),
      m_ModifiedClearer(this, &CGUISkinWindow::ClearModified),
      m_EditEndHandler(this, &CGUISkinWindow::OnEditEnd),
      m_StateChangeNotifier(this, &CGUISkinWindow::NotifyStateChanged),
      m_PostedChanges(std::make_shared<SPostedChanges>()),
      m_ThreadedTimer(CWidgetBase::GetThreadInvoker(), false),
      m_TimerSerializer(CWidgetBase::GetTimerProvider()),
      m_InvokerSerializer(CWidgetBase::GetThreadInvoker(), &m_TimerSerializer, kDefaultModelThreadPeriodMs),
      m_SkinUI(&m_TimerSerializer, &m_InvokerSerializer, &m_Log),
      m_SkinModel(dynamic_cast<CSkinModel&>(*m_SkinUI.GetSkinModel())), m_Parser(&m_Log),
      m_Factory(m_Log, m_Parser, *this, GUI::CResourcesManager::GetInstance())
{
	m_SkinUI.GetCaptureStartedEvent().AddListener(&m_ModifiedClearer);
	m_SkinUI.GetCaptureEndedEvent().AddListener(&m_EditEndHandler);
}

CGUISkinWindow::~CGUISkinWindow()
{
	m_PostedChanges->alive.store(false);
	m_ViewReported.store(false);
	m_SkinUI.GetCaptureStartedEvent().RemoveListener(&m_ModifiedClearer);
	m_SkinUI.GetCaptureEndedEvent().RemoveListener(&m_EditEndHandler);
	UnloadProper();
	m_RootGraphics.reset();
	GUI::CResourcesManager::GetInstance().PurgeUnused(false);
}

Containers::INamedAttributes& CGUISkinWindow::GetSkinVariables()
{
	return m_Factory.GetHandler().GetModelFactory().GetPredefinedVariables();
}

ISkinModelExposure* CGUISkinWindow::PreParseSkin(const char* path)
{
	const bool ok = m_Factory.PreParse(path);
	const int errors = m_Log.CountMessages(0);
	ShowReport();
	m_Log.Clear();
	return errors == 0 && ok ? m_SkinModel.GetExposure() : nullptr;
}

bool CGUISkinWindow::OpenSkin(GUI::IWidget* parent, const char* path, bool visible)
{
	m_SkinFilePath.Assign(path);
	SetVisible(visible);
	return Create(parent);
}

void CGUISkinWindow::ShowReport()
{
	if (m_ShowReport)
		ShowSkinParsingReport(m_Log, this, m_ShowWarnings, m_ShowInfo);
}

void CGUISkinWindow::AddModelThreadObject()
{
	std::unique_ptr<Runtime::CDynamicObject> object(new Runtime::CDynamicObject());
	Core::IRefreshTime* refresh = &m_InvokerSerializer;
	object->AddMember(
	    new Core::TOwnership<Core::IRefreshTime>(refresh, Core::TOwnership<Core::IRefreshTime>::kBorrowed),
	    GetDynamicInterfaceID<Core::IRefreshTime>());
	// The dictionary owns it from here, also when it refuses the id.
	m_SkinModel.GetObjects().Add(kModelThreadId, object.release(), 1);
}

bool CGUISkinWindow::CreateNative(GUI::IWidget* parent)
{
	m_MakingView = true;
	const bool created = GUI::CCustomWidget::CreateNative(parent);
	m_MakingView = false;
	return created;
}

bool CGUISkinWindow::LoadSkin(const GUI::IWindowCreateEvent& event)
{
	m_MakingView = false;
	// A post the last view took with it counts nothing any more.
	m_PostedChanges->pending.store(0);
	m_ViewReported.store(true);
	m_Opacity = 1.0f;
	const bool created = GUI::CWidgetEventsTarget::OnCreate(event);
	SetAutoFocus(false);
	bool result = false;
	if (created)
	{
		AddModelThreadObject();
		const bool parsed = m_Factory.Parse(m_SkinFilePath.GetString());
		const int errors = m_Log.CountMessages(0);
		ShowReport();
		const Core::C2DPoint size = GetSize();
		if (size.x == 0 || size.y == 0)
			SetSize(Core::C2DPoint(kMinimumSide, kMinimumSide));
		if (errors == 0 && parsed)
		{
			GUI::CResourcesManager::GetInstance().PurgeUnused(false);
			// Before the listeners: applying the kept values is no change of state and no edit.
			m_SkinModel.ApplyState(m_KeptState);
			m_SkinModel.GetPersistentChangeEventProvider()->AddListener(&m_StateChangedPoster);
			m_SkinModel.GetFlaggedPersistentChangeEventProvider()->AddListener(&m_ModifiedSetter);
			m_Log.Clear();
			m_InvokerSerializer.Start();
			if (m_SkinUI.IsThreadedRefresh() != 0)
				m_ThreadedTimer.Enable(true);
			m_Loaded = true;
			m_LoadedEvent.Notify();
			result = true;
		}
		else
			m_Log.Clear();
	}
	m_Parser.ResetElementHandlers();
	m_Parser.ClearFileCache();
	m_Factory.ResetState();
	return result;
}

void CGUISkinWindow::UnloadSkin(const GUI::IEvent& event)
{
	// Only a loaded skin has values worth keeping: the half-built model of a failed load would
	// replace every kept value with its defaults, or with nothing.
	if (GetNativeHandle() != nullptr && m_Loaded)
		m_SkinModel.CollectState(m_KeptState);
	m_ViewReported.store(false);
	GUI::CWidgetEventsTarget::OnDestroy(event);
	UnloadProper();
}

void CGUISkinWindow::UnloadProper()
{
	// The timer thread and the queue stop before anything they reach goes.
	m_ThreadedTimer.Enable(false);
	m_InvokerSerializer.Stop();
	m_InvokerSerializer.ClearPending();
	m_SkinModel.GetPersistentChangeEventProvider()->RemoveListener(&m_StateChangedPoster);
	m_SkinModel.GetFlaggedPersistentChangeEventProvider()->RemoveListener(&m_ModifiedSetter);
	m_SkinUI.ClearUI();
	m_InvokerSerializer.ClearPending();
	if (m_Loaded)
	{
		m_Loaded = false;
		m_LoadedEvent.Notify();
	}
}

bool CGUISkinWindow::Save(Serialization::IWriteDataStream& stream) const
{
	if (GetNativeHandle() != nullptr && m_Loaded)
		m_SkinModel.CollectState(m_KeptState);
	bool ok = stream.WriteInt("version", kStateVersion);
	ok = stream.WriteObject("state", m_KeptState) && ok;
	return ok;
}

bool CGUISkinWindow::Load(const Serialization::IReadDataStream& stream)
{
	int version = 0;
	const bool read = stream.ReadInt("version", version);
	if (version < kStateVersion)
		m_KeptState.DeSerialize(stream);
	else if (!stream.ReadObject("state", m_KeptState))
		m_KeptState.Clear();
	Core::IEventProvider& flagged = *m_SkinModel.GetFlaggedPersistentChangeEventProvider();
	flagged.RemoveListener(&m_ModifiedSetter);
	m_SkinModel.ApplyState(m_KeptState);
	if (m_Loaded)
		flagged.AddListener(&m_ModifiedSetter);
	return read;
}

void CGUISkinWindow::SetRefreshPriority(int priority)
{
	if (priority == m_SkinUI.IsThreadedRefresh())
		return;
	m_SkinUI.SetThreadedRefresh(priority);
	const bool threaded = priority == 1 || priority == 2;
	m_TimerSerializer.SetTimerProvider(threaded ? static_cast<System::ITimerProvider*>(&m_ThreadedTimer)
	                                            : CWidgetBase::GetTimerProvider());
}

void CGUISkinWindow::SetRootWidget(Graphics::I2DGraphics* graphics)
{
	m_RootGraphics.reset(graphics);
	if (m_RootGraphics != nullptr)
		m_RootGraphics->SetSize(GetSize());
}

void CGUISkinWindow::SetOpacity(float opacity)
{
	// The view being made hands its cached opacity back to the widget before the skin loads: that is
	// the view's, which stays opaque, not a new window opacity.
	if (!m_MakingView)
		ApplyOpacity(opacity);
}

void CGUISkinWindow::ApplyOpacity(float opacity)
{
	const float previous = m_Opacity;
	m_Opacity = opacity;
	void* window = GetNativeWindow();
	if (window == nullptr)
		return;
	// Single precision throughout, the factor rounded to float first: 0 gives about 0.1392 and 1
	// about 1.0020, so the window never vanishes altogether.
	const float factor = 1.0f / 255.0f;
	GUI::SetWindowAlpha(window, (220.0f * opacity + 35.5f) * factor);
	if (previous != opacity)
		m_OpacityChangedEvent.Notify();
}

float CGUISkinWindow::GetOpacity() const
{
	void* window = GetNativeWindow();
	if (window != nullptr && GUI::IsWindowOpaque(window))
		return 1.0f;
	return m_Opacity;
}

void CGUISkinWindow::OnWindowChanged(const GUI::IEvent& event)
{
	GUI::CWidgetEventsTarget::OnWindowChanged(event);
	ApplyOpacity(m_Opacity);
}

void CGUISkinWindow::OnRightClick(const GUI::IMouseEvent&)
{
	if (m_ContextCommand != nullptr)
		m_ContextCommand->Execute();
}

bool CGUISkinWindow::OnContextLeftClick(const GUI::IMouseEvent& event)
{
	const bool control = event.IsModifierDown(GUI::kModifierControl);
	if (control && m_ContextCommand != nullptr)
		m_ContextCommand->Execute();
	return control;
}

void CGUISkinWindow::PostStateChanged()
{
	if (!m_ViewReported.load(std::memory_order_acquire))
		return;
	// One post carries every change made before it runs: a burst of changes costs one post.
	if (m_PostedChanges->pending.fetch_add(1, std::memory_order_acq_rel) != 0)
		return;
	if (!GetThreadInvoker()->InvokeAsync(
	        new TPostedStateChanges<SPostedChanges>(m_PostedChanges, m_StateChangeNotifier), true))
		m_PostedChanges->pending.store(0);
}

void CGUISkinWindow::OnEditEnd()
{
	if (!m_Modified.exchange(false, std::memory_order_relaxed))
		return;
	if (Serialization::IHistoryManager* history = m_HistoryManager.load())
		history->SaveState();
}

} // namespace SkinEngine
} // namespace Pellix
