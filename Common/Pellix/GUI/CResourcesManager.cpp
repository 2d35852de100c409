#include "Pellix/GUI/CResourcesManager.h"

namespace Pellix
{
namespace GUI
{

CResourcesManager::CResourcesManager() = default;

CResourcesManager::~CResourcesManager() = default;

CResourcesManager& CResourcesManager::GetInstance()
{
	// A function-local static: the language makes its first construction thread-safe.
	static CResourcesManager instance;
	return instance;
}

} // namespace GUI
} // namespace Pellix
