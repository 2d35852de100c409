/*
 * Each post holds a shared_ptr to the poster's alive flag and lock, so that state outlives the
 * poster while any post still waits in a queue.
 */
#include "Pellix/DataModel/CProxyPoster.h"

namespace Pellix
{
namespace DataModel
{

class CProxyPoster::CPost : public virtual Core::ICommand
{
public:
	CPost(std::shared_ptr<SState> state, Core::ICommand& command) : m_State(std::move(state)), m_Command(command) {}

	void Execute() override
	{
		// The lock is held for the whole command, so the flag cannot turn false while the command
		// runs.
		std::lock_guard<std::recursive_mutex> guard(m_State->lock);
		if (m_State->alive)
			m_Command.Execute();
	}

private:
	std::shared_ptr<SState> m_State;
	Core::ICommand& m_Command;
};

CProxyPoster::CProxyPoster() : m_State(std::make_shared<SState>()) {}

CProxyPoster::~CProxyPoster()
{
	Revoke();
}

bool CProxyPoster::Post(System::IThreadInvoker* invoker, Core::ICommand& command)
{
	// With no invoker nothing is queued and false is returned.
	if (invoker == nullptr)
		return false;
	return invoker->InvokeAsync(new CPost(m_State, command), true);
}

void CProxyPoster::Revoke()
{
	std::lock_guard<std::recursive_mutex> guard(m_State->lock);
	m_State->alive = false;
}

} // namespace DataModel
} // namespace Pellix
