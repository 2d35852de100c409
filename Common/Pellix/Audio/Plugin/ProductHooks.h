// What the plug-in core asks of the product it is built into: its information, a new editor object,
// the default refresh rate of output data, a new filter, whether a mono configuration is offered and
// which side of 0.5 its filter plays each switch on.
// The product installs its hooks once at load; tests install their own for a while.
#pragma once

namespace Pellix
{
namespace DataModel
{
namespace Objects
{
class IConstProductInfo;
}
} // namespace DataModel
namespace Audio
{
namespace DSP
{
class IFilter;
}

namespace Plugin
{

class IPluginGUI;

// A null entry answers with the fall-back given for the forwarding function below.
struct SProductHooks
{
	const DataModel::Objects::IConstProductInfo* (*getProductInfo)();
	IPluginGUI* (*createPluginGUI)();
	double (*getDefaultRefreshRate)();
	DSP::IFilter* (*createPluginDSP)();
	bool (*supportsMonoConfiguration)();
	// Whether the filter plays its switch parameter `index` (an input of the filter) as on at `value`.
	bool (*isSwitchOn)(int index, float value);
};

// Installs the hooks (not copied: the table outlives its use; null removes them) and returns the
// previous ones. Installing happens while nothing asks, at load or in a test's set-up.
const SProductHooks* SetProductHooks(const SProductHooks* hooks);
const SProductHooks* GetProductHooks();

// The forwarding functions. Without hooks: no product information (the caller falls back to the
// filter's), no editor object, 50 refreshes per second, no filter, no mono configuration.
const DataModel::Objects::IConstProductInfo* GetProductInfo();
// Owned by the caller.
IPluginGUI* CreatePluginGUI();
double GetProductDefaultRefreshRate();
// Owned by the caller.
DSP::IFilter* CreatePluginDSP();
bool ProductSupportsMonoConfiguration();
// Without a hook a switch is on above 0.5.
bool IsProductSwitchOn(int index, float value);

// Installs hooks for the lifetime of a scope and puts the previous ones back.
class CScopedProductHooks
{
public:
	explicit CScopedProductHooks(const SProductHooks* hooks) : m_Previous(SetProductHooks(hooks)) {}
	CScopedProductHooks(const CScopedProductHooks&) = delete;
	CScopedProductHooks& operator=(const CScopedProductHooks&) = delete;
	~CScopedProductHooks() { SetProductHooks(m_Previous); }

private:
	const SProductHooks* m_Previous;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
