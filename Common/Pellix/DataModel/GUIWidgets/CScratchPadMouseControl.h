// The mouse side of the XYZ scratch pad and of the image joystick: a left drag moves x (left to right)
// and y (bottom to top) from where it started, each by its pixel range per whole range, Shift makes
// it finer without a jump; the wheel moves z; Option-click and a right click reset all three; a double
// click asks for z's fine-edit dialog. Each edit is a gesture of the parameters it moves.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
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

class CScratchPadMouseControl : public GUI::CMouseTarget
{
public:
	// Nothing is owned. The widget and the three controls must outlive the mouse control (they are
	// members of the widget declared before it); the inner target receives every event afterwards.
	CScratchPadMouseControl(GUI::IMouseTarget* inner, GUI::CLightWidget& widget,
	                        Controls::IParamControl& xControl, Controls::IParamControl& yControl,
	                        Controls::IParamControl& zControl);
	// A widget taken down in the middle of a drag or a right-click reset (a skin reloaded) ends those
	// gestures (its members do), so that the parameters and the host's automation are not left in them.
	~CScratchPadMouseControl() override = default;

	// Pixels of drag, or of wheel for a continuous z, for the whole range; 0 freezes the axis.
	void SetXPixelRange(int pixels) { m_XPixelRange = static_cast<float>(pixels); }
	void SetYPixelRange(int pixels) { m_YPixelRange = static_cast<float>(pixels); }
	void SetZPixelRange(int pixels) { m_ZPixelRange = static_cast<float>(pixels); }
	float GetXPixelRange() const { return m_XPixelRange; }
	float GetYPixelRange() const { return m_YPixelRange; }
	float GetZPixelRange() const { return m_ZPixelRange; }
	// Whether z has a parameter of its own: only its fine-edit dialog depends on it.
	void SetZEnabled(bool enabled) { m_ZEnabled = enabled; }
	bool IsDragging() const { return m_Dragging; }

	void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
	void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
	void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
	void OnRightButtonDown(const GUI::IMouseEvent& event) override;
	void OnRightButtonUp(const GUI::IMouseEvent& event) override;
	// Passed on to the inner target as a move.
	void OnMouseDrag(const GUI::IMouseEvent& event) override;
	void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

private:
	// Fine mode of x and y follows Shift; either control being fine makes the drag fine.
	bool FollowShift(bool shift);
	// x, y and z.
	Controls::IParamControl& GetControl(int axis) const;

	GUI::CLightWidget* m_Widget;
	Controls::IParamControl* m_XControl;
	Controls::IParamControl* m_YControl;
	Controls::IParamControl* m_ZControl;
	bool m_Dragging;
	bool m_FineAtLastEvent;
	Core::C2DPoint m_AnchorPoint;
	Core::C2DPoint m_LastPoint;
	float m_AnchorXPosition;
	float m_AnchorYPosition;
	float m_XPixelRange;
	float m_YPixelRange;
	float m_ZPixelRange;
	bool m_ZEnabled;
	CParamFineEditDialogOpener m_Dialog;
	// Per axis: x and y from the left press to its release, all three from the right press to its
	// release.
	CEditGesture m_DragGestures[2];
	CEditGesture m_ResetGestures[3];
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
