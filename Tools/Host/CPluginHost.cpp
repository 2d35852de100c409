/*
 * Drives one plug-in instance through the audio unit host calls. Load opens the library, finds
 * CAUPlugEntry, opens an instance and caches a description of each parameter; the query methods
 * then read properties and turn the plug-in's status codes into failures or bad input. Configure
 * must come before Initialize and Render: it sets the stereo float format, the block limit and the
 * input callback, and allocates the output buffer list. Render points that list at the caller's
 * arrays and keeps the input arrays in members that SupplyInput reads while the plug-in pulls its
 * input. Property lists the plug-in returns are released by a scope guard, and their counts are
 * capped.
 */
#include "Tools/Host/CPluginHost.h"

#include "Tools/Host/HostText.h"

#include "StandIn/AudioUnit/AUHostCalls.h"
#include "StandIn/CoreFoundation/CFData.h"
#include "StandIn/CoreFoundation/CFDictionary.h"
#include "StandIn/CoreFoundation/CFNumber.h"

#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace Tools
{
namespace Host
{

namespace
{

// The key under which the state document sits in the class-info dictionary; SaveState reads it and
// RestoreState writes it.
const char* const kStateKey = "NRV_PluginState";
// Bounds on what the plug-in may report, so that a broken library cannot make the host allocate
// without limit.
constexpr uint32_t kMaxParameters = 4096;
// Unlike kMaxParameters, which makes ReadParameters fail, these caps only truncate: std::min keeps
// the first entries of a longer list and drops the rest. They are long so that std::min can
// compare them with CFArrayGetCount's count.
constexpr long kMaxPresets = 4096;
constexpr long kMaxValueNames = 256;
constexpr long kMaxMessages = 64;

// For example, the text "the plug-in failed to open" with status -10878 gives "the plug-in failed
// to open (status -10878)".
std::string FormatFailure(const char* what, OSStatus status)
{
	return std::string(what) + " (" + FormatStatus(status) + ")";
}

// Releases a property-list value when the scope ends.
class CReleaseOnExit
{
public:
	explicit CReleaseOnExit(CFTypeHandle value) : m_Value(value) {}
	// Copying is deleted so that each guarded value is released by one guard only.
	CReleaseOnExit(const CReleaseOnExit&) = delete;
	CReleaseOnExit& operator=(const CReleaseOnExit&) = delete;
	~CReleaseOnExit() { CFRelease(m_Value); }

private:
	CFTypeHandle m_Value;
};

// Non-interleaved, so each buffer carries one channel and a frame is a single 4-byte float; Render
// builds its buffers to match, one channel each.
AudioStreamFormat StereoFloatFormat(double sampleRate)
{
	AudioStreamFormat format{};
	format.m_SampleRate = sampleRate;
	format.m_FormatId = kStreamFormatLinearPCM;
	format.m_FormatFlags = kStreamFormatFlagFloat | kStreamFormatFlagNonInterleaved;
	format.m_BytesPerPacket = sizeof(float);
	format.m_FramesPerPacket = 1;
	format.m_BytesPerFrame = sizeof(float);
	format.m_ChannelsPerFrame = CPluginHost::kChannels;
	format.m_BitsPerChannel = 32;
	return format;
}

// The names of an indexed parameter's values, none for other parameters.
std::vector<std::string> ValueNames(AUComponentInstance* unit, uint32_t id, const AudioUnitParameterInfo& info)
{
	std::vector<std::string> names;
	// Only indexed parameters are asked for value strings; a failed query or a null list gives no
	// names rather than an error.
	if (info.m_Unit != kParameterUnitIndexed)
		return names;
	CFArrayHandle list = nullptr;
	uint32_t size = sizeof list;
	if (AudioUnitGetProperty(unit, kPropertyParameterValueStrings, kScopeGlobal, id, &list, &size) != kStatusNoError ||
	    list == nullptr)
		return names;
	CReleaseOnExit release(list);
	const long count = std::min(CFArrayGetCount(list), kMaxValueNames);
	for (long i = 0; i < count; ++i)
	{
		// A null entry becomes an empty name instead of being skipped, so label i stays at
		// position i and still stands for the value m_Min + i.
		const auto name = static_cast<CFStringHandle>(const_cast<void*>(CFArrayGetValueAtIndex(list, i)));
		names.push_back(name != nullptr ? CFStringGetUTF8(name) : std::string());
	}
	return names;
}

// The unit name, else the names of an indexed parameter's values joined by '/', else the unit's kind.
std::string UnitText(const AudioUnitParameterInfo& info, const std::vector<std::string>& valueNames)
{
	// The unit name wins; without it, value names "Off" and "On" give "Off/On".
	if (info.m_UnitName != nullptr)
		return CFStringGetUTF8(info.m_UnitName);
	std::string joined;
	for (size_t i = 0; i < valueNames.size(); ++i)
		joined += (i > 0 ? "/" : "") + valueNames[i];
	if (!joined.empty())
		return joined;
	switch (info.m_Unit)
	{
	case kParameterUnitGeneric:
		// A plain number or a trigger: nothing to show beside the value.
		return "";
	case kParameterUnitIndexed:
		return "indexed";
	case kParameterUnitBoolean:
		return "boolean";
	default:
		return "unit " + std::to_string(info.m_Unit);
	}
}

} // namespace

std::string FormatStatus(OSStatus status)
{
	return "status " + std::to_string(status);
}

CPluginHost::~CPluginHost()
{
	// Reached whenever an instance was opened, whether or not Initialize ran or succeeded.
	if (m_Unit != nullptr)
	{
		AudioUnitUninitialize(m_Unit);
		AudioUnitClose(m_Unit);
	}
}

SHostStatus CPluginHost::Load(const std::string& libraryPath)
{
	// A host holds one instance, so a second Load is refused.
	if (m_Unit != nullptr)
		return SHostStatus::Failure("a plug-in is already loaded");
	// RTLD_NOW resolves every symbol now, so an unresolved one fails here rather than during a
	// render; RTLD_LOCAL keeps the plug-in's symbols out of later lookups by other libraries.
	void* module = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (module == nullptr)
	{
		// The loader's text starts with the path as given; it is shown quoted, once.
		const char* error = dlerror();
		std::string reason = error != nullptr ? error : "";
		// With path "p.so" and loader text "p.so: cannot open shared object file", the reason
		// becomes "cannot open shared object file". Text shorter than the prefix compares unequal
		// and is kept whole.
		if (reason.compare(0, libraryPath.size() + 2, libraryPath + ": ") == 0)
			reason.erase(0, libraryPath.size() + 2);
		return SHostStatus::Failure("cannot load the plug-in " + Quote(libraryPath) +
		                            (reason.empty() ? std::string() : ": " + reason));
	}
	auto entry = reinterpret_cast<ComponentEntryProc>(dlsym(module, "CAUPlugEntry"));
	if (entry == nullptr)
		return SHostStatus::Failure("the plug-in " + Quote(libraryPath) + " has no entry CAUPlugEntry");
	const OSStatus status = AudioUnitOpen(entry, &m_Unit);
	if (status != kStatusNoError)
		return SHostStatus::Failure(FormatFailure("the plug-in failed to open", status));
	return ReadParameters();
}

SHostStatus CPluginHost::ReadParameters()
{
	uint32_t size = 0;
	OSStatus status = AudioUnitGetPropertyInfo(m_Unit, kPropertyParameterList, kScopeGlobal, 0, &size, nullptr);
	if (status != kStatusNoError)
		return SHostStatus::Failure(FormatFailure("the plug-in gave no parameter list", status));
	// The info call reports the list's size in bytes, and each id is a uint32_t: 12 bytes mean 3
	// ids. The bound is checked before the vector is allocated.
	const uint32_t count = size / sizeof(uint32_t);
	if (count > kMaxParameters)
		return SHostStatus::Failure("the plug-in reports " + std::to_string(count) + " parameters");
	std::vector<uint32_t> ids(count);
	// With no parameters the second call is skipped, so the empty vector's data pointer is never
	// handed to the plug-in.
	if (count > 0)
	{
		status = AudioUnitGetProperty(m_Unit, kPropertyParameterList, kScopeGlobal, 0, ids.data(), &size);
		if (status != kStatusNoError)
			return SHostStatus::Failure(FormatFailure("the plug-in gave no parameter list", status));
	}
	// Cleared only once the id list is read; a failure on a later parameter's information returns
	// with the parameters read so far.
	m_Parameters.clear();
	for (uint32_t id : ids)
	{
		AudioUnitParameterInfo info{};
		uint32_t infoSize = sizeof info;
		status = AudioUnitGetProperty(m_Unit, kPropertyParameterInfo, kScopeGlobal, id, &info, &infoSize);
		if (status != kStatusNoError)
			return SHostStatus::Failure(
			    FormatFailure(("no information on parameter " + std::to_string(id)).c_str(), status));
		SHostParameter parameter;
		parameter.m_Id = id;
		// The fixed-size name is measured with strnlen, so a name that fills its array without a
		// terminator is read up to the array's end.
		if ((info.m_Flags & kParameterFlagHasCFName) != 0 && info.m_CFName != nullptr)
			parameter.m_Name = CFStringGetUTF8(info.m_CFName);
		else
			parameter.m_Name.assign(info.m_Name, strnlen(info.m_Name, sizeof info.m_Name));
		// With this flag the host owns the name string and releases it once it has been copied.
		if ((info.m_Flags & kParameterFlagCFNameRelease) != 0)
			CFRelease(info.m_CFName);
		parameter.m_ValueNames = ValueNames(m_Unit, id, info);
		parameter.m_Unit = UnitText(info, parameter.m_ValueNames);
		parameter.m_Min = info.m_MinValue;
		parameter.m_Max = info.m_MaxValue;
		parameter.m_Default = info.m_DefaultValue;
		// A name shorter than four characters compares unequal, so only names such as "OUT:Level"
		// mark outputs.
		parameter.m_IsOutput = parameter.m_Name.compare(0, 4, "OUT:") == 0;
		m_Parameters.push_back(std::move(parameter));
	}
	return SHostStatus::Ok();
}

const SHostParameter* CPluginHost::FindParameter(const std::string& nameOrId) const
{
	for (const SHostParameter& parameter : m_Parameters)
	{
		if (parameter.m_Name == nameOrId)
			return &parameter;
	}
	// Names are case-free, as the labels of switches are; an exact match comes first.
	for (const SHostParameter& parameter : m_Parameters)
	{
		if (EqualsIgnoringCase(parameter.m_Name, nameOrId))
			return &parameter;
	}
	uint32_t id = 0;
	const char* first = nameOrId.data();
	const char* last = first + nameOrId.size();
	// Only a string made wholly of decimal digits is an id: "12" finds id 12, while "12a", "-1", "
	// 12" and a value beyond uint32_t give null. A name made of digits is still matched by name
	// first.
	const auto parsed = std::from_chars(first, last, id);
	if (nameOrId.empty() || parsed.ec != std::errc() || parsed.ptr != last)
		return nullptr;
	for (const SHostParameter& parameter : m_Parameters)
	{
		if (parameter.m_Id == id)
			return &parameter;
	}
	return nullptr;
}

int32_t CPluginHost::GetVersion()
{
	return AudioUnitGetVersion(m_Unit);
}

SHostStatus CPluginHost::GetLatency(double& seconds)
{
	uint32_t size = sizeof seconds;
	const OSStatus status = AudioUnitGetProperty(m_Unit, kPropertyLatency, kScopeGlobal, 0, &seconds, &size);
	if (status != kStatusNoError)
		return SHostStatus::Failure(FormatFailure("the plug-in gave no latency", status));
	return SHostStatus::Ok();
}

SHostStatus CPluginHost::GetTailTime(double& seconds)
{
	uint32_t size = sizeof seconds;
	const OSStatus status = AudioUnitGetProperty(m_Unit, kPropertyTailTime, kScopeGlobal, 0, &seconds, &size);
	if (status != kStatusNoError)
		return SHostStatus::Failure(FormatFailure("the plug-in gave no tail time", status));
	return SHostStatus::Ok();
}

SHostStatus CPluginHost::GetFactoryPresets(std::vector<std::string>& names)
{
	// Cleared first, so any failure leaves an empty list.
	names.clear();
	CFArrayHandle presets = nullptr;
	uint32_t size = sizeof presets;
	const OSStatus status =
	    AudioUnitGetProperty(m_Unit, kPropertyFactoryPresets, kScopeGlobal, 0, &presets, &size);
	// A plug-in without factory presets does not answer the property.
	if (status == kStatusInvalidProperty)
		return SHostStatus::Ok();
	if (status != kStatusNoError)
		return SHostStatus::Failure(FormatFailure("the plug-in gave no factory presets", status));
	CReleaseOnExit release(presets);
	const long count = std::min(CFArrayGetCount(presets), kMaxPresets);
	for (long i = 0; i < count; ++i)
	{
		// Each entry is a preset record; a null one yields an empty name so positions stay aligned
		// with the plug-in's list.
		const auto* preset = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, i));
		names.push_back(preset != nullptr ? CFStringGetUTF8(preset->m_PresetName) : "");
	}
	return SHostStatus::Ok();
}

void CPluginHost::GetMessages(std::vector<std::string>& texts)
{
	// Every failure, including a null list, yields no messages; null entries are skipped, not kept
	// as empty texts.
	texts.clear();
	CFArrayHandle messages = nullptr;
	uint32_t size = sizeof messages;
	if (AudioUnitGetProperty(m_Unit, kPropertyMessages, kScopeGlobal, 0, &messages, &size) != kStatusNoError ||
	    messages == nullptr)
		return;
	CReleaseOnExit release(messages);
	const long count = std::min(CFArrayGetCount(messages), kMaxMessages);
	for (long i = 0; i < count; ++i)
	{
		const auto text = static_cast<CFStringHandle>(const_cast<void*>(CFArrayGetValueAtIndex(messages, i)));
		if (text != nullptr)
			texts.push_back(CFStringGetUTF8(text));
	}
}

SHostStatus CPluginHost::ApplyFactoryPreset(const std::string& name)
{
	CFArrayHandle presets = nullptr;
	uint32_t size = sizeof presets;
	OSStatus status = AudioUnitGetProperty(m_Unit, kPropertyFactoryPresets, kScopeGlobal, 0, &presets, &size);
	if (status == kStatusInvalidProperty)
		return SHostStatus::BadInput("unknown factory preset " + Quote(name) + " (the plug-in has none)");
	if (status != kStatusNoError)
		return SHostStatus::Failure(FormatFailure("the plug-in gave no factory presets", status));
	CReleaseOnExit release(presets);
	const long count = std::min(CFArrayGetCount(presets), kMaxPresets);
	// Names are case-free, as parameter names are; an exact match comes first.
	for (const bool exact : {true, false})
	{
		for (long i = 0; i < count; ++i)
		{
			const auto* preset = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, i));
			if (preset == nullptr)
				continue;
			const std::string presetName = CFStringGetUTF8(preset->m_PresetName);
			if (exact ? name != presetName : !EqualsIgnoringCase(name, presetName))
				continue;
			// The record belongs to the plug-in and stays valid while the list is held.
			const AUPreset selected = *preset;
			status = AudioUnitSetProperty(m_Unit, kPropertyPresentPreset, kScopeGlobal, 0, &selected,
			                              sizeof selected);
			if (status != kStatusNoError)
				return SHostStatus::Failure(
				    FormatFailure(("the preset " + Quote(name) + " failed").c_str(), status));
			return SHostStatus::Ok();
		}
	}
	// An unknown name is bad input; a plug-in status error above is a failure.
	return SHostStatus::BadInput("unknown factory preset " + Quote(name) + " (bandora-host info lists them)");
}

SHostStatus CPluginHost::GetEditorObject(void*& editor)
{
	editor = nullptr;
	uint32_t size = sizeof editor;
	const OSStatus status =
	    AudioUnitGetProperty(m_Unit, kPropertyEditorObject, kScopeGlobal, 0, &editor, &size);
	// A reply of any size other than a pointer's is refused even when the status is success; the
	// message then reads "status 0".
	if (status != kStatusNoError || size != sizeof editor)
	{
		editor = nullptr;
		return SHostStatus::Failure(FormatFailure("the plug-in gave no editor", status));
	}
	return SHostStatus::Ok();
}

SHostStatus CPluginHost::SaveState(std::string& document)
{
	CFDictionaryHandle state = nullptr;
	uint32_t size = sizeof state;
	const OSStatus status = AudioUnitGetProperty(m_Unit, kPropertyClassInfo, kScopeGlobal, 0, &state, &size);
	if (status != kStatusNoError)
		return SHostStatus::Failure(FormatFailure("the plug-in did not save its state", status));
	CReleaseOnExit release(state);
	CFStringHandle key = CFStringCreateWithCString(kStateKey);
	CReleaseOnExit releaseKey(key);
	CFDataHandle data = CFAsData(CFDictionaryGetValue(CFAsDictionary(state), key));
	// Null when the dictionary has no value under the key or CFAsData gives none for it.
	if (data == nullptr)
		return SHostStatus::Failure("the plug-in's saved state holds no document");
	const auto* bytes = reinterpret_cast<const char*>(CFDataGetBytePtr(data));
	size_t length = static_cast<size_t>(CFDataGetLength(data));
	// The saved text carries its terminator; the file holds the text alone.
	while (length > 0 && bytes[length - 1] == '\0')
		--length;
	// Every trailing NUL is stripped, so the bytes "abc" followed by two NULs give the
	// three-character document "abc".
	document.assign(bytes != nullptr ? bytes : "", length);
	return SHostStatus::Ok();
}

SHostStatus CPluginHost::RestoreState(const std::string& document)
{
	// Builds the same shape SaveState reads: version 0 and the document under kStateKey.
	CFDictionaryHandle state = CFDictionaryCreateMutable();
	CReleaseOnExit release(state);
	CFStringHandle versionKey = CFStringCreateWithCString("version");
	CFNumberHandle version = CFNumberCreateInteger(0);
	CFStringHandle stateKey = CFStringCreateWithCString(kStateKey);
	// Saved the way the plug-in saves it: the text with its terminator.
	CFDataHandle data =
	    CFDataCreate(reinterpret_cast<const uint8_t*>(document.c_str()), static_cast<long>(document.size() + 1));
	bool ok = CFDictionarySetValue(state, versionKey, version);
	// The second set is attempted even when the first failed, and ok keeps any failure.
	ok = CFDictionarySetValue(state, stateKey, data) && ok;
	// The keys, number and data are released whether or not the sets succeeded.
	CFRelease(versionKey);
	CFRelease(version);
	CFRelease(stateKey);
	CFRelease(data);
	if (!ok)
		return SHostStatus::Failure("cannot build the state for the plug-in");
	const OSStatus status =
	    AudioUnitSetProperty(m_Unit, kPropertyClassInfo, kScopeGlobal, 0, &state, sizeof state);
	if (status != kStatusNoError)
		return SHostStatus::BadInput(FormatFailure("the plug-in refused the state", status));
	return SHostStatus::Ok();
}

SHostStatus CPluginHost::Configure(double sampleRate, uint32_t maxFrames)
{
	const AudioStreamFormat format = StereoFloatFormat(sampleRate);
	// The same format is set on the input and the output scope; the first refusal ends the call.
	for (uint32_t scope : {kScopeInput, kScopeOutput})
	{
		const OSStatus status = AudioUnitSetProperty(m_Unit, kPropertyStreamFormat, scope, 0, &format, sizeof format);
		if (status == kStatusFormatNotSupported)
			return SHostStatus::BadInput("the plug-in does not support a sample rate of " +
			                             std::to_string(static_cast<long long>(sampleRate)) + " Hz");
		if (status != kStatusNoError)
			return SHostStatus::Failure(FormatFailure("the plug-in refused the stream format", status));
	}
	OSStatus status =
	    AudioUnitSetProperty(m_Unit, kPropertyMaxFramesPerSlice, kScopeGlobal, 0, &maxFrames, sizeof maxFrames);
	if (status != kStatusNoError)
		return SHostStatus::BadInput(
		    FormatFailure(("the plug-in refused blocks of " + std::to_string(maxFrames) + " frames").c_str(), status));
	// This object is the callback's user data, through which SupplyInput reaches the block being
	// rendered.
	const AUInputCallback callback{&CPluginHost::SupplyInput, this};
	status = AudioUnitSetProperty(m_Unit, kPropertyInputCallback, kScopeInput, 0, &callback, sizeof callback);
	if (status != kStatusNoError)
		return SHostStatus::Failure(FormatFailure("the plug-in refused the input callback", status));
	// Stored only after every property was accepted; until a Configure succeeds the limit stays 0
	// and Render refuses any non-empty block.
	m_MaxFrames = maxFrames;
	m_OutputList.Allocate(kChannels);
	return SHostStatus::Ok();
}

SHostStatus CPluginHost::Initialize()
{
	const OSStatus status = AudioUnitInitialize(m_Unit);
	if (status != kStatusNoError)
		return SHostStatus::Failure(FormatFailure("the plug-in failed to initialise", status));
	return SHostStatus::Ok();
}

SHostStatus CPluginHost::SetParameter(uint32_t id, float value)
{
	const OSStatus status = AudioUnitSetParameter(m_Unit, id, kScopeGlobal, 0, value, 0);
	if (status != kStatusNoError)
		return SHostStatus::BadInput(
		    FormatFailure(("the plug-in refused a value for parameter " + std::to_string(id)).c_str(), status));
	return SHostStatus::Ok();
}

SHostStatus CPluginHost::GetParameter(uint32_t id, float& value)
{
	const OSStatus status = AudioUnitGetParameter(m_Unit, id, kScopeGlobal, 0, &value);
	if (status != kStatusNoError)
		return SHostStatus::Failure(
		    FormatFailure(("cannot read parameter " + std::to_string(id)).c_str(), status));
	return SHostStatus::Ok();
}

SHostStatus CPluginHost::Render(const float* const inputs[kChannels], float* const outputs[kChannels],
                                uint32_t frames)
{
	// An empty block neither calls the plug-in nor advances the sample time.
	if (frames == 0)
		return SHostStatus::Ok();
	if (frames > m_MaxFrames)
		return SHostStatus::Failure("a block larger than the configured size");
	AudioBufferList* list = m_OutputList.Get();
	for (uint32_t c = 0; c < kChannels; ++c)
		list->m_Buffers[c] = AudioBuffer{1, frames * static_cast<uint32_t>(sizeof(float)), outputs[c]};
	// The inputs are set only around AudioUnitRender and cleared after it, so a pull outside a
	// render gets kStatusBadArgument.
	m_BlockInputs = inputs;
	m_BlockFrames = frames;
	AURenderFlags flags = 0;
	const OSStatus status = AudioUnitRender(m_Unit, &flags, &m_TimeStamp, 0, frames, list);
	m_BlockInputs = nullptr;
	if (status != kStatusNoError)
		return SHostStatus::Failure(FormatFailure("the plug-in failed to render", status));
	// A plug-in may hand back its own memory instead of filling ours.
	for (uint32_t c = 0; c < kChannels; ++c)
	{
		const AudioBuffer& buffer = list->m_Buffers[c];
		// Each returned buffer must hold the whole block.
		if (buffer.m_Data == nullptr || buffer.m_DataByteSize < frames * sizeof(float))
			return SHostStatus::Failure("the plug-in rendered no output");
		if (buffer.m_Data != outputs[c])
			std::memmove(outputs[c], buffer.m_Data, frames * sizeof(float));
	}
	// Advances only after a successful block: two blocks of 512 frames from the zeroed stamp leave
	// sample time 1024.
	m_TimeStamp.m_SampleTime += frames;
	return SHostStatus::Ok();
}

OSStatus CPluginHost::SupplyInput(void* userData, AURenderFlags* /*flags*/, const AudioTimeStamp* /*timeStamp*/,
                                  uint32_t /*bus*/, uint32_t frames, AudioBufferList* data)
{
	auto* host = static_cast<CPluginHost*>(userData);
	// The plug-in must pull exactly the frames of the block being rendered; any other count is
	// refused.
	if (host == nullptr || data == nullptr || host->m_BlockInputs == nullptr || frames != host->m_BlockFrames)
		return kStatusBadArgument;
	// Channel c is copied from the caller's array c; buffers beyond kChannels are left untouched,
	// and a list with fewer buffers gets fewer channels.
	for (uint32_t c = 0; c < data->m_NumberBuffers && c < kChannels; ++c)
	{
		AudioBuffer& buffer = data->m_Buffers[c];
		// Each buffer must be mono and large enough for the block, matching the non-interleaved
		// format set in Configure.
		if (buffer.m_Data == nullptr || buffer.m_NumberChannels != 1 ||
		    buffer.m_DataByteSize < frames * sizeof(float))
			return kStatusBadArgument;
		std::memcpy(buffer.m_Data, host->m_BlockInputs[c], frames * sizeof(float));
	}
	return kStatusNoError;
}

} // namespace Host
} // namespace Tools
