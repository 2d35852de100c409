// The automation choice of one output parameter as stored in plug-in states and global settings.
// Set by the editor or a state restore while the host's threads read it, hence an atomic flag.
#pragma once

#include "Pellix/Audio/Plugin/IAutomationSetting.h"
#include "Pellix/Serialization/ISerializable.h"
#include "Pellix/System/CMTEventProvider.h"

#include <atomic>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class CAutomationSetting : public virtual IAutomationSetting, public virtual Serialization::ISerializable
{
public:
	// Enabled; the global settings switch fresh lists off.
	CAutomationSetting() : m_Enabled(true) {}
	// Copies take the flag and get events of their own.
	CAutomationSetting(const CAutomationSetting& other);
	explicit CAutomationSetting(const IAutomationSetting& other) : m_Enabled(other.IsEnabled()) {}
	// Copies the flag and notifies nothing.
	CAutomationSetting& operator=(const CAutomationSetting& other)
	{
		m_Enabled.store(other.IsEnabled());
		return *this;
	}
	~CAutomationSetting() override = default;

	bool IsEnabled() const override { return m_Enabled.load(); }
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }
	// Fires enabled-changed, then changed, on a real change only.
	void Enable(bool enable) override;
	Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }

	// "version" 1, then "enabled".
	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	// True when both entries were read; a missing "enabled" keeps the flag.
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
	std::atomic<bool> m_Enabled;
	mutable System::CMTEventProvider m_EnabledChangedEvent;
	mutable System::CMTEventProvider m_ChangedEvent;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
