/*
 * Each setter exchanges one atomic and notifies only when the value changed. Set copies another
 * message and notifies once for all three fields.
 */
#include "Pellix/Audio/Plugin/CMIDICCMessage.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

void CMIDICCMessage::SetChannel(int channel)
{
	if (m_Channel.exchange(channel) != channel)
		m_ChangedEvent.Notify();
}

void CMIDICCMessage::SetCC(int cc)
{
	if (m_CC.exchange(cc) != cc)
		m_ChangedEvent.Notify();
}

void CMIDICCMessage::SetValue(int value)
{
	if (m_Value.exchange(value) != value)
		m_ChangedEvent.Notify();
}

void CMIDICCMessage::Set(const IConstMIDICCMessage& other, bool force)
{
	const int value = other.GetValue();
	const int channel = other.GetChannel();
	const int cc = other.GetCC();
	// Without force, an identical message notifies nothing; with force, it notifies even when
	// nothing changed.
	if (!force && value == GetValue() && channel == GetChannel() && cc == GetCC())
		return;
	// The three stores are separate, so a reader between them may see the new value with the old
	// channel and CC.
	m_Value.store(value);
	m_Channel.store(channel);
	m_CC.store(cc);
	m_ChangedEvent.Notify();
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
