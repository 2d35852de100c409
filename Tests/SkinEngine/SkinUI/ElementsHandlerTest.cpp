/*
 * Tests how CSkinUIElementsHandler keeps its stacks and runs its build, using test elements that
 * push and pop as the real element families do. The fixture registers GROUP, NATIVE, LIGHT, TIP,
 * TABLE, OBJECT_3D, FAIL and STATE on a parser, and the fakes log openings, layouts and deletions
 * into m_Events. Describe turns a CHandlerState into one line of text, so a whole state can be
 * compared as a string. The tests cover stack balance, style inheritance, the choice of parent,
 * the order of native views, handing a state from one handler to another, the order of
 * BuildWidgets' steps, collection items and a reload after ClearUI.
 */
#include <gtest/gtest.h>

#include "Pellix/CoreUtilities/TDestroyAdapter.h"
#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/GUI/OpenGL/C3DCompositeObject.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/Layout/CTableLayoutCell.h"
#include "Pellix/SkinEngine/CGUISkinData.h"
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Graphics/TestFonts.h"
#include "SkinEngine/SkinParserFixture.h"
#include "SkinEngine/SkinUI/SkinUIFakes.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace Pellix;
using Containers::IConstNamedAttributes;
using PellixTest::CFakeNativeWidget;
using PellixTest::CLoggedCell;
using PellixTest::CLoggedCommand;
using PellixTest::CLoggedLightWidget;
using PellixTest::RegisterElement;
using PellixTest::TLog;
using SkinEngine::CGUISkinData;
using SkinEngine::CSkinParser;
using SkinEngine::CSkinUIElementsHandler;
typedef CSkinUIElementsHandler::CHandlerState CHandlerState;

namespace
{
// The handler's default style is made of the system font: the fonts of the text tests are installed
// before the first one.
Graphics::CFontManager& Fonts()
{
	EXPECT_TRUE(PellixTest::InstallTestFonts());
	return GUI::CResourcesManager::GetInstance().GetFontManager();
}

// An item factory of a collection: logs when the reader takes its open list back.
class CFakeItemFactory : public SkinEngine::ISkinWidgetOpenListUser
{
public:
	explicit CFakeItemFactory(TLog& log) : m_Log(&log) {}
	// The build test expects "factory detached", that is a null list, once the open commands have
	// run.
	void SetWidgetOpenList(SkinEngine::ISkinWidgetOpenList* list) override
	{
		m_Log->push_back(list != nullptr ? "factory attached" : "factory detached");
	}

private:
	TLog* m_Log;
};

class ElementsHandler : public PellixTest::SkinParserFixture
{
protected:
	// RegisterTestElements runs in the body because its lambdas capture the address of the
	// handler, which has been constructed by then.
	ElementsHandler()
	    : m_SkinUI(nullptr, nullptr, &m_Log),
	      m_Handler(m_Log, m_Parser, m_SkinUI, (Fonts(), GUI::CResourcesManager::GetInstance()), nullptr)
	{
		RegisterTestElements(m_Parser, m_Handler, m_SkinUI);
	}

	// Elements as the element families stack themselves: a group (style and cell), a widget with a
	// native view or a light widget (style, cell and parent, queued for opening), a tooltip (queued
	// only), a table, a 3-D object, an element whose begin fails before it pushes anything, and one
	// that logs the handler's state.
	void RegisterTestElements(CSkinParser& parser, CSkinUIElementsHandler& handlerRef,
	                          SkinEngine::ISkinUI& skinUIRef)
	{
		// Pointers to the given handler and skin UI are captured, not the fixture's members, so
		// the same elements can be registered on an item's parser and handler.
		CSkinUIElementsHandler* handler = &handlerRef;
		SkinEngine::ISkinUI* skinUI = &skinUIRef;
		// Pushes a style and a new cell named after the name attribute; the skin UI takes
		// ownership of the cell, and GROUP's end calls only PopStyle.
		auto group = [handler, skinUI, this](const IConstNamedAttributes& attributes)
		{
			handler->PushStyle(attributes);
			CLoggedCell* cell = new CLoggedCell(Name(attributes), m_Events);
			skinUI->AddLayoutCell(cell);
			handler->PushCell(cell);
			return true;
		};
		RegisterElement(parser, "GROUP", group, [handler]() { return handler->PopStyle(), true; });
		RegisterElement(
		    parser, "NATIVE",
		    [handler, skinUI, group, this](const IConstNamedAttributes& attributes)
		    {
			    // Does what GROUP does, then queues the widget's open command before pushing the
			    // widget as native parent; EndWidget closes it.
			    group(attributes);
			    CFakeNativeWidget* widget = new CFakeNativeWidget(Name(attributes), m_Events);
			    skinUI->AddWidget(widget);
			    handler->AddOpenWidgetCommand(widget);
			    handler->PushParent(widget, nullptr);
			    return true;
		    },
		    [handler]() { return handler->EndWidget(); });
		RegisterElement(
		    parser, "LIGHT",
		    [handler, skinUI, group, this](const IConstNamedAttributes& attributes)
		    {
			    group(attributes);
			    CLoggedLightWidget* widget = new CLoggedLightWidget(Name(attributes), m_Events);
			    skinUI->AddLightWidget(widget);
			    // A light widget is pushed as the light parent with no native one and queues no
			    // open command of its own.
			    handler->PushParent(nullptr, widget);
			    return true;
		    },
		    [handler]() { return handler->EndWidget(); });
		RegisterElement(parser, "TIP",
		                [handler, skinUI, this](const IConstNamedAttributes& attributes)
		                {
			                CFakeNativeWidget* tip = new CFakeNativeWidget(Name(attributes), m_Events);
			                skinUI->AddWidget(tip);
			                // A tooltip is only queued with a window command; it pushes nothing
			                // and has no end handler.
			                handler->AddOpenWindowCommand(tip);
			                return true;
		                });
		RegisterElement(
		    parser, "TABLE",
		    [handler, skinUI](const IConstNamedAttributes& attributes)
		    {
			    handler->PushStyle(attributes);
			    // A table is pushed both as the current cell and as the current table; its end
			    // pops the table and then the style.
			    Layout::CTableLayoutCell* table = new Layout::CTableLayoutCell(0, 0, 0, 0, 0, 0);
			    skinUI->AddLayoutCell(table);
			    handler->PushCell(table);
			    handler->PushTable(table);
			    return true;
		    },
		    [handler]() { return handler->PopTable(), handler->PopStyle(), true; });
		RegisterElement(
		    parser, "OBJECT_3D",
		    [handler, this](const IConstNamedAttributes&) { return handler->Push3DParent(&m_Scene), true; },
		    [handler]() { return handler->EndElementGeneric(); });
		RegisterElement(
		    parser, "FAIL", [](const IConstNamedAttributes&) { return false; },
		    [handler]() { return handler->EndWidget(); });
		RegisterElement(parser, "STATE",
		                [handler, this](const IConstNamedAttributes&)
		                {
			                // Logs the base state from GetHandlerState and then the current one
			                // from CaptureHandlerState, so the last test can compare the two.
			                CHandlerState state(Fonts());
			                handler->GetHandlerState(state);
			                m_Events.push_back("base: " + Describe(state));
			                handler->CaptureHandlerState(state);
			                m_Events.push_back("here: " + Describe(state));
			                return true;
		                });
	}

	static std::string Name(const IConstNamedAttributes& attributes)
	{
		const char* name = attributes.GetValue("name");
		return name != nullptr ? name : "?";
	}

	// Objects a state may point at, by name (native widgets name themselves).
	template <class T> void Name(const T* object, const char* name)
	{
		// dynamic_cast to const void* gives the address of the most-derived object, so a lookup
		// through any base pointer finds the same entry.
		m_Names[dynamic_cast<const void*>(object)] = name;
	}
	// Gives "-" for null, then a registered name, then a native widget's own name, and "?" for
	// anything else.
	template <class T> std::string NameOf(const T* object) const
	{
		if (object == nullptr)
			return "-";
		auto found = m_Names.find(dynamic_cast<const void*>(object));
		if (found != m_Names.end())
			return found->second;
		if (const CFakeNativeWidget* widget = dynamic_cast<const CFakeNativeWidget*>(object))
			return widget->GetName();
		return "?";
	}
	// "cell/insertion table/row widget/light sibling 3d font colour mode".
	std::string Describe(const CHandlerState& state) const
	{
		// The 64-byte buffer holds the style part; snprintf truncates rather than overruns if the
		// numbers ran long.
		char style[64];
		std::snprintf(style, sizeof style, "h%d w%d u%d #%02x%02x%02x %s", state.m_Font.GetHeight(),
		              state.m_Font.GetWeight(), state.m_Font.IsUnderline() ? 1 : 0, state.m_TextColor.r,
		              state.m_TextColor.g, state.m_TextColor.b, state.m_LightMode ? "light" : "native");
		return NameOf(state.m_Cell) + "/" + NameOf(state.m_InsertionCell) + " " + NameOf(state.m_Table) +
		       "/" + NameOf(state.m_TableRow) + " " + NameOf(state.m_ParentWidget) + "/" +
		       NameOf(state.m_ParentLightWidget) + " " + NameOf(state.m_PreviousSibling) + " " +
		       NameOf(state.m_3DParent) + " " + style;
	}
	// The state at the current point of the parse, described as one line.
	std::string DescribeHere()
	{
		CHandlerState state(Fonts());
		m_Handler.CaptureHandlerState(state);
		return Describe(state);
	}

	// Declared first: the skin UI's objects log their deletion into it.
	TLog m_Events;
	// Members are destroyed in reverse order, so the handler goes first, then the skin UI, and
	// then the scene and the event log that their objects write into.
	std::map<const void*, std::string> m_Names;
	GUI::OpenGL::C3DCompositeObject m_Scene;
	CGUISkinData m_SkinUI;
	CSkinUIElementsHandler m_Handler;
};
} // namespace

TEST_F(ElementsHandler, EveryDocumentLeavesTheStacksEmptyAndPopsOfEmptyStacksChangeNothing)
{
	const struct
	{
		const char* document;
		bool result;
	} cases[] = {
	    {"<SKIN/>", true},
	    {"<SKIN><GROUP><NATIVE><LIGHT><TIP/></LIGHT></NATIVE></GROUP><TABLE><GROUP/></TABLE></SKIN>", true},
	    {"<SKIN><OBJECT_3D><OBJECT_3D/></OBJECT_3D><NATIVE><OBJECT_3D/></NATIVE></SKIN>", true},
	    // A failed begin does not stop the parse, and its end pops what the enclosing element pushed:
	    // the enclosing end then pops empty stacks.
	    {"<SKIN><GROUP><FAIL/><NATIVE/></GROUP><FAIL><TABLE/></FAIL></SKIN>", false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.document);
		// A document whose elements failed to begin still returns the expected result and leaves
		// no element open.
		EXPECT_EQ(ParseText(c.document), c.result);
		EXPECT_FALSE(m_Handler.HasOpenElements());
	}

	// With every stack empty the base state is what the handler reads, before and after any pop.
	CLoggedCell root("root", m_Events);
	CFakeNativeWidget host("host", m_Events), sibling("sibling", m_Events);
	Name(&root, "root");
	Name(&m_Scene, "scene");
	// A base state with a cell, a native parent, a previous sibling and a 3-D parent, but no
	// table, light parent or insertion cell.
	CHandlerState base(Fonts());
	base.m_Cell = &root;
	base.m_ParentWidget = &host;
	base.m_PreviousSibling = &sibling;
	base.m_3DParent = &m_Scene;
	base.m_TextColor = Graphics::CColor(1, 2, 3);
	m_Handler.RestoreHandlerState(base);
	const std::string before = DescribeHere();
	// Only the prefix up to the font height is checked, because the height depends on the
	// installed fonts.
	EXPECT_EQ(before.rfind("root/- -/- host/- sibling scene h", 0), 0u) << before;
	// Every pop below runs on empty stacks and must leave the state described above unchanged.
	m_Handler.EndWidget();
	m_Handler.PopStyle();
	m_Handler.PopParent();
	m_Handler.PopTable();
	m_Handler.EndElementGeneric();
	EXPECT_FALSE(m_Handler.HasOpenElements());
	EXPECT_EQ(DescribeHere(), before);
	// The handler is reset while the local cell and widgets its base state points at still exist.
	m_Handler.Reset();
}

TEST_F(ElementsHandler, PushStyleCopiesTheInheritedFontAndTakesTheTextColour)
{
	Graphics::CSharedFont& base = m_Handler.GetCurrentFont();
	const int baseHeight = base.GetHeight();
	// The base style is a normal weight, 400, without underline, with black text.
	EXPECT_EQ(base.GetWeight(), 400);
	EXPECT_FALSE(base.IsUnderline());
	EXPECT_EQ(m_Handler.GetCurrentTextColor(), Graphics::CColor(0, 0, 0));

	Containers::CNamedAttributes colored;
	colored.SetValue("text_color", "#102030");
	// The first push takes its colour from text_color and a copy of the base font, so changing the
	// height changes only that copy.
	m_Handler.PushStyle(colored);
	m_Handler.GetCurrentFont().SetHeight(baseHeight + 7);
	// An empty style inherits both the colour and the current, enlarged font.
	m_Handler.PushStyle(Containers::CNamedAttributes());
	EXPECT_EQ(m_Handler.GetCurrentTextColor(), Graphics::CColor(0x10, 0x20, 0x30));
	EXPECT_EQ(m_Handler.GetCurrentFont().GetHeight(), baseHeight + 7);
	m_Handler.GetCurrentFont().SetUnderline(true);

	// Popping drops the inner copy that was underlined, so the outer font has no underline.
	m_Handler.PopStyle();
	EXPECT_FALSE(m_Handler.GetCurrentFont().IsUnderline());
	m_Handler.PopStyle();
	// After the last pop the current font is the base object itself, whose height never changed.
	EXPECT_EQ(&m_Handler.GetCurrentFont(), &base);
	EXPECT_EQ(base.GetHeight(), baseHeight);
	EXPECT_EQ(m_Handler.GetCurrentTextColor(), Graphics::CColor(0, 0, 0));
}

TEST_F(ElementsHandler, AWidgetOpensInTheLightParentElseTheNativeOneAndNowhereWithoutEither)
{
	CFakeNativeWidget host("host", m_Events);
	CLoggedLightWidget panel("panel", m_Events);
	enum EEntry
	{
		kNoEntry,
		kNativeEntry,
		kBothEntry,
		kEmptyEntry
	};
	const struct
	{
		bool baseNative;
		bool baseLight;
		EEntry entry;
		const char* opened;
	} cases[] = {
	    {true, true, kNoEntry, "w in light"},
	    {true, false, kNoEntry, "w in native"},
	    {false, false, kNoEntry, ""},
	    {false, false, kNativeEntry, "w in native"},
	    {false, false, kBothEntry, "w in light"},
	    {true, true, kEmptyEntry, ""},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.baseNative) + std::to_string(c.baseLight) + std::to_string(c.entry));
		CHandlerState base(Fonts());
		base.m_ParentWidget = c.baseNative ? &host : nullptr;
		base.m_ParentLightWidget = c.baseLight ? &panel : nullptr;
		m_Handler.RestoreHandlerState(base);
		if (c.entry != kNoEntry)
			m_Handler.PushParent(c.entry == kEmptyEntry ? nullptr : &host,
			                     c.entry == kBothEntry ? &panel : nullptr);
		CFakeNativeWidget widget("w", m_Events);
		m_Handler.AddOpenWidgetCommand(&widget);
		// Clears the log so only the build's events are compared.
		m_Events.clear();
		m_Handler.BuildWidgets();
		// An empty opened string means the build logs nothing at all.
		EXPECT_EQ(m_Events, c.opened[0] != '\0' ? TLog{c.opened} : TLog());
		m_Handler.Reset();
	}
}

TEST_F(ElementsHandler, NativeViewsOpenInDocumentOrderEachAboveTheNativeViewBeforeIt)
{
	CFakeNativeWidget host("host", m_Events);
	CHandlerState base(Fonts());
	base.m_ParentWidget = &host;
	m_Handler.RestoreHandlerState(base);
	ASSERT_TRUE(
	    ParseText("<SKIN><NATIVE name='a'/><NATIVE name='b'/><LIGHT name='panel'><TIP name='tip'/></LIGHT>"
	              "<NATIVE name='c'/></SKIN>"));
	// Nothing opens before the build.
	EXPECT_EQ(m_Events, TLog());
	EXPECT_TRUE(m_Handler.BuildWidgets());
	// A light widget leaves no previous sibling behind it.
	EXPECT_EQ(m_Events, (TLog{"a in native", "b in native", "b above a", "tip in light", "c in native"}));
	// The build's last message is the one announcing the widget build.
	EXPECT_EQ(m_Log.GetMessageAt(m_Log.GetMessagesCount() - 1).GetText(), std::string("Building widgets..."));
}

TEST_F(ElementsHandler, HandlerStatesCarryTheInsertionPointsFromOneHandlerToTheNext)
{
	CLoggedCell root("root", m_Events);
	CLoggedCell* first = new CLoggedCell("first", m_Events);
	CLoggedCell* second = new CLoggedCell("second", m_Events);
	root.AddCell(first, Layout::CLayoutOptions(), 1);
	root.AddCell(second, Layout::CLayoutOptions(), 1);
	Layout::CTableLayoutCell table(0, 0, 0, 0, 0, 0);
	Layout::ITableLayoutRow* top = table.AddRow();
	Layout::ITableLayoutRow* bottom = table.AddRow();
	CFakeNativeWidget host("host", m_Events), sibling("sibling", m_Events);
	CLoggedLightWidget panel("panel", m_Events);
	Name(&root, "root");
	Name(first, "first");
	Name(second, "second");
	Name(&table, "table");
	Name(top, "top");
	Name(bottom, "bottom");
	Name(&panel, "panel");
	Name(&m_Scene, "scene");

	// Where the parse stands inside nested elements.
	root.SetInsertionCell(first);
	table.SetInsertionRow(top);
	Containers::CNamedAttributes style;
	style.SetValue("text_color", "#abcdef");
	m_Handler.PushStyle(style);
	m_Handler.GetCurrentFont().SetHeight(23);
	m_Handler.PushCell(&root);
	m_Handler.PushTable(&table);
	m_Handler.PushParent(&host, &panel);
	m_Handler.Push3DParent(&m_Scene);
	// Pushing sibling as a parent and then popping it leaves it as the previous sibling in the
	// captured state.
	m_Handler.PushParent(&sibling, nullptr);
	m_Handler.PopParent();
	CHandlerState captured(Fonts());
	m_Handler.CaptureHandlerState(captured);
	// Height 23 comes from the pushed style's font copy, weight 400 from the base, the colour from
	// text_color, and light because panel is the light parent.
	const std::string expected = "root/first table/top host/panel sibling scene h23 w400 u0 #abcdef light";
	EXPECT_EQ(Describe(captured), expected);

	// Another handler continues from there, with the insertion points moved back to the state's.
	root.SetInsertionCell(second);
	table.SetInsertionRow(bottom);
	CSkinParser itemParser(&m_Log);
	CGUISkinData item(nullptr, nullptr, nullptr);
	CSkinUIElementsHandler next(m_Log, itemParser, item, GUI::CResourcesManager::GetInstance(), &m_SkinUI);
	// Restoring moves root's insertion cell back to first and the table's row back to top, undoing
	// the two changes just made.
	next.RestoreHandlerState(captured);
	EXPECT_EQ(root.GetInsertionCell(), first);
	EXPECT_EQ(table.GetInsertionRow(), top);
	CHandlerState handed(Fonts());
	next.GetHandlerState(handed);
	EXPECT_EQ(Describe(handed), expected);
	// The base state is what an empty stack gives.
	EXPECT_EQ(next.GetCurrentCell(), &root);
	EXPECT_EQ(next.GetCurrentFont().GetHeight(), 23);

	// The insertion points advance with what the next handler inserts.
	root.SetInsertionCell(second);
	next.GetHandlerState(handed);
	EXPECT_EQ(Describe(handed), "root/second table/top host/panel sibling scene h23 w400 u0 #abcdef light");
	m_Handler.Reset();
	next.Reset();
}

namespace
{
// A message log whose lines join the sequence of the other events.
class CRecordingLog : public Core::IMessageLog
{
public:
	explicit CRecordingLog(TLog& log) : m_Log(&log) {}
	// Only AddMessage records anything; the counters report 0 and Clear and RemoveMessages do
	// nothing.
	void AddMessage(int, const char* text, unsigned int) override
	{
		m_Log->push_back(std::string("log ") + text);
	}
	void Clear() override {}
	void RemoveMessages(int) override {}
	int CountMessages() const override { return 0; }
	int CountMessages(int) const override { return 0; }

private:
	TLog* m_Log;
};

// A connection queued in the model's link pass.
class CLinkStep : public Core::TIReturnCommand<bool>
{
public:
	// Its result becomes BuildWidgets' result in the build test.
	CLinkStep(bool result, TLog& log) : m_Result(result), m_Log(&log) {}
	bool Execute() override
	{
		m_Log->push_back("link");
		return m_Result;
	}

private:
	bool m_Result;
	TLog* m_Log;
};
} // namespace

TEST(ElementsHandlerBuild, LinksFirstThenTheLayoutThenTheOpenCommandsThenTheItemFactories)
{
	const struct
	{
		bool topLevel;
		bool linked;
		TLog layout;
	} cases[] = {{true, true, {"cell root layout on"}},
	             // A collection item leaves the enclosing layout to its collection, which keeps it off.
	             {false, false, {}}};
	Fonts();
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.topLevel ? "top level" : "collection item");
		TLog log;
		CRecordingLog messages(log);
		CSkinParser parser(&messages);
		CGUISkinData skinUI(nullptr, nullptr, nullptr);
		CSkinUIElementsHandler handler(messages, parser, skinUI, GUI::CResourcesManager::GetInstance(),
		                               nullptr);
		CLoggedCell root("root", log);
		CHandlerState base(Fonts());
		base.m_Cell = &root;
		handler.RestoreHandlerState(base);
		handler.SetTopLevel(c.topLevel);
		CFakeItemFactory factory(log);
		handler.AddItemFactory(&factory);
		handler.GetModelFactory().AddLinkCommand(new CLinkStep(c.linked, log));
		// The command is queued under a null widget, and running it only logs.
		handler.AddOpenCommand(nullptr, new CLoggedCommand("open", log));

		EXPECT_EQ(handler.BuildWidgets(), c.linked);
		// BuildWidgets logs the model's steps in this fixed order, with the link commands run
		// between Linking and Storing.
		TLog expected{"log Pre-Linking objects (managing dynamic collections)...",
		              "log Setting up collections count...", "log Linking objects...", "link",
		              "log Storing objects information...", "log Cleaning..."};
		expected.insert(expected.end(), c.layout.begin(), c.layout.end());
		// Even when the link fails, the open command runs and the factory is detached, after the
		// layout when there is one.
		expected.insert(expected.end(), {"log Building widgets...", "open ran", "factory detached"});
		EXPECT_EQ(log, expected);
		// Everything ran once: a second build only lays out and logs.
		log.clear();
		handler.BuildWidgets();
		expected = {"log Pre-Linking objects (managing dynamic collections)...", "log Setting up collections count...",
		            "log Linking objects...", "log Storing objects information...", "log Cleaning..."};
		expected.insert(expected.end(), c.layout.begin(), c.layout.end());
		expected.push_back("log Building widgets...");
		EXPECT_EQ(log, expected);
	}
}

TEST_F(ElementsHandler, AnItemQueuesItsWidgetsInTheEnclosingListAndAnItemDestroyedBeforeTheBuildOpensNothing)
{
	CFakeNativeWidget host("host", m_Events);
	CHandlerState base(Fonts());
	base.m_ParentWidget = &host;
	m_Handler.RestoreHandlerState(base);
	// BeginItemModel must pass this threaded-refresh value on to each item's skin UI.
	m_SkinUI.SetThreadedRefresh(2);

	// Two items built while the skin is parsed, each with an edit box of its own.
	CSkinParser itemParser(&m_Log);
	std::unique_ptr<CGUISkinData> items[2];
	for (int i = 0; i < 2; ++i)
	{
		items[i].reset(new CGUISkinData(nullptr, nullptr, nullptr));
		CSkinUIElementsHandler itemHandler(m_Log, itemParser, *items[i],
		                                   GUI::CResourcesManager::GetInstance(), &m_SkinUI);
		RegisterTestElements(itemParser, itemHandler, *items[i]);
		// The item queues its open commands in m_Handler rather than its own list, so its own
		// BuildWidgets opens nothing.
		itemHandler.SetOpenList(&m_Handler);
		itemHandler.RestoreHandlerState(base);
		itemHandler.SetTopLevel(false);
		EXPECT_TRUE(itemHandler.BeginItemModel(Containers::CNamedAttributes()));
		EXPECT_EQ(items[i]->IsThreadedRefresh(), 2);
		// Each item's widget gets its own name, item0 or item1, which shows up in the final log.
		Write("item.xml", "<ITEM><NATIVE name='item" + std::to_string(i) + "'/></ITEM>");
		ASSERT_TRUE(itemParser.Parse(m_Folder.PathOf("item.xml").c_str()));
		EXPECT_TRUE(itemHandler.BuildWidgets());
	}
	ASSERT_TRUE(ParseText("<SKIN><NATIVE name='own'/></SKIN>"));
	// Neither the items' builds nor the skin's parse has opened anything yet.
	EXPECT_EQ(m_Events, TLog());

	// The first item goes before the skin is built: its widget's command goes with it.
	items[0]->ForEachControl(m_Handler);
	items[0].reset();
	EXPECT_TRUE(m_Handler.BuildWidgets());
	// Destroying item0 laid out, detached and deleted its cell and deleted its widget. The build
	// then opens item1 and own in the order they were queued, and nothing of item0.
	EXPECT_EQ(m_Events, (TLog{"cell item0 layout off", "cell item0 detach", "delete cell item0",
	                          "delete item0", "item1 in native", "own in native"}));
}

TEST_F(ElementsHandler, AfterAnUnloadTheNextLoadReachesNothingOfThePreviousOne)
{
	// The first load: the root cell, a table in it, the host widget and a collection's item factory,
	// all released with the skin UI; its parse ends early and never builds.
	CLoggedCell* root = new CLoggedCell("root", m_Events);
	m_SkinUI.AddLayoutCell(root);
	Layout::CTableLayoutCell* table = new Layout::CTableLayoutCell(0, 0, 0, 0, 0, 0);
	root->AddCell(table, Layout::CLayoutOptions(), 1);
	CFakeNativeWidget* host = new CFakeNativeWidget("host", m_Events);
	m_SkinUI.AddWidget(host);
	CFakeItemFactory* factory = new CFakeItemFactory(m_Events);
	// The model owns the factory through the adapter, so clearing the skin UI destroys it.
	m_SkinUI.GetSkinModel()->AddOwnedObject(new CoreUtilities::TDestroyAdapter<CFakeItemFactory>(factory));
	m_Handler.AddItemFactory(factory);
	CHandlerState state(Fonts());
	state.m_Cell = root;
	state.m_Table = table;
	state.m_TableRow = table->AddRow();
	state.m_ParentWidget = host;
	state.m_PreviousSibling = host;
	m_Handler.RestoreHandlerState(state);
	// Without a closing tag the parse fails, so this first load never builds.
	EXPECT_FALSE(ParseText("<SKIN><NATIVE name='first'/>"));

	// ClearUI releases what the first load created, and Reset clears the handler's state and
	// queues that still point at those objects.
	m_SkinUI.ClearUI();
	m_Handler.Reset();
	m_Events.clear();

	ASSERT_TRUE(ParseText("<SKIN><NATIVE name='second'/><STATE/></SKIN>"));
	EXPECT_TRUE(m_Handler.BuildWidgets());
	// Nowhere to open the new widget, and nothing of the first load left to run.
	const std::string empty = "-/- -/- -/- second - h" +
	                          std::to_string(m_Handler.GetCurrentFont().GetHeight()) +
	                          " w400 u0 #000000 light";
	EXPECT_EQ(m_Events, (TLog{"base: " + empty, "here: " + empty}));
}
