// A command with an enabled state and a describing info; disabled actions do nothing.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/DataModel/Objects/CActionInfo.h"
#include "Pellix/DataModel/Objects/IAction.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CAction : public virtual IAction
{
public:
	// The command is deleted with the action only when ownership is 1.
	explicit CAction(Core::ICommand* command = nullptr, int ownership = 1);
	CAction(const CAction&) = delete;
	CAction& operator=(const CAction&) = delete;

	bool IsEnabled() const override { return m_Enabled; }
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }
	const IConstActionInfo& GetInfo() const override { return m_Info; }
	// Notifies only when the state changes.
	void Enable(bool enable) override;
	void Execute() override;

	CActionInfo& GetActionInfo() { return m_Info; }

private:
	CActionInfo m_Info;
	Core::TOwnership<Core::ICommand> m_Command;
	mutable Core::CEventProvider m_EnabledChangedEvent;
	bool m_Enabled;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
