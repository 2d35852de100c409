// What a drop-down list tells its owner about a choice the user made: it began, the item chosen, it
// ended. Always the three calls, in that order, even when the chosen item was already selected.
#pragma once

class IDropDownListEventsHandler
{
public:
	virtual void OnSelectionStarted() = 0;
	virtual void OnSelectionChanged(int index) = 0;
	virtual void OnSelectionEnded() = 0;
	virtual ~IDropDownListEventsHandler() = default;
};
