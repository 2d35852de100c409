/*
 * Implements the plug-in base that the component dispatcher drives: ComponentEntryDispatch unpacks
 * a host's call record and routes each selector to the lifecycle, property, parameter, scheduling
 * or render methods. Input and output elements are built once by CreateElements and addressed by
 * scope and element index. Buffers exist only between a successful DoInitialize and DoCleanup,
 * which m_Initialized tracks. GetProperty and SetProperty first run the base GetPropertyInfo, so
 * scope, element, size and writability are settled before any bytes move. Class info is saved as a
 * dictionary of version, name and packed little-endian parameter records. Restoring it goes back
 * through SetParameter and the preset-name setter, whose lock lets a save and a restore run on
 * different threads.
 */
#include "StandIn/AudioUnit/AUBase.h"

#include "StandIn/CoreFoundation/CFData.h"
#include "StandIn/CoreFoundation/CFNumber.h"

#include <cmath>
#include <cstring>

namespace StandIn
{
namespace AudioUnit
{

namespace
{

// Highest sample rate ValidFormat accepts; the test there is written so that a NaN rate fails as
// well.
constexpr double kMaxSampleRate = 1.0e6;
// Bounds what one schedule call may ask of the instance.
constexpr uint32_t kMaxScheduledEvents = 65536;

// Keys of the class-info dictionary, shared by SaveState and RestoreState so both sides agree on
// them.
const char* const kClassInfoVersion = "version";
const char* const kClassInfoName = "name";
const char* const kClassInfoParameters = "parameters";
// Each stored parameter is its id and its float's bits, both little-endian.
constexpr long kStoredParameterBytes = 8;

// Writes the low byte first whatever the host's byte order: 0x00000201 becomes 01 02 00 00.
void PutLE32(uint8_t* out, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Inverse of PutLE32: the bytes 01 02 00 00 give 513 (0x201).
uint32_t GetLE32(const uint8_t* in)
{
	uint32_t value = 0;
	for (int i = 0; i < 4; ++i)
		value |= static_cast<uint32_t>(in[i]) << (8 * i);
	return value;
}

// Sets a dictionary entry from a new value and gives up the creator's references.
bool SetOwned(CFDictionaryHandle dictionary, const char* key, CFTypeHandle value)
{
	// Both the key made here and the passed value are released after the set, whether or not it
	// succeeded, so a caller passes a newly created value and must not release it again.
	CFStringHandle name = CFStringCreateWithCString(key);
	const bool ok = CFDictionarySetValue(dictionary, name, value);
	CFRelease(name);
	CFRelease(value);
	return ok;
}

CFTypeHandle Lookup(CFDictionaryHandle dictionary, const char* key)
{
	// The key is a stack string object, so there is nothing to release, and no retain is taken on
	// the returned value.
	StandIn::CoreFoundation::CCFString name(key);
	return CFDictionaryGetValue(dictionary, &name);
}

} // namespace

AUBase::AUBase(AUComponentInstance* instance, uint32_t numInputs, uint32_t numOutputs)
    : ComponentBase(instance), m_NumInputs(numInputs), m_NumOutputs(numOutputs)
{
}

AUBase::~AUBase()
{
	// Drops the reference the instance holds on the current preset name, which
	// SetAFactoryPresetAsCurrent took.
	CFRelease(m_CurrentPresetName);
}

void AUBase::CreateElements()
{
	// The guard makes a second call a no-op, so elements are never created twice.
	if (m_ElementsCreated)
		return;
	for (uint32_t i = 0; i < m_NumInputs; ++i)
		m_Inputs.push_back(std::make_unique<AUInputElement>());
	for (uint32_t i = 0; i < m_NumOutputs; ++i)
		m_Outputs.push_back(std::make_unique<AUOutputElement>());
	m_ElementsCreated = true;
}

AUInputElement* AUBase::GetInput(uint32_t element)
{
	// Out-of-range indices give null rather than failing; callers such as GetPropertyInfo turn
	// that into kStatusInvalidElement.
	return element < m_Inputs.size() ? m_Inputs[element].get() : nullptr;
}

AUOutputElement* AUBase::GetOutput(uint32_t element)
{
	return element < m_Outputs.size() ? m_Outputs[element].get() : nullptr;
}

AUIOElement* AUBase::GetIOElement(uint32_t scope, uint32_t element)
{
	// Global and any other scope give null, which ChangeStreamFormat maps to different errors.
	if (scope == kScopeInput)
		return GetInput(element);
	if (scope == kScopeOutput)
		return GetOutput(element);
	return nullptr;
}

double AUBase::GetSampleRate()
{
	AUOutputElement* output = GetOutput(0);
	// Before CreateElements, or with no output element, this is 0.0.
	return output != nullptr ? output->GetStreamFormat().m_SampleRate : 0.0;
}

OSStatus AUBase::Initialize()
{
	const AUChannelInfo* table = nullptr;
	// The channel check applies only when a subclass supplies a table; the base
	// SupportedNumChannels returns 0, so the base accepts any configuration.
	const uint32_t count = SupportedNumChannels(&table);
	AUInputElement* input = GetInput(0);
	AUOutputElement* output = GetOutput(0);
	if (count > 0 && table != nullptr)
	{
		const int inChannels = input != nullptr ? static_cast<int>(input->GetNumberChannels()) : 0;
		const int outChannels = output != nullptr ? static_cast<int>(output->GetNumberChannels()) : 0;
		bool supported = false;
		// A negative entry is a wildcard and a missing element passes its side: with entry {-1,
		// 2}, 1 input and 2 output channels match, while 3 outputs do not.
		for (uint32_t i = 0; i < count && !supported; ++i)
		{
			const bool inOk =
			    input == nullptr || table[i].m_InChannels < 0 || table[i].m_InChannels == inChannels;
			const bool outOk =
			    output == nullptr || table[i].m_OutChannels < 0 || table[i].m_OutChannels == outChannels;
			supported = inOk && outOk;
		}
		if (!supported)
			return kStatusFormatNotSupported;
	}
	// Every element gets a buffer of m_MaxFramesPerSlice frames, which is why SetProperty refuses
	// to change that size while initialised.
	for (auto& element : m_Inputs)
		element->AllocateBuffer(m_MaxFramesPerSlice);
	for (auto& element : m_Outputs)
		element->AllocateBuffer(m_MaxFramesPerSlice);
	return kStatusNoError;
}

void AUBase::Cleanup()
{
	for (auto& element : m_Inputs)
		element->DeallocateBuffer();
	for (auto& element : m_Outputs)
		element->DeallocateBuffer();
}

OSStatus AUBase::Reset(uint32_t /*scope*/, uint32_t /*element*/)
{
	return kStatusNoError;
}

OSStatus AUBase::DoInitialize()
{
	// Repeated initialise calls succeed without rerunning Initialize; the flag is set only when
	// Initialize succeeds, so a failed attempt can be retried.
	if (IsInitialized())
		return kStatusNoError;
	const OSStatus status = Initialize();
	if (status == kStatusNoError)
		m_Initialized.store(true);
	return status;
}

void AUBase::DoCleanup()
{
	// Cleanup runs only for an initialised instance, so uninitialising twice frees the buffers
	// once.
	if (!IsInitialized())
		return;
	Cleanup();
	m_Initialized.store(false);
}

uint32_t AUBase::SupportedNumChannels(const AUChannelInfo** /*info*/)
{
	return 0;
}

bool AUBase::ValidFormat(uint32_t scope, uint32_t /*element*/, const AudioStreamFormat& format)
{
	if (scope != kScopeInput && scope != kScopeOutput)
		return false;
	const uint32_t channels = format.m_ChannelsPerFrame;
	// Only 32-bit float linear PCM with one frame per packet and 1 to kMaxChannels channels gets
	// past this test.
	if (format.m_FormatId != kStreamFormatLinearPCM || (format.m_FormatFlags & kStreamFormatFlagFloat) == 0 ||
	    format.m_BitsPerChannel != 32 || format.m_FramesPerPacket != 1 || channels < 1 ||
	    channels > kMaxChannels)
		return false;
	// Written as negated comparisons so that a NaN rate, for which both comparisons are false, is
	// refused.
	if (!(format.m_SampleRate > 0.0) || !(format.m_SampleRate <= kMaxSampleRate))
		return false;
	const bool interleaved = (format.m_FormatFlags & kStreamFormatFlagNonInterleaved) == 0;
	// Interleaved frames hold every channel and non-interleaved buffers hold one: 2 interleaved
	// channels need 8 bytes per frame and per packet, non-interleaved ones need 4.
	const uint32_t bytesPerFrame = interleaved ? 4 * channels : 4;
	if (format.m_BytesPerFrame != bytesPerFrame || format.m_BytesPerPacket != bytesPerFrame)
		return false;
	const AUChannelInfo* table = nullptr;
	const uint32_t count = SupportedNumChannels(&table);
	// No table means any channel count is allowed.
	if (count == 0 || table == nullptr)
		return true;
	for (uint32_t i = 0; i < count; ++i)
	{
		const int wanted = scope == kScopeInput ? table[i].m_InChannels : table[i].m_OutChannels;
		// Only this scope's side of each entry is checked, so input and output counts are matched
		// independently here, while Initialize checks them as pairs.
		if (wanted < 0 || static_cast<uint32_t>(wanted) == channels)
			return true;
	}
	return false;
}

OSStatus AUBase::ChangeStreamFormat(uint32_t scope, uint32_t element, const AudioStreamFormat& format)
{
	AUIOElement* io = GetIOElement(scope, element);
	// A global scope is a bad parameter, while a missing input or output element is a bad element.
	if (io == nullptr)
		return scope == kScopeGlobal ? kStatusInvalidParameter : kStatusInvalidElement;
	if (!ValidFormat(scope, element, format))
		return kStatusFormatNotSupported;
	if (IsInitialized())
	{
		// While initialised, setting the identical format succeeds as a no-op, but any byte
		// difference is refused.
		if (std::memcmp(&format, &io->GetStreamFormat(), sizeof format) == 0)
			return kStatusNoError;
		return kStatusNotWhileInitialized;
	}
	return io->SetStreamFormat(format);
}

OSStatus AUBase::GetPropertyInfo(uint32_t id, uint32_t scope, uint32_t element, uint32_t& size,
                                 bool& writable)
{
	writable = false;
	size = 0;
	const bool global = scope == kScopeGlobal;
	// Scopes numbered above kScopeOutput are refused for every property before the switch.
	if (scope > kScopeOutput)
		return kStatusInvalidParameter;
	switch (id)
	{
	case kPropertyClassInfo:
		if (!global)
			return kStatusInvalidParameter;
		size = sizeof(CFDictionaryHandle);
		writable = true;
		return kStatusNoError;
	case kPropertyMaxFramesPerSlice:
		if (!global)
			return kStatusInvalidParameter;
		size = sizeof(uint32_t);
		writable = true;
		return kStatusNoError;
	case kPropertyStreamFormat:
		if (global)
			return kStatusInvalidParameter;
		if (GetIOElement(scope, element) == nullptr)
			return kStatusInvalidElement;
		size = sizeof(AudioStreamFormat);
		writable = true;
		return kStatusNoError;
	// Element count is readable in every scope, including global, where GetProperty reports 1.
	case kPropertyElementCount:
		size = sizeof(uint32_t);
		return kStatusNoError;
	case kPropertyParameterList:
		// One uint32 slot per global parameter; other scopes succeed with a size of 0.
		size = global ? Globals().GetNumberOfParameters() * static_cast<uint32_t>(sizeof(uint32_t)) : 0;
		return kStatusNoError;
	case kPropertyParameterInfo:
		size = sizeof(AudioUnitParameterInfo);
		return kStatusNoError;
	case kPropertyLatency:
		if (!global)
			return kStatusInvalidParameter;
		size = sizeof(double);
		return kStatusNoError;
	case kPropertyTailTime:
		// Tail time is unknown unless the subclass opts in through SupportsTail.
		if (!SupportsTail())
			return kStatusInvalidProperty;
		if (!global)
			return kStatusInvalidParameter;
		size = sizeof(double);
		return kStatusNoError;
	case kPropertySupportedNumChannels:
	{
		if (!global)
			return kStatusInvalidParameter;
		// Passing null only asks for the count; 0 means any configuration, so there is no table to
		// report.
		const uint32_t count = SupportedNumChannels(nullptr);
		if (count == 0)
			return kStatusInvalidProperty;
		size = count * static_cast<uint32_t>(sizeof(AUChannelInfo));
		return kStatusNoError;
	}
	case kPropertyFactoryPresets:
	{
		if (!global)
			return kStatusInvalidParameter;
		// GetPresets with null only probes whether presets exist; its error is passed on
		// unchanged.
		const OSStatus status = GetPresets(nullptr);
		if (status != kStatusNoError)
			return status;
		size = sizeof(CFArrayHandle);
		return kStatusNoError;
	}
	case kPropertyPresentPreset:
		if (!global)
			return kStatusInvalidParameter;
		size = sizeof(AUPreset);
		writable = true;
		return kStatusNoError;
	// Input scope only, and write only: GetProperty has no case for it.
	case kPropertyInputCallback:
		if (scope != kScopeInput)
			return kStatusInvalidParameter;
		if (GetInput(element) == nullptr)
			return kStatusInvalidElement;
		size = sizeof(AUInputCallback);
		writable = true;
		return kStatusNoError;
	default:
		return kStatusInvalidProperty;
	}
}

OSStatus AUBase::GetProperty(uint32_t id, uint32_t scope, uint32_t element, void* data)
{
	uint32_t size = 0;
	bool writable = false;
	// Calls the base version directly rather than the virtual one, so these checks and the size
	// used below stay the base's even when a subclass overrides GetPropertyInfo.
	const OSStatus status = AUBase::GetPropertyInfo(id, scope, element, size, writable);
	if (status != kStatusNoError)
		return status;
	switch (id)
	{
	case kPropertyClassInfo:
	{
		CFDictionaryHandle dictionary = nullptr;
		// The new dictionary's reference passes to the caller through data.
		const OSStatus saved = SaveState(&dictionary);
		if (saved != kStatusNoError)
			return saved;
		std::memcpy(data, &dictionary, sizeof dictionary);
		return kStatusNoError;
	}
	case kPropertyMaxFramesPerSlice:
		std::memcpy(data, &m_MaxFramesPerSlice, sizeof m_MaxFramesPerSlice);
		return kStatusNoError;
	case kPropertyStreamFormat:
		// GetIOElement cannot be null here, because GetPropertyInfo has already checked the
		// element.
		std::memcpy(data, &GetIOElement(scope, element)->GetStreamFormat(), sizeof(AudioStreamFormat));
		return kStatusNoError;
	case kPropertyElementCount:
	{
		const uint32_t count = scope == kScopeGlobal  ? 1
		                       : scope == kScopeInput ? static_cast<uint32_t>(m_Inputs.size())
		                                              : static_cast<uint32_t>(m_Outputs.size());
		std::memcpy(data, &count, sizeof count);
		return kStatusNoError;
	}
	case kPropertyParameterList:
	{
		auto* out = static_cast<uint8_t*>(data);
		// Ids are written as 0 upward without gaps: a size of 12 writes ids 0, 1 and 2.
		for (uint32_t id2 = 0; id2 * sizeof(uint32_t) < size; ++id2)
			std::memcpy(out + id2 * sizeof(uint32_t), &id2, sizeof id2);
		return kStatusNoError;
	}
	case kPropertyParameterInfo:
	{
		AudioUnitParameterInfo info;
		// Zeroed so that a subclass that fills only some fields leaves the rest defined.
		std::memset(&info, 0, sizeof info);
		const OSStatus got = GetParameterInfo(scope, element, info);
		if (got != kStatusNoError)
			return got;
		std::memcpy(data, &info, sizeof info);
		return kStatusNoError;
	}
	case kPropertyLatency:
	case kPropertyTailTime:
	{
		const double seconds = id == kPropertyLatency ? GetLatency() : GetTailTime();
		std::memcpy(data, &seconds, sizeof seconds);
		return kStatusNoError;
	}
	case kPropertySupportedNumChannels:
	{
		const AUChannelInfo* table = nullptr;
		const uint32_t count = SupportedNumChannels(&table);
		// The count taken now must match the size reported by GetPropertyInfo, so a table that
		// changed between the two calls is refused.
		if (table == nullptr || count * sizeof(AUChannelInfo) != size)
			return kStatusInvalidProperty;
		std::memcpy(data, table, size);
		return kStatusNoError;
	}
	case kPropertyFactoryPresets:
	{
		CFArrayHandle presets = nullptr;
		const OSStatus got = GetPresets(&presets);
		if (got != kStatusNoError)
			return got;
		std::memcpy(data, &presets, sizeof presets);
		return kStatusNoError;
	}
	case kPropertyPresentPreset:
	{
		// The caller receives the retained reference to the name.
		const AUPreset preset = CopyCurrentPreset();
		std::memcpy(data, &preset, sizeof preset);
		return kStatusNoError;
	}
	default:
		// The input callback can be set, not read.
		return kStatusInvalidProperty;
	}
}

OSStatus AUBase::SetProperty(uint32_t id, uint32_t scope, uint32_t element, const void* data, uint32_t size)
{
	uint32_t expected = 0;
	bool writable = false;
	// Same base-only check as GetProperty; the host's size must equal the reported one exactly.
	const OSStatus status = AUBase::GetPropertyInfo(id, scope, element, expected, writable);
	if (status != kStatusNoError)
		return status;
	if (!writable)
		return kStatusInvalidProperty;
	if (size != expected || data == nullptr)
		return kStatusInvalidParameter;
	switch (id)
	{
	case kPropertyClassInfo:
	{
		CFTypeHandle value = nullptr;
		// Only the handle is read here; RestoreState does the type checks.
		std::memcpy(&value, data, sizeof value);
		return RestoreState(value);
	}
	case kPropertyMaxFramesPerSlice:
	{
		uint32_t frames = 0;
		std::memcpy(&frames, data, sizeof frames);
		// Values outside 1 to kMaxMaxFramesPerSlice are refused; while initialised, only the
		// current value is accepted, since the buffers were sized with it.
		if (frames < 1 || frames > kMaxMaxFramesPerSlice)
			return kStatusInvalidProperty;
		if (IsInitialized() && frames != m_MaxFramesPerSlice)
			return kStatusNotWhileInitialized;
		m_MaxFramesPerSlice = frames;
		return kStatusNoError;
	}
	case kPropertyStreamFormat:
	{
		AudioStreamFormat format;
		std::memcpy(&format, data, sizeof format);
		return ChangeStreamFormat(scope, element, format);
	}
	case kPropertyPresentPreset:
	{
		AUPreset preset;
		std::memcpy(&preset, data, sizeof preset);
		// A non-negative number selects a factory preset, which the subclass handles and the base
		// refuses.
		if (preset.m_PresetNumber >= 0)
			return NewFactoryPresetSet(preset);
		// A user preset only names the current state; its name must be a string when given.
		if (preset.m_PresetName != nullptr && CFAsString(preset.m_PresetName) == nullptr)
			return kStatusInvalidProperty;
		return SetAFactoryPresetAsCurrent(preset);
	}
	case kPropertyInputCallback:
	{
		AUInputCallback callback;
		std::memcpy(&callback, data, sizeof callback);
		// The element cannot be null here, because GetPropertyInfo already rejected missing
		// inputs.
		GetInput(element)->SetInputCallback(callback);
		return kStatusNoError;
	}
	default:
		return kStatusInvalidProperty;
	}
}

OSStatus AUBase::GetParameter(uint32_t id, uint32_t scope, uint32_t element, float& value)
{
	// Only global scope with element 0 is served.
	if (scope != kScopeGlobal)
		return kStatusInvalidParameter;
	if (element != 0)
		return kStatusInvalidElement;
	return m_Global.GetParameter(id, value);
}

OSStatus AUBase::SetParameter(uint32_t id, uint32_t scope, uint32_t element, float value,
                              uint32_t /*bufferOffset*/)
{
	if (scope != kScopeGlobal)
		return kStatusInvalidParameter;
	if (element != 0)
		return kStatusInvalidElement;
	// A value that is not a number would reach the audio path; hosts never mean one.
	if (!std::isfinite(value))
		return kStatusInvalidParameter;
	// Unknown ids are left to the global element to refuse.
	return m_Global.SetParameter(id, value);
}

OSStatus AUBase::GetParameterInfo(uint32_t /*scope*/, uint32_t /*id*/, AudioUnitParameterInfo& /*info*/)
{
	return kStatusInvalidParameter;
}

OSStatus AUBase::Render(AURenderFlags& /*flags*/, const AudioTimeStamp& /*timeStamp*/, uint32_t /*frames*/)
{
	return kStatusNoError;
}

OSStatus AUBase::DoRender(AURenderFlags& flags, const AudioTimeStamp& timeStamp, uint32_t bus,
                          uint32_t frames, AudioBufferList& data)
{
	// The frame count is tested against the current maximum before the host's buffer list is
	// checked against the output's format for that many frames.
	if (!IsInitialized())
		return kStatusUninitialized;
	AUOutputElement* output = GetOutput(bus);
	if (output == nullptr)
		return kStatusInvalidElement;
	if (frames > m_MaxFramesPerSlice)
		return kStatusTooManyFrames;
	if (!BufferListMatchesFormat(data, output->GetStreamFormat(), frames, true))
		return kStatusBadArgument;
	// The host's list is lent to the output only for this call and cleared after Render, so the
	// element keeps no pointer to it after return.
	output->SetBufferList(&data);
	// BeginSlice and EndSlice bracket Render with this block's frame count.
	m_Global.BeginSlice(frames);
	const OSStatus status = Render(flags, timeStamp, frames);
	m_Global.EndSlice();
	output->SetBufferList(nullptr);
	return status;
}

OSStatus AUBase::DoScheduleParameters(const AUParameterScheduleEvent* events, uint32_t count)
{
	// An empty batch succeeds even with a null pointer.
	if (count == 0)
		return kStatusNoError;
	if (events == nullptr || count > kMaxScheduledEvents)
		return kStatusBadArgument;
	OSStatus result = kStatusNoError;
	// Scope and element are tested per event; immediate events go through SetParameter and its
	// finiteness check, while ramps go straight to the global element.
	for (uint32_t i = 0; i < count; ++i)
	{
		const AUParameterScheduleEvent& event = events[i];
		OSStatus status = kStatusNoError;
		if (event.m_Scope != kScopeGlobal)
			status = kStatusInvalidParameter;
		else if (event.m_Element != 0)
			status = kStatusInvalidElement;
		else if (event.m_EventType == kParameterEventImmediate)
			status = SetParameter(event.m_ParameterId, event.m_Scope, event.m_Element, event.m_Value, 0);
		else if (event.m_EventType == kParameterEventRamp)
			status = m_Global.SetRamp(event.m_ParameterId, event.m_StartOffset, event.m_DurationFrames,
			                          event.m_StartValue, event.m_EndValue);
		else
			status = kStatusInvalidParameter;
		// Every event is attempted; the first failure is reported.
		if (result == kStatusNoError)
			result = status;
	}
	return result;
}

OSStatus AUBase::SaveState(CFDictionaryHandle* outData)
{
	if (outData == nullptr)
		return kStatusBadArgument;
	// Parameters are packed as 8-byte id/bits records in id order: with 3 parameters the blob is
	// 24 bytes and parameter 1 sits at bytes 8 to 15.
	CFDictionaryHandle dictionary = CFDictionaryCreateMutable();
	const uint32_t count = m_Global.GetNumberOfParameters();
	std::vector<uint8_t> bytes(static_cast<size_t>(count) * kStoredParameterBytes);
	for (uint32_t id = 0; id < count; ++id)
	{
		uint32_t bits = 0;
		const float value = m_Global.GetParameter(id);
		// The float's bit pattern is stored rather than a converted number, so the value
		// round-trips exactly.
		std::memcpy(&bits, &value, sizeof bits);
		PutLE32(&bytes[id * kStoredParameterBytes], id);
		PutLE32(&bytes[id * kStoredParameterBytes + 4], bits);
	}
	bool ok = SetOwned(dictionary, kClassInfoVersion, CFNumberCreateInteger(0));
	// The name returned here is retained and SetOwned releases it, so both the copied name and the
	// created fallback are balanced.
	CFStringHandle name = CopyCurrentPreset().m_PresetName;
	if (name == nullptr)
		name = CFStringCreateWithCString("Untitled");
	// SetOwned sits before the &&, so every entry is attempted and every value released even after
	// an earlier failure.
	ok = SetOwned(dictionary, kClassInfoName, name) && ok;
	ok = SetOwned(dictionary, kClassInfoParameters,
	              CFDataCreate(bytes.data(), static_cast<long>(bytes.size()))) &&
	     ok;
	if (!ok)
	{
		// On any failure the partial dictionary is released and nothing is handed out.
		CFRelease(dictionary);
		return kStatusUnknownFailure;
	}
	*outData = dictionary;
	return kStatusNoError;
}

OSStatus AUBase::RestoreState(CFTypeHandle data)
{
	CFDictionaryHandle dictionary = CFAsDictionary(data);
	if (dictionary == nullptr)
		return kStatusInvalidProperty;
	// Everything is checked before anything changes, so a refused state leaves the instance as it was.
	int64_t version = -1;
	// A missing or non-integer version fails the lookup and is refused like any version other than
	// 0.
	if (!CFNumberGetInteger(CFAsNumber(Lookup(dictionary, kClassInfoVersion)), &version) || version != 0)
		return kStatusInvalidProperty;
	CFTypeHandle nameValue = Lookup(dictionary, kClassInfoName);
	CFStringHandle name = CFAsString(nameValue);
	// An absent name is allowed; a present one must be a string.
	if (nameValue != nullptr && name == nullptr)
		return kStatusInvalidProperty;
	CFTypeHandle parametersValue = Lookup(dictionary, kClassInfoParameters);
	CFDataHandle parameters = CFAsData(parametersValue);
	if (parametersValue != nullptr && parameters == nullptr)
		return kStatusInvalidProperty;
	const long length = CFDataGetLength(parameters);
	// A blob that is not a whole number of 8-byte records is refused: 20 bytes fail, while 16
	// bytes hold two records.
	if (length % kStoredParameterBytes != 0)
		return kStatusInvalidProperty;

	const uint8_t* bytes = CFDataGetBytePtr(parameters);
	for (long offset = 0; offset < length; offset += kStoredParameterBytes)
	{
		// Records are applied in stored order, so a repeated id ends with its last value.
		const uint32_t id = GetLE32(bytes + offset);
		const uint32_t bits = GetLE32(bytes + offset + 4);
		float value = 0.0f;
		std::memcpy(&value, &bits, sizeof value);
		// Ids this instance does not have and values that are not numbers are skipped.
		if (m_Global.HasParameter(id) && std::isfinite(value))
			SetParameter(id, kScopeGlobal, 0, value, 0);
	}
	// The name becomes current as a user preset numbered -1; a missing name leaves the current
	// preset alone.
	if (name != nullptr)
		SetAFactoryPresetAsCurrent(AUPreset{-1, name});
	return kStatusNoError;
}

OSStatus AUBase::GetPresets(CFArrayHandle* /*outData*/)
{
	return kStatusInvalidProperty;
}

OSStatus AUBase::NewFactoryPresetSet(const AUPreset& /*preset*/)
{
	return kStatusInvalidProperty;
}

OSStatus AUBase::SetAFactoryPresetAsCurrent(const AUPreset& preset)
{
	// Retain before releasing: the new name may be the current one.
	CFRetain(preset.m_PresetName);
	// The swap happens under the lock, but the old name is released after the lock is dropped, so
	// the release never runs while holding it.
	CFStringHandle previous = nullptr;
	{
		const std::lock_guard<std::mutex> lock(m_PresetLock);
		previous = m_CurrentPresetName;
		m_CurrentPresetName = preset.m_PresetName;
		m_CurrentPresetNumber = preset.m_PresetNumber;
	}
	CFRelease(previous);
	return kStatusNoError;
}

AUPreset AUBase::CopyCurrentPreset() const
{
	const std::lock_guard<std::mutex> lock(m_PresetLock);
	// Retained while still under the lock, so a concurrent replacement cannot release the name
	// between reading and retaining it.
	CFRetain(m_CurrentPresetName);
	return AUPreset{m_CurrentPresetNumber, m_CurrentPresetName};
}

OSStatus AUBase::DispatchGetProperty(uint32_t id, uint32_t scope, uint32_t element, void* data,
                                     uint32_t* size)
{
	// Both pointers are required; on entry, size is the host's room in bytes.
	if (data == nullptr || size == nullptr)
		return kStatusBadArgument;
	uint32_t needed = 0;
	bool writable = false;
	const OSStatus status = GetPropertyInfo(id, scope, element, needed, writable);
	if (status != kStatusNoError)
		return status;
	// Too little room refuses the call before anything is written; on success, size is set to the
	// bytes written, not the room offered.
	if (*size < needed)
		return kStatusInvalidParameter;
	const OSStatus got = GetProperty(id, scope, element, data);
	if (got == kStatusNoError)
		*size = needed;
	return got;
}

OSStatus AUBase::ComponentEntryDispatch(ComponentParameters* params, AUBase* object)
{
	// The count bound keeps every p[i] index within m_Params.
	if (params == nullptr || object == nullptr || params->m_ParamCount > kComponentMaxParams)
		return kStatusBadArgument;
	const uintptr_t* p = params->m_Params;
	const uint32_t count = params->m_ParamCount;
	// Each slot is truncated to 32 bits, matching how the host widened the uint32 arguments.
	auto u32 = [p](int i) { return static_cast<uint32_t>(p[i]); };
	switch (params->m_What)
	{
	case kSelectorClose:
	case kSelectorVersion:
		// Close and version are handled by the component base.
		return ComponentBase::ComponentEntryDispatch(params, object);
	case kSelectorInitialize:
		return count == 0 ? object->DoInitialize() : kStatusBadArgument;
	case kSelectorUninitialize:
		if (count != 0)
			return kStatusBadArgument;
		object->DoCleanup();
		return kStatusNoError;
	case kSelectorReset:
		return count == 2 ? object->Reset(u32(0), u32(1)) : kStatusBadArgument;
	case kSelectorGetPropertyInfo:
	{
		if (count != 5)
			return kStatusBadArgument;
		uint32_t size = 0;
		bool writable = false;
		const OSStatus status = object->GetPropertyInfo(u32(0), u32(1), u32(2), size, writable);
		if (status == kStatusNoError)
		{
			// Either out-pointer may be null; each is written only on success.
			if (auto* outSize = reinterpret_cast<uint32_t*>(p[3]))
				*outSize = size;
			if (auto* outWritable = reinterpret_cast<bool*>(p[4]))
				*outWritable = writable;
		}
		return status;
	}
	case kSelectorGetProperty:
		if (count != 5)
			return kStatusBadArgument;
		return object->DispatchGetProperty(u32(0), u32(1), u32(2), reinterpret_cast<void*>(p[3]),
		                                   reinterpret_cast<uint32_t*>(p[4]));
	case kSelectorSetProperty:
		if (count != 5)
			return kStatusBadArgument;
		return object->SetProperty(u32(0), u32(1), u32(2), reinterpret_cast<const void*>(p[3]), u32(4));
	case kSelectorGetParameter:
	{
		// A wrong count or a null value pointer is a bad argument.
		auto* value = count == 4 ? reinterpret_cast<float*>(p[3]) : nullptr;
		if (value == nullptr)
			return kStatusBadArgument;
		return object->GetParameter(u32(0), u32(1), u32(2), *value);
	}
	case kSelectorSetParameter:
		if (count != 5)
			return kStatusBadArgument;
		// The value travels as its bit pattern in the slot and is unpacked here.
		return object->SetParameter(u32(0), u32(1), u32(2), ComponentArgToFloat(p[3]), u32(4));
	case kSelectorScheduleParameters:
		if (count != 2)
			return kStatusBadArgument;
		return object->DoScheduleParameters(reinterpret_cast<const AUParameterScheduleEvent*>(p[0]), u32(1));
	case kSelectorRender:
	{
		if (count != 5)
			return kStatusBadArgument;
		const auto* timeStamp = reinterpret_cast<const AudioTimeStamp*>(p[1]);
		auto* data = reinterpret_cast<AudioBufferList*>(p[4]);
		if (timeStamp == nullptr || data == nullptr)
			return kStatusBadArgument;
		// A null flags pointer gets a local zero value instead, so Render always has flags to
		// write.
		AURenderFlags localFlags = 0;
		auto* flags = reinterpret_cast<AURenderFlags*>(p[0]);
		return object->DoRender(flags != nullptr ? *flags : localFlags, *timeStamp, u32(2), u32(3), *data);
	}
	default:
		// Any selector without a case here, including open and the MIDI and SysEx ones, is
		// reported as unknown.
		return kStatusUnknownSelector;
	}
}

} // namespace AudioUnit
} // namespace StandIn
