// Model objects may fire their events on whatever thread changed them; a native control is touched on
// its GUI thread only. A widget asks this helper for a refresh: on the GUI thread (the one that built
// the helper) the caller refreshes at once; from any other thread one refresh is posted through the
// widget's thread invoker, and further requests wait for that one.
#pragma once

#include "Pellix/Core/ICommand.h"

#include <atomic>
#include <functional>
#include <thread>

namespace Pellix
{
namespace GUI
{
class ISystemObject;
}

namespace DataModel
{
namespace GUIWidgets
{

class CGUIThreadRefresh
{
public:
	// The widget's thread invoker carries the posted refresh, which runs the function there.
	CGUIThreadRefresh(GUI::ISystemObject& widget, std::function<void()> refresh);
	CGUIThreadRefresh(const CGUIThreadRefresh&) = delete;
	CGUIThreadRefresh& operator=(const CGUIThreadRefresh&) = delete;

	// True on the GUI thread: the caller refreshes now. Otherwise posts (once) and returns false.
	bool IsGUIThreadOrPost();

private:
	void RunPosted();

	GUI::ISystemObject* m_Widget;
	std::function<void()> m_Refresh;
	const std::thread::id m_GUIThread;
	std::atomic<bool> m_Pending{false};
	Core::TCommand<CGUIThreadRefresh> m_PostedCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
