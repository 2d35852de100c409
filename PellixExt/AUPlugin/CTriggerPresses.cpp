/*
 * Keeps one atomic slot per input. OnSet fills a trigger's slot on a press, and Take hands the
 * waiting press to the filter and clears the slot.
 */
#include "PellixExt/AUPlugin/CTriggerPresses.h"

#include <algorithm>

namespace PellixExt
{
namespace AUPlugin
{

// `count` is clamped to 0..inputs.GetCount(): 5 with 3 inputs keeps 3, and -1 keeps 0. m_Triggers
// fills in ascending order, which OnSet's binary search needs.
CTriggerPresses::CTriggerPresses(
    const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstParamInfo>& inputs, int count)
    : m_Count(std::max(0, std::min(count, inputs.GetCount()))), m_Presses(new std::atomic<float>[m_Count])
{
	for (int k = 0; k < m_Count; ++k)
	{
		m_Presses[k].store(0.0f);
		if (inputs.GetAt(k).GetType() == Pellix::DataModel::Objects::kParamTypeTrigger)
			m_Triggers.push_back(k);
	}
}

void CTriggerPresses::OnSet(int index, float value)
{
	if (index < 0 || index >= m_Count || !(value > 0.5f) ||
	    !std::binary_search(m_Triggers.begin(), m_Triggers.end(), index))
		return;
	m_Presses[index].store(value);
}

float CTriggerPresses::Take(int index)
{
	// exchange reads and clears the slot in one step, so a press stored between the read and the
	// clear is not lost.
	return index >= 0 && index < m_Count ? m_Presses[index].exchange(0.0f) : 0.0f;
}

} // namespace AUPlugin
} // namespace PellixExt
