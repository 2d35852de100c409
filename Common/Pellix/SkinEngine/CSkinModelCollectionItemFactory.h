// The items of a MODEL collection: each item is a skin model of its own, read from the collection's
// recorded content with the item's variables, whose objects are also registered in the parent model.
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
	// The parent model is not owned.
	explicit CSkinModelCollectionItem(ISkinModel& parent);
	// Leaves the parent model, then disconnects and destroys its own model.
	~CSkinModelCollectionItem() override;

	// Removes the item's ids from the parent model, then disconnects the item's objects; a second
	// call does no harm.
	void Disconnect() override;
	CSkinModel& GetModel() { return m_Model; }

private:
	ISkinModel& m_Parent;
	CSkinModel m_Model;
};

class CSkinModelCollectionItemFactory : public ISkinCollectionItemFactory
{
public:
	// Takes the content over; the parent model is not owned; the parser state (its root folder and
	// current file) is copied so that every item resolves file paths as the collection did.
	CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content,
	                                const Serialization::ISerializable& parserState);
	~CSkinModelCollectionItemFactory() override;

	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	void AddItems(int difference) override;
	// Reads the content into a new item; its messages are dropped, a failed item is kept all the same.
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
