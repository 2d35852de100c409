// A command that runs a function, for tests that need listeners, jobs and timer clients with
// behaviour of their own; it can report its own deletion.
#pragma once

#include "Pellix/Core/ICommand.h"

#include <atomic>
#include <functional>
#include <utility>

namespace PellixTest
{
class CFunctionCommand : public virtual Pellix::Core::ICommand
{
public:
	explicit CFunctionCommand(std::function<void()> function, std::atomic<bool>* deleted = nullptr)
	    : m_Function(std::move(function)), m_Deleted(deleted)
	{
	}
	~CFunctionCommand() override
	{
		if (m_Deleted != nullptr)
			*m_Deleted = true;
	}

	void Execute() override { m_Function(); }

private:
	std::function<void()> m_Function;
	std::atomic<bool>* m_Deleted;
};
} // namespace PellixTest
