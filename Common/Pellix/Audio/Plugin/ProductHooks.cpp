/*
 * Holds one process-wide pointer to a product's table of hook functions and routes each query
 * through it. A query falls back when no table is set or the table's hook is null. The table is
 * read through the pointer, not copied, so it must stay valid while installed. SetProductHooks
 * swaps the pointer atomically and returns the table it replaces.
 */
#include "Pellix/Audio/Plugin/ProductHooks.h"

#include <atomic>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{
// The refresh rate a product that says nothing gets.
const double kFallbackRefreshRate = 50.0;

// Constant-initialised, so a product's start-up registration may run before or after this unit's.
std::atomic<const SProductHooks*> s_Hooks{nullptr};
} // namespace

const SProductHooks* SetProductHooks(const SProductHooks* hooks)
{
	return s_Hooks.exchange(hooks);
}

const SProductHooks* GetProductHooks()
{
	return s_Hooks.load();
}

const DataModel::Objects::IConstProductInfo* GetProductInfo()
{
	// Each query loads the pointer once and uses that copy, so the null check and the call see the
	// same table even if another thread swaps it in between.
	const SProductHooks* hooks = s_Hooks.load();
	return hooks != nullptr && hooks->getProductInfo != nullptr ? hooks->getProductInfo() : nullptr;
}

IPluginGUI* CreatePluginGUI()
{
	const SProductHooks* hooks = s_Hooks.load();
	return hooks != nullptr && hooks->createPluginGUI != nullptr ? hooks->createPluginGUI() : nullptr;
}

double GetProductDefaultRefreshRate()
{
	const SProductHooks* hooks = s_Hooks.load();
	return hooks != nullptr && hooks->getDefaultRefreshRate != nullptr ? hooks->getDefaultRefreshRate()
	                                                                   : kFallbackRefreshRate;
}

DSP::IFilter* CreatePluginDSP()
{
	const SProductHooks* hooks = s_Hooks.load();
	return hooks != nullptr && hooks->createPluginDSP != nullptr ? hooks->createPluginDSP() : nullptr;
}

bool ProductSupportsMonoConfiguration()
{
	const SProductHooks* hooks = s_Hooks.load();
	// Without a table or hook, mono is reported as unsupported.
	return hooks != nullptr && hooks->supportsMonoConfiguration != nullptr &&
	       hooks->supportsMonoConfiguration();
}

bool IsProductSwitchOn(int index, float value)
{
	const SProductHooks* hooks = s_Hooks.load();
	// Without a hook, a switch is on only above one half: 0.5 is off and 0.51 is on, and the index
	// is ignored.
	return hooks != nullptr && hooks->isSwitchOn != nullptr ? hooks->isSwitchOn(index, value) : value > 0.5f;
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
