// The presses of the filter's trigger parameters made between two hand-overs of values to the filter.
// A block reads each parameter as it stands at the block's start, so a press released before the next
// block would never reach the filter; each press is kept here until the filter has been shown it.
#pragma once

#include "Pellix/Containers/IVector.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"

#include <atomic>
#include <memory>
#include <vector>

namespace PellixExt
{
namespace AUPlugin
{

class CTriggerPresses
{
public:
	// The triggers among the first `count` of the filter's inputs.
	CTriggerPresses(
	    const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstParamInfo>& inputs,
	    int count);
	CTriggerPresses(const CTriggerPresses&) = delete;
	CTriggerPresses& operator=(const CTriggerPresses&) = delete;

	// Input `index` was set to `value`; a value above 0.5 on a trigger is a press. Any thread.
	void OnSet(int index, float value);
	// The press of input `index` made since the last call (its value), or 0 when there was none.
	float Take(int index);
	// The indices of the triggers, in order.
	const std::vector<int>& GetTriggers() const { return m_Triggers; }

private:
	std::vector<int> m_Triggers;
	int m_Count = 0;
	// Per input; 0 while no press waits.
	std::unique_ptr<std::atomic<float>[]> m_Presses;
};

} // namespace AUPlugin
} // namespace PellixExt
