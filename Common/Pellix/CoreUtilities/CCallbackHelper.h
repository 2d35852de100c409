// Keeps one listener registered for its own lifetime: registers the command when made and takes it
// off (without deleting it) when destroyed. Held in destroy lists so that dropping the list unregisters.
#pragma once

#include "Pellix/Core/IEventProvider.h"

namespace Pellix
{
namespace CoreUtilities
{

class CCallbackHelper
{
public:
	// The provider and the command must outlive the helper; neither is owned.
	CCallbackHelper(Core::IEventProvider* provider, Core::ICommand* command)
	    : m_Provider(provider), m_Command(command)
	{
		if (m_Provider != nullptr)
			m_Provider->AddListener(m_Command);
	}
	CCallbackHelper(const CCallbackHelper&) = delete;
	CCallbackHelper& operator=(const CCallbackHelper&) = delete;
	virtual ~CCallbackHelper()
	{
		if (m_Provider != nullptr)
			m_Provider->RemoveListener(static_cast<const Core::ICommand*>(m_Command));
	}

private:
	Core::IEventProvider* m_Provider;
	Core::ICommand* m_Command;
};

} // namespace CoreUtilities
} // namespace Pellix
