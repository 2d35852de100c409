// A timer provider whose ticks are counted on one thread and delivered on another: each tick is posted
// to a target thread, and ticks are dropped while the previous one still waits there.
#pragma once

#include "Pellix/System/CCriticalSection.h"
#include "Pellix/System/IThreadInvoker.h"
#include "Pellix/System/ITimerProvider.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Pellix
{
namespace System
{

// AddTimer, RemoveTimer and the client commands belong to the target thread. Neither provider nor
// target is owned; the underlying provider must outlive this object.
class CTimerWithThreadSynchronization : public virtual ITimerProvider
{
public:
	// Counts the ticks of one client on the underlying provider's thread and posts them to the target.
	class CThreadSyncCommandAdapter : public virtual Core::ICommand
	{
	public:
		void Execute() override;

	private:
		friend class CTimerWithThreadSynchronization;
		CThreadSyncCommandAdapter(Core::ICommand* client, CTimerWithThreadSynchronization* owner,
		                          std::uint64_t serial);

		Core::ICommand* m_Client;
		CTimerWithThreadSynchronization* m_Owner;
		// False while a posted call has not run yet.
		bool m_Done = true;
		CCriticalSection m_Lock;
		int m_SkipCount = 0;
		// Tells a posted call for a removed client from one for a client added again at that address.
		std::uint64_t m_Serial;
	};

	CTimerWithThreadSynchronization(ITimerProvider* provider, IThreadInvoker* target);
	CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
	CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;
	// Unregisters every adapter from the underlying provider; calls still posted to the target do
	// nothing when they arrive.
	~CTimerWithThreadSynchronization() override;

	// A null client does nothing; a client that has a timer gets the new period.
	void AddTimer(int periodMs, Core::ICommand* client) override;
	void RemoveTimer(Core::ICommand*& client, bool destroy) override;

	// A tick that finds the previous call still pending is dropped, up to this many in a row, so that
	// a lost or very late call cannot stop the timer for good.
	enum
	{
		kMaxSkippedTicks = 16
	};

private:
	struct SLink;
	class CPostedCall;

	// On the target thread: runs the client unless it was removed meanwhile.
	void RunPosted(Core::ICommand* client, std::uint64_t serial);

	ITimerProvider* m_Provider;
	IThreadInvoker* m_Target;
	std::unordered_map<Core::ICommand*, std::unique_ptr<CThreadSyncCommandAdapter>> m_Adapters;
	CCriticalSection m_MapLock;
	std::uint64_t m_NextSerial = 1;
	// Shared with the calls posted to the target, which may outlive this object.
	std::shared_ptr<SLink> m_Link;
};

} // namespace System
} // namespace Pellix
