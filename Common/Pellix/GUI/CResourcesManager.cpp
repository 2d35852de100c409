#include "Pellix/GUI/CResourcesManager.h"

#include "Pellix/Graphics/CFontManager.h"

namespace Pellix
{
namespace GUI
{

CResourcesManager::CResourcesManager() = default;

CResourcesManager::~CResourcesManager()
{
	PurgeUnused(true);
}

CResourcesManager& CResourcesManager::GetInstance()
{
	// A function-local static: the language makes its first construction thread-safe.
	static CResourcesManager instance;
	return instance;
}

Graphics::CFontManager& CResourcesManager::GetFontManager()
{
	return Graphics::CFontManager::GetInstance();
}

void CResourcesManager::PurgeUnused(bool all)
{
	m_GraphicResources.Purge(all);
}

} // namespace GUI
} // namespace Pellix
