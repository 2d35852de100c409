// Native widgets (over a platform view) and top-level windows as the rest of the system sees them.
#pragma once

#include "Pellix/Containers/IIterator.h"
#include "Pellix/GUI/ISystemObject.h"
#include "Pellix/GUI/IWidgetBase.h"

namespace Pellix
{
namespace GUI
{

class CDefaultButtonManager;

class IWidget : public virtual IWidgetBase, public virtual ISystemObject
{
public:
	// Null before creation.
	virtual NativeViewHandle GetNativeHandle() const = 0;
	// No effect in this system.
	virtual void AdjustParentSize(const Core::C2DPoint& size) = 0;
	// The widget of the parent native view.
	virtual IWidget* GetParentWidget() const = 0;
	// Moves the child's native view into this widget's view.
	virtual void AddChildWidget(IWidget* child) = 0;
	// Over the native child views; the caller deletes it.
	virtual Containers::IIterator<IWidget>* CreateChildIterator() = 0;
	// Stacks this widget's view just above the sibling's.
	virtual void PlaceAbove(IWidget* sibling) = 0;
	// Whether the view takes part in the keyboard focus loop.
	virtual bool IsTabStop() const = 0;
	virtual void SetTabStop(bool tabStop) = 0;
	virtual Core::C2DPoint GetPositionInParent() const = 0;
	// Top-left of the view on the screen.
	virtual Core::C2DPoint GetScreenPosition() const = 0;
	virtual void SetBufferingMode(int mode) = 0;
	virtual void SetAsyncRefresh(bool async) = 0;
};

// A widget that creates its own native view.
class ICreatableWidget : public virtual IWidget, public virtual IChildCreate
{
};

class IWindow : public virtual IObject, public virtual ISystemObject
{
public:
	// Null before creation.
	virtual NativeWindowHandle GetNativeHandle() const = 0;
	// Brings the window above all others.
	virtual void ShowTopmost() = 0;
	// UTF-8.
	virtual void SetTitle(const char* title) = 0;
	// Valid until the next title call.
	virtual const char* GetTitle() const = 0;
	// The widget that fills the window.
	virtual IWidget* GetContentWidget() const = 0;
	// Ownership 1: the window deletes the widget.
	virtual void SetContentWidget(IWidget* widget, int ownership) = 0;
	virtual CDefaultButtonManager* GetDefaultButtonManager() = 0;
	// Non-zero: the window closes on Escape.
	virtual void SetWindowOption(int option) = 0;
};

class ICreatableWindow : public virtual IWindow, public virtual IChildCreate
{
};

} // namespace GUI
} // namespace Pellix
