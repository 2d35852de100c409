// What a check box tells its owner: a click changed it. The owner reads the new state in OnClicked.
#pragma once

namespace Pellix
{
namespace GUI
{

class IButtonEventsHandler
{
public:
	virtual void OnClicked() = 0;
	virtual ~IButtonEventsHandler() = default;
};

} // namespace GUI
} // namespace Pellix
