/*
 * Sets the enable flag and fires its event only on real changes.
 */
#include "Pellix/Core/CEnable.h"

namespace Pellix
{
namespace Core
{

void CEnable::Enable(bool enable)
{
	if (enable == m_Enabled)
		return;
	m_Enabled = enable;
	m_EnabledChangedEvent.Notify();
}

} // namespace Core
} // namespace Pellix
