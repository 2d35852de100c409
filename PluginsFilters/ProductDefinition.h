// The product definition: what the plug-in core asks of the product when an instance opens (its
// information, editor object, output refresh rate and filter) and which channel layouts it offers.
// The library installs these as the plug-in core's product hooks when it loads.
#pragma once

namespace Pellix
{
namespace Audio
{
namespace DSP
{
class IFilter;
}
namespace Plugin
{
class IPluginGUI;
}
} // namespace Audio
namespace DataModel
{
namespace Objects
{
class IConstProductInfo;
}
} // namespace DataModel
} // namespace Pellix

namespace PluginsFilters
{

// The same object at every call, owned by the library.
const Pellix::DataModel::Objects::IConstProductInfo* GetProductInfo();
// Whether one input and one output are offered besides the filter's own layout.
bool ProductSupportsMonoConfiguration();
// Output refreshes per second.
double GetProductDefaultRefreshRate();
// A new editor object, owned by the caller.
Pellix::Audio::Plugin::IPluginGUI* CreatePluginGUI();
// A new filter, owned by the caller.
Pellix::Audio::DSP::IFilter* CreatePluginDSP();

} // namespace PluginsFilters
