#include "Pellix/System/OpenWithSystem.h"

#include <atomic>
#include <cerrno>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

extern char** environ;

namespace Pellix
{
namespace System
{

namespace
{
std::atomic<TOpenWithSystemHandler> g_Handler{nullptr};

bool RunOpener(const char* text)
{
	char opener[] = "xdg-open";
	// The text is handed over as one argument vector entry: no shell ever splits or expands it.
	char* arguments[] = {opener, const_cast<char*>(text), nullptr};
	pid_t child = 0;
	if (posix_spawnp(&child, opener, nullptr, nullptr, arguments, environ) != 0)
		return false;
	int status = 0;
	pid_t waited = 0;
	do
		waited = waitpid(child, &status, 0);
	while (waited < 0 && errno == EINTR);
	return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
