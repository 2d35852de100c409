#include "Pellix/SkinEngine/CSkinModelCollectionItemFactory.h"

#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/SkinEngine/CSkinModelFactory.h"
#include "Pellix/SkinEngine/CSkinParser.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// Items are read while other items are read (nested collections): a model from a stranger could
// multiply its counts level by level. Past these bounds an item is kept empty.
const int kMaxItemNesting = 4;
const int kMaxItemsPerChange = 1024;

thread_local int t_ItemNesting = 0;
thread_local int t_ItemsRead = 0;

// Items of every factory of the process that hold read content.
std::atomic<int> g_LiveItems(0);
std::atomic<int> g_MaxLiveItems(16384);
} // namespace

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel& parent, bool counted)
    : m_Parent(parent), m_Model(parent.GetTimerProvider(), parent.GetThreadInvoker(), nullptr),
      m_Counted(counted)
{
	if (m_Counted)
		++g_LiveItems;
}

CSkinModelCollectionItem::~CSkinModelCollectionItem()
{
	Disconnect();
	if (m_Counted)
		--g_LiveItems;
}

void CSkinModelCollectionItem::Disconnect()
{
	// Whatever is bound to the item's objects is bound to placeholders as they leave the parent; the
	// bindings that the item's own objects made there go with them.
	RemoveModelObjects(m_Parent, m_Model);
	m_Parent.RemoveBindings(&m_Model);
	m_Model.DisconnectObjects();
}

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(
    ISkinModel& parent, IParsedTemplate* content, const Serialization::ISerializable& parserState,
    const char* collectionId)
    : m_Parent(parent), m_Content(content), m_CollectionId(collectionId)
{
	parserState.Serialize(m_ParserState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory()
{
	// Each item leaves the parent model before any of them is destroyed.
	for (auto& item : m_Items)
	{
		if (item != nullptr)
			item->Disconnect();
	}
	m_Items.clear();
}

int CSkinModelCollectionItemFactory::SetMaxLiveItems(int count)
{
	return g_MaxLiveItems.exchange(count);
}

int CSkinModelCollectionItemFactory::GetLiveItems()
{
	return g_LiveItems.load();
}

bool CSkinModelCollectionItemFactory::TakeLiveItem()
{
	int live = g_LiveItems.load();
	while (live < g_MaxLiveItems.load())
		if (g_LiveItems.compare_exchange_weak(live, live + 1))
			return true;
	return false;
}

void CSkinModelCollectionItemFactory::ReleaseLiveItem()
{
	--g_LiveItems;
}

void CSkinModelCollectionItemFactory::AddItems(int difference)
{
	// A change of an outermost collection starts a new budget; the changes inside its items share it.
	if (t_ItemNesting == 0)
		t_ItemsRead = 0;
	if (difference > 0)
		m_Items.resize(m_Items.size() + static_cast<size_t>(difference));
}

void CSkinModelCollectionItemFactory::CreateItem(int index,
                                                 const Containers::IConstNamedAttributes& variables)
{
	if (index < 0 || index >= GetCount())
		return;
	const CSkinParser::CElementBudgetScope scope(nullptr);
	CSkinParser::CElementBudget& budget = *CSkinParser::CElementBudget::GetCurrent();
	const bool read = m_Content != nullptr && t_ItemNesting < kMaxItemNesting &&
	                  t_ItemsRead < kMaxItemsPerChange && g_LiveItems.load() < g_MaxLiveItems.load() &&
	                  !budget.IsExhausted();
	std::unique_ptr<CSkinModelCollectionItem> item(new CSkinModelCollectionItem(m_Parent, read));
	if (read)
	{
		++t_ItemsRead;
		++t_ItemNesting;
		bool cut = false;
		{
			CoreUtilities::CMemMessageLog log;
			CSkinParser parser(&log);
			parser.SetElementBudget(&budget);
			parser.GetPublicState().DeSerialize(m_ParserState);
			CSkinModelFactory factory(&log, &parser, &item->GetModel(), &m_Parent);
			const Containers::CNamedAttributes none;
			factory.BeginModel(none);
			std::unique_ptr<IParsedTemplateInstance> paused(m_Content->Instantiate(variables, &parser));
			paused.reset();
			factory.EndModel();
			cut = budget.IsExhausted();
		}
		--t_ItemNesting;
		if (cut)
		{
			// Part of the content was never read: the item would hold whatever came before the cut.
			// The empty item takes its place; the part-built one leaves the parent model as it goes.
			item.reset(new CSkinModelCollectionItem(m_Parent, false));
			if (Core::IMessageLog* log = m_Parent.GetObjects().GetMessageLog())
			{
				const std::string message = std::string(m_CollectionId.GetString()) + "[" +
				                            std::to_string(index) +
				                            "]: the collection item expands to too many elements; it is "
				                            "left empty";
				log->AddMessage(0, message.c_str(), 0);
			}
		}
	}
	m_Items[static_cast<size_t>(index)] = std::move(item);
}

void CSkinModelCollectionItemFactory::DestroyItem(int index)
{
	if (index >= 0 && index < GetCount())
		m_Items[static_cast<size_t>(index)].reset();
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index)
{
	return index >= 0 && index < GetCount() ? m_Items[static_cast<size_t>(index)].get() : nullptr;
}

void CSkinModelCollectionItemFactory::RemoveItems(int difference)
{
	if (difference < 0)
		m_Items.resize(m_Items.size() -
		               std::min(m_Items.size(), static_cast<size_t>(-static_cast<long>(difference))));
}

} // namespace SkinEngine
} // namespace Pellix
