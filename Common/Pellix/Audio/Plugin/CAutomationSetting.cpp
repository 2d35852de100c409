/*
 * Keeps the enabled flag in an atomic. It fires enabled-changed, then changed, only when Enable or
 * a restore actually alters the flag.
 */
#include "Pellix/Audio/Plugin/CAutomationSetting.h"

#include "Pellix/Serialization/IDataStream.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

CAutomationSetting::CAutomationSetting(const CAutomationSetting& other)
    : Core::IConstEnable(), Core::IEnable(), IAutomationSetting(), Serialization::ISerialize(),
      Serialization::IDeSerialize(), Serialization::ISerializable(), m_Enabled(other.IsEnabled())
{
}

void CAutomationSetting::Enable(bool enable)
{
	// The exchange returns the old value in the same step, so two threads setting the same value
	// notify at most once between them.
	if (m_Enabled.exchange(enable) == enable)
		return;
	m_EnabledChangedEvent.Notify();
	m_ChangedEvent.Notify();
}

bool CAutomationSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
	const int version = 1;
	bool ok = stream.WriteInt("version", version);
	// The write comes before "&& ok", so each entry is written even after an earlier one failed.
	ok = stream.WriteBool("enabled", IsEnabled()) && ok;
	return ok;
}

bool CAutomationSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
	const bool before = IsEnabled();
	int version = 1;
	bool ok = stream.ReadInt("version", version);
	bool enabled = before;
	ok = stream.ReadBool("enabled", enabled) && ok;
	// The value is stored even when unchanged; only a difference from the value before notifies.
	m_Enabled.store(enabled);
	if (enabled != before)
	{
		m_EnabledChangedEvent.Notify();
		m_ChangedEvent.Notify();
	}
	return ok;
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
