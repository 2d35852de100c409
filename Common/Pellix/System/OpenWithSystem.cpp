#include "Pellix/System/OpenWithSystem.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <future>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

extern char** environ;

namespace Pellix
{
namespace System
{

namespace
{
std::atomic<TOpenWithSystemHandler> g_Handler{nullptr};

// The waiter below runs this library's code for as long as the opener runs, which may outlast the
// plug-in's own life: a host that closes the plug-in may unload it while a browser is still open. A
// library that has started an opener therefore stays loaded until the process ends.
void KeepThisLibraryLoaded()
{
	static std::once_flag once;
	std::call_once(once,
	               []
	               {
		               Dl_info info{};
		               if (dladdr(reinterpret_cast<void*>(&KeepThisLibraryLoaded), &info) != 0 &&
		                   info.dli_fname != nullptr)
			               // The handle is never closed: NODELETE keeps the library past every dlclose.
			               (void)dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
	               });
}

// The opener may run the browser in the foreground and end only when the browser does: the calling
// thread (the model's, the GUI's) must not wait for it. A thread of its own starts the opener, says
// whether it started, and then reaps it; a process-wide SIGCHLD handler would take the host's
// children too.
bool RunOpener(const char* text)
{
	KeepThisLibraryLoaded();
	std::string argument(text);
	std::promise<bool> started;
	std::future<bool> result = started.get_future();
	try
	{
		std::thread(
		    [argument = std::move(argument), started = std::move(started)]() mutable
		    {
			    char opener[] = "xdg-open";
			    // The text is handed over as one argument vector entry: no shell ever splits or expands it.
			    char* arguments[] = {opener, &argument[0], nullptr};
			    pid_t child = 0;
			    const bool spawned = posix_spawnp(&child, opener, nullptr, nullptr, arguments, environ) == 0;
			    started.set_value(spawned);
			    if (!spawned)
				    return;
			    int status = 0;
			    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
			    {
			    }
		    })
		    .detach();
	}
	catch (const std::system_error&)
	{
		return false;
	}
	return result.get();
}
} // namespace

bool OpenWithSystem(const char* text)
{
	if (text == nullptr || text[0] == '\0' || text[0] == '-')
		return false;
	if (TOpenWithSystemHandler handler = g_Handler.load())
		return handler(text);
	return RunOpener(text);
}

TOpenWithSystemHandler SetOpenWithSystemHandler(TOpenWithSystemHandler handler)
{
	return g_Handler.exchange(handler);
}

} // namespace System
} // namespace Pellix
