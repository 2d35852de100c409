// COLLECTION and FOREACH in a skin: the model factory keeps the collection and records the element's
// content; the end handler hands the content to an item factory that builds it once per item, where
// the element stands.
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/GUI/CResourcesManager.h"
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
	CHandlerState state(m_Resources.GetFontManager());
	CaptureHandlerState(state);
	CSkinUICollectionItemFactory* factory = new CSkinUICollectionItemFactory(
	    itemsSkinUI, recorded.release(), m_Resources, state, m_Parser.GetPublicState(), collectionId);
	factory->SetWidgetOpenList(m_OpenList);
	return factory;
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
