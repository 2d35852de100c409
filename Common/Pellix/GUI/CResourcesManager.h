// The process-wide owner of the toolkit's shared graphic resources: the skin engine takes the images of
// skins from it, and skin windows purge what no widget holds any more. Exists from its first use to
// process exit.
//
// Still to join this class: the image cache (CGraphicResourcesManager, owned by value: built by the
// constructor, purged with all entries by the destructor, reached by PurgeUnused) and GetFontManager
// (the process-wide CFontManager). Neither exists in the toolkit yet.
#pragma once

namespace Pellix
{
namespace GUI
{

class CResourcesManager
{
public:
	CResourcesManager(const CResourcesManager&) = delete;
	CResourcesManager& operator=(const CResourcesManager&) = delete;
	virtual ~CResourcesManager();

	// Made at the first call, also when several threads make that call at once; destroyed at exit.
	// Its other operations are for the GUI thread.
	static CResourcesManager& GetInstance();

private:
	CResourcesManager();
};

} // namespace GUI
} // namespace Pellix
