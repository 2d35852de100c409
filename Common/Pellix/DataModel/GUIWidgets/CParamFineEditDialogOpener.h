// Where the knob's mouse and keyboard controls, and the widgets that reuse them, open the fine-edit
// dialog of their parameter control: the small window in which a value is typed exactly. Each control
// holds one opener, the owner of the dialog it opened last.
#pragma once

#include "Pellix/Core/C2DRectangle.h"

namespace Pellix
{
namespace GUI
{
class CLightWidget;
}

namespace DataModel
{
namespace Controls
{
class IParamControl;
}

namespace GUIWidgets
{

class CParamFineEditDialogOpener
{
public:
	CParamFineEditDialogOpener() = default;
	CParamFineEditDialogOpener(const CParamFineEditDialogOpener&) = delete;
	CParamFineEditDialogOpener& operator=(const CParamFineEditDialogOpener&) = delete;

	// A dialog over the control, a child of the widget's native window, its top-left corner at the
	// point on the screen, in place of the one opened before. The dialog is a native window that this
	// library cannot make: until a platform provides it, a request opens nothing.
	void Open(GUI::CLightWidget& widget, Controls::IParamControl& control,
	          const Core::C2DPoint& screenPosition);
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
