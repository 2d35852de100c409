#include "Pellix/DataModel/GUIWidgets/ParamStepFunctions.h"

#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/GUI/IEvent.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

float GetFineScale(const Controls::IParamControl& control)
{
	const int factor = control.GetFineFactor();
	if (control.IsFineMode() && factor > 0)
		return 1.0f / static_cast<float>(factor);
	return 1.0f;
}

float GetPositionStep(const Controls::IParamControl& control, float pixelRange)
{
	const float zoomedSteps = control.GetZoomedStepsCount();
	// A stepped control moves whole steps, fine or not; with one position, 1 / (z − 1) would divide by
	// zero and the infinite or NaN position would end at 1.
	if (zoomedSteps > 0.0f)
		return zoomedSteps > 1.0f ? 1.0f / (zoomedSteps - 1.0f) : 0.0f;
	if (pixelRange == 0.0f)
		return 0.0f;
	return GetFineScale(control) / pixelRange;
}

bool IsParamEditKey(const GUI::IKeyEvent& event)
{
	switch (event.GetKeyCode())
	{
	case GUI::kKeyCharacter:
		switch (event.GetCharacter())
		{
		case '+':
		case '-':
		case 'd':
		case 'D':
		case 'e':
		case 'E':
			return true;
		default:
			return false;
		}
	case GUI::kKeyUp:
	case GUI::kKeyDown:
	case GUI::kKeyLeft:
	case GUI::kKeyRight:
	case GUI::kKeyPageUp:
	case GUI::kKeyPageDown:
		return true;
	default:
		return false;
	}
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
