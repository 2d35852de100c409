// A push button as the default-button manager of a window sees it: a widget that can be marked as the
// button the Return key presses, and clicked by the program.
#pragma once

#include "Pellix/GUI/IWidget.h"

namespace Pellix
{
namespace GUI
{

class IButton : public virtual IWidget
{
public:
	// Make this button its window's default button (true) or stop being it (false).
	virtual void SetDefault(bool isDefault) = 0;
	// As if the user had clicked it.
	virtual void Click() = 0;
};

} // namespace GUI
} // namespace Pellix
