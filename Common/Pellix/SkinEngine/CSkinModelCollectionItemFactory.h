// The items of the collections of a MODEL document: each item is a skin model of its own, filled by
// replaying the collection's recorded content with the item's variables, whose objects are also
// registered by id in the parent model for as long as the item lives.
#pragma once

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
	// The parent model is not owned and must outlive the item. A counted item takes one place of the
	// live items that the factories read content into.
	CSkinModelCollectionItem(ISkinModel& parent, bool counted);
	CSkinModelCollectionItem(const CSkinModelCollectionItem&) = delete;
	CSkinModelCollectionItem& operator=(const CSkinModelCollectionItem&) = delete;
	// Leaves the parent model first, then destroys its own.
	~CSkinModelCollectionItem() override;

	// Removes the item's ids from the parent model, then disconnects the item's objects; harmless twice.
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
	// The parent model is not owned; the content is taken over; the parser's public state (its root
	// folder and current file) is copied so that paths inside the items resolve as in the document.
	CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content,
	                                const Serialization::ISerialize& parserState);
	CSkinModelCollectionItemFactory(const CSkinModelCollectionItemFactory&) = delete;
	CSkinModelCollectionItemFactory& operator=(const CSkinModelCollectionItemFactory&) = delete;
	~CSkinModelCollectionItemFactory() override;

	// Collections nest, and their counts multiply: the items whose content is read are limited for
	// the whole process. An item beyond the limit is created and counted, but empty. Returns the
	// previous limit.
	static int SetMaxLiveItems(int count);
	static int GetLiveItems();

	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	void AddItems(int difference) override;
	// Reads the recorded content into a new item; the item is stored even when its reading failed,
	// and the messages of the reading are dropped.
	void CreateItem(int index, const Containers::IConstNamedAttributes& variables) override;
	void DestroyItem(int index) override;
	ISkinCollectionItem* GetItem(int index) override;
	void RemoveItems(int difference) override;

private:
	std::vector<std::unique_ptr<CSkinModelCollectionItem>> m_Items;
	ISkinModel& m_Parent;
	std::unique_ptr<IParsedTemplate> m_Content;
	Serialization::CMemDataObject m_ParserState;
};

} // namespace SkinEngine
} // namespace Pellix
