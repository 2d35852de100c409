/*
 * Defines the product's entry points: its information, its editor, its refresh rate, its filter
 * and its mono support. g_Hooks bundles them with the switch test. A load-time installer object
 * passes the bundle to the plug-in core. Each factory returns a new object that the caller owns,
 * while the information is one static object.
 */
#include "PluginsFilters/ProductDefinition.h"

#include "Pellix/Audio/DSP/ProductCopyright.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/Audio/Plugin/ProductHooks.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"
#include "PluginsFilters/CRuvoziviBandora.h"

namespace PluginsFilters
{

namespace
{
// Built when the library loads, before any instance exists.
const Pellix::DataModel::Objects::CProductInfo g_ProductInfo("Norvane's Rurideza Bandora", "3.52",
                                                             Pellix::Audio::DSP::GetProductCopyright(),
                                                             "https://norvane.example/rurideza-bandora");

// Aggregate initialization: the entries must follow the field order of SProductHooks.
const Pellix::Audio::Plugin::SProductHooks g_Hooks = {&GetProductInfo,
                                                      &CreatePluginGUI,
                                                      &GetProductDefaultRefreshRate,
                                                      &CreatePluginDSP,
                                                      &ProductSupportsMonoConfiguration,
                                                      &CRuvoziviBandora::IsSwitchOn};

// The plug-in core finds the product through its hooks from the moment the library is loaded.
struct CHooksInstaller
{
	// g_ProductInfo and g_Hooks are defined earlier in this file, so they are initialized before
	// this runs.
	CHooksInstaller() { Pellix::Audio::Plugin::SetProductHooks(&g_Hooks); }
} g_HooksInstaller;
} // namespace

const Pellix::DataModel::Objects::IConstProductInfo* GetProductInfo()
{
	return &g_ProductInfo;
}

bool ProductSupportsMonoConfiguration()
{
	// Only the filter's own channel layout is offered.
	return false;
}

double GetProductDefaultRefreshRate()
{
	// 50 per second, one refresh every 20 ms.
	return 50.0;
}

Pellix::Audio::Plugin::IPluginGUI* CreatePluginGUI()
{
	return new Pellix::Audio::Plugin::CAudioPluginSkinGUI();
}

Pellix::Audio::DSP::IFilter* CreatePluginDSP()
{
	// The filter is the mid/side equalizer.
	return new CRuvoziviBandora();
}

} // namespace PluginsFilters
