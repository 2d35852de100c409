// The native widget that hosts a tree of light widgets under one root light widget, as the parts of
// the toolkit that build widget trees without a platform of their own (the skin engine) see it. The
// platform layer makes the hosts: it installs its maker at start-up; until one is installed no host
// can be made. Used on the GUI thread; installing is safe from any thread.
#pragma once

#include "Pellix/GUI/IWidget.h"

namespace Pellix
{
namespace GUI
{

class ILightWidget;

class ILightWidgetHost : public virtual ICreatableWidget
{
public:
	// The root of the hosted tree; the host follows its size and gives it its own.
	virtual ILightWidget* GetRootLightWidget() const = 0;
};

class ILightWidgetHostMaker
{
public:
	// A new host of the root, owned by the caller; with owned set the host deletes the root when it
	// goes. Null when no host could be made (the root is then still the caller's).
	virtual ILightWidgetHost* CreateLightWidgetHost(ILightWidget* root, bool owned) = 0;
	virtual ~ILightWidgetHostMaker() = default;
};

// Installs the maker (not owned; null: none) and returns the one it replaces.
ILightWidgetHostMaker* SetLightWidgetHostMaker(ILightWidgetHostMaker* maker);
// Through the installed maker; null without one.
ILightWidgetHost* CreateLightWidgetHost(ILightWidget* root, bool owned);

} // namespace GUI
} // namespace Pellix
