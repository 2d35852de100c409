/*
 * Implements the test doubles for loading SKIN documents without a display, and the trace that
 * prints what a load built. The trace installs the test fonts and the fake host maker, then
 * creates the log, parser, window and factory in that order. It points the window's traced skin
 * data at the parser and the handler, so each widget registration records the current element name
 * and the parent the handler chose. Load parses a file and then resets the parser and the factory.
 * Describe rebuilds a tree from the recorded entries and prints it depth-first, followed by the
 * load's errors and warnings.
 */
#include "Support/SkinUITrace.h"

#include "Pellix/DataModel/GUIWidgets/CBaseActionButton.h"
#include "Pellix/DataModel/GUIWidgets/CBaseParamButton.h"
#include "Pellix/DataModel/GUIWidgets/CBaseParamToggleSwitch.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamKnob.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamLinearMeter.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamMeter.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamJoystick.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamMouseCoordinates.h"
#include "Pellix/DataModel/GUIWidgets/CGUIXYZoomSelector.h"
#include "Pellix/DataModel/GUIWidgets/CParamScratchPad.h"
#include "Pellix/DataModel/GUIWidgets/CSkinLinearParamSlider.h"
#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/GUI/CWidgetRoot.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/Graphics/I2DGraphics.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUIImageParamDropDownList.h"

#include "Graphics/TestFonts.h"
#include "Support/FunctionCommand.h"

#include <map>
#include <vector>

namespace PellixTest
{

using Pellix::Core::C2DPoint;
namespace GUI = Pellix::GUI;
namespace SkinEngine = Pellix::SkinEngine;

// Fake host --------------------------------------------------------------------------------------------

CFakeLightWidgetHost::CFakeLightWidgetHost(GUI::ILightWidget* root, bool owned) : m_Root(root), m_Owned(owned)
{
	// The base-class SetSize is used so the host takes the root's size without pushing it back. A
	// null root leaves the host at 0 × 0.
	CFakeHostWidget::SetSize(root != nullptr ? root->GetSize() : C2DPoint(0, 0));
	if (root != nullptr)
	{
		// This listener keeps the host's size following the root's size. It is owned by the host
		// and removed in the destructor.
		m_RootSizeListener.reset(new CFunctionCommand([this]() { OnRootSizeChanged(); }));
		root->GetSizeChangedEvent().AddListener(m_RootSizeListener.get());
	}
}

CFakeLightWidgetHost::~CFakeLightWidgetHost()
{
	// A null root registered no listener, so there is nothing to remove or delete.
	if (m_Root == nullptr)
		return;
	// The listener must come off the root's event before an owned root is deleted, because the
	// root cannot be reached afterwards.
	m_Root->GetSizeChangedEvent().RemoveListener(m_RootSizeListener.get());
	// The host deletes the root only when it was made as its owner.
	if (m_Owned)
		delete m_Root;
}

void CFakeLightWidgetHost::Open()
{
	m_Opened = true;
	// Using the host as its own handle makes GetNativeHandle non-null once the host is opened;
	// Describe relies on that handle.
	SetNativeHandle(this);
}

bool CFakeLightWidgetHost::CreateInLightWidget(GUI::ILightWidget* parent)
{
	// Describe prefers this recorded parent over the one the handler reported.
	m_OpenedInLight = parent;
	Open();
	return true;
}

bool CFakeLightWidgetHost::Create(GUI::IWidget* parent)
{
	m_OpenedIn = parent;
	Open();
	return true;
}

// Opening in a window records no parent, so both opened-in pointers stay null and Describe places
// the host directly under the window.
bool CFakeLightWidgetHost::CreateInWindow(GUI::IWindow*)
{
	Open();
	return true;
}

void CFakeLightWidgetHost::SetSize(const C2DPoint& size)
{
	CFakeHostWidget::SetSize(size);
	// The size is forwarded only when it differs. The root then notifies OnRootSizeChanged, which
	// uses the base SetSize, so the change does not bounce back.
	if (m_Root != nullptr && m_Root->GetSize() != size)
		m_Root->SetSize(size);
}

void CFakeLightWidgetHost::OnRootSizeChanged()
{
	// Calls the base-class SetSize, not this class's override, so the root is not resized again.
	CFakeHostWidget::SetSize(m_Root->GetSize());
}

void CFakeLightWidgetHost::SetOpacity(float opacity)
{
	// The host clamps what it is given, unlike the test window's SetOpacity.
	m_Opacity = GUI::ClampOpacity(opacity);
}

void CFakeLightWidgetHost::SetCursor(const GUI::ICursor* cursor)
{
	// The host keeps its own clone of the cursor, and a null cursor clears it.
	m_Cursor.reset(cursor != nullptr ? cursor->Clone() : nullptr);
}

// Traced skin UI --------------------------------------------------------------------------------------

void CTracedSkinData::Record(GUI::ILightWidget* light, GUI::IWidget* native)
{
	// The kind is the element being read at registration, or "?" when no parser is observed. The
	// parent pointers stay null when no handler is observed.
	SEntry entry{m_Parser != nullptr ? m_Parser->GetCurrentElementName() : "?", light, native, nullptr,
	             nullptr};
	if (m_Handler != nullptr)
	{
		entry.parentLight = m_Handler->GetParentLightWidget();
		entry.parentNative = m_Handler->GetParentWidget();
	}
	m_Entries.push_back(entry);
}

void CTracedSkinData::AddWidget(GUI::IChildCreate* widget)
{
	// A host contributes its root as the light widget, and any child that is an IWidget
	// contributes itself as the native widget.
	GUI::ILightWidgetHost* host = dynamic_cast<GUI::ILightWidgetHost*>(widget);
	GUI::IWidget* native = dynamic_cast<GUI::IWidget*>(widget);
	Record(host != nullptr ? host->GetRootLightWidget() : nullptr, native);
	// A child that is neither a host nor a widget is recorded first, so it keeps its element name
	// and parents. It is then moved to m_Windows with its child pointer set, which keeps it out of
	// the tree Describe prints.
	if (host == nullptr && native == nullptr && widget != nullptr)
	{
		// A window of its own: kept apart from the widget tree.
		m_Windows.push_back(m_Entries.back());
		m_Windows.back().child = widget;
		m_Entries.pop_back();
	}
	// The base registration runs after recording, so the entries follow registration order.
	CGUISkinData::AddWidget(widget);
}

void CTracedSkinData::AddLightWidget(GUI::ILightWidget* widget)
{
	Record(widget, nullptr);
	CGUISkinData::AddLightWidget(widget);
}

void CTracedSkinData::Clear()
{
	// The entries point at widgets that ClearUI releases, so both are cleared together.
	m_Entries.clear();
	m_Windows.clear();
	ClearUI();
}

// Window -----------------------------------------------------------------------------------------------

CTestSkinWindow::CTestSkinWindow(Pellix::Core::IMessageLog* log) : m_SkinUI(log)
{
	// The window stays 0 × 0 until the layout sizes it.
	CFakeHostWidget::SetSize(C2DPoint(0, 0));
}

CTestSkinWindow::~CTestSkinWindow()
{
	// Releases what the skin built before the skin data member is destroyed.
	m_SkinUI.ClearUI();
}

void CTestSkinWindow::SetRefreshPriority(int priority)
{
	// Besides storing the value, the window counts calls, so a test can tell a repeated set from
	// none. The value is then passed on as the threaded-refresh setting.
	refreshPriority = priority;
	++refreshPriorityCalls;
	m_SkinUI.SetThreadedRefresh(priority);
}

void CTestSkinWindow::SetRootWidget(Pellix::Graphics::I2DGraphics* graphics)
{
	// The window takes ownership, replacing any previous graphics. The new graphics is sized to
	// the window's current size.
	m_RootWidget.reset(graphics);
	if (graphics != nullptr)
		graphics->SetSize(GetSize());
}

void CTestSkinWindow::SetLoaded(bool loaded)
{
	// Only a change of state notifies listeners; setting the same state again fires nothing.
	if (loaded == m_Loaded)
		return;
	m_Loaded = loaded;
	m_LoadedEvent.Notify();
}

// Trace ------------------------------------------------------------------------------------------------

CSkinUITrace::CSkinUITrace()
    : m_FontsInstalled(InstallTestFonts()), m_Parser(&m_Log), m_Window(new CTestSkinWindow(&m_Log))
{
	// The factory is built on the log, parser and window, which are already initialised because
	// they are declared before it.
	m_Factory.reset(
	    new SkinEngine::CSkinUIFactory(m_Log, m_Parser, *m_Window, GUI::CResourcesManager::GetInstance()));
	// Lets the traced data read the current element name and the handler's parent at each
	// registration.
	m_Window->GetTracedSkinUI().Observe(&m_Parser, &m_Factory->GetHandler());
}

CSkinUITrace::~CSkinUITrace()
{
	// The skin UI goes before the factory's handler, which still points at its cells.
	m_Window->GetTracedSkinUI().Clear();
	m_Factory.reset();
}

void CSkinUITrace::Unload()
{
	// Clearing the log as well means a later Describe shows only what later loads build and
	// report.
	m_Window->GetTracedSkinUI().Clear();
	m_Log.Clear();
}

bool CSkinUITrace::Load(const std::string& path)
{
	// For "skins/a/main.skin" the folder is "skins/a/". A path without a slash gives "", which
	// leaves messages unchanged.
	const size_t slash = path.rfind('/');
	m_Folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
	// The parse result is kept, but the resets run whether or not the parse succeeded.
	const bool ok = m_Factory->Parse(path.c_str());
	m_Parser.ResetElementHandlers();
	m_Parser.ClearFileCache();
	m_Factory->ResetState();
	return ok;
}

namespace
{

// The id under which the model holds the object, "" when it holds it under none (a placeholder).
template <class Interface> std::string FindModelId(SkinEngine::ISkinModel& model, const Interface* object)
{
	// Walks every id in the model's objects and compares the object stored under each id with the
	// given pointer by identity. The first match wins.
	std::unique_ptr<Pellix::Containers::IConstValueIterator<const char*>> ids(
	    model.GetObjects().CreateIdIterator());
	for (ids->First(); !ids->IsEnd(); ids->Next())
	{
		const char* id = ids->GetValue();
		if (SkinEngine::FindDynamicObject<Interface>(model.GetObjects(), id, false) == object)
			return id;
	}
	return std::string();
}

// The parameter a control or a viewer of the widget shows, null for other widgets.
const Pellix::DataModel::IConstCaptureParam* FindShownParam(GUI::ILightWidget& widget)
{
	namespace W = Pellix::DataModel::GUIWidgets;
	// Controls are cast to CBaseParamViewer to reach their parameter, and meters expose their
	// viewer directly. The first matching kind wins.
	if (auto* knob = dynamic_cast<W::CGUIImageParamKnob*>(&widget))
		return &static_cast<const Pellix::DataModel::Controls::CBaseParamViewer&>(knob->GetControl()).GetParam();
	if (auto* slider = dynamic_cast<W::CSkinLinearParamSlider*>(&widget))
		return &static_cast<const Pellix::DataModel::Controls::CBaseParamViewer&>(slider->GetControl()).GetParam();
	if (auto* button = dynamic_cast<W::CBaseParamButton*>(&widget))
		return &static_cast<const Pellix::DataModel::Controls::CBaseParamViewer&>(button->GetControl()).GetParam();
	if (auto* toggle = dynamic_cast<W::CBaseParamToggleSwitch*>(&widget))
		return &static_cast<const Pellix::DataModel::Controls::CBaseParamViewer&>(toggle->GetControl()).GetParam();
	if (auto* meter = dynamic_cast<W::CGUIImageParamMeter*>(&widget))
		return &meter->GetViewer().GetParam();
	if (auto* meter = dynamic_cast<W::CGUIImageParamLinearMeter*>(&widget))
		return &meter->GetViewer().GetParam();
	if (auto* menu = dynamic_cast<W::CGUIImageParamDropDownList*>(&widget))
		return &static_cast<const Pellix::DataModel::Controls::CBaseParamViewer&>(menu->GetMenuAction().GetControl())
		            .GetParam();
	if (auto* menu = dynamic_cast<W::CGUIInvisibleParamDropDownList*>(&widget))
		return &static_cast<const Pellix::DataModel::Controls::CBaseParamViewer&>(menu->GetMenuAction().GetControl())
		            .GetParam();
	// For any other widget there is no parameter, and the reader reports "".
	return nullptr;
}

} // namespace

std::vector<CSkinUITrace::TBoundIdReader>& CSkinUITrace::BoundIdReaders()
{
	// The vector is built once and shared by every trace, so readers appended to it stay for the
	// rest of the run. Describe tries them in order and keeps the first non-empty id.
	static std::vector<TBoundIdReader> readers = {
	    [](GUI::ILightWidget& widget, SkinEngine::ISkinModel& model) -> std::string
	    {
		    // This reader handles action buttons and reports the id of the action they hold.
		    auto* button = dynamic_cast<Pellix::DataModel::GUIWidgets::CBaseActionButton*>(&widget);
		    if (button == nullptr)
			    return std::string();
		    return FindModelId<Pellix::DataModel::Objects::IConstAction>(model, &button->GetAction().Get());
	    },
	    [](GUI::ILightWidget& widget, SkinEngine::ISkinModel& model) -> std::string
	    {
		    // This reader handles widgets that show a single parameter.
		    const Pellix::DataModel::IConstCaptureParam* param = FindShownParam(widget);
		    return param != nullptr ? FindModelId(model, param) : std::string();
	    },
	    // Pads and the joystick: the first of their axes bound to a model parameter.
	    [](GUI::ILightWidget& widget, SkinEngine::ISkinModel& model) -> std::string
	    {
		    namespace W = Pellix::DataModel::GUIWidgets;
		    std::vector<Pellix::DataModel::Controls::CParamControl*> controls;
		    // Axes are tried in the listed order. A pad whose X axis is on its placeholder and
		    // whose Y axis is bound reports Y's id.
		    if (auto* pad = dynamic_cast<W::CGUIParamMouseCoordinates*>(&widget))
			    controls = {&pad->GetXControl(), &pad->GetYControl()};
		    else if (auto* zoom = dynamic_cast<W::CGUIXYZoomSelector*>(&widget))
			    controls = {&zoom->GetXControl(),       &zoom->GetYControl(),       &zoom->GetXZoomControl(),
			                &zoom->GetYZoomControl(),   &zoom->GetXOffsetControl(), &zoom->GetYOffsetControl()};
		    else if (auto* joystick = dynamic_cast<W::CGUIImageParamJoystick*>(&widget))
			    controls = {&joystick->GetXControl(), &joystick->GetYControl(), &joystick->GetZControl()};
		    else if (auto* scratch = dynamic_cast<W::CParamScratchPad*>(&widget))
			    controls = {&scratch->GetXControl(), &scratch->GetYControl(), &scratch->GetZControl()};
		    for (Pellix::DataModel::Controls::CParamControl* control : controls)
		    {
			    const std::string id = FindModelId<Pellix::DataModel::IConstCaptureParam>(
			        model, &static_cast<const Pellix::DataModel::Controls::CBaseParamViewer&>(*control).GetParam());
			    // An empty id means this axis is on a placeholder or absent from the model, so the
			    // next axis is tried.
			    if (!id.empty())
				    return id;
		    }
		    return std::string();
	    }};
	return readers;
}

namespace
{

struct SNode
{
	// The entry is null only for node 0, the window.
	const CTracedSkinData::SEntry* entry;
	// The parent is -1 when the parent pointer matches no node, and the node is then printed under
	// the window.
	int parent;
	// Set for a fake host that was never opened.
	bool unopened;
};

// Erases every occurrence of the folder. With folder "skins/a/", "skins/a/x.png missing" becomes
// "x.png missing". The search resumes at the erase point because the text shifted left.
std::string Relative(std::string text, const std::string& folder)
{
	if (folder.empty())
		return text;
	for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
		text.erase(at, folder.size());
	return text;
}

} // namespace

std::string CSkinUITrace::Describe() const
{
	const std::vector<CTracedSkinData::SEntry>& entries = m_Window->GetTracedSkinUI().GetEntries();
	// Node 0 is the window; entry i is node i + 1.
	std::map<const void*, int> byLight;
	std::map<const void*, int> byNative;
	// Registering the window as native node 0 lets widgets attached to the window find their
	// parent.
	byNative[static_cast<GUI::IWidget*>(m_Window.get())] = 0;
	for (size_t i = 0; i < entries.size(); ++i)
	{
		if (entries[i].light != nullptr)
			byLight.emplace(entries[i].light, static_cast<int>(i) + 1);
		if (entries[i].native != nullptr)
			byNative.emplace(entries[i].native, static_cast<int>(i) + 1);
	}
	// Yields -1 for an unknown key, including a null parent.
	auto find = [&](const std::map<const void*, int>& index, const void* key)
	{
		const auto found = index.find(key);
		return found != index.end() ? found->second : -1;
	};

	std::vector<SNode> nodes(1, SNode{nullptr, -1, false});
	for (const CTracedSkinData::SEntry& entry : entries)
	{
		SNode node{&entry, -1, false};
		// Where the widget really went, when that is known; else where the handler put it.
		const GUI::ILightWidget* lightParent = entry.parentLight;
		const GUI::IWidget* nativeParent = entry.parentNative;
		if (entry.native != nullptr)
		{
			// For an opened fake host, where it was opened overrides the handler's parent. An
			// unopened host keeps the handler's parent.
			if (const auto* host = dynamic_cast<const CFakeLightWidgetHost*>(entry.native))
			{
				node.unopened = !host->IsOpened();
				if (host->IsOpened())
				{
					lightParent = host->GetOpenedInLightWidget();
					nativeParent = host->GetOpenedInWidget();
				}
			}
		}
		else if (entry.light->GetParent() != nullptr)
			lightParent = entry.light->GetParent();
		// A light parent is preferred. A host opened in a window has both parents null, find
		// returns -1, and the host is printed under the window.
		node.parent = lightParent != nullptr ? find(byLight, lightParent) : find(byNative, nativeParent);
		nodes.push_back(node);
	}

	std::vector<std::vector<int>> children(nodes.size());
	// Children are collected in entry order, so siblings print in registration order.
	for (size_t i = 1; i < nodes.size(); ++i)
		children[static_cast<size_t>(nodes[i].parent >= 0 ? nodes[i].parent : 0)].push_back(
		    static_cast<int>(i));

	// GetSkinUI is not const, hence the const_cast inside this const method.
	SkinEngine::ISkinModel& model = *const_cast<CTestSkinWindow&>(*m_Window).GetSkinUI().GetSkinModel();
	std::string text;
	// Wrapped in std::function so the lambda can call itself.
	std::function<void(int, int)> describe = [&](int index, int depth)
	{
		const SNode& node = nodes[static_cast<size_t>(index)];
		// Indentation is two spaces per level.
		std::string line(static_cast<size_t>(depth) * 2, ' ');
		C2DPoint position;
		C2DPoint size;
		bool visible = true;
		if (node.entry == nullptr)
		{
			line += "WINDOW";
			position = m_Window->GetPosition();
			size = m_Window->GetSize();
			visible = m_Window->IsVisible();
		}
		else if (node.entry->native != nullptr)
		{
			line += node.entry->kind;
			const GUI::IWidget& widget = *node.entry->native;
			position = widget.GetPosition();
			size = widget.GetSize();
			visible = widget.IsVisible();
			// A native view inside a light widget is placed in the light widget's host view.
			const SNode& parent = nodes[static_cast<size_t>(node.parent >= 0 ? node.parent : 0)];
			// For a native view with a handle under a light widget, the printed position is made
			// relative to that light widget. With the light widget at absolute (10,20) and the
			// view at (15,25), the line shows 5 5.
			if (parent.entry != nullptr && parent.entry->native == nullptr &&
			    widget.GetNativeHandle() != nullptr)
			{
				const C2DPoint origin = parent.entry->light->GetAbsolutePosition();
				position = C2DPoint(position.x - origin.x, position.y - origin.y);
			}
		}
		else
		{
			line += node.entry->kind;
			position = node.entry->light->GetPosition();
			size = node.entry->light->GetSize();
			visible = node.entry->light->IsVisible();
		}
		line += " " + std::to_string(position.x) + " " + std::to_string(position.y) + " " +
		        std::to_string(size.x) + " " + std::to_string(size.y);
		if (node.entry != nullptr && node.entry->native != nullptr)
			line += node.unopened ? " native unopened" : " native";
		if (!visible)
			line += " hidden";
		// The readers are tried in order, and only the first non-empty id is printed.
		if (node.entry != nullptr && node.entry->light != nullptr)
			for (const TBoundIdReader& reader : BoundIdReaders())
			{
				const std::string id = reader(*node.entry->light, model);
				if (!id.empty())
				{
					line += " id=" + id;
					break;
				}
			}
		text += line + "\n";
		for (int child : children[static_cast<size_t>(index)])
			describe(child, depth + 1);
	};
	// Printing starts at the window, at depth 0.
	describe(0, 0);
	return text + DescribeMessages();
}

std::string CSkinUITrace::DescribeMessages() const
{
	std::string text;
	for (int i = 0; i < m_Log.GetMessagesCount(); ++i)
	{
		const auto& message = m_Log.GetMessageAt(i);
		// Only message types below 2 are kept: 0 is written as "E" and 1 as "W".
		if (message.GetType() < 2)
			text += std::string(message.GetType() == 0 ? "E " : "W ") +
			        Relative(message.GetText(), m_Folder) + "\n";
	}
	return text;
}

std::string CSkinUITrace::Problems() const
{
	std::string text = DescribeMessages();
	// Dropping the final newline lets a single problem compare as plain text; empty output stays
	// "".
	if (!text.empty())
		text.pop_back();
	return text;
}

std::string TraceSkinFile(const std::string& path)
{
	// The load result is ignored; a failed load still shows up in the E lines of the trace.
	CSkinUITrace trace;
	trace.Load(path);
	return trace.Describe();
}

} // namespace PellixTest
