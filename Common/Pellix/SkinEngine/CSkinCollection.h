// Skin collections: a piece of a skin or model repeated a variable number of times. The count of a
// COLLECTION is set from outside, that of a FOREACH follows the smallest of its source collections;
// the items themselves come from an item factory, each with its own variables.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TArgEventProvider.h"
#include "Pellix/DataModel/ICollection.h"
#include "Pellix/SkinEngine/ISkinCollectionItemFactory.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Pellix
{
namespace Containers
{
class CNamedAttributes;
}

namespace SkinEngine
{

class CSkinCollectionBase : public virtual DataModel::IConstCollection
{
public:
	// Counts come from skins, model parameters and saved states: none goes above this many items.
	static constexpr int kMaxCount = 4096;

	// Null gives the empty id.
	explicit CSkinCollectionBase(const char* id);
	CSkinCollectionBase(const CSkinCollectionBase&) = delete;
	CSkinCollectionBase& operator=(const CSkinCollectionBase&) = delete;
	// Takes the count to 0 (every item disconnected, then destroyed), then deletes the factory.
	~CSkinCollectionBase() override;

	const char* GetId() const { return m_Id.GetString(); }
	const char* GetItemName() const { return m_ItemName.GetString(); }
	// Null gives the empty name; items created later use it.
	void SetItemName(const char* name);
	// Takes the factory over and builds the items of the current count. A second factory replaces
	// (and deletes) the first after its items are gone.
	void SetItemFactory(ISkinCollectionItemFactory* factory);
	ISkinCollectionItemFactory* GetItemFactory() const { return m_Factory.get(); }

	int GetCount() const override { return m_Count; }
	Core::TIArgEventProvider<int>& GetCountChangedEventProvider() const override { return m_CountChanged; }
	Core::IEventProvider& GetItemsChangedEventProvider() const override { return m_ItemsChanged; }
	// Disconnects every item in index order; destroys none.
	void Disconnect() override;
	// Adds the variables of an item of its own kind; the base adds none.
	virtual void DefineItemVariables(Containers::CNamedAttributes& variables, int index) const;

protected:
	// Stores the count (negative as 0, at most kMaxCount) and brings the items to it.
	void ChangeCount(int count);
	void DisconnectItems(int from, int to);

private:
	void UpdateItems();
	void UpdateItemsOnce();

	int m_Count;
	Core::CCharString m_Id;
	Core::CCharString m_ItemName;
	std::unique_ptr<ISkinCollectionItemFactory> m_Factory;
	mutable Core::TArgEventProvider<int> m_CountChanged;
	mutable Core::CEventProvider m_ItemsChanged;
	// A count changed by a listener while items are built or destroyed is applied after that change.
	bool m_Updating;
	bool m_UpdateAgain;
};

// A COLLECTION: the count is set from outside.
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection
{
public:
	explicit CSkinCollection(const char* id) : CSkinCollectionBase(id), m_MinCount(0), m_MaxCount(kMaxCount)
	{
	}

	// A negative count is taken as 0 and one above the element's "max_count" as that maximum; the
	// same count does nothing.
	void SetCount(int count) override { ChangeCount(std::min(count, m_MaxCount)); }

	// The range of the element's "min_count" and "max_count": counts from a saved state are held in
	// it; other writes (the count parameter) are held only below the maximum.
	void SetCountRange(int minCount, int maxCount);
	int LimitCount(int count) const;

	int GetCount() const override { return CSkinCollectionBase::GetCount(); }
	Core::TIArgEventProvider<int>& GetCountChangedEventProvider() const override
	{
		return CSkinCollectionBase::GetCountChangedEventProvider();
	}
	Core::IEventProvider& GetItemsChangedEventProvider() const override
	{
		return CSkinCollectionBase::GetItemsChangedEventProvider();
	}
	void Disconnect() override { CSkinCollectionBase::Disconnect(); }

private:
	int m_MinCount;
	int m_MaxCount;
};

// A FOREACH: one item per index that all its sources have.
class CForEachSkinCollection : public CSkinCollectionBase
{
public:
	explicit CForEachSkinCollection(const char* id);
	// Stops following the sources first.
	~CForEachSkinCollection() override;

	// Follows the source (not owned) under the name; a null source is listed but never counted.
	void AddCollection(const char* name, const DataModel::IConstCollection& source);
	void AddCollection(const char* name, const DataModel::IConstCollection* source);
	// Stops following a source that is going; its entry stays, without source, and the count follows
	// the other sources.
	void RemoveCollection(const DataModel::IConstCollection* source);

	// Disconnects the items, then stops following the sources and forgets them; the count stays.
	void Disconnect() override;
	// Adds name + "_" + item variable name = name + "[" + index + "]" per source, in list order.
	void DefineItemVariables(Containers::CNamedAttributes& variables, int index) const override;

private:
	struct CSource
	{
		Core::CCharString m_Name;
		const DataModel::IConstCollection* m_Source;
	};

	void OnSourceCountChanged(int count);
	void OnSourceItemsChanged();
	void Recount();
	void StopFollowing();

	std::vector<CSource> m_Sources;
	Core::TArgCommand<CForEachSkinCollection, int> m_CountChangedCommand;
	Core::TCommand<CForEachSkinCollection> m_ItemsChangedCommand;
};

} // namespace SkinEngine
} // namespace Pellix
