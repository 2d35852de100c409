#include "Pellix/SkinEngine/CSkinCollection.h"

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/SkinEngine/CSkinParser.h"

#include <algorithm>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// Listeners that keep changing the count from inside every update would never let it end.
const int kMaxUpdatePasses = 16;

std::string IndexedName(const char* name, int index)
{
	return std::string(name) + "[" + std::to_string(index) + "]";
}
} // namespace

CSkinCollectionBase::CSkinCollectionBase(const char* id)
    : m_Count(0), m_Id(id), m_ItemName("item_id"), m_Updating(false), m_UpdateAgain(false)
{
}

CSkinCollectionBase::~CSkinCollectionBase()
{
	ChangeCount(0);
}

void CSkinCollectionBase::SetItemName(const char* name)
{
	m_ItemName.Assign(name);
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory* factory)
{
	if (m_Factory != nullptr && m_Factory.get() != factory)
	{
		// The old factory's items go before it does, each disconnected first.
		const int count = m_Count;
		m_Count = 0;
		UpdateItems();
		m_Factory.reset();
		m_Count = count;
	}
	m_Factory.reset(factory);
	UpdateItems();
}

void CSkinCollectionBase::Disconnect()
{
	if (m_Factory != nullptr)
		DisconnectItems(0, m_Factory->GetCount());
}

void CSkinCollectionBase::DefineItemVariables(Containers::CNamedAttributes& /*variables*/,
                                              int /*index*/) const
{
}

void CSkinCollectionBase::ChangeCount(int count)
{
	count = std::min(std::max(count, 0), kMaxCount);
	if (count == m_Count)
		return;
	m_Count = count;
	UpdateItems();
}

void CSkinCollectionBase::DisconnectItems(int from, int to)
{
	for (int index = from; index < to; ++index)
	{
		if (ISkinCollectionItem* item = m_Factory->GetItem(index))
			item->Disconnect();
	}
}

void CSkinCollectionBase::UpdateItems()
{
	if (m_Updating)
	{
		// A listener changed the count: the running update finishes first, then this one runs.
		m_UpdateAgain = true;
		return;
	}
	m_Updating = true;
	// Every item read because of this change, in this collection or in collections that follow it,
	// shares one element budget: the parse's when a parse runs, else one for the change.
	const CSkinParser::CElementBudgetScope budget(nullptr);
	int passes = 0;
	do
	{
		m_UpdateAgain = false;
		UpdateItemsOnce();
	} while (m_UpdateAgain && ++passes < kMaxUpdatePasses);
	m_Updating = false;
	if (m_Factory != nullptr && m_Factory->GetCount() != m_Count)
		m_Count = m_Factory->GetCount();
}

void CSkinCollectionBase::UpdateItemsOnce()
{
	if (m_Factory == nullptr)
		return;
	const int old = m_Factory->GetCount();
	const int count = m_Count;
	if (old == count)
		return;
	m_CountChanged.Notify(count);
	if (m_Factory == nullptr)
		return;
	m_Factory->AddItems(count - old);
	if (count > old)
	{
		for (int index = old; index < count; ++index)
		{
			Containers::CNamedAttributes variables;
			variables.SetValue(m_ItemName.GetString(), IndexedName(m_Id.GetString(), index).c_str());
			DefineItemVariables(variables, index);
			m_Factory->CreateItem(index, variables);
		}
	}
	else
	{
		// Everything bound to a disappearing item lets go of it before any of them dies.
		DisconnectItems(count, old);
		for (int index = count; index < old; ++index)
			m_Factory->DestroyItem(index);
	}
	m_Factory->RemoveItems(count - old);
	m_ItemsChanged.Notify();
}

void CSkinCollection::SetCountRange(int minCount, int maxCount)
{
	m_MinCount = std::min(std::max(minCount, 0), kMaxCount);
	m_MaxCount = std::min(std::max(maxCount, 0), kMaxCount);
}

int CSkinCollection::LimitCount(int count) const
{
	// Raised to the minimum first, then lowered to the maximum, as the element's own count is.
	return std::min(std::max(count, m_MinCount), m_MaxCount);
}

CForEachSkinCollection::CForEachSkinCollection(const char* id)
    : CSkinCollectionBase(id), m_CountChangedCommand(this, &CForEachSkinCollection::OnSourceCountChanged),
      m_ItemsChangedCommand(this, &CForEachSkinCollection::OnSourceItemsChanged)
{
}

CForEachSkinCollection::~CForEachSkinCollection()
{
	Disconnect();
}

void CForEachSkinCollection::AddCollection(const char* name, const DataModel::IConstCollection& source)
{
	AddCollection(name, &source);
}

void CForEachSkinCollection::AddCollection(const char* name, const DataModel::IConstCollection* source)
{
	m_Sources.push_back(CSource{Core::CCharString(name), source});
	if (source != nullptr)
	{
		source->GetItemsChangedEventProvider().AddListener(m_ItemsChangedCommand);
		source->GetCountChangedEventProvider().AddListener(m_CountChangedCommand);
	}
	Recount();
}

void CForEachSkinCollection::RemoveCollection(const DataModel::IConstCollection* source)
{
	if (source == nullptr)
		return;
	bool found = false;
	for (CSource& entry : m_Sources)
	{
		if (entry.m_Source != source)
			continue;
		entry.m_Source = nullptr;
		found = true;
	}
	if (!found)
		return;
	source->GetItemsChangedEventProvider().RemoveListener(&m_ItemsChangedCommand);
	source->GetCountChangedEventProvider().RemoveListener(&m_CountChangedCommand);
	Recount();
}

void CForEachSkinCollection::Disconnect()
{
	CSkinCollectionBase::Disconnect();
	StopFollowing();
}

void CForEachSkinCollection::StopFollowing()
{
	for (const CSource& entry : m_Sources)
	{
		if (entry.m_Source != nullptr)
		{
			entry.m_Source->GetItemsChangedEventProvider().RemoveListener(&m_ItemsChangedCommand);
			entry.m_Source->GetCountChangedEventProvider().RemoveListener(&m_CountChangedCommand);
		}
	}
	m_Sources.clear();
}

void CForEachSkinCollection::DefineItemVariables(Containers::CNamedAttributes& variables, int index) const
{
	for (const CSource& entry : m_Sources)
	{
		const std::string name = std::string(entry.m_Name.GetString()) + "_" + GetItemName();
		variables.SetValue(name.c_str(), IndexedName(entry.m_Name.GetString(), index).c_str());
	}
}

void CForEachSkinCollection::OnSourceCountChanged(int count)
{
	// The source destroys its items after this: the items that refer to them let go first.
	if (GetItemFactory() != nullptr && count < GetCount())
		DisconnectItems(std::max(count, 0), std::min(GetCount(), GetItemFactory()->GetCount()));
}

void CForEachSkinCollection::OnSourceItemsChanged()
{
	Recount();
}

void CForEachSkinCollection::Recount()
{
	bool found = false;
	int count = 0;
	for (const CSource& entry : m_Sources)
	{
		if (entry.m_Source == nullptr)
			continue;
		count = found ? std::min(count, entry.m_Source->GetCount()) : entry.m_Source->GetCount();
		found = true;
	}
	ChangeCount(count > 0 ? count : 0);
}

} // namespace SkinEngine
} // namespace Pellix
