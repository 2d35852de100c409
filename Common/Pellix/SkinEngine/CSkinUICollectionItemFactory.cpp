/*
 * Builds the items of a skin collection one index at a time by replaying a parsed template into
 * each item's own skin UI, using a fresh CSkinParser restored from the parser state serialized at
 * construction. Handler state chains through m_States: entry i is the state item i starts from,
 * and item i's end state, or its start state for an empty or cut item, becomes entry i + 1.
 * CreateItem therefore only accepts an index whose start state already exists. AddItems opens the
 * error report and turns the enclosing cell's layout off, and RemoveItems closes both. Items built
 * from content take a live-item slot and give it back when destroyed.
 */
#include "Pellix/SkinEngine/CSkinUICollectionItemFactory.h"

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/Layout/IGroupLayoutCell.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/CSkinModelCollectionItemFactory.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/SkinParsingReport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
ISkinModel& ModelOf(ISkinUI& skinUI)
{
	return *skinUI.GetSkinModel();
}

// How messages name an item: the collection's id and the item's index, "c[3]".
std::string ItemName(const Core::CCharString& collectionId, int index)
{
	return std::string(collectionId.GetString()) + "[" + std::to_string(index) + "]";
}
} // namespace

// counted tells the destructor to give back the live-item slot taken by the factory, and m_SkinUI
// stays registered with the parent as a capture source for the item's lifetime.
CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI& parent, bool counted)
    : m_Parent(parent),
      m_SkinUI(ModelOf(parent).GetTimerProvider(), ModelOf(parent).GetThreadInvoker(), nullptr),
      m_Counted(counted), m_Disconnected(false)
{
	m_Parent.AddCaptureSource(&m_SkinUI);
}

CSkinUICollectionItem::~CSkinUICollectionItem()
{
	// An item that goes in the middle of a gesture of one of its controls ends it in the parent.
	m_Parent.RemoveCaptureSource(&m_SkinUI);
	Disconnect();
	if (m_Counted)
		CSkinModelCollectionItemFactory::ReleaseLiveItem();
}

// Runs once, so later calls, such as the destructor's after the factory's own pass, return at the
// flag. It removes this item's objects and bindings from the parent model before disconnecting its
// UI.
void CSkinUICollectionItem::Disconnect()
{
	if (m_Disconnected)
		return;
	m_Disconnected = true;
	ISkinModel& parentModel = ModelOf(m_Parent);
	ISkinModel& model = *m_SkinUI.GetSkinModel();
	RemoveModelObjects(parentModel, model);
	parentModel.RemoveBindings(&model);
	m_SkinUI.Disconnect();
}

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(
    ISkinUI& skinUI, IParsedTemplate* content, GUI::CResourcesManager& resources,
    const CSkinUIElementsHandler::CHandlerState& state, const Serialization::ISerializable& parserState,
    const char* collectionId)
    : m_SkinUI(skinUI), m_Content(content), m_Resources(resources), m_OpenList(nullptr),
      m_States(1, state), m_LayoutCell(nullptr), m_LayoutSaved(false), m_LayoutWasEnabled(false),
      m_CollectionId(collectionId)
{
	parserState.Serialize(m_ParserState);
}

CSkinUICollectionItemFactory::~CSkinUICollectionItemFactory()
{
	// Each item leaves the parent model before any of them is destroyed.
	for (auto& item : m_Items)
		if (item != nullptr)
			item->Disconnect();
	// Items are destroyed from the last index down, through DestroyItem, so that pending open
	// commands are dropped first.
	for (int index = GetCount() - 1; index >= 0; --index)
		DestroyItem(index);
	m_Items.clear();
	RestoreLayout();
	CloseReport();
}

void CSkinUICollectionItemFactory::AddItems(int difference)
{
	// Until RemoveItems, the errors of the items built go to one report.
	if (!m_ReportOpened)
		m_ReportOpened = OpenItemErrorReport();
	// A difference of 0 still opens the report but leaves the layout alone. If opening failed,
	// m_ReportOpened stays false and the next call tries again.
	if (difference == 0)
		return;
	if (difference > 0)
		m_Items.resize(m_Items.size() + static_cast<size_t>(difference));
	// Also while items go: each would otherwise lay the enclosing cell out again as it leaves.
	if (!m_LayoutSaved && m_States.front().m_Cell != nullptr)
	{
		m_LayoutCell = m_States.front().m_Cell;
		// The previous state is kept so RestoreLayout re-enables the cell only if it was enabled
		// before.
		m_LayoutWasEnabled = m_LayoutCell->IsLayoutEnabled();
		m_LayoutSaved = true;
		m_LayoutCell->SetLayoutEnabled(false);
	}
}

void CSkinUICollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& variables)
{
	// The start state must already be in m_States[index], so index k can only be created after
	// index k - 1.
	if (index < 0 || index >= GetCount() || static_cast<size_t>(index) >= m_States.size())
		return;
	// The budget current in this scope is handed to the parser, so elements read during the replay
	// count against it, and IsExhausted afterwards shows whether the item was cut.
	const CSkinParser::CElementBudgetScope scope(nullptr);
	CSkinParser::CElementBudget& budget = *CSkinParser::CElementBudget::GetCurrent();
	// Content is only read when there is a template, budget left and a free live-item slot.
	// Otherwise the item stays empty and uncounted.
	const bool read =
	    m_Content != nullptr && !budget.IsExhausted() && CSkinModelCollectionItemFactory::TakeLiveItem();
	std::unique_ptr<CSkinUICollectionItem> item(new CSkinUICollectionItem(m_SkinUI, read));
	// Starts as this item's start state, so an empty or cut item passes it unchanged to the next
	// index.
	CSkinUIElementsHandler::CHandlerState next(m_States[static_cast<size_t>(index)]);
	if (read)
	{
		CoreUtilities::CMemMessageLog log;
		std::vector<std::string> warnings;
		bool cut = false;
		{
			CSkinParser parser(&log);
			parser.SetElementBudget(&budget);
			parser.GetPublicState().DeSerialize(m_ParserState);
			CSkinUIElementsHandler handler(log, parser, item->GetSkinUI(), m_Resources, &m_SkinUI);
			handler.SetOpenList(m_OpenList);
			handler.RestoreHandlerState(m_States[static_cast<size_t>(index)]);
			handler.SetTopLevel(false);
			const Containers::CNamedAttributes none;
			handler.BeginItemModel(none);
			// The template instance is released right after the replay, before BuildWidgets runs.
			std::unique_ptr<IParsedTemplateInstance> paused(m_Content->Instantiate(variables, &parser));
			paused.reset();
			handler.BuildWidgets();
			cut = budget.IsExhausted();
			if (!cut)
				handler.GetHandlerState(next);
			if (m_SkinUI.IsShowingWarnings())
				warnings = handler.GetFirstWarnings();
		}
		if (cut)
		{
			// Part of the content was never read: the part-built item goes, its pending open commands
			// first, and an empty one takes its place.
			if (m_OpenList != nullptr)
				item->GetSkinUI().ForEachControl(*m_OpenList);
			item.reset(new CSkinUICollectionItem(m_SkinUI, false));
			if (Core::IMessageLog* parentLog = ModelOf(m_SkinUI).GetObjects().GetMessageLog())
			{
				const std::string message = ItemName(m_CollectionId, index) +
				                            ": the collection item expands to too many elements; it is "
				                            "left empty";
				parentLog->AddMessage(0, message.c_str(), 0);
			}
		}
		else
			ReportItemErrors(ItemName(m_CollectionId, index).c_str(), log, warnings);
	}
	m_Items[static_cast<size_t>(index)] = std::move(item);
	// index is below m_States.size() here, so when pushing, the size is index + 1 and the new
	// entry lands exactly at index + 1.
	if (m_States.size() < static_cast<size_t>(index) + 2)
		m_States.push_back(next);
	else
		m_States[static_cast<size_t>(index) + 1] = next;
}

void CSkinUICollectionItemFactory::DestroyItem(int index)
{
	if (index < 0 || index >= GetCount())
		return;
	std::unique_ptr<CSkinUICollectionItem> item(std::move(m_Items[static_cast<size_t>(index)]));
	if (item == nullptr)
		return;
	// Widgets that never opened must not open once they are gone.
	if (m_OpenList != nullptr)
		item->GetSkinUI().ForEachControl(*m_OpenList);
	item.reset();
}

ISkinCollectionItem* CSkinUICollectionItemFactory::GetItem(int index)
{
	return index >= 0 && index < GetCount() ? m_Items[static_cast<size_t>(index)].get() : nullptr;
}

void CSkinUICollectionItemFactory::RemoveItems(int difference)
{
	if (difference < 0)
	{
		// Clamped so that a decrease beyond the count empties the list: 5 items with a difference
		// of -7 leave 0.
		m_Items.resize(m_Items.size() -
		               std::min(m_Items.size(), static_cast<size_t>(-static_cast<long>(difference))));
		// Where an item that is gone ended is forgotten with it.
		if (m_States.size() > m_Items.size() + 1)
			m_States.erase(m_States.begin() + static_cast<long>(m_Items.size()) + 1, m_States.end());
	}
	// Runs for any difference, so every RemoveItems ends the layout pause and the report that
	// AddItems started.
	RestoreLayout();
	CloseReport();
}

void CSkinUICollectionItemFactory::CloseReport()
{
	if (!m_ReportOpened)
		return;
	m_ReportOpened = false;
	CloseItemErrorReport();
}

void CSkinUICollectionItemFactory::RestoreLayout()
{
	if (!m_LayoutSaved)
		return;
	m_LayoutSaved = false;
	// m_LayoutCell was set when the layout was saved, and it is only read while m_LayoutSaved was
	// true.
	if (m_LayoutWasEnabled)
		m_LayoutCell->SetLayoutEnabled(true);
}

} // namespace SkinEngine
} // namespace Pellix
