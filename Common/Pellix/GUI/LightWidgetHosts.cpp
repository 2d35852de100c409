/*
 * Stores one process-wide maker behind an atomic pointer, so installing it is safe from any
 * thread, and forwards host creation to it.
 */
#include "Pellix/GUI/LightWidgetHosts.h"

#include <atomic>

namespace Pellix
{
namespace GUI
{

namespace
{
std::atomic<ILightWidgetHostMaker*> g_Maker{nullptr};
} // namespace

ILightWidgetHostMaker* SetLightWidgetHostMaker(ILightWidgetHostMaker* maker)
{
	return g_Maker.exchange(maker);
}

ILightWidgetHost* CreateLightWidgetHost(ILightWidget* root, bool owned)
{
	// Loaded once, so the maker that is checked for null is the same one that is called.
	ILightWidgetHostMaker* maker = g_Maker.load();
	return maker != nullptr ? maker->CreateLightWidgetHost(root, owned) : nullptr;
}

} // namespace GUI
} // namespace Pellix
