// The process-wide owner of the toolkit's shared graphic resources: the skin engine takes the images of
// skins from its image cache, and skin windows purge what no widget holds any more. Exists from its
// first use to process exit.
#pragma once

#include "Pellix/Graphics/CGraphicResourcesManager.h"

namespace Pellix
{
namespace Graphics
{
class CFontManager;
}

namespace GUI
{

class CResourcesManager
{
public:
	CResourcesManager(const CResourcesManager&) = delete;
	CResourcesManager& operator=(const CResourcesManager&) = delete;
	// Purges every cached object.
	virtual ~CResourcesManager();

	// Made at the first call, also when several threads make that call at once; destroyed at exit.
	static CResourcesManager& GetInstance();

	Graphics::CGraphicResourcesManager& GetGraphicResourcesManager() { return m_GraphicResources; }
	// The process-wide font manager.
	Graphics::CFontManager& GetFontManager();
	// all: drops every cached image, mask and remembered failure; otherwise only the objects nobody
	// else holds.
	void PurgeUnused(bool all);

private:
	CResourcesManager();

	Graphics::CGraphicResourcesManager m_GraphicResources;
};

} // namespace GUI
} // namespace Pellix
