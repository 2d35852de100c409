// The mouse side of a knob-like parameter widget (knob, slider, parameter text control): a vertical or
// horizontal drag moves the position by the pixel range per whole range, Shift makes it finer without a
// jump, the wheel steps, Option-click and a right click reset to the default, and a double click opens
// the fine-edit dialog. Every edit is one gesture of the control; the widget looks pushed while the
// left button is held.
#pragma once

#include "Pellix/DataModel/GUIWidgets/CEditGesture.h"
#include "Pellix/DataModel/GUIWidgets/CParamFineEditDialogOpener.h"
#include "Pellix/GUI/CMouseTarget.h"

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

class CPushableWidgetState;

class CParamKnobMouseControl : public GUI::CMouseTarget
{
public:
	// Nothing is owned. The widget, its state and the control must outlive the mouse control (they are
	// members of the widget declared before it); the inner target receives every event afterwards.
	CParamKnobMouseControl(GUI::IMouseTarget* inner, GUI::CLightWidget& widget, CPushableWidgetState& state,
	                       Controls::IParamControl& control);
	// A widget taken down in the middle of a drag or a right-click reset ends that gesture (its members
	// do), so that the parameter and the host's automation are not left in it.
	~CParamKnobMouseControl() override = default;

	// Pixels of drag for the whole range; 0 makes dragging inert. Negative ranges drag the other way.
	void SetPixelRange(int pixels) { m_PixelRange = static_cast<float>(pixels); }
	float GetPixelRange() const { return m_PixelRange; }
	// Left to right instead of bottom to top.
	void SetHorizontal(bool horizontal) { m_Horizontal = horizontal; }
	bool IsHorizontal() const { return m_Horizontal; }
	bool IsDragging() const { return m_Dragging; }

	void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
	void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
	void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
	void OnRightButtonDown(const GUI::IMouseEvent& event) override;
	void OnRightButtonUp(const GUI::IMouseEvent& event) override;
	// Passed on to the inner target as a move.
	void OnMouseDrag(const GUI::IMouseEvent& event) override;
	void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

protected:
	// The drag's gesture, for a subclass that edits before the drag starts.
	void BeginDragGesture();

private:
	// Fine mode follows Shift at every event; the control may refuse it, so it is read back.
	bool FollowShift(bool shift);

	GUI::CLightWidget* m_Widget;
	Controls::IParamControl* m_Control;
	CPushableWidgetState* m_State;
	bool m_Dragging;
	bool m_FineAtLastEvent;
	Core::C2DPoint m_AnchorPoint;
	Core::C2DPoint m_LastPoint;
	float m_AnchorPosition;
	float m_PixelRange;
	bool m_Horizontal;
	CParamFineEditDialogOpener m_Dialog;
	// From the left press to its release, and from the right press to its release.
	CEditGesture m_DragGesture;
	CEditGesture m_ResetGesture;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
