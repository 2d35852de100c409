// The MIDI CC mapping of one parameter as stored in plug-in states and global settings. Its values
// are set by the editor and read by the audio side at the same time, hence atomic fields.
#pragma once

#include "Pellix/Audio/Plugin/IMIDICCSetting.h"
#include "Pellix/Serialization/ISerializable.h"
#include "Pellix/System/CMTEventProvider.h"

#include <atomic>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

class CMIDICCSetting : public virtual IMIDICCSetting, public virtual Serialization::ISerializable
{
public:
	static const char* GetStaticClassID() { return "{F6541269-6409-4db8-B203-22D1BA7AD106}"; }

	// Channel 0, controller 0, disabled, range 0 to 0, linear response.
	CMIDICCSetting();
	// Copies take the six values and get events of their own.
	CMIDICCSetting(const CMIDICCSetting& other);
	explicit CMIDICCSetting(const IMIDICCSetting& other);
	// Copies the six values and notifies nothing.
	CMIDICCSetting& operator=(const CMIDICCSetting& other);
	~CMIDICCSetting() override = default;

	bool IsEnabled() const override { return m_Enabled.load(); }
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_EnabledChangedEvent; }
	// Fires enabled-changed, then changed, on a real change only.
	void Enable(bool enable) override;
	int GetChannel() const override { return m_Channel.load(); }
	void SetChannel(int channel) override;
	int GetCC() const override { return m_CC.load(); }
	void SetCC(int cc) override;
	int GetResponse() const override { return m_Response.load(); }
	void SetResponse(int response) override;
	float GetMin() const override { return m_Min.load(); }
	// A value that is not a number changes nothing.
	void SetMin(float min) override;
	float GetMax() const override { return m_Max.load(); }
	void SetMax(float max) override;
	Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }

	// "channel", "version", "number", "enabled", "curve" (the response's name), "min", "max". False
	// when a write fails or the response has no name (its "curve" is then left out).
	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	// Every entry is attempted; a missing one keeps its field, except the response, which becomes
	// linear unless a known name is read. Notifies after comparing with the values before reading.
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;
	const char* GetTypeName() const { return GetStaticClassID(); }
	const char* GetClassID() const { return GetStaticClassID(); }

	// The stored name of a response kind; null outside 0 to 12.
	static const char* GetResponseName(int response);

private:
	void NotifyChanged();

	std::atomic<int> m_Channel;
	std::atomic<int> m_CC;
	std::atomic<bool> m_Enabled;
	std::atomic<float> m_Min;
	std::atomic<float> m_Max;
	std::atomic<int> m_Response;
	mutable System::CMTEventProvider m_EnabledChangedEvent;
	mutable System::CMTEventProvider m_ChangedEvent;
};

// The three bytes of the control change that sends a controller value (clamped to 0 to 127) through
// the mapping. A mapping read from a file may hold any channel and controller: false, with nothing
// to send, unless the channel is 1 to 16 and the controller 0 to 127, since any other number would
// turn the status byte into another kind of message.
bool BuildMIDICCOutputMessage(const IMIDICCSetting& setting, int value, unsigned char (&message)[3]);

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
