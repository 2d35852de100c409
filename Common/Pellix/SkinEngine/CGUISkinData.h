// The skin UI of one skin: the skin window keeps one and clears it at every unload, and every item of
// a SKIN collection has its own, registered as a capture source of the enclosing skin's.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Graphics/CPixelBudget.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/ISkinUI.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Pellix
{
namespace SkinEngine
{

class ISkinWidgetOpenList;

class CGUISkinData : public virtual ISkinUI
{
public:
	// None of the three is owned; they build the skin model. The log may be null.
	CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* invoker,
	             Core::IMessageLog* log);
	CGUISkinData(const CGUISkinData&) = delete;
	CGUISkinData& operator=(const CGUISkinData&) = delete;
	// Clears the UI; the skin model goes last.
	~CGUISkinData() override;

	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_CaptureCount > 0; }

	void AddFontFile(const char* path, bool loaded) override;
	void AddWidget(GUI::IChildCreate* widget) override;
	void AddLightWidget(GUI::ILightWidget* widget) override;
	void AddLayoutCell(Layout::ILayoutCell* cell) override;
	void AddDisconnectCommand(Core::ICommand* command) override;
	void AddTopLevelObject(Layout::ITableLayoutRow* row) override;
	void AddTopLevelObject(GUI::OpenGL::I3DObject* parent, GUI::OpenGL::I3DObject* object) override;
	void AddCaptureSource(Core::IConstCapture* source) override;
	void RemoveCaptureSource(Core::IConstCapture* source) override;

	int IsThreadedRefresh() const override { return m_ThreadedRefresh; }
	void SetThreadedRefresh(int priority) override { m_ThreadedRefresh = priority; }

	ISkinModel* GetSkinModel() override { return &m_SkinModel; }
	Graphics::CSkinPixelBudget& GetPixelBudget() override { return m_PixelBudget; }
	bool NoteWarning(const std::string& text) override;
	void SetShowWarnings(bool show) override { m_ShowWarnings = show; }
	bool IsShowingWarnings() const override { return m_ShowWarnings; }

	void Disconnect() override;
	// Leaves the capture sources without any event, disconnects, empties the model, then deletes what
	// it owns, each list the last registered first (a child goes before the parent registered before
	// it). The threaded-refresh value stays.
	void ClearUI();
	// Takes the pending open command of every registered native widget out of the list, in
	// registration order: the widgets are about to go before the list runs.
	void ForEachControl(ISkinWidgetOpenList& openList);

	struct SFontFile
	{
		Core::CCharString path;
		bool loaded;
	};
	// The font files registered, in order, until the UI is cleared.
	const std::vector<SFontFile>& GetFontFiles() const { return m_FontFiles; }

private:
	class CSourceEntry;

	void OnSourceCaptureStarted(CSourceEntry& entry);
	void OnSourceCaptureEnded(CSourceEntry& entry);
	// Ends that many gestures of the count; capture-ended fires when it reaches 0.
	void EndGestures(int count);

	CSkinModel m_SkinModel;
	Graphics::CSkinPixelBudget m_PixelBudget;
	std::unordered_set<std::string> m_Warnings;
	size_t m_WarningBytes;
	bool m_ShowWarnings;
	int m_ThreadedRefresh;
	std::vector<std::unique_ptr<GUI::IChildCreate>> m_Widgets;
	std::vector<std::unique_ptr<GUI::ILightWidget>> m_LightWidgets;
	std::vector<std::unique_ptr<Layout::ILayoutCell>> m_LayoutCells;
	std::vector<Layout::ITableLayoutRow*> m_TopLevelObjects;
	// {parent, object}
	std::vector<std::pair<GUI::OpenGL::I3DObject*, GUI::OpenGL::I3DObject*>> m_Top3DObjects;
	std::vector<SFontFile> m_FontFiles;
	// One entry per registration, each with its own listeners: the gestures a source has open are
	// known, so that removing it mid-gesture ends them instead of leaving the skin captured.
	std::vector<std::unique_ptr<CSourceEntry>> m_CaptureSources;
	std::vector<std::unique_ptr<Core::ICommand>> m_DisconnectCommands;
	int m_CaptureCount;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
};

} // namespace SkinEngine
} // namespace Pellix
