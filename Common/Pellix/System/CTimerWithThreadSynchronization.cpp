#include "Pellix/System/CTimerWithThreadSynchronization.h"

#include "Pellix/Core/CAutoLock.h"

namespace Pellix
{
namespace System
{

struct CTimerWithThreadSynchronization::SLink
{
	CCriticalSection lock;
	// Null once the owner is being destroyed.
	CTimerWithThreadSynchronization* owner;
};

// The call posted to the target for one tick of one client.
class CTimerWithThreadSynchronization::CPostedCall : public virtual Core::ICommand
{
public:
	CPostedCall(std::shared_ptr<SLink> link, Core::ICommand* client, std::uint64_t serial)
	    : m_Link(std::move(link)), m_Client(client), m_Serial(serial)
	{
	}

	void Execute() override
	{
		// Held while the client runs, so the owner's destruction on another thread waits for it.
		Core::CAutoLock lock(m_Link->lock);
		if (m_Link->owner != nullptr)
			m_Link->owner->RunPosted(m_Client, m_Serial);
	}

private:
	std::shared_ptr<SLink> m_Link;
	Core::ICommand* m_Client;
	std::uint64_t m_Serial;
};

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CThreadSyncCommandAdapter(
    Core::ICommand* client, CTimerWithThreadSynchronization* owner, std::uint64_t serial)
    : m_Client(client), m_Owner(owner), m_Serial(serial)
{
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute()
{
	{
		Core::CAutoLock lock(m_Lock);
		if (!m_Done && m_SkipCount < kMaxSkippedTicks)
		{
			++m_SkipCount;
			return;
		}
		m_Done = false;
		m_SkipCount = 0;
	}
	m_Owner->m_Target->InvokeAsync(new CPostedCall(m_Owner->m_Link, m_Client, m_Serial), true);
}

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* provider,
                                                                 IThreadInvoker* target)
    : m_Provider(provider), m_Target(target), m_Link(std::make_shared<SLink>())
{
	m_Link->owner = this;
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization()
{
	{
		Core::CAutoLock lock(m_Link->lock);
		m_Link->owner = nullptr;
	}
	// No tick may reach a freed adapter: the provider deletes each one it still holds.
	Core::CAutoLock lock(m_MapLock);
	for (auto& adapter : m_Adapters)
	{
		Core::ICommand* tick = adapter.second.release();
		m_Provider->RemoveTimer(tick, true);
	}
	m_Adapters.clear();
}

void CTimerWithThreadSynchronization::AddTimer(int periodMs, Core::ICommand* client)
{
	if (client == nullptr)
		return;
	CThreadSyncCommandAdapter* adapter;
	{
		Core::CAutoLock lock(m_MapLock);
		std::unique_ptr<CThreadSyncCommandAdapter>& held = m_Adapters[client];
		if (!held)
			held.reset(new CThreadSyncCommandAdapter(client, this, m_NextSerial++));
		adapter = held.get();
	}
	m_Provider->AddTimer(periodMs, adapter);
}

void CTimerWithThreadSynchronization::RemoveTimer(Core::ICommand*& client, bool destroy)
{
	Core::ICommand* tick = nullptr;
	{
		Core::CAutoLock lock(m_MapLock);
		auto found = m_Adapters.find(client);
		if (found != m_Adapters.end())
		{
			tick = found->second.release();
			m_Adapters.erase(found);
		}
	}
	// The provider deletes the adapter, after a running tick of it has ended.
	if (tick != nullptr)
		m_Provider->RemoveTimer(tick, true);
	if (destroy)
	{
		delete client;
		client = nullptr;
	}
}

void CTimerWithThreadSynchronization::RunPosted(Core::ICommand* client, std::uint64_t serial)
{
	{
		Core::CAutoLock lock(m_MapLock);
		auto found = m_Adapters.find(client);
		if (found == m_Adapters.end() || found->second->m_Serial != serial)
			return;
		CThreadSyncCommandAdapter& adapter = *found->second;
		// Before the client runs, so that the next tick can post again while it is still running.
		Core::CAutoLock adapterLock(adapter.m_Lock);
		adapter.m_Done = true;
	}
	client->Execute();
}

} // namespace System
} // namespace Pellix
