// Posts of a cross-thread proxy's own commands to the thread that shows it. A post may still wait in
// the target's queue when the proxy goes, so each post checks, when it runs, that the proxy still
// lives: a dead proxy's post runs nothing.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/System/IThreadInvoker.h"

#include <memory>
#include <mutex>

namespace Pellix
{
namespace DataModel
{

class CProxyPoster
{
public:
	CProxyPoster();
	CProxyPoster(const CProxyPoster&) = delete;
	CProxyPoster& operator=(const CProxyPoster&) = delete;
	// Revokes.
	~CProxyPoster();

	// Queues the command (a member of the proxy, not owned) on the invoker. What is queued is a small
	// owned command that runs it only while the proxy lives; the invoker deletes it after it ran or
	// when it drops it. Any thread.
	bool Post(System::IThreadInvoker* invoker, Core::ICommand& command);

	// From now on queued posts run nothing. Returns after a post that is running on another thread
	// has ended. A post's command may revoke (a listener that destroys the proxy).
	void Revoke();

private:
	struct SState
	{
		std::recursive_mutex lock;
		bool alive = true;
	};
	class CPost;

	std::shared_ptr<SState> m_State;
};

} // namespace DataModel
} // namespace Pellix
