// Model objects may fire their events on whatever thread changed them; a native control is touched on
// its GUI thread only. A widget asks this helper for a refresh: on the GUI thread (the one that built
// the helper) the caller refreshes at once; from any other thread one refresh is posted through the
// widget's thread invoker, and further requests wait for that one. What the refresh shows is handed
// over by the thread of the change (an atomic, or CGUIThreadText), never read from the model there.
#pragma once

#include "Pellix/Core/ICommand.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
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

// A text handed from the thread that changed it to the refresh on the GUI thread.
class CGUIThreadText
{
public:
	// Null: no text.
	void Set(const char* text);
	// False when there is no text.
	bool Get(std::string& text) const;

private:
	mutable std::mutex m_Lock;
	std::string m_Text;
	bool m_HasText = false;
};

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
