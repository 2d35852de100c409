// The items of a SKIN collection: each item reads the collection's recorded content with a short-lived
// elements handler of its own into a skin UI of its own, continuing the enclosing skin's layout and
// stacking where the collection stands (the first item) or where the previous item ended.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/SkinEngine/CGUISkinData.h"
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"
#include "Pellix/SkinEngine/IParsedTemplate.h"
#include "Pellix/SkinEngine/ISkinCollectionItemFactory.h"
#include "Pellix/SkinEngine/ISkinWidgetOpenList.h"

#include <memory>
#include <vector>

namespace Pellix
{
namespace GUI
{
class CResourcesManager;
}

namespace SkinEngine
{

// One item: its skin UI, a capture source of the items' skin UI while it lives, whose model objects
// are registered in the items' skin model.
class CSkinUICollectionItem : public ISkinCollectionItem
{
public:
	// A counted item takes one place of the process's live collection items until it is destroyed.
	CSkinUICollectionItem(ISkinUI& parent, bool counted);
	CSkinUICollectionItem(const CSkinUICollectionItem&) = delete;
	CSkinUICollectionItem& operator=(const CSkinUICollectionItem&) = delete;
	// Leaves the parent (its gestures still open end there), then disconnects and releases its UI.
	~CSkinUICollectionItem() override;

	// Unbinds the item's objects from the parent model and disconnects its UI; a second call does no
	// harm.
	void Disconnect() override;
	CGUISkinData& GetSkinUI() { return m_SkinUI; }

private:
	ISkinUI& m_Parent;
	CGUISkinData m_SkinUI;
	bool m_Counted;
	bool m_Disconnected;
};

class CSkinUICollectionItemFactory : public ISkinCollectionItemFactory, public ISkinWidgetOpenListUser
{
public:
	// The items' skin UI and the resources are not owned; the content is taken over; the state is
	// where the first item starts; the parser state (root folder and current file) is copied so that
	// every item resolves file paths as the collection did. The
	// collection's id names items in messages.
	CSkinUICollectionItemFactory(ISkinUI& skinUI, IParsedTemplate* content, GUI::CResourcesManager& resources,
	                             const CSkinUIElementsHandler::CHandlerState& state,
	                             const Serialization::ISerializable& parserState,
	                             const char* collectionId = nullptr);
	CSkinUICollectionItemFactory(const CSkinUICollectionItemFactory&) = delete;
	CSkinUICollectionItemFactory& operator=(const CSkinUICollectionItemFactory&) = delete;
	~CSkinUICollectionItemFactory() override;

	// Null: each item opens its own widgets.
	void SetWidgetOpenList(ISkinWidgetOpenList* list) override { m_OpenList = list; }

	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	// A change of count switches the layout of the enclosing cell off until RemoveItems, which puts
	// back what it was.
	void AddItems(int difference) override;
	// Builds the item; its errors go to the report of the change (one report for all the items built
	// between AddItems and RemoveItems). Beyond the live-item limit or
	// the element budget the item is left empty, with an error in the items' skin model log.
	void CreateItem(int index, const Containers::IConstNamedAttributes& variables) override;
	void DestroyItem(int index) override;
	ISkinCollectionItem* GetItem(int index) override;
	// Shows the report of the change when this collection opened it.
	void RemoveItems(int difference) override;

private:
	void RestoreLayout();
	void CloseReport();

	ISkinUI& m_SkinUI;
	std::unique_ptr<IParsedTemplate> m_Content;
	GUI::CResourcesManager& m_Resources;
	Serialization::CMemDataObject m_ParserState;
	ISkinWidgetOpenList* m_OpenList;
	// Item i starts from state i.
	std::vector<CSkinUIElementsHandler::CHandlerState> m_States;
	std::vector<std::unique_ptr<CSkinUICollectionItem>> m_Items;
	Layout::IGroupLayoutCell* m_LayoutCell;
	bool m_LayoutSaved;
	bool m_LayoutWasEnabled;
	// Names items in messages.
	Core::CCharString m_CollectionId;
	// This collection's change opened the report of item errors.
	bool m_ReportOpened = false;
};

} // namespace SkinEngine
} // namespace Pellix
