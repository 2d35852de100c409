// The items of a MODEL collection: each item is a skin model of its own, read from the collection's
// recorded content with the item's variables, whose objects are also registered in the parent model.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/IParsedTemplate.h"
#include "Pellix/SkinEngine/ISkinCollectionItemFactory.h"

#include <memory>
#include <vector>

namespace Pellix
{
namespace SkinEngine
{

class CSkinModelCollectionItem : public ISkinCollectionItem
{
public:
	// The parent model is not owned. A counted item takes one place of the live items that the
	// factories read content into, until it is destroyed.
	CSkinModelCollectionItem(ISkinModel& parent, bool counted);
	CSkinModelCollectionItem(const CSkinModelCollectionItem&) = delete;
	CSkinModelCollectionItem& operator=(const CSkinModelCollectionItem&) = delete;
	// Leaves the parent model, then disconnects and destroys its own model.
	~CSkinModelCollectionItem() override;

	// Removes the item's ids from the parent model, then disconnects the item's objects; a second
	// call does no harm.
	void Disconnect() override;
	CSkinModel& GetModel() { return m_Model; }

private:
	ISkinModel& m_Parent;
	CSkinModel m_Model;
	bool m_Counted;
};

class CSkinModelCollectionItemFactory : public ISkinCollectionItemFactory
{
public:
	// Takes the content over; the parent model is not owned; the parser state (its root folder and
	// current file) is copied so that every item resolves file paths as the collection did. The
	// collection's id names items in messages.
	CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content,
	                                const Serialization::ISerializable& parserState,
	                                const char* collectionId = nullptr);
	CSkinModelCollectionItemFactory(const CSkinModelCollectionItemFactory&) = delete;
	CSkinModelCollectionItemFactory& operator=(const CSkinModelCollectionItemFactory&) = delete;
	~CSkinModelCollectionItemFactory() override;

	// Besides the bounds of one change, the items whose content is read are limited for the whole
	// process: many collections, or counts changed again and again, cannot pile items up without
	// bound. An item beyond the limit is created and counted by its collection, but empty. Returns
	// the previous limit.
	static int SetMaxLiveItems(int count);
	static int GetLiveItems();
	// The items of other factories (the skin UI's) count against the same limit: true, with the
	// place taken, while there is room; ReleaseLiveItem gives a taken place back.
	static bool TakeLiveItem();
	static void ReleaseLiveItem();

	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	void AddItems(int difference) override;
	// Reads the content into a new item; its messages are dropped, a failed item is kept all the same.
	// The read counts against the thread's current element budget (a budget of its own when none is
	// current). An item whose read exhausts the budget is replaced by an empty one, with an error in
	// the parent model's log; once the budget is exhausted, items are left empty.
	void CreateItem(int index, const Containers::IConstNamedAttributes& variables) override;
	void DestroyItem(int index) override;
	ISkinCollectionItem* GetItem(int index) override;
	void RemoveItems(int difference) override;

private:
	std::vector<std::unique_ptr<CSkinModelCollectionItem>> m_Items;
	ISkinModel& m_Parent;
	std::unique_ptr<IParsedTemplate> m_Content;
	Serialization::CMemDataObject m_ParserState;
	Core::CCharString m_CollectionId;
};

} // namespace SkinEngine
} // namespace Pellix
