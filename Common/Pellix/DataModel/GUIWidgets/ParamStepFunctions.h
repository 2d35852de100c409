// How far the knob-like controls move a parameter's normalised position: the fine scale of a drag
// and the one step of a wheel unit or a key press, as the control's steps and fine mode give them;
// and the keys they take.
#pragma once

namespace Pellix
{
namespace GUI
{
class IKeyEvent;
}

namespace DataModel
{
namespace Controls
{
class IParamControl;
}

namespace GUIWidgets
{

// 1 / the fine factor while the control is in fine mode, else 1.
float GetFineScale(const Controls::IParamControl& control);

// One step of a stepped control, 1 / (z − 1) for its zoomed step count z, in fine steps while in fine
// mode; a control with a single position (z ≤ 1) has no step and gives 0. A continuous control moves
// by one pixel of drag, scaled by the fine scale: 0 when the pixel range is 0.
float GetPositionStep(const Controls::IParamControl& control, float pixelRange);

// The keys of a knob-like control: "+" and "-", the arrows and the page keys step, "d" resets to the
// default and "e" opens the fine-edit dialog (either letter case).
bool IsParamEditKey(const GUI::IKeyEvent& event);

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
