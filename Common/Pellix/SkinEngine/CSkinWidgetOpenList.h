// The list of pending open commands that the SKIN reader holds: run in the order queued after the
// skin's model is linked, or dropped unrun when the load is reset.
#pragma once

#include "Pellix/SkinEngine/ISkinWidgetOpenList.h"

#include <deque>
#include <memory>
#include <utility>

namespace Pellix
{
namespace SkinEngine
{

class CSkinWidgetOpenList : public ISkinWidgetOpenList
{
public:
	CSkinWidgetOpenList() = default;
	CSkinWidgetOpenList(const CSkinWidgetOpenList&) = delete;
	CSkinWidgetOpenList& operator=(const CSkinWidgetOpenList&) = delete;
	// Deletes the pending commands unrun.
	~CSkinWidgetOpenList() override = default;

	void AddOpenCommand(GUI::IChildCreate* key, Core::ICommand* command) override;
	void RemoveOpenCommand(GUI::IChildCreate* key) override;

	// Runs and deletes every command in the order queued and leaves the list empty. Each command is
	// taken out before it runs: one that queues or removes commands finds the list as it then is,
	// and a command it queues runs in the same call.
	void RunCommands();
	// Deletes every command unrun.
	void Clear() { m_Commands.clear(); }
	bool IsEmpty() const { return m_Commands.empty(); }

private:
	std::deque<std::pair<GUI::IChildCreate*, std::unique_ptr<Core::ICommand>>> m_Commands;
};

} // namespace SkinEngine
} // namespace Pellix
