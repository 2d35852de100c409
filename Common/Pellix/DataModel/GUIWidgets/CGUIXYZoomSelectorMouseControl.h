// The mouse side of the XY zoom selector: besides following the pointer as the XY pad does, a left
// drag draws a rubber band whose part of the view becomes the whole view on release (new zoom factors
// and offsets written to the four zoom parameters), and Option-click or a right click resets the zoom.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/DataModel/GUIWidgets/CEditGesture.h"
#include "Pellix/DataModel/GUIWidgets/CMouseCoordinatesMouseControl.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIXYZoomSelector;

class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl
{
public:
	// Nothing is owned; the widget, whose zoom controls and painter this control drives, must outlive
	// it. The size, the x and y controls and the inner target are the pad's.
	CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* inner, const Graphics::IConst2DSize& size,
	                               Controls::IParamControl& xControl, Controls::IParamControl& yControl,
	                               CGUIXYZoomSelector& widget);
	// A selector taken down between press and release (a skin reloaded) ends the zoom gestures still
	// open (its members do), so that the parameters and the host's automation are not left in them.
	~CGUIXYZoomSelectorMouseControl() override = default;

	bool IsDragging() const { return m_Dragging; }

	void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
	void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
	void OnRightButtonDown(const GUI::IMouseEvent& event) override;
	void OnRightButtonUp(const GUI::IMouseEvent& event) override;
	// Stretches the band while dragging; the pointer is followed as a move in any case.
	void OnMouseDrag(const GUI::IMouseEvent& event) override;

private:
	// The x zoom, y zoom, x offset and y offset controls, always in this order.
	static const int kZoomControls = 4;
	Controls::IParamControl& GetZoomControl(int index) const;
	// One gesture per zoom control, all begun before any of them is edited.
	void BeginZoomGestures(CEditGesture (&gestures)[kZoomControls]);
	static void EndZoomGestures(CEditGesture (&gestures)[kZoomControls]);
	// Turns the band from the anchor to the release point into the new zoom factors and offsets.
	void ApplyZoom(Core::C2DPoint release, const Core::C2DPoint& size);

	CGUIXYZoomSelector* m_Widget;
	Core::C2DPoint m_Anchor;
	bool m_Dragging;
	// From the left press to its release, and from the right press to its release.
	CEditGesture m_DragGestures[kZoomControls];
	CEditGesture m_ResetGestures[kZoomControls];
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
