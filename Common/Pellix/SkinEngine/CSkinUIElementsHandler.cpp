// The handler itself: its state, the stacks the elements share, the open commands and the build.
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/IWidget.h"
#include "Pellix/Graphics/DefaultFont.h"
#include "Pellix/Layout/CTableLayoutCell.h"
#include "Pellix/Layout/IGroupLayoutCell.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/ISkinUI.h"
#include "Pellix/SkinEngine/TOpenWidgetCommand.h"

namespace Pellix
{
namespace SkinEngine
{

// Weight and underline are set after the font is built, so they override whatever the default
// description carries.
CSkinUIElementsHandler::CHandlerState::CHandlerState(Graphics::CFontManager& fonts)
    : m_Font(fonts, Graphics::GetDefaultFontDescription())
{
	m_Font.SetWeight(400);
	m_Font.SetUnderline(false);
}

// The font is copy-constructed here, while assignment only copies the other font's description
// into the font already held.
CSkinUIElementsHandler::CHandlerState::CHandlerState(const CHandlerState& other)
    : m_Cell(other.m_Cell), m_InsertionCell(other.m_InsertionCell), m_Table(other.m_Table),
      m_TableRow(other.m_TableRow), m_ParentWidget(other.m_ParentWidget),
      m_ParentLightWidget(other.m_ParentLightWidget), m_PreviousSibling(other.m_PreviousSibling),
      m_3DParent(other.m_3DParent), m_Font(other.m_Font), m_TextColor(other.m_TextColor),
      m_LightMode(other.m_LightMode)
{
}

CSkinUIElementsHandler::CHandlerState&
CSkinUIElementsHandler::CHandlerState::operator=(const CHandlerState& other)
{
	m_Cell = other.m_Cell;
	m_InsertionCell = other.m_InsertionCell;
	m_Table = other.m_Table;
	m_TableRow = other.m_TableRow;
	m_ParentWidget = other.m_ParentWidget;
	m_ParentLightWidget = other.m_ParentLightWidget;
	m_PreviousSibling = other.m_PreviousSibling;
	m_3DParent = other.m_3DParent;
	// Every font comes from the one font manager: only the description is copied.
	m_Font.SetDescription(other.m_Font);
	m_TextColor = other.m_TextColor;
	m_LightMode = other.m_LightMode;
	return *this;
}

void CSkinUIElementsHandler::CHandlerState::ForgetObjects()
{
	m_Cell = nullptr;
	m_InsertionCell = nullptr;
	m_Table = nullptr;
	m_TableRow = nullptr;
	m_ParentWidget = nullptr;
	m_ParentLightWidget = nullptr;
	m_PreviousSibling = nullptr;
	m_3DParent = nullptr;
}

CSkinUIElementsHandler::CSkinUIElementsHandler(Core::IMessageLog& log, CSkinParser& parser, ISkinUI& skinUI,
                                               GUI::CResourcesManager& resources, ISkinUI* parentSkinUI)
    : m_Parser(parser), m_PreviousSibling(nullptr), m_Log(log), m_Resources(resources),
      m_ModelFactory(&log, &parser, skinUI.GetSkinModel(),
                     parentSkinUI != nullptr ? parentSkinUI->GetSkinModel() : nullptr),
      m_SkinUI(skinUI), m_ParentSkinUI(parentSkinUI), m_OpenList(this), m_TopLevel(true),
      m_OpensInLightWidget(false), m_BaseState(resources.GetFontManager()),
      m_ImagePathsGeneration(parser.GetFileCacheGeneration()), m_ImageSearchBytes(0)
{
	// Reset runs before registration, so the base state points at no object and every stack is
	// empty before the parser can call any handler.
	Reset();
	RegisterElementHandlers();
}

CSkinUIElementsHandler::~CSkinUIElementsHandler()
{
	// Open commands still queued are dropped unrun, since Reset clears them.
	Reset();
}

void CSkinUIElementsHandler::AddMessage(int type, const char* text)
{
	m_Log.AddMessage(type, text, 0);
}

// Open commands ----------------------------------------------------------------------------------------

void CSkinUIElementsHandler::AddOpenCommand(GUI::IChildCreate* key, Core::ICommand* command)
{
	m_OpenCommands.AddOpenCommand(key, command);
}

void CSkinUIElementsHandler::RemoveOpenCommand(GUI::IChildCreate* key)
{
	m_OpenCommands.RemoveOpenCommand(key);
}

void CSkinUIElementsHandler::AddOpenWindowCommand(GUI::IChildCreate* window)
{
	if (window == nullptr)
		return;
	// m_OpenList is this handler unless SetOpenList named another list; the command is then queued
	// there and runs when that list runs its commands.
	if (GUI::ILightWidget* parent = GetParentLightWidget())
		m_OpenList->AddOpenCommand(window, new TOpenWindowCommand<GUI::ILightWidget>(window, parent));
	else if (GUI::IWidget* parent = GetParentWidget())
		m_OpenList->AddOpenCommand(window, new TOpenWindowCommand<GUI::IWidget>(window, parent));
}

void CSkinUIElementsHandler::AddOpenWidgetCommand(GUI::ICreatableWidget* widget)
{
	if (widget == nullptr)
		return;
	if (GUI::ILightWidget* parent = GetParentLightWidget())
	{
		m_OpenList->AddOpenCommand(
		    widget, new TOpenWidgetCommand<GUI::ILightWidget>(widget, parent, m_PreviousSibling));
		// Only light-parented widgets set the flag, because only they need the relayout that
		// BuildWidgets does after the commands run.
		m_OpensInLightWidget = true;
	}
	else if (GUI::IWidget* parent = GetParentWidget())
		m_OpenList->AddOpenCommand(widget,
		                           new TOpenWidgetCommand<GUI::IWidget>(widget, parent, m_PreviousSibling));
}

// Stacks ----------------------------------------------------------------------------------------------

namespace
{
template <class T> void PopIfAny(std::vector<T>& stack)
{
	if (!stack.empty())
		stack.pop_back();
}
} // namespace

void CSkinUIElementsHandler::PushStyle(const IAttributes& attributes)
{
	// The copy starts from the current font (stack top or base state), so an element without font
	// attributes keeps its parent's font.
	std::unique_ptr<Graphics::CSharedFont> font(new Graphics::CSharedFont(GetCurrentFont()));
	// Relative sizes are relative to the inherited font: the copy holds its values until they change.
	ReadFontAttributes(*font, attributes);
	m_Fonts.push_back(std::move(font));
	m_TextColors.push_back(ReadColor(attributes, "text_color", GetCurrentTextColor()));
}

void CSkinUIElementsHandler::PopStyle()
{
	PopIfAny(m_Fonts);
	PopIfAny(m_TextColors);
	// PopStyle also pops the cell stack, so the style and cell stacks stay in step only when each
	// element that pushes a style also pushes exactly one cell.
	PopIfAny(m_Cells);
}

void CSkinUIElementsHandler::PushCell(Layout::IGroupLayoutCell* cell)
{
	m_Cells.push_back(cell);
}

void CSkinUIElementsHandler::PushTable(Layout::CTableLayoutCell* table)
{
	m_Tables.push_back(table);
}

void CSkinUIElementsHandler::PopTable()
{
	PopIfAny(m_Tables);
}

void CSkinUIElementsHandler::PushParent(GUI::IWidget* widget, GUI::ILightWidget* lightWidget)
{
	m_Parents.push_back(SParent{widget, lightWidget});
}

void CSkinUIElementsHandler::PopParent()
{
	if (m_Parents.empty())
	{
		// With no parent entry left, the next widget is stacked after the base state's sibling,
		// which is where the skin or item started.
		m_PreviousSibling = m_BaseState.m_PreviousSibling;
		return;
	}
	// The widget just closed becomes the sibling that the next widget at the enclosing level opens
	// above; an entry with only a light widget sets it to null.
	m_PreviousSibling = m_Parents.back().widget;
	m_Parents.pop_back();
}

void CSkinUIElementsHandler::Push3DParent(GUI::OpenGL::I3DObject* parent)
{
	m_3DParents.push_back(parent);
}

void CSkinUIElementsHandler::Pop3DParent()
{
	PopIfAny(m_3DParents);
}

bool CSkinUIElementsHandler::HasOpenElements() const
{
	// Every stack counts, so a style pushed without a cell still reports open elements.
	return !m_Cells.empty() || !m_Tables.empty() || !m_3DParents.empty() || !m_Parents.empty() ||
	       !m_Fonts.empty() || !m_TextColors.empty();
}

Layout::IGroupLayoutCell* CSkinUIElementsHandler::GetCurrentCell() const
{
	return m_Cells.empty() ? m_BaseState.m_Cell : m_Cells.back();
}

Layout::CTableLayoutCell* CSkinUIElementsHandler::GetCurrentTable() const
{
	return m_Tables.empty() ? m_BaseState.m_Table : m_Tables.back();
}

GUI::IWidget* CSkinUIElementsHandler::GetParentWidget() const
{
	return m_Parents.empty() ? m_BaseState.m_ParentWidget : m_Parents.back().widget;
}

GUI::ILightWidget* CSkinUIElementsHandler::GetParentLightWidget() const
{
	return m_Parents.empty() ? m_BaseState.m_ParentLightWidget : m_Parents.back().lightWidget;
}

GUI::OpenGL::I3DObject* CSkinUIElementsHandler::GetCurrent3DParent() const
{
	return m_3DParents.empty() ? m_BaseState.m_3DParent : m_3DParents.back();
}

Graphics::CSharedFont& CSkinUIElementsHandler::GetCurrentFont()
{
	// With an empty stack this is a reference into the base state, so changes made through it
	// alter the base font.
	return m_Fonts.empty() ? m_BaseState.m_Font : *m_Fonts.back();
}

Graphics::CColor CSkinUIElementsHandler::GetCurrentTextColor() const
{
	return m_TextColors.empty() ? m_BaseState.m_TextColor : m_TextColors.back();
}

bool CSkinUIElementsHandler::EndWidget()
{
	// The parent entry goes first so the previous sibling is set, then font, colour and cell,
	// matching the one cell and one parent entry that AttachWidget pushes.
	PopParent();
	PopStyle();
	return true;
}

bool CSkinUIElementsHandler::EndElementGeneric()
{
	// Only the 3-D parent stack is popped; style and cells are untouched.
	Pop3DParent();
	return true;
}

// Handler state ----------------------------------------------------------------------------------------

void CSkinUIElementsHandler::GetHandlerState(CHandlerState& state) const
{
	// The base state is taken, not the stack tops, because a following item starts at the same
	// level; the insertion points are read live, so after item 0 inserts two cells, state 1 points
	// past them.
	state = m_BaseState;
	state.m_PreviousSibling = m_PreviousSibling;
	if (state.m_Cell != nullptr)
		state.m_InsertionCell = state.m_Cell->GetInsertionCell();
	if (state.m_Table != nullptr)
		state.m_TableRow = state.m_Table->GetInsertionRow();
}

void CSkinUIElementsHandler::CaptureHandlerState(CHandlerState& state) const
{
	// A fresh state sets the default style first, then each field is overwritten with the current
	// top of its stack or the base value.
	state = CHandlerState(m_Resources.GetFontManager());
	state.m_Cell = GetCurrentCell();
	state.m_Table = GetCurrentTable();
	state.m_ParentWidget = GetParentWidget();
	state.m_ParentLightWidget = GetParentLightWidget();
	state.m_PreviousSibling = m_PreviousSibling;
	state.m_3DParent = GetCurrent3DParent();
	state.m_TextColor = GetCurrentTextColor();
	state.m_Font.SetDescription(m_Fonts.empty() ? m_BaseState.m_Font : *m_Fonts.back());
	// Light mode has no stack, so it always comes from the base state.
	state.m_LightMode = m_BaseState.m_LightMode;
	if (state.m_Cell != nullptr)
		state.m_InsertionCell = state.m_Cell->GetInsertionCell();
	if (state.m_Table != nullptr)
		state.m_TableRow = state.m_Table->GetInsertionRow();
}

void CSkinUIElementsHandler::RestoreHandlerState(const CHandlerState& state)
{
	// Assignment copies only the font description; the insertion points are then written back into
	// the live cell and table, so new elements go where the state was taken even if other items
	// inserted since.
	m_BaseState = state;
	if (m_BaseState.m_Cell != nullptr)
		m_BaseState.m_Cell->SetInsertionCell(state.m_InsertionCell);
	if (m_BaseState.m_Table != nullptr)
		m_BaseState.m_Table->SetInsertionRow(state.m_TableRow);
	m_PreviousSibling = state.m_PreviousSibling;
}

bool CSkinUIElementsHandler::BeginItemModel(const IAttributes& attributes)
{
	const bool ok = m_ModelFactory.BeginModel(attributes);
	// The threaded refresh setting is copied after the model has begun, and only for an item
	// handler, which has a parent skin UI.
	if (m_ParentSkinUI != nullptr)
		m_SkinUI.SetThreadedRefresh(m_ParentSkinUI->IsThreadedRefresh());
	return ok;
}

// Build and reset ---------------------------------------------------------------------------------------

void CSkinUIElementsHandler::AddItemFactory(ISkinWidgetOpenListUser* factory)
{
	// Null factories are ignored, so BuildWidgets never calls through a null pointer.
	if (factory != nullptr)
		m_ItemFactories.push_back(factory);
}

bool CSkinUIElementsHandler::BuildWidgets()
{
	// The link passes' result is kept for the return value; the layout switch and the open
	// commands still run when it is false.
	const bool ok = m_ModelFactory.EndModel();
	// The layout stayed off during the parse: the tree is laid out once, when it is complete. An
	// item's base cell is the enclosing one, which its collection keeps off until all its items are
	// built: switching it off again would walk every sibling once per item.
	if (m_TopLevel && m_BaseState.m_Cell != nullptr)
		m_BaseState.m_Cell->SetLayoutEnabled(true);
	AddMessage(2, "Building widgets...");
	// Commands run in the order they were queued, so parents open before the widgets nested in
	// them.
	m_OpenCommands.RunCommands();
	// A native view inside a light widget is placed over its light parent only while it exists: the
	// layout that ran before it was opened placed it relative to that parent's host.
	if (m_TopLevel && m_OpensInLightWidget && m_BaseState.m_Cell != nullptr)
		m_BaseState.m_Cell->Relayout();
	// The flag is cleared so that a later build relayouts only if it queues new widgets inside a
	// light widget.
	m_OpensInLightWidget = false;
	std::vector<ISkinWidgetOpenListUser*> factories;
	// The swap empties the member before the callbacks run; each factory then gets a null list, so
	// its later items open their own widgets.
	factories.swap(m_ItemFactories);
	for (ISkinWidgetOpenListUser* factory : factories)
		factory->SetWidgetOpenList(nullptr);
	return ok;
}

void CSkinUIElementsHandler::Reset()
{
	// Commands still queued are dropped without running.
	m_OpenCommands.Clear();
	m_Cells.clear();
	m_Tables.clear();
	m_Parents.clear();
	m_TextColors.clear();
	m_Fonts.clear();
	m_3DParents.clear();
	// Model work left pending by an unfinished load is dropped here too.
	m_ModelFactory.Reset();
	// What the last load pointed at may be gone with its skin UI: a load that ends early (an XML error)
	// never builds, and the next one must not reach its cells, widgets or collections.
	m_ItemFactories.clear();
	// Only the object pointers are forgotten; font, text colour and light mode stay for the next
	// load.
	m_BaseState.ForgetObjects();
	m_PreviousSibling = nullptr;
	m_OpensInLightWidget = false;
	// The first warnings are cleared so the next load reports its files and views again.
	m_FirstWarnings.clear();
}

} // namespace SkinEngine
} // namespace Pellix
