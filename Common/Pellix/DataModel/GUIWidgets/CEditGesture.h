// One input's part in the edit gesture of a control that several inputs of a widget share (the mouse and
// the keys of a knob, the two buttons of the mouse): the gesture is opened by whichever input edits
// first and ended only by that input, so that letting go of one (the key-up of Shift in the middle of a
// drag) never ends another's. Held by value, it also ends its gesture when its input goes.
#pragma once

namespace Pellix
{
namespace Core
{
class ICapture;
}

namespace DataModel
{
namespace GUIWidgets
{

class CEditGesture
{
public:
	CEditGesture() = default;
	CEditGesture(const CEditGesture&) = delete;
	CEditGesture& operator=(const CEditGesture&) = delete;
	~CEditGesture() { End(); }

	// Makes sure the target is in a gesture before an edit: starts one when none is open, and is then
	// its owner. A gesture another input opened stays that input's; once that one ended, the next Begin
	// starts a gesture of this input's own. A gesture open on another target is ended first.
	void Begin(Core::ICapture& target);
	// Ends the gesture this input started, and forgets it; nothing otherwise.
	void End();
	bool IsOwner() const { return m_Target != nullptr; }

private:
	Core::ICapture* m_Target = nullptr;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
