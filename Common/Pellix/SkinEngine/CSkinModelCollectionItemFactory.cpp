#include "Pellix/SkinEngine/CSkinModelCollectionItemFactory.h"

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/SkinEngine/CSkinModelFactory.h"
#include "Pellix/SkinEngine/CSkinParser.h"

#include <atomic>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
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
	RemoveModelObjects(m_Parent, m_Model);
	m_Model.DisconnectObjects();
}

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content,
                                                                 const Serialization::ISerialize& parserState)
    : m_Parent(parent), m_Content(content)
{
	parserState.Serialize(m_ParserState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory()
{
	// Items leave the parent model before the content they were read from goes.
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

void CSkinModelCollectionItemFactory::AddItems(int difference)
{
	if (difference > 0)
		m_Items.resize(m_Items.size() + static_cast<size_t>(difference));
}

void CSkinModelCollectionItemFactory::CreateItem(int index,
                                                 const Containers::IConstNamedAttributes& variables)
{
	if (index < 0 || index >= GetCount())
		return;
	const bool read = m_Content != nullptr && g_LiveItems.load() < g_MaxLiveItems.load();
	std::unique_ptr<CSkinModelCollectionItem> item(new CSkinModelCollectionItem(m_Parent, read));
	if (read)
	{
		CoreUtilities::CMemMessageLog log;
		CSkinParser parser(&log);
		parser.GetPublicState().DeSerialize(m_ParserState);
		CSkinModelFactory factory(&log, &parser, &item->GetModel(), &m_Parent);
		const Containers::CNamedAttributes none;
		factory.BeginModel(none);
		std::unique_ptr<IParsedTemplateInstance> paused(m_Content->Instantiate(variables, &parser));
		paused.reset();
		factory.EndModel();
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
	if (difference >= 0)
		return;
	const size_t drop = static_cast<size_t>(-static_cast<long long>(difference));
	m_Items.resize(drop < m_Items.size() ? m_Items.size() - drop : 0);
}

} // namespace SkinEngine
} // namespace Pellix
