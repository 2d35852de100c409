/*
 * A MIDI CC mapping: channel, controller number, enabled flag, a min/max range and a response
 * curve named from a fixed table. Each field is its own atomic, and each setter notifies only on a
 * real change. DeSerialize gathers every entry into a copy, clamps and checks it, stores all
 * fields, then notifies once against the values from before. BuildMIDICCOutputMessage turns a
 * setting and a value into a three-byte control change.
 */
#include "Pellix/Audio/Plugin/CMIDICCSetting.h"

#include "Pellix/DataModel/Objects/EParamValueCurve.h"
#include "Pellix/Runtime/TObjectFactory.h"
#include "Pellix/Serialization/IDataStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{
const Runtime::TClassRegistration<CMIDICCSetting> g_Registration;

// Indexed by the response kind; these names are the stored format.
const char* const kResponseNames[] = {"Log3", "Log2",   "Log1", "Log0", "Square Root", "Log", "Linear",
                                      "Exp",  "Square", "Exp0", "Exp1", "Exp2",        "Exp3"};
// The table's length, thirteen names; valid responses are 0 to 12.
const int kResponseCount = static_cast<int>(sizeof(kResponseNames) / sizeof(kResponseNames[0]));

// Case counts: "linear" is not a name.
bool FindResponse(const char* name, int& response)
{
	if (name == nullptr)
		return false;
	// A linear search; response is written only on a match and left as it was otherwise.
	for (int i = 0; i < kResponseCount; ++i)
	{
		if (std::strcmp(kResponseNames[i], name) == 0)
		{
			response = i;
			return true;
		}
	}
	return false;
}

// A snapshot of all fields, so a whole restore can be compared with the state before it.
struct SValues
{
	int channel;
	int cc;
	bool enabled;
	float min;
	float max;
	int response;
};

bool operator==(const SValues& a, const SValues& b)
{
	// Plain float equality; NaN is refused by the setters and DeSerialize, so equal values always
	// compare equal here.
	return a.channel == b.channel && a.cc == b.cc && a.enabled == b.enabled && a.min == b.min &&
	       a.max == b.max && a.response == b.response;
}

SValues GetValues(const IMIDICCSetting& setting)
{
	return SValues{setting.GetChannel(), setting.GetCC(),  setting.IsEnabled(),
	               setting.GetMin(),     setting.GetMax(), setting.GetResponse()};
}
} // namespace

const char* CMIDICCSetting::GetResponseName(int response)
{
	// An index outside 0..12 gives null, and Serialize then reports failure for "curve".
	return response >= 0 && response < kResponseCount ? kResponseNames[response] : nullptr;
}

CMIDICCSetting::CMIDICCSetting()
    : m_Channel(0), m_CC(0), m_Enabled(false), m_Min(0.0f), m_Max(0.0f),
      m_Response(DataModel::Objects::kParamValueCurveLinear)
{
}

CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting& other)
    : Core::IConstEnable(), Core::IEnable(), IMIDICCSetting(), Serialization::ISerialize(),
      Serialization::IDeSerialize(), Serialization::ISerializable(), m_Channel(other.GetChannel()),
      m_CC(other.GetCC()), m_Enabled(other.IsEnabled()), m_Min(other.GetMin()), m_Max(other.GetMax()),
      m_Response(other.GetResponse())
{
}

CMIDICCSetting::CMIDICCSetting(const IMIDICCSetting& other)
    : m_Channel(other.GetChannel()), m_CC(other.GetCC()), m_Enabled(other.IsEnabled()), m_Min(other.GetMin()),
      m_Max(other.GetMax()), m_Response(other.GetResponse())
{
}

// Copies field by field and notifies nothing; a reader may see a mix of old and new fields
// meanwhile.
CMIDICCSetting& CMIDICCSetting::operator=(const CMIDICCSetting& other)
{
	m_Channel.store(other.GetChannel());
	m_CC.store(other.GetCC());
	m_Enabled.store(other.IsEnabled());
	m_Min.store(other.GetMin());
	m_Max.store(other.GetMax());
	m_Response.store(other.GetResponse());
	return *this;
}

void CMIDICCSetting::NotifyChanged()
{
	m_ChangedEvent.Notify();
}

void CMIDICCSetting::Enable(bool enable)
{
	if (m_Enabled.exchange(enable) == enable)
		return;
	m_EnabledChangedEvent.Notify();
	NotifyChanged();
}

void CMIDICCSetting::SetChannel(int channel)
{
	if (m_Channel.exchange(channel) != channel)
		NotifyChanged();
}

void CMIDICCSetting::SetCC(int cc)
{
	if (m_CC.exchange(cc) != cc)
		NotifyChanged();
}

void CMIDICCSetting::SetResponse(int response)
{
	if (m_Response.exchange(response) != response)
		NotifyChanged();
}

void CMIDICCSetting::SetMin(float min)
{
	// NaN is ignored without notice; infinities are stored.
	if (std::isnan(min))
		return;
	// 0.0 and -0.0 compare equal, so swapping one for the other stores the new one without
	// notifying.
	if (m_Min.exchange(min) != min)
		NotifyChanged();
}

void CMIDICCSetting::SetMax(float max)
{
	if (std::isnan(max))
		return;
	if (m_Max.exchange(max) != max)
		NotifyChanged();
}

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
	const SValues values = GetValues(*this);
	const int version = 1;
	bool ok = stream.WriteInt("channel", values.channel);
	ok = stream.WriteInt("version", version) && ok;
	ok = stream.WriteInt("number", values.cc) && ok;
	ok = stream.WriteBool("enabled", values.enabled) && ok;
	const char* curve = GetResponseName(values.response);
	// An unknown response writes no "curve" entry and makes the result false, while the remaining
	// entries are still written.
	ok = (curve != nullptr && stream.WriteString("curve", curve)) && ok;
	ok = stream.WriteFloat("min", values.min) && ok;
	ok = stream.WriteFloat("max", values.max) && ok;
	return ok;
}

bool CMIDICCSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
	const SValues before = GetValues(*this);
	SValues read = before;

	int version = 1;
	bool ok = stream.ReadInt("version", version);
	// Held to what the settings dialog lets a user type: a file could otherwise keep a channel or a
	// controller number no message has, show it under the range's header and write it back.
	int channel = read.channel;
	const bool channelRead = stream.ReadInt("channel", channel);
	if (channelRead)
		read.channel = std::min(std::max(channel, 0), 16);
	ok = channelRead && ok;
	int cc = read.cc;
	const bool ccRead = stream.ReadInt("number", cc);
	if (ccRead)
		read.cc = std::min(std::max(cc, 0), 127);
	ok = ccRead && ok;
	ok = stream.ReadBool("enabled", read.enabled) && ok;

	// Unlike the other fields, the curve does not keep its old value: a missing or unknown name
	// gives linear.
	read.response = DataModel::Objects::kParamValueCurveLinear;
	char* curve = nullptr;
	const bool curveRead = stream.ReadString("curve", curve);
	// The read text is freed with delete[] on every path, including when the name is not found.
	std::unique_ptr<char[]> curveText(curve);
	ok = (curveRead && FindResponse(curveText.get(), read.response)) && ok;

	// A range limit that is not a number would make every mapped value one: it is refused like SetMin.
	float min = read.min;
	// A NaN counts as not read: the old limit is kept and the result is false.
	const bool minRead = stream.ReadFloat("min", min) && !std::isnan(min);
	if (minRead)
		read.min = min;
	ok = minRead && ok;
	float max = read.max;
	const bool maxRead = stream.ReadFloat("max", max) && !std::isnan(max);
	if (maxRead)
		read.max = max;
	ok = maxRead && ok;

	// Each field is stored separately, so a reader during the restore may see a mix of old and new
	// values.
	m_Channel.store(read.channel);
	m_CC.store(read.cc);
	m_Enabled.store(read.enabled);
	m_Min.store(read.min);
	m_Max.store(read.max);
	m_Response.store(read.response);

	// Enabled-changed fires before changed, as in Enable.
	if (read.enabled != before.enabled)
		m_EnabledChangedEvent.Notify();
	if (!(read == before))
		NotifyChanged();
	return ok;
}

bool BuildMIDICCOutputMessage(const IMIDICCSetting& setting, int value, unsigned char (&message)[3])
{
	const int channel = setting.GetChannel();
	const int cc = setting.GetCC();
	// Only channels 1 to 16 make a message; 0, as a fresh setting has, gives false and leaves
	// message untouched.
	if (channel < 1 || channel > 16 || cc < 0 || cc > 127)
		return false;
	// Example: 200 is sent as 127 and -5 as 0.
	if (value < 0)
		value = 0;
	else if (value > 127)
		value = 127;
	// Control change status byte: channel 1 gives 0xB0, channel 16 gives 0xBF.
	message[0] = static_cast<unsigned char>(0xB0 | (channel - 1));
	// The masks keep both data bytes below 0x80, which the range checks above already ensure.
	message[1] = static_cast<unsigned char>(cc & 0x7F);
	message[2] = static_cast<unsigned char>(value & 0x7F);
	return true;
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
