// Where the knob's mouse and keyboard controls, and the widgets that reuse them, open the fine-edit
// dialog of their parameter control: the small window in which a value is typed exactly. Each control
// holds one opener, the owner of the dialog it opened last. The dialog is a native window: the
// platform layer installs the maker of dialogs, and without one a request opens nothing.
#pragma once

#include "Pellix/Core/C2DRectangle.h"

#include <memory>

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

// A dialog an opener owns; deleting it closes its window and ends its edit gesture.
class IFineEditDialog
{
public:
	virtual ~IFineEditDialog() = default;
};

class IParamFineEditDialogMaker
{
public:
	// A shown dialog over the control, a child of the widget's native window, its top-left corner at
	// the point on the screen; owned by the caller. Null when none could be made.
	virtual IFineEditDialog* OpenParamFineEditDialog(GUI::CLightWidget& widget, Controls::IParamControl& control,
	                                                 const Core::C2DPoint& screenPosition) = 0;
	virtual ~IParamFineEditDialogMaker() = default;
};

// Installs the maker (not owned; null: none) and returns the one it replaces. Safe from any thread.
IParamFineEditDialogMaker* SetParamFineEditDialogMaker(IParamFineEditDialogMaker* maker);

class CParamFineEditDialogOpener
{
public:
	CParamFineEditDialogOpener() = default;
	CParamFineEditDialogOpener(const CParamFineEditDialogOpener&) = delete;
	CParamFineEditDialogOpener& operator=(const CParamFineEditDialogOpener&) = delete;
	// Deletes the dialog it opened last.
	~CParamFineEditDialogOpener();

	// Deletes the dialog opened before, then opens one through the installed maker.
	void Open(GUI::CLightWidget& widget, Controls::IParamControl& control, const Core::C2DPoint& screenPosition);
	// The dialog opened last, shown or closed; null before the first.
	IFineEditDialog* GetDialog() const { return m_Dialog.get(); }

private:
	std::unique_ptr<IFineEditDialog> m_Dialog;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
