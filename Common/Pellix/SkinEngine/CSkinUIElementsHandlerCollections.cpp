// COLLECTION and FOREACH in a skin: the model factory keeps the collection and records the element's
// content; the end handler hands the content to an item factory that builds it once per item, where
// the element stands.
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/Layout/CLayoutOptions.h"
#include "Pellix/Layout/CPlaceMarkerCell.h"
#include "Pellix/SkinEngine/CSkinCollection.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/CSkinUICollectionItemFactory.h"

#include <memory>

namespace Pellix
{
namespace SkinEngine
{

bool CSkinUIElementsHandler::BeginCollection(const IAttributes& attributes)
{
	return m_ModelFactory.BeginCollection(attributes);
}

bool CSkinUIElementsHandler::BeginForeach(const IAttributes& attributes)
{
	return m_ModelFactory.BeginForEach(attributes);
}

CSkinUICollectionItemFactory* CSkinUIElementsHandler::MakeItemFactory(const char* collectionId)
{
	std::unique_ptr<IParsedTemplate> recorded(m_Parser.EndContentRecording(nullptr));
	if (recorded == nullptr)
		return nullptr;
	ISkinUI& itemsSkinUI = m_ParentSkinUI != nullptr ? *m_ParentSkinUI : m_SkinUI;
	InsertItemsMarker();
	CHandlerState state(m_Resources.GetFontManager());
	CaptureHandlerState(state);
	CSkinUICollectionItemFactory* factory = new CSkinUICollectionItemFactory(
	    itemsSkinUI, recorded.release(), m_Resources, state, m_Parser.GetPublicState(), collectionId);
	factory->SetWidgetOpenList(m_OpenList);
	return factory;
}

void CSkinUIElementsHandler::InsertItemsMarker()
{
	Layout::IGroupLayoutCell* parent = GetCurrentCell();
	if (parent == nullptr)
		return;
	// Items are built after the whole element list of their cell was read: each collection's first
	// item goes after a marker of its own, so that a collection right after another one does not put
	// its items before the other's. The marker takes no room, no spacing and no table column.
	std::unique_ptr<Layout::CPlaceMarkerCell> marker(new Layout::CPlaceMarkerCell());
	if (parent->AddCell(marker.get(), Layout::CLayoutOptions(), 1) == nullptr)
		return;
	Layout::CPlaceMarkerCell* inserted = marker.release();
	// In an item's base cell the marker leaves with the item, as the item's own cells do.
	if (parent == m_BaseState.m_Cell)
		m_SkinUI.AddLayoutCell(inserted);
}

bool CSkinUIElementsHandler::EndCollection()
{
	const CSkinCollection* pending = m_ModelFactory.GetPendingCollection();
	CSkinUICollectionItemFactory* factory = MakeItemFactory(pending != nullptr ? pending->GetId() : nullptr);
	if (factory == nullptr)
		return true;
	// Without a pending collection the factory is deleted at once: only one that was taken is kept.
	bool taken = false;
	const bool ok = m_ModelFactory.SetCollectionItemFactory(factory, &taken);
	if (taken)
		AddItemFactory(factory);
	return ok;
}

bool CSkinUIElementsHandler::EndForeach()
{
	const CForEachSkinCollection* pending = m_ModelFactory.GetPendingForEach();
	CSkinUICollectionItemFactory* factory = MakeItemFactory(pending != nullptr ? pending->GetId() : nullptr);
	if (factory == nullptr)
		return true;
	bool taken = false;
	const bool ok = m_ModelFactory.SetForEachItemFactory(factory, &taken);
	if (taken)
		AddItemFactory(factory);
	return ok;
}

} // namespace SkinEngine
} // namespace Pellix
