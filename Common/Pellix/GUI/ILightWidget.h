// A windowless widget drawn by its parent: the tree of light widgets, its host, the painter that gives
// the widget its look and size, its input targets, its state and the buffering of its drawing.
#pragma once

#include "Pellix/Containers/IIterator.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/GUI/IWidgetBase.h"

namespace Pellix
{
namespace Graphics
{
class I2DGraphics;
}

namespace GUI
{

class IInputManager;
class IKeyboardTarget;
class IMouseTarget;
class IWidget;

class ILightWidget : public virtual IWidgetBase
{
public:
	// The native widget that draws the tree; asked of the parent when there is one.
	virtual IWidget* GetHostWidget() const = 0;
	// The host's input manager; asked of the parent when there is one.
	virtual IInputManager* GetInputManager() const = 0;
	// Makes this widget the root of a host's tree.
	virtual void AttachToHost(IWidget* host, IInputManager* manager) = 0;
	// Null for a root.
	virtual ILightWidget* GetParent() const = 0;
	// Moves the widget into another parent (null: none). AddChild and SetParent keep each other
	// consistent: afterwards the child names the parent and the parent lists the child once.
	virtual void SetParent(ILightWidget* parent, bool owned) = 0;
	// Appends on top of the stacking order; an owned child is deleted by its parent.
	virtual void AddChild(ILightWidget* child, bool owned) = 0;
	// Removes without deleting; returns whether the parent owned the child (false when it was none).
	virtual bool RemoveChild(ILightWidget* child) = 0;
	// Removes every child, deleting the owned ones.
	virtual void RemoveAllChildren() = 0;
	// From bottom to top; the caller deletes the iterator.
	virtual Containers::I2WaysIterator<ILightWidget>* CreateChildIterator() = 0;
	// The painter that gives the widget its look and its size.
	virtual Graphics::I2DGraphics* GetGraphics() = 0;
	virtual const Graphics::I2DGraphics* GetGraphics() const = 0;
	// The painter of the whole subtree: own painter, then the visible children.
	virtual Graphics::I2DGraphics* GetTreeGraphics() = 0;
	virtual IKeyboardTarget* GetKeyboardTarget() = 0;
	virtual IMouseTarget* GetMouseTarget() = 0;
	virtual const Core::TIConstValue<EWidgetState>& GetWidgetState() const = 0;
	// Keep a cached bitmap of the subtree's drawing.
	virtual void SetBuffered(bool buffered) = 0;
	virtual bool IsBuffered() const = 0;
};

} // namespace GUI
} // namespace Pellix
