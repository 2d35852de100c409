// The event provider for objects changed on one thread and watched from another: adding, removing and
// notifying are serialized by one recursive lock, held while the listeners run on the notifying thread.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/System/CCriticalSection.h"

namespace Pellix
{
namespace System
{

// A listener may use the same provider again from its own thread; a call from another thread waits
// until the pass has ended. So a listener must never wait for a thread that uses this provider.
class CMTEventProvider : public Core::CEventProvider
{
public:
	CMTEventProvider() = default;
	~CMTEventProvider() override = default;

	void AddListener(Core::ICommand* command) override;
	void AddListener(Core::ICommand& command) override;
	void RemoveListener(Core::ICommand*& command, bool destroy) override;
	void RemoveListener(const Core::ICommand* command) override;
	void Notify() override;

private:
	CCriticalSection m_Lock;
};

} // namespace System
} // namespace Pellix
