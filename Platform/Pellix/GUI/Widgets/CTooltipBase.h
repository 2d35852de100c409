// The native tooltip of a widget or a light widget. It is created in its parent like any child and
// registers a tooltip area over the parent's part of its native view. The text is not handed over in
// advance: when the system is about to show the tooltip it asks the tooltip's owner object, which
// answers with the text source's current text only when the point is over the widget (a light
// widget's own hit test decides), so the text is always current and see-through parts show none.
// Colours, delays and show-on-click are accepted and ignored: the system draws and times tooltips.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/GUI/ISystemObject.h"
#include "Pellix/Graphics/CColor.h"
#include "StandIn/AppKit/AppKit.h"

#include <memory>

namespace Pellix
{
namespace Graphics
{
class IFont;
} // namespace Graphics

namespace GUI
{
class ILightWidget;
class IWidget;
class IWindow;

namespace Widgets
{

class CTooltipBase : public virtual IChildCreate
{
public:
	// The text source must outlive the tooltip. The balloon style has no effect here.
	CTooltipBase(Core::TIConstValue<const char*>* text, bool balloonStyle);
	// Detaches (the attached widget must still be alive) and lets the owner go.
	~CTooltipBase() override;
	CTooltipBase(const CTooltipBase&) = delete;
	CTooltipBase& operator=(const CTooltipBase&) = delete;

	// IChildCreate: each attach first detaches from what the tooltip was attached to.
	// Over the light widget's visible part of its host's view; false without a host, but a later
	// size change of the light widget registers the area once the host exists.
	bool CreateInLightWidget(ILightWidget* light) override;
	// Over the whole widget; always true.
	bool Create(IWidget* widget) override;
	// Over the window's content widget; false when it has none.
	bool CreateInWindow(IWindow* window) override;

	// Removes the registered area and stops listening to the attached widget's size.
	void RemoveTooltip();
	// Kept as a copy; not used for drawing here.
	void SetFont(const Graphics::IFont& font);
	// The copy last set; null before.
	const Graphics::IFont* GetFont() const { return m_Font.get(); }
	// What the tooltip was last attached to (null: nothing of that kind).
	ILightWidget* GetAttachedLightWidget() const { return m_Light; }
	IWidget* GetAttachedWidget() const { return m_Widget; }
	Graphics::CColor GetBackgroundColor() const { return Graphics::CColor(); }
	Graphics::CColor GetTextColor() const { return Graphics::CColor(); }
	void SetBackgroundColor(const Graphics::CColor&) {}
	void SetTextColor(const Graphics::CColor&) {}
	void SetDelay(int) {}
	void SetShowTime(int) {}
	void SetShowOnClick(bool) {}

	// The text is read each time the tooltip is about to show: nothing to do.
	void OnTextChanged() {}
	// The area follows the attached widget's new size.
	void OnSizeChanged();
	// The owner's answer for a point of the view (Cocoa coordinates): an autoreleased string of the
	// current text when the point is over the widget, else nil.
	id GetTooltipText(id view, const NSPoint& point) const;

protected:
	Core::TIConstValue<const char*>* GetTextSource() const { return m_Text; }
	// For a tooltip that holds its own text, made after this base: the source to read from now on
	// (null: none), listened to instead of the previous one.
	void SetTextSource(Core::TIConstValue<const char*>* text);

private:
	// Registers the area over the attached widget's current extent; the tag stays -1 without a view.
	void RegisterArea();
	// Removes the registered area from the view it was added to; the tag becomes -1.
	void RemoveArea();
	id GetAttachedView() const;

	Core::TIConstValue<const char*>* m_Text;
	std::unique_ptr<Graphics::IFont> m_Font;
	IWidget* m_Widget = nullptr;
	ILightWidget* m_Light = nullptr;
	Core::TCommand<CTooltipBase> m_TextListener;
	Core::TCommand<CTooltipBase> m_SizeListener;
	// -1: no area registered.
	NSToolTipTag m_Tag = -1;
	id m_Owner = nullptr;
};

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
