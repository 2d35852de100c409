// SKIN documents read without a display, as the skin window reads them: a skin window that is a fake
// native widget, fake native hosts of light-widget trees, and the trace of what a document built:
// one line per widget, "KIND x y w h", indented two spaces per level below the window, then the
// errors and warnings of the load ("E text", "W text").
//
// KIND is the element that made the widget ("WINDOW" for the window itself); x, y are the position in
// the parent widget and w, h the size. Flags follow where they apply: " native" for a widget with a
// native view of its own (a light widget hosted alone shows as its host), " unopened" for a native
// widget whose view was never opened, " hidden" for a widget that is not visible, " id=<id>" for the
// model object the widget is bound to. Paths under the document's folder are written relative to it.
#pragma once

#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/GUI/ICursor.h"
#include "Pellix/GUI/LightWidgetHosts.h"
#include "Pellix/SkinEngine/CGUISkinData.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/CSkinUIFactory.h"
#include "Pellix/SkinEngine/ISkinWindow.h"

#include "Support/FakeHostWidget.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PellixTest
{

// A native host of a light-widget tree, as the platform's adapter behaves for the skin: its size and
// the root's follow each other, it records the buffering modes and refreshes asked of it and where it
// was opened. Its view exists (the handle is set) once it was opened.
class CFakeLightWidgetHost : public CFakeHostWidget, public virtual Pellix::GUI::ILightWidgetHost
{
public:
	CFakeLightWidgetHost(Pellix::GUI::ILightWidget* root, bool owned);
	~CFakeLightWidgetHost() override;

	Pellix::GUI::ILightWidget* GetRootLightWidget() const override { return m_Root; }

	bool CreateInLightWidget(Pellix::GUI::ILightWidget* parent) override;
	bool Create(Pellix::GUI::IWidget* parent) override;
	bool CreateInWindow(Pellix::GUI::IWindow* parent) override;
	void PlaceAbove(Pellix::GUI::IWidget* sibling) override { m_PlacedAbove = sibling; }

	void SetSize(const C2DPoint& size) override;
	void SetOpacity(float opacity) override;
	float GetOpacity() const override { return m_Opacity; }
	void SetAutoFocus(bool autoFocus) override { m_AutoFocus = autoFocus; }
	bool GetAutoFocus() const override { return m_AutoFocus; }
	void SetMouseSensitive(bool sensitive) override { m_MouseSensitive = sensitive; }
	bool IsMouseSensitive() const override { return m_MouseSensitive; }
	void SetCursor(const Pellix::GUI::ICursor* cursor) override;
	Pellix::GUI::ICursor* GetCursor() const override { return m_Cursor.get(); }
	void SetBufferingMode(int mode) override { m_BufferingModes.push_back(mode); }
	void SetAsyncRefresh(bool async) override { m_AsyncRefresh = async; }

	bool IsOpened() const { return m_Opened; }
	// Where it was opened: a light widget, else a native widget (both null before).
	Pellix::GUI::ILightWidget* GetOpenedInLightWidget() const { return m_OpenedInLight; }
	Pellix::GUI::IWidget* GetOpenedInWidget() const { return m_OpenedIn; }
	Pellix::GUI::IWidget* GetPlacedAbove() const { return m_PlacedAbove; }
	// Every mode asked for, in order.
	const std::vector<int>& GetBufferingModes() const { return m_BufferingModes; }
	bool IsAsyncRefresh() const { return m_AsyncRefresh; }

private:
	void Open();
	void OnRootSizeChanged();

	Pellix::GUI::ILightWidget* m_Root;
	bool m_Owned;
	bool m_Opened = false;
	Pellix::GUI::ILightWidget* m_OpenedInLight = nullptr;
	Pellix::GUI::IWidget* m_OpenedIn = nullptr;
	Pellix::GUI::IWidget* m_PlacedAbove = nullptr;
	float m_Opacity = 1.0f;
	bool m_AutoFocus = false;
	bool m_MouseSensitive = true;
	bool m_AsyncRefresh = false;
	std::unique_ptr<Pellix::GUI::ICursor> m_Cursor;
	std::vector<int> m_BufferingModes;
	std::unique_ptr<Pellix::Core::ICommand> m_RootSizeListener;
};

// Makes fake hosts for its lifetime, then puts the maker it replaced back.
class CFakeLightWidgetHostMaker : public Pellix::GUI::ILightWidgetHostMaker
{
public:
	CFakeLightWidgetHostMaker() : m_Previous(Pellix::GUI::SetLightWidgetHostMaker(this)) {}
	~CFakeLightWidgetHostMaker() override { Pellix::GUI::SetLightWidgetHostMaker(m_Previous); }

	Pellix::GUI::ILightWidgetHost* CreateLightWidgetHost(Pellix::GUI::ILightWidget* root, bool owned) override
	{
		hosts.push_back(new CFakeLightWidgetHost(root, owned));
		return hosts.back();
	}

	// Every host made, in order; they belong to whoever asked for them.
	std::vector<CFakeLightWidgetHost*> hosts;

private:
	Pellix::GUI::ILightWidgetHostMaker* m_Previous;
};

// The skin UI of the trace: it remembers, for each widget registered, the element being read and the
// parent the handler attached it to.
class CTracedSkinData : public Pellix::SkinEngine::CGUISkinData
{
public:
	struct SEntry
	{
		std::string kind;
		// The light widget, or the root of a host.
		Pellix::GUI::ILightWidget* light;
		// The native widget (a host); null for a light widget.
		Pellix::GUI::IWidget* native;
		Pellix::GUI::ILightWidget* parentLight;
		Pellix::GUI::IWidget* parentNative;
		// What was registered, for the entries of GetWindows.
		Pellix::GUI::IChildCreate* child = nullptr;
	};

	CTracedSkinData(Pellix::Core::IMessageLog* log) : CGUISkinData(nullptr, nullptr, log) {}

	void Observe(const Pellix::SkinEngine::CSkinParser* parser,
	             const Pellix::SkinEngine::CSkinUIElementsHandler* handler)
	{
		m_Parser = parser;
		m_Handler = handler;
	}
	void AddWidget(Pellix::GUI::IChildCreate* widget) override;
	void AddLightWidget(Pellix::GUI::ILightWidget* widget) override;
	// Clears the UI and forgets the entries.
	void Clear();

	const std::vector<SEntry>& GetEntries() const { return m_Entries; }
	// The children registered that are neither widgets nor hosts (tooltips): not part of the tree.
	const std::vector<SEntry>& GetWindows() const { return m_Windows; }

private:
	void Record(Pellix::GUI::ILightWidget* light, Pellix::GUI::IWidget* native);

	const Pellix::SkinEngine::CSkinParser* m_Parser = nullptr;
	const Pellix::SkinEngine::CSkinUIElementsHandler* m_Handler = nullptr;
	std::vector<SEntry> m_Entries;
	std::vector<SEntry> m_Windows;
};

// The skin window of the tests: a fake native widget (0 × 0 until the layout sizes it) that keeps
// what the SKIN element gives it.
class CTestSkinWindow : public CFakeHostWidget, public virtual Pellix::SkinEngine::ISkinWindow
{
public:
	explicit CTestSkinWindow(Pellix::Core::IMessageLog* log);
	~CTestSkinWindow() override;

	void SetAuthor(const char* text) override { author = Text(text); }
	void SetComment(const char* text) override { comment = Text(text); }
	void SetName(const char* text) override { name = Text(text); }
	void SetLanguageVersion(const char* text) override { languageVersion = Text(text); }
	void SetEngineLanguageVersion(const char* text) override { engineLanguageVersion = Text(text); }
	void SetShowInfo(bool show) override { showInfo = show; }
	void SetShowWarnings(bool show) override { showWarnings = show; }
	Pellix::SkinEngine::ISkinUI& GetSkinUI() override { return m_SkinUI; }
	void SetRefreshPriority(int priority) override;
	bool IsLoaded() const override { return m_Loaded; }
	Pellix::Core::IEventProvider& GetLoadedEvent() const override { return m_LoadedEvent; }
	void SetRootWidget(Pellix::Graphics::I2DGraphics* graphics) override;
	// Not clamped: the SKIN element clamps what it passes.
	void SetOpacity(float value) override
	{
		opacity = value;
		++opacityCalls;
	}
	float GetOpacity() const override { return opacity; }

	bool CreateInLightWidget(Pellix::GUI::ILightWidget*) override { return true; }
	bool Create(Pellix::GUI::IWidget*) override { return true; }
	bool CreateInWindow(Pellix::GUI::IWindow*) override { return true; }
	void SetBufferingMode(int mode) override { bufferingModes.push_back(mode); }

	void SetLoaded(bool loaded);
	CTracedSkinData& GetTracedSkinUI() { return m_SkinUI; }
	Pellix::Graphics::I2DGraphics* GetRootWidget() const { return m_RootWidget.get(); }

	std::string author;
	std::string comment;
	std::string name;
	std::string languageVersion;
	std::string engineLanguageVersion;
	bool showInfo = false;
	bool showWarnings = true;
	int refreshPriority = 0;
	int refreshPriorityCalls = 0;
	float opacity = 1.0f;
	int opacityCalls = 0;
	std::vector<int> bufferingModes;

private:
	static std::string Text(const char* text) { return text != nullptr ? text : ""; }

	CTracedSkinData m_SkinUI;
	std::unique_ptr<Pellix::Graphics::I2DGraphics> m_RootWidget;
	bool m_Loaded = false;
	mutable Pellix::Core::CEventProvider m_LoadedEvent;
};

// A skin window with its log, parser and factory, read as the skin window loads a skin (the pass,
// then the parser and the factory reset), with fake light-widget hosts installed while it lives.
class CSkinUITrace
{
public:
	CSkinUITrace();
	~CSkinUITrace();

	// Reads the file into what is there (objects the test published in the model stay); the result
	// is the factory's.
	bool Load(const std::string& path);
	// Releases what the loads built, as the window's unload does.
	void Unload();
	// The widget lines, then the errors and warnings.
	std::string Describe() const;
	// The warnings and errors alone, one line each.
	std::string Problems() const;

	CTestSkinWindow& Window() { return *m_Window; }
	Pellix::SkinEngine::CSkinUIFactory& Factory() { return *m_Factory; }
	Pellix::SkinEngine::CSkinParser& Parser() { return m_Parser; }
	Pellix::CoreUtilities::CMemMessageLog& Log() { return m_Log; }
	Pellix::SkinEngine::ISkinModel& Model() { return *m_Window->GetSkinUI().GetSkinModel(); }
	int HostsMade() const { return static_cast<int>(m_Hosts.hosts.size()); }
	// Every host made so far, in order; those of an unloaded skin are gone.
	const std::vector<CFakeLightWidgetHost*>& Hosts() const { return m_Hosts.hosts; }

	// How the trace finds the id of the model object a widget is bound to: "" when the reader does
	// not know the widget or the widget is on its placeholder. Widgets of later elements add theirs.
	typedef std::function<std::string(Pellix::GUI::ILightWidget&, Pellix::SkinEngine::ISkinModel&)>
	    TBoundIdReader;
	static std::vector<TBoundIdReader>& BoundIdReaders();

private:
	std::string DescribeMessages() const;

	// The default style is made of the system font: the fonts of the text tests go first.
	bool m_FontsInstalled;
	CFakeLightWidgetHostMaker m_Hosts;
	Pellix::CoreUtilities::CMemMessageLog m_Log;
	Pellix::SkinEngine::CSkinParser m_Parser;
	std::unique_ptr<CTestSkinWindow> m_Window;
	std::unique_ptr<Pellix::SkinEngine::CSkinUIFactory> m_Factory;
	std::string m_Folder;
};

// The trace of a document file read by a fresh CSkinUITrace.
std::string TraceSkinFile(const std::string& path);

} // namespace PellixTest
