// Kept by a light-widget host: which light widget has the keyboard focus and which holds the mouse
// capture. It refers to widgets of its tree without owning them, so every widget that leaves the tree
// tells it.
#pragma once

namespace Pellix
{
namespace GUI
{

class ILightWidget;

class IInputManager
{
public:
	// Null: nobody. Returns the previous focus.
	virtual ILightWidget* SetFocus(ILightWidget* widget) = 0;
	virtual ILightWidget* GetFocus() const = 0;
	// Null releases. Returns the previous capture.
	virtual ILightWidget* SetCapture(ILightWidget* widget) = 0;
	virtual ILightWidget* GetCapture() const = 0;
	// Whether the widget is the capture; IsCapturing (null) is true when nothing is captured.
	virtual bool IsCapturing(const ILightWidget* widget) const = 0;
	// The widget leaves the tree with everything below it (taken out, moved elsewhere or destroyed):
	// whichever of them is the focus, the capture or the widget under the pointer is forgotten, and
	// nobody is told, since the widget may be half-destroyed. It is only compared, never called.
	virtual void ForgetWidget(const ILightWidget& widget) = 0;
	virtual ~IInputManager() = default;
};

} // namespace GUI
} // namespace Pellix
