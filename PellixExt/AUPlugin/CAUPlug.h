// The Audio Unit instance of the plug-in: an effect with MIDI input that owns the plug-in core and
// translates between the host's world (elements, parameter ids, buffer lists, properties, class
// info) and the core's (filter, parameter values, audio streams, output data).
#pragma once

#include "PellixExt/AUPlugin/CAUParamAdapter.h"
#include "PellixExt/AUPlugin/CTriggerPresses.h"

#include "Pellix/Audio/DSP/CAudioStream.h"
#include "Pellix/Audio/DSP/CDynamicParamsVariations.h"
#include "Pellix/Audio/DSP/CParamsValues.h"
#include "Pellix/Audio/MIDI/CMIDIEvent.h"
#include "Pellix/Audio/Plugin/CAudioPluginInternals.h"
#include "Pellix/Audio/Plugin/CMIDICCMessage.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/System/CCriticalSection.h"

#include "StandIn/AudioUnit/AUMIDIBase.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace Pellix
{
namespace System
{
class ITimerProvider;
}
} // namespace Pellix

namespace PellixExt
{
namespace AUPlugin
{

// The path of the editor's view bundle for code in the file at modulePath: "Resources" beside the
// folder that holds the file, then the bundle's file name.
void BuildCocoaViewBundlePath(const char* modulePath, Pellix::Core::CCharString& path);
// The same for the file that holds this code.
void GetCocoaViewBundlePath(Pellix::Core::CCharString& path);

class CAUPlug : public StandIn::AudioUnit::AUMIDIEffectBase
{
public:
	// Pending MIDI events kept for the next block; a host that sends MIDI and never renders loses the
	// oldest beyond this.
	static constexpr int kMaxPendingMIDIEvents = 4096;

	// Throws kStatusInvalidElement (as an int) when the base has no input or output element 0.
	explicit CAUPlug(AUComponentInstance* instance);
	~CAUPlug() override;

	// Lifecycle.
	// The product's version ("3.52") as 0xMMMMmmbb; 0x10000 when the product gives none.
	OSStatus Version() override;
	// Returns the base's result, but prepares processing whatever it was.
	OSStatus Initialize() override;
	void Cleanup() override;
	OSStatus Reset(uint32_t scope, uint32_t element) override;

	// Properties 16 (a switch's value names), 31 (view), 47 (MIDI output names), 48 (MIDI output
	// callback), 64000 (editor object), 64001 (messages for the user).
	OSStatus GetPropertyInfo(uint32_t id, uint32_t scope, uint32_t element, uint32_t& size,
	                         bool& writable) override;
	OSStatus GetProperty(uint32_t id, uint32_t scope, uint32_t element, void* data) override;
	OSStatus SetProperty(uint32_t id, uint32_t scope, uint32_t element, const void* data,
	                     uint32_t size) override;

	// Parameters: 0 "Bypass", 1 .. N the filter's inputs, N + 1 .. N + M its outputs. A switch is
	// stored as the step it is played as (its minimum or maximum), so that everything that shows it
	// agrees with what is heard.
	OSStatus SetParameter(uint32_t id, uint32_t scope, uint32_t element, float value,
	                      uint32_t bufferOffset) override;
	OSStatus GetParameterInfo(uint32_t scope, uint32_t id, AudioUnitParameterInfo& info) override;

	OSStatus Render(AURenderFlags& flags, const AudioTimeStamp& timeStamp, uint32_t frames) override;
	// Always 0.
	OSStatus ProcessBufferLists(AURenderFlags& flags, const AudioBufferList& input, AudioBufferList& output,
	                            uint32_t frames) override;

	// Host state: the base's class info plus the plug-in state record as XML text under
	// "NRV_PluginState". Saving, restoring and the factory presets may come from any thread at any
	// time, also while the editor opens or closes: each takes or sets the base's part (the preset's
	// name, the parameter values) and the record together under the core's state lock, so that a saved
	// state is one moment.
	OSStatus SaveState(CFDictionaryHandle* outData) override;
	// A state whose record is not data or does not parse is refused before anything changes.
	OSStatus RestoreState(CFTypeHandle data) override;

	// A new list that the caller releases, of records (and names) that stay the instance's and stay
	// valid until it closes. A null out pointer only tells that presets are listed.
	OSStatus GetPresets(CFArrayHandle* outData) override;
	OSStatus NewFactoryPresetSet(const AUPreset& preset) override;

	double GetLatency() override;
	double GetTailTime() override;
	bool SupportsTail() override { return true; }
	uint32_t SupportedNumChannels(const AUChannelInfo** info) override;

	OSStatus HandleMidiEvent(uint8_t status, uint8_t channel, uint8_t data1, uint8_t data2,
	                         uint32_t startFrame) override;
	OSStatus HandleControlChange(uint8_t channel, uint8_t controller, uint8_t value,
	                             uint32_t startFrame) override;

	// Publishes the filter's outputs: host output parameters, and from a rendered block automation
	// gestures and MIDI control changes; then curves, surfaces and strings for the editor.
	void SendOutputValues(bool fromRender);
	// Hands changed host parameters to the filter while the host does not render.
	void PushParamsWhenIdle();
	// The idle command's tick on the message-loop thread.
	void OnIdleTimer();

	Pellix::Audio::Plugin::CAudioPluginInternals& GetInternals() { return m_Internals; }
	CAUParamsAdapter& GetInputAdapters() { return m_InputAdapters; }
	CConstAUParamsAdapter& GetOutputAdapters() { return m_OutputAdapters; }
	// The idle command's period in milliseconds and the provider it is registered with (null when
	// the message loop could not start).
	int GetIdlePeriod() const { return m_IdlePeriod; }
	Pellix::Core::ICommand* GetIdleCommand() { return &m_IdleCommand; }
	int GetPendingMIDIEventCount() const { return static_cast<int>(m_PendingMIDIEvents.size()); }

	// Where instances opened afterwards register their idle command instead of the message loop's
	// timers (null: the message loop). Lets a test drive the ticks; set it while no instance opens.
	static void SetIdleTimerProviderOverride(Pellix::System::ITimerProvider* provider);

private:
	// What the product hooks give for a new instance, held until the internals own it.
	struct SProduct;

	CAUPlug(AUComponentInstance* instance, SProduct&& product);

	// The filter's parameter count, bounded by what the instance was built for.
	int GetFilterParamCount() const;
	void FillCurrentValues();
	// Puts into `values` (the current ones) the press of each trigger pressed since the last hand-over
	// to the filter and released since; false when there was none.
	bool TakeReleasedPresses(Pellix::Audio::DSP::CDynamicParamsValues& values);
	// The step a switch input `id` at `value` is played as; any other input's value unchanged.
	float HoldSwitch(uint32_t id, float value) const;
	void BuildStreamRecords(const AudioBufferList& buffers, Pellix::Audio::DSP::CAudioStream* records,
	                        int count, float* fallback, uint32_t frames);
	void SendMIDIControlChange(const Pellix::Audio::Plugin::IMIDICCSetting& setting, float value);
	void ReleasePresetRecords();
	// The description of host parameter `id` and the prefix of its name; null for other ids.
	const Pellix::DataModel::Objects::IConstParamInfo* FindParamInfo(uint32_t id, const char*& prefix);

	Pellix::Audio::Plugin::CAudioPluginInternals m_Internals;
	AUChannelInfo m_ChannelInfos[2];
	CAUParamsAdapter m_InputAdapters;
	CConstAUParamsAdapter m_OutputAdapters;
	Pellix::Audio::DSP::CDynamicParamsVariations m_Variations;
	// Never written: the filter reads it for every input the host does not supply.
	float m_ZeroSample = 0.0f;
	float m_ScratchSample = 0.0f;
	// One record per factory preset, made when the instance opens and released when it closes. Every
	// list handed to a host points at these; hosts keep the lists and copies of their entries until
	// they close the instance and ask on any thread, so nothing writes the records in between.
	Pellix::Core::TDynamicVector<AUPreset> m_PresetRecords;
	// Each host parameter's unit name (null without one), made once and kept while the instance lives.
	std::vector<CFStringHandle> m_UnitNames;
	// The busy flag and its lock; the idle push holds it for its whole push.
	Pellix::System::CLockableBool m_Busy;
	std::atomic<bool> m_ParamsChanged{true};
	std::unique_ptr<Pellix::Audio::DSP::CAudioStream[]> m_InputStreams;
	int m_InputStreamCount = 0;
	std::unique_ptr<Pellix::Audio::DSP::CAudioStream[]> m_OutputStreams;
	int m_OutputStreamCount = 0;
	Pellix::Audio::DSP::CParamsValues m_LastValues;
	// By host id.
	CTriggerPresses m_TriggerPresses;
	bool m_RampsInPreviousBlock = false;
	Pellix::Core::TCommand<CAUPlug> m_IdleCommand;
	Pellix::System::ITimerProvider* m_TimerProvider = nullptr;
	int m_IdlePeriod = 0;
	std::atomic<bool> m_RenderSeen{false};
	int m_IdleTicks = 0;
	// Set on the host's main thread, used on the render thread, which only tries the lock and sends
	// nothing in the rare block that meets a change.
	std::mutex m_MIDIOutputLock;
	AUMIDIOutputCallbackStruct m_MIDIOutput{nullptr, nullptr};
	AudioTimeStamp m_LastRenderTimeStamp{};
	std::list<Pellix::Audio::MIDI::CMIDIEvent> m_PendingMIDIEvents;
	// The message received last, handed to the controller's copy so that it announces real changes.
	Pellix::Audio::Plugin::CMIDICCMessage m_ReceivedCC;
	std::atomic<bool> m_Initialized{false};
	// Set by Initialize: the next block takes the bypass state without a cross-fade.
	std::atomic<bool> m_SettleBypass{false};
};

} // namespace AUPlugin
} // namespace PellixExt
