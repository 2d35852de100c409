// The plug-in base of the stand-in interface: elements, the initialise/uninitialise/reset cycle, the
// base's properties and parameters, render bracketing, class-info save and restore and factory presets.
// A plug-in overrides the virtual operations; the dispatcher calls them for the host's selectors.
#pragma once

#include "StandIn/AudioUnit/AUElement.h"
#include "StandIn/AudioUnit/ComponentBase.h"
#include "StandIn/CoreFoundation/CFDictionary.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace StandIn
{
namespace AudioUnit
{

class AUBase : public ComponentBase
{
public:
	// Largest block a host may render unless it sets kPropertyMaxFramesPerSlice, and the bounds of that.
	static constexpr uint32_t kDefaultMaxFramesPerSlice = 4096;
	static constexpr uint32_t kMaxMaxFramesPerSlice = 65536;
	static constexpr uint32_t kMaxChannels = 64;

	AUBase(AUComponentInstance* instance, uint32_t numInputs, uint32_t numOutputs);
	~AUBase() override;

	// Creates the global element and the input and output elements; later calls do nothing.
	void CreateElements();
	AUElement& Globals() { return m_Global; }
	const AUElement& Globals() const { return m_Global; }
	// Null when the element does not exist (or before CreateElements).
	AUInputElement* GetInput(uint32_t element);
	AUOutputElement* GetOutput(uint32_t element);
	AUIOElement* GetIOElement(uint32_t scope, uint32_t element);
	// The sample rate of output element 0 (0 without one).
	double GetSampleRate();
	uint32_t GetMaxFramesPerSlice() const { return m_MaxFramesPerSlice; }
	bool IsInitialized() const { return m_Initialized.load(); }

	// Lifecycle. The base Initialize checks the channel configuration against SupportedNumChannels
	// (kStatusFormatNotSupported) and allocates the elements' buffers; Cleanup frees them.
	virtual OSStatus Initialize();
	virtual void Cleanup();
	// The base drops nothing and returns kStatusNoError.
	virtual OSStatus Reset(uint32_t scope, uint32_t element);

	// Properties the base answers (see AUTypes.h); others give kStatusInvalidProperty. GetProperty
	// writes exactly the size GetPropertyInfo gives; the dispatcher has checked the host's room.
	virtual OSStatus GetPropertyInfo(uint32_t id, uint32_t scope, uint32_t element, uint32_t& size,
	                                 bool& writable);
	virtual OSStatus GetProperty(uint32_t id, uint32_t scope, uint32_t element, void* data);
	virtual OSStatus SetProperty(uint32_t id, uint32_t scope, uint32_t element, const void* data,
	                             uint32_t size);

	// Global-scope parameters of element 0; kStatusInvalidParameter for other scopes or unknown ids.
	virtual OSStatus GetParameter(uint32_t id, uint32_t scope, uint32_t element, float& value);
	virtual OSStatus SetParameter(uint32_t id, uint32_t scope, uint32_t element, float value,
	                              uint32_t bufferOffset);
	// The base knows no parameter: kStatusInvalidParameter.
	virtual OSStatus GetParameterInfo(uint32_t scope, uint32_t id, AudioUnitParameterInfo& info);

	// Renders output element 0 for `frames` frames into its buffer list. The base does nothing.
	virtual OSStatus Render(AURenderFlags& flags, const AudioTimeStamp& timeStamp, uint32_t frames);

	// Class info: a new dictionary (the caller releases it) with "version" 0, "name" (the current
	// preset's name) and "parameters" (the global parameters as id/value pairs). Restore refuses a
	// value that is not such a dictionary with kStatusInvalidProperty and sets every stored parameter
	// the instance knows through SetParameter.
	virtual OSStatus SaveState(CFDictionaryHandle* outData);
	virtual OSStatus RestoreState(CFTypeHandle data);

	// The base has no factory presets: kStatusInvalidProperty.
	virtual OSStatus GetPresets(CFArrayHandle* outData);
	virtual OSStatus NewFactoryPresetSet(const AUPreset& preset);
	// Makes the preset current; the base takes its own reference to the name.
	OSStatus SetAFactoryPresetAsCurrent(const AUPreset& preset);
	// The current preset with a reference to its name that the caller releases: a host may save the
	// state on one thread while it restores one, which replaces the name, on another.
	AUPreset CopyCurrentPreset() const;

	virtual double GetLatency() { return 0.0; }
	virtual double GetTailTime() { return 0.0; }
	virtual bool SupportsTail() { return false; }
	// Stores the address of the table through `info` when it is not null and returns its count; 0
	// means any channel configuration.
	virtual uint32_t SupportedNumChannels(const AUChannelInfo** info);
	// A linear-PCM 32-bit float format with a positive finite rate, 1 .. kMaxChannels channels,
	// consistent byte counts and a channel count the configuration table allows for the scope.
	virtual bool ValidFormat(uint32_t scope, uint32_t element, const AudioStreamFormat& format);

	// The dispatcher for every selector of the component interface (close deletes the object).
	static OSStatus ComponentEntryDispatch(ComponentParameters* params, AUBase* object);

	OSStatus DoInitialize();
	void DoCleanup();
	// Checks the call (initialised, element, frames, the host's list), brackets the block's parameter
	// slice and calls Render.
	OSStatus DoRender(AURenderFlags& flags, const AudioTimeStamp& timeStamp, uint32_t bus, uint32_t frames,
	                  AudioBufferList& data);
	OSStatus DoScheduleParameters(const AUParameterScheduleEvent* events, uint32_t count);

private:
	OSStatus ChangeStreamFormat(uint32_t scope, uint32_t element, const AudioStreamFormat& format);
	OSStatus DispatchGetProperty(uint32_t id, uint32_t scope, uint32_t element, void* data, uint32_t* size);

	uint32_t m_NumInputs;
	uint32_t m_NumOutputs;
	bool m_ElementsCreated = false;
	AUElement m_Global;
	std::vector<std::unique_ptr<AUInputElement>> m_Inputs;
	std::vector<std::unique_ptr<AUOutputElement>> m_Outputs;
	std::atomic<bool> m_Initialized{false};
	uint32_t m_MaxFramesPerSlice = kDefaultMaxFramesPerSlice;
	// Guards the current preset.
	mutable std::mutex m_PresetLock;
	int32_t m_CurrentPresetNumber = -1;
	CFStringHandle m_CurrentPresetName = nullptr;
};

} // namespace AudioUnit
} // namespace StandIn
