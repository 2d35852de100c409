/*
 * Adapts the plugin's internals (filter, editor, presets, MIDI controller) to the audio unit base
 * class through host calls for parameters, properties, presets, state and MIDI. The constructor
 * builds the product pieces, sets the channel formats, registers indexed parameters (host inputs
 * first, outputs after, with id 0 the bypass switch and filter value k at id k+1), fills the
 * adapters, caches unit names and preset records, and starts an idle timer. Each block,
 * ProcessBufferLists turns the element's values into start and increment variations for the
 * filter, and Render then publishes outputs when the output sync is due. Between renders,
 * OnIdleTimer pushes changed values to the filter, but only after m_RenderSeen has stayed clear
 * for a whole tick window. m_Busy, m_ParamsChanged and m_RenderSeen are shared by the render, idle
 * and host threads, and state save and restore hold the internals' state lock.
 */
#include "PellixExt/AUPlugin/CAUPlug.h"

#include "PellixExt/AUPlugin/ParameterUnits.h"

#include "Pellix/Audio/DSP/CProcessContext.h"
#include "Pellix/Audio/DSP/IFilter.h"
#include "Pellix/Audio/DSP/IOutputDataSync.h"
#include "Pellix/Audio/DSP/IProcessInfo.h"
#include "Pellix/Audio/Plugin/CGUIConnections.h"
#include "Pellix/Audio/Plugin/CMIDICCSetting.h"
#include "Pellix/Audio/Plugin/IPluginGUI.h"
#include "Pellix/Audio/Plugin/IPreset.h"
#include "Pellix/Audio/Plugin/ProductHooks.h"
#include "Pellix/Containers/TStdIterator.h"
#include "Pellix/Core/CAutoLock.h"
#include "Pellix/Math/ResponseCurves.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/System/CFilePath.h"
#include "Pellix/System/CModuleInfo.h"
#include "Pellix/System/ITimerProvider.h"

#include "StandIn/CoreFoundation/CFData.h"
#include "StandIn/CoreMIDI/MIDIPacketList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PellixExt
{
namespace AUPlugin
{

using Pellix::Audio::DSP::CAudioStream;
using Pellix::Audio::DSP::IFilter;
using StandIn::AudioUnit::AUIOElement;
using StandIn::AudioUnit::AUMIDIEffectBase;

namespace
{

const char* const kViewBundleName = "NorvaneRuvoziviBandoraCocoaUI.bundle";
const char* const kViewFactoryClassName = "NorvaneRuvoziviBandoraCocoaUI_ViewFactory";
const char* const kStateKey = "NRV_PluginState";
const double kSilenceThreshold = 1e-10;
// Scales a 7-bit controller value into 0..1: 127 gives about 1.0 and 64 gives about 0.504.
const float kOneOver127 = 0.007874016f;
// Every 8 idle ticks the render flag is cleared; a render in between sets it again, so idle pushes
// resume only after a whole window passes with no render.
const int kIdleTicksPerRenderCheck = 8;

// The single output name listed for the MIDI output names property.
StandIn::CoreFoundation::CCFConstantString g_MIDIOutName("MIDI Out");
// The key the serialized internals are stored under in the host's state dictionary.
StandIn::CoreFoundation::CCFConstantString g_StateKey(kStateKey);

// Read once in each constructor, so it only affects instances built after it is set.
std::atomic<Pellix::System::ITimerProvider*> g_TimerProviderOverride{nullptr};

// The element's format with another channel count, keeping its interleaving and sample word size.
void SetChannelCount(AUIOElement& element, int channels)
{
	AudioStreamFormat format = element.GetStreamFormat();
	const bool nonInterleaved = (format.m_FormatFlags & kStreamFormatFlagNonInterleaved) != 0;
	const uint32_t interleavedChannels = nonInterleaved ? 1 : format.m_ChannelsPerFrame;
	// The size of one sample word, taken from the frame size: interleaved stereo with 8 bytes per
	// frame gives 8 / 2 = 4. A non-interleaved frame already holds one channel, so its size is
	// divided by 1.
	uint32_t wordSize = interleavedChannels != 0 ? format.m_BytesPerFrame / interleavedChannels : 0;
	// An unset frame size falls back to the bit depth, rounded up to whole bytes: 24 bits give (24
	// + 7) / 8 = 3.
	if (wordSize == 0)
		wordSize = (format.m_BitsPerChannel + 7) / 8;
	format.m_ChannelsPerFrame = static_cast<uint32_t>(channels);
	format.m_FramesPerPacket = 1;
	// Each non-interleaved buffer carries one channel, so its frame stays one word whatever the
	// channel count.
	if (nonInterleaved)
	{
		format.m_BytesPerFrame = wordSize;
		format.m_BytesPerPacket = wordSize;
	}
	else
	{
		// For example, 2 channels of 4-byte words give 8 bytes per frame and per packet.
		format.m_BytesPerFrame = format.m_ChannelsPerFrame * wordSize;
		format.m_BytesPerPacket = format.m_BytesPerFrame;
	}
	element.SetStreamFormat(format);
}

// 500 / rate milliseconds, rounded; a rate of 0 (or less) gets 25 ms.
int GetIdlePeriodFor(double refreshRate)
{
	// Written as a negated comparison so that a NaN rate also gets the 25 ms period.
	if (!(refreshRate > 0.0))
		return 25;
	// Worked example: a 20 Hz rate gives 500 / 20 + 0.5 = 25.5, which truncates to 25 ms.
	const double period = 500.0 / refreshRate + 0.5;
	// Clamped to 1..1000 ms: a rate of 0.1 would give 5000 ms and is held at 1000.
	return period < 1.0 ? 1 : period > 1000.0 ? 1000 : static_cast<int>(period);
}

// The number of input or output streams the filter's process info declares; with no filter there
// are none, so no stream records are allocated.
int GetStreamCount(const IFilter* filter, bool inputs)
{
	if (filter == nullptr)
		return 0;
	const Pellix::Audio::DSP::IProcessInfo& info = filter->GetProcessInfo();
	return inputs ? info.GetInputs().GetCount() : info.GetOutputs().GetCount();
}

// Each sample of an interleaved buffer of `channels` channels; never more than the buffer holds.
uint64_t GetSampleCount(const AudioBuffer& buffer, uint32_t frames)
{
	// Computed in 64 bits so frames times channels cannot overflow.
	const uint64_t wanted = static_cast<uint64_t>(frames) * buffer.m_NumberChannels;
	const uint64_t held = buffer.m_DataByteSize / sizeof(float);
	// For example, 512 stereo frames want 1024 samples, but a buffer of 2048 bytes holds only 512,
	// so 512 are read.
	return std::min(wanted, held);
}

// True when every sample of every buffer with data is within the threshold; buffers without data
// are skipped, and a list with no buffers counts as silent.
bool IsSilent(const AudioBufferList& buffers, uint32_t frames)
{
	for (uint32_t b = 0; b < buffers.m_NumberBuffers; ++b)
	{
		const AudioBuffer& buffer = buffers.m_Buffers[b];
		const float* samples = static_cast<const float*>(buffer.m_Data);
		if (samples == nullptr)
			continue;
		const uint64_t count = GetSampleCount(buffer, frames);
		for (uint64_t i = 0; i < count; ++i)
		{
			// A NaN compares false and so does not end the silence.
			if (std::fabs(static_cast<double>(samples[i])) > kSilenceThreshold)
				return false;
		}
	}
	return true;
}

// Wraps the std::list of pending MIDI events as the const event list the process context takes.
typedef Pellix::Containers::TStdConstListAdapter<
    Pellix::Audio::MIDI::IConstMIDIEvent, std::list<Pellix::Audio::MIDI::CMIDIEvent>,
    Pellix::Containers::TPointerToRefConverter<Pellix::Audio::MIDI::IConstMIDIEvent>>
    CMIDIEventsAdapter;

// Maps a 0..1 position through the response curve selected by number; when no function exists for
// that number, the position comes back unchanged.
float EvaluateResponse(int response, float position)
{
	const Pellix::Math::IFunction* function = nullptr;
	const Pellix::Math::IFunction* inverse = nullptr;
	Pellix::Math::GetResponseCurveFunctions(
	    static_cast<Pellix::DataModel::Objects::EParamValueCurve>(response), function, inverse);
	return function != nullptr ? function->Evaluate(position) : position;
}

} // namespace

// ---- View bundle

void BuildCocoaViewBundlePath(const char* modulePath, Pellix::Core::CCharString& path)
{
	// A null module path is treated as empty.
	const Pellix::Core::CCharString module(modulePath != nullptr ? modulePath : "");
	// The bundle lies in a Resources folder inside the folder above the module's own folder.
	std::unique_ptr<char[]> folder(Pellix::System::GetFolderPath(module));
	Pellix::Core::CCharString parent(folder.get());
	Pellix::System::GetParentFolderPath(parent);
	Pellix::System::CFilePath bundle(parent.GetString());
	bundle.Append("Resources");
	bundle.Append(kViewBundleName);
	path.Assign(bundle.GetPath());
}

void GetCocoaViewBundlePath(Pellix::Core::CCharString& path)
{
	// Looks up the path of the module this code is loaded from.
	Pellix::System::CModuleInfo info;
	Pellix::System::GetModuleInfo(info);
	BuildCocoaViewBundlePath(info.GetPath(), path);
}

// ---- Construction and destruction

struct CAUPlug::SProduct
{
	// The product hooks' pieces, made before the base class and members exist so that the
	// internals can take them in the member initialiser.
	const Pellix::DataModel::Objects::IConstProductInfo* info = nullptr;
	std::unique_ptr<Pellix::Audio::Plugin::IPluginGUI> gui;
	double refreshRate = 0.0;
	std::unique_ptr<IFilter> filter;

	// In this order; what was made is freed when a later step throws.
	static SProduct Create()
	{
		SProduct product;
		product.info = Pellix::Audio::Plugin::GetProductInfo();
		product.gui.reset(Pellix::Audio::Plugin::CreatePluginGUI());
		product.refreshRate = Pellix::Audio::Plugin::GetProductDefaultRefreshRate();
		product.filter.reset(Pellix::Audio::Plugin::CreatePluginDSP());
		return product;
	}
};

// Delegating lets SProduct::Create run before AUMIDIEffectBase and every member is initialised.
CAUPlug::CAUPlug(AUComponentInstance* instance) : CAUPlug(instance, SProduct::Create()) {}

// m_Variations and m_LastValues get one slot fewer than the host inputs, because host id 0 is the
// bypass and filter value k lives at id k + 1. Trigger presses are tracked over every host input
// id.
CAUPlug::CAUPlug(AUComponentInstance* instance, SProduct&& product)
    : AUMIDIEffectBase(instance, false),
      m_Internals(product.filter.release(), product.gui.release(), product.info, product.refreshRate),
      m_ChannelInfos(), m_InputAdapters(), m_OutputAdapters(),
      m_Variations(2, m_Internals.GetHostInputParamsInfo().GetCount() - 1), m_PresetRecords(), m_Busy(false),
      m_InputStreams(), m_OutputStreams(), m_LastValues(m_Internals.GetHostInputParamsInfo().GetCount() - 1),
      m_TriggerPresses(m_Internals.GetHostInputParamsInfo(), m_Internals.GetHostInputParamsInfo().GetCount()),
      m_IdleCommand(this, &CAUPlug::OnIdleTimer)
{
	IFilter* filter = m_Internals.GetFilter();
	const int inputCount = m_Internals.GetHostInputParamsInfo().GetCount();
	const int outputCount = m_Internals.GetOutputParamsInfo().GetCount();

	// The elements exist before their formats are set.
	CreateElements();
	int inChannels = 0;
	int outChannels = 0;
	// The product's main channel configuration.
	m_Internals.GetChannelCounts(inChannels, outChannels);
	StandIn::AudioUnit::AUInputElement* input = GetInput(0);
	StandIn::AudioUnit::AUOutputElement* output = GetOutput(0);
	// The status is thrown as an int, so construction fails when the base made no element 0.
	if (input == nullptr || output == nullptr)
		throw static_cast<int>(kStatusInvalidElement);
	SetChannelCount(*input, inChannels);
	SetChannelCount(*output, outChannels);
	// Entry 0 is the product's configuration, and entry 1 is the mono 1-in 1-out entry offered
	// only when SupportedNumChannels returns 2.
	m_ChannelInfos[0].m_InChannels = static_cast<int16_t>(inChannels);
	m_ChannelInfos[0].m_OutChannels = static_cast<int16_t>(outChannels);
	m_ChannelInfos[1].m_InChannels = 1;
	m_ChannelInfos[1].m_OutChannels = 1;

	// Input and output buffers may then be the same memory, which the pass-through copy below
	// allows for.
	SetProcessesInPlace(true);

	// Indexed as inputs first, then outputs; registered only when there is a filter.
	if (filter != nullptr)
		Globals().UseIndexedParameters(static_cast<uint32_t>(inputCount + outputCount));

	AUComponentInstance* unit = GetComponentInstance();
	// Inputs take ids 0..inputCount-1 and outputs follow: with 5 inputs and 3 outputs, the outputs
	// get ids 5, 6 and 7.
	m_InputAdapters.Fill(unit, kScopeGlobal, 0, m_Internals.GetHostInputParamsInfo(), 0);
	m_OutputAdapters.Fill(unit, kScopeGlobal, 0, m_Internals.GetOutputParamsInfo(),
	                      static_cast<uint32_t>(inputCount));

	// Straight into the element: the instance is not stored yet, so the host calls cannot reach it.
	for (int i = 0; i < inputCount; ++i)
		Globals().SetParameter(static_cast<uint32_t>(i),
		                       m_Internals.GetHostInputParamsInfo().GetAt(i).GetDefault());
	// Output parameters start at their defaults too, at ids shifted past the inputs.
	for (int j = 0; j < outputCount; ++j)
		Globals().SetParameter(static_cast<uint32_t>(inputCount + j),
		                       m_Internals.GetOutputParamsInfo().GetAt(j).GetDefault());

	// From here the internals read and write parameters through the adapters.
	m_Internals.ConnectHostParams(&m_InputAdapters, &m_OutputAdapters);

	// One cached unit name per parameter id, in id order, so GetParameterInfo can index by id. An
	// empty unit name is stored as null, and nulls are skipped on release.
	for (int id = 0; id < inputCount + outputCount; ++id)
	{
		const Pellix::DataModel::Objects::IConstParamInfo& info =
		    id < inputCount ? m_Internals.GetHostInputParamsInfo().GetAt(id)
		                    : m_Internals.GetOutputParamsInfo().GetAt(id - inputCount);
		const std::string unit = GetParameterUnitName(info);
		m_UnitNames.push_back(unit.empty() ? nullptr : CFStringCreateWithCString(unit.c_str()));
	}

	// The presets are fixed once the internals are built.
	Pellix::Audio::Plugin::CAudioPluginInternalsBase::IPresets* presets = m_Internals.GetPresets();
	// With no preset list the count is 0 and no records are made.
	const int presetCount = presets != nullptr ? presets->GetCount() : 0;
	// Each record holds its number and a created name, released in ReleasePresetRecords.
	m_PresetRecords.SetSize(presetCount);
	for (int j = 0; j < presetCount; ++j)
		m_PresetRecords[j] = AUPreset{j, CFStringCreateWithCString(presets->GetAt(j).GetName())};

	// Stream records are allocated once here and refilled every block; with a count of 0 the array
	// stays null.
	m_InputStreamCount = GetStreamCount(filter, true);
	if (m_InputStreamCount > 0)
		m_InputStreams.reset(new CAudioStream[m_InputStreamCount]);
	m_OutputStreamCount = GetStreamCount(filter, false);
	if (m_OutputStreamCount > 0)
		m_OutputStreams.reset(new CAudioStream[m_OutputStreamCount]);

	// The idle period comes from the product's refresh rate.
	m_IdlePeriod = GetIdlePeriodFor(product.refreshRate);
	// The override comes first, then the model's provider; with neither, no idle timer runs and
	// parameter changes reach the filter only in render.
	m_TimerProvider = g_TimerProviderOverride.load();
	if (m_TimerProvider == nullptr)
		m_TimerProvider = m_Internals.GetPluginModel().GetTimerProvider();
	if (m_TimerProvider != nullptr)
		m_TimerProvider->AddTimer(m_IdlePeriod, &m_IdleCommand);
}

CAUPlug::~CAUPlug()
{
	// Host calls that still reach the entry with this instance find nothing from now on.
	SetComponentInstanceStorage(GetComponentInstance(), nullptr);
	if (m_TimerProvider != nullptr)
	{
		// Waits for a tick that is running on the message loop.
		Pellix::Core::ICommand* command = &m_IdleCommand;
		m_TimerProvider->RemoveTimer(command, false);
		m_TimerProvider = nullptr;
	}
	// The editor is disconnected from the model before members are destroyed.
	Pellix::Audio::Plugin::DisconnectGUI(m_Internals.GetPluginModel(), m_Internals.GetPluginGUI());
	m_InputStreams.reset();
	m_OutputStreams.reset();
	m_PendingMIDIEvents.clear();
	// The preset names created in the constructor are released here, and the cached unit names
	// below.
	ReleasePresetRecords();
	for (CFStringHandle name : m_UnitNames)
	{
		if (name != nullptr)
			CFRelease(name);
	}
}

void CAUPlug::SetIdleTimerProviderOverride(Pellix::System::ITimerProvider* provider)
{
	// Affects only instances constructed after this call.
	g_TimerProviderOverride.store(provider);
}

// ---- Lifecycle

OSStatus CAUPlug::Version()
{
	const int32_t version = EncodeVersion(m_Internals.GetPluginInfo().GetVersion());
	// A version that encodes to 0 is replaced by a fixed nonzero value.
	return version != 0 ? version : 0x10000;
}

int CAUPlug::GetFilterParamCount() const
{
	// With no filter there are no filter values to hand over.
	const IFilter* filter = m_Internals.GetFilter();
	if (filter == nullptr)
		return 0;
	// Capped at m_LastValues, which holds one value per host input except the bypass.
	return std::min(filter->GetInputParams().GetCount(), m_LastValues.GetCount());
}

void CAUPlug::FillCurrentValues()
{
	// The values handed to the filter are its last values too, so the next block ramps from them.
	m_Variations.SetSize(1, false);
	// Leaves exactly one variation, holding the values without increments.
	Pellix::Audio::DSP::CDynamicParamsValues& values = m_Variations.GetVariation(0);
	const int count = GetFilterParamCount();
	for (int k = 0; k < count; ++k)
	{
		// Adapter k + 1 because host id 0 is the bypass; GetValue asks the host and falls back to
		// the adapter's last value.
		const float value = m_InputAdapters.GetAdapter(k + 1).GetValue();
		values.SetValue(k, value);
		m_LastValues.SetValue(k, value);
	}
}

// Consumes pending trigger presses and writes a press into `values` only where the current value
// is not already above 0.5. For example, trigger id 3 pressed to 1 and back to 0 before this call
// has k = 2 at 0, so it becomes 1. Returns whether any press was written.
bool CAUPlug::TakeReleasedPresses(Pellix::Audio::DSP::CDynamicParamsValues& values)
{
	bool taken = false;
	const int count = GetFilterParamCount();
	for (int id : m_TriggerPresses.GetTriggers())
	{
		// Trigger ids are host ids; k indexes the filter's values, and ids outside them are
		// skipped.
		const int k = id - 1;
		if (k < 0 || k >= count)
			continue;
		const float press = m_TriggerPresses.Take(id);
		if (press > 0.5f && !(values.GetValue(k) > 0.5f))
		{
			values.SetValue(k, press);
			taken = true;
		}
	}
	return taken;
}

OSStatus CAUPlug::Initialize()
{
	// The base's result is returned after the internals are set up as well.
	const OSStatus result = AUMIDIEffectBase::Initialize();
	{
		// Busy is set under its own lock, the same one PushParamsWhenIdle checks it under, so an
		// idle push either sees busy or finishes first.
		Pellix::Core::CAutoLock lock(m_Busy);
		m_Busy.SetValue(true);
	}
	m_Internals.InitializeProcessing(GetSampleRate());
	// The first processed block then takes the bypass state without a cross-fade.
	m_SettleBypass.store(true);
	if (IFilter* filter = m_Internals.GetFilter())
	{
		FillCurrentValues();
		filter->SetInputParamsValues(m_Variations.GetVariation(0));
	}
	{
		Pellix::Core::CAutoLock lock(m_Busy);
		m_Busy.SetValue(false);
	}
	// From here idle ticks may push values.
	m_Initialized.store(true);
	return result;
}

void CAUPlug::Cleanup()
{
	// Nothing besides the base's cleanup; the internals keep their state.
	AUMIDIEffectBase::Cleanup();
}

OSStatus CAUPlug::Reset(uint32_t scope, uint32_t element)
{
	{
		Pellix::Core::CAutoLock lock(m_Busy);
		m_Busy.SetValue(true);
	}
	m_Internals.InitializeProcessing(GetSampleRate());
	if (IFilter* filter = m_Internals.GetFilter())
	{
		const int count = GetFilterParamCount();
		// Last values come from the element's stored parameters, so the next block does not ramp
		// from values held before the reset.
		for (int k = 0; k < count; ++k)
			m_LastValues.SetValue(k, Globals().GetParameter(static_cast<uint32_t>(k + 1)));
		filter->SetInputParamsValues(m_LastValues);
	}
	Pellix::Audio::Plugin::CAutomationSettings& automation =
	    m_Internals.GetMIDIController().GetAutomationSettings();
	// Output capture restarts from scratch: each gesture is stopped, and restarted only for
	// outputs whose automation is enabled.
	const int outputs = std::min(m_OutputAdapters.GetCount(), automation.GetCount());
	for (int j = 0; j < outputs; ++j)
	{
		CAUParamAdapter& adapter = m_OutputAdapters.GetAdapter(j);
		adapter.StopCapture();
		if (automation.GetAt(j).IsEnabled())
			adapter.StartCapture();
	}
	{
		Pellix::Core::CAutoLock lock(m_Busy);
		m_Busy.SetValue(false);
	}
	// The base reset runs after busy is cleared.
	return AUMIDIEffectBase::Reset(scope, element);
}

double CAUPlug::GetLatency()
{
	const double rate = GetSampleRate();
	const IFilter* filter = m_Internals.GetFilter();
	// A rate of 0 or NaN, or no filter, gives no latency.
	if (!(rate > 0.0) || filter == nullptr)
		return 0.0;
	// Samples turned into seconds: 441 samples at 44100 Hz give 0.01 s.
	return filter->GetLatency() / rate;
}

double CAUPlug::GetTailTime()
{
	const double rate = GetSampleRate();
	const IFilter* filter = m_Internals.GetFilter();
	if (!(rate > 0.0) || filter == nullptr)
		return 0.0;
	// Samples turned into seconds, as for the latency.
	return filter->GetTailLength() / rate;
}

uint32_t CAUPlug::SupportedNumChannels(const AUChannelInfo** info)
{
	if (info != nullptr)
		*info = m_ChannelInfos;
	// Whether the main configuration is already mono; then the mono entry would repeat it.
	const bool mono = m_ChannelInfos[0].m_InChannels == 1 && m_ChannelInfos[0].m_OutChannels == 1;
	// Two entries are exposed only for a product that supports mono and has a main configuration
	// that is not mono.
	if (Pellix::Audio::Plugin::ProductSupportsMonoConfiguration() && !mono)
		return 2;
	return 1;
}

// ---- Idle push

void CAUPlug::OnIdleTimer()
{
	// Ticks before Initialize do nothing.
	if (!m_Initialized.load())
		return;
	PushParamsWhenIdle();
	// Counted only once initialised, so the window starts with the first real tick.
	if (++m_IdleTicks >= kIdleTicksPerRenderCheck)
	{
		m_IdleTicks = 0;
		m_RenderSeen.store(false);
	}
}

void CAUPlug::PushParamsWhenIdle()
{
	// A check without the lock first, so that most ticks cost no locking.
	if (!m_ParamsChanged.load() || m_RenderSeen.load())
		return;
	Pellix::Core::CAutoLock lock(m_Busy);
	// Checked again under the lock, because a render may have started since the first check.
	if (m_Busy.GetValue() || !m_ParamsChanged.load() || m_RenderSeen.load())
		return;
	// Cleared before the values are read, so a change arriving during this push sets the flag
	// again and is pushed on a later tick.
	m_ParamsChanged.store(false);
	if (IFilter* filter = m_Internals.GetFilter())
	{
		FillCurrentValues();
		Pellix::Audio::DSP::CDynamicParamsValues& values = m_Variations.GetVariation(0);
		// A press released before this tick acts all the same: the filter sees it, then the release.
		if (TakeReleasedPresses(values))
		{
			// The filter sees the press first; the refill then restores the current values, which
			// the next call hands over as the release.
			filter->SetInputParamsValues(values);
			FillCurrentValues();
		}
		filter->SetInputParamsValues(values);
	}
	// Outputs are published without host gestures or MIDI output, because they are not sent from
	// render.
	SendOutputValues(false);
}

// ---- Rendering

OSStatus CAUPlug::Render(AURenderFlags& flags, const AudioTimeStamp& timeStamp, uint32_t frames)
{
	// The setter takes the busy lock itself.
	m_Busy.SetValue(true);
	// Kept as the time stamp for MIDI output packets sent from SendOutputValues.
	m_LastRenderTimeStamp = timeStamp;
	const OSStatus status = AUMIDIEffectBase::Render(flags, timeStamp, frames);
	// Also after a failed base render: the outputs stay current while the host has no input.
	Pellix::Audio::DSP::IOutputDataSync& sync = m_Internals.GetOutputDataSync();
	// Render hands the filter the element's values every block, so a pending idle push is dropped
	// when outputs are published here.
	if (sync.IsDue())
	{
		m_ParamsChanged.store(false);
		sync.Acknowledge();
		SendOutputValues(true);
	}
	{
		// The render flag and busy change together under the lock, so an idle push never sees only
		// one of them.
		Pellix::Core::CAutoLock lock(m_Busy);
		m_RenderSeen.store(true);
		m_Busy.SetValue(false);
	}
	return status;
}

// Fills `count` records, one per channel of each buffer, skipping buffers with no channels or data
// and capping channels at kMaxChannels. Records left over point at the single `fallback` sample
// with 0 channels. For example, with a count of 4 and one interleaved stereo buffer of 256 frames,
// records 0 and 1 share its data as channels 0 and 1 with length 512, and records 2 and 3 get the
// fallback with length 256.
void CAUPlug::BuildStreamRecords(const AudioBufferList& buffers, CAudioStream* records, int count,
                                 float* fallback, uint32_t frames)
{
	const int length = static_cast<int>(frames);
	int filled = 0;
	for (uint32_t b = 0; b < buffers.m_NumberBuffers && filled < count; ++b)
	{
		const AudioBuffer& buffer = buffers.m_Buffers[b];
		const int channels = static_cast<int>(std::min<uint32_t>(buffer.m_NumberChannels, kMaxChannels));
		if (channels == 0 || buffer.m_Data == nullptr)
			continue;
		for (int c = 0; c < channels && filled < count; ++c)
		{
			CAudioStream& record = records[filled++];
			record.m_Data = static_cast<float*>(buffer.m_Data);
			record.m_Channel = c;
			// The record's length counts interleaved samples, so that it reports `frames` frames.
			record.m_Length = length * channels;
			record.m_Channels = channels;
		}
	}
	for (; filled < count; ++filled)
	{
		CAudioStream& record = records[filled];
		record.m_Data = fallback;
		record.m_Channel = 0;
		record.m_Length = length;
		record.m_Channels = 0;
	}
}

OSStatus CAUPlug::ProcessBufferLists(AURenderFlags& /*flags*/, const AudioBufferList& input,
                                     AudioBufferList& output, uint32_t frames)
{
	IFilter* filter = m_Internals.GetFilter();
	if (filter != nullptr)
	{
		// Ramps: a value changed between blocks is reached by a straight ramp over this block; a host
		// ramp is passed on as it is.
		m_Variations.SetSize(2, false);
		// Variation 0 holds each value's start and variation 1 its per-frame increment, both
		// indexed by filter value k (host id k + 1).
		float* starts = m_Variations.GetVariation(0).GetValues().GetData();
		float* deltas = m_Variations.GetVariation(1).GetValues().GetData();
		const StandIn::AudioUnit::AUElement& globals = Globals();
		const bool hostRamps = globals.HasRampsInSlice();
		const int allocated = m_LastValues.GetCount();
		// Whether any increment is not 0, which is what trimming the value sets asks.
		bool ramping = false;
		int k = 0;
		// The filter decides how many values it takes, so its count is asked for every block. It cannot
		// change while one block is being handed over, so asking once per block gives the same steps.
		const int count = std::min(filter->GetInputParams().GetCount(), allocated);
		for (; k < count; ++k)
		{
			const uint32_t id = static_cast<uint32_t>(k + 1);
			// With no host ramp, the element's current value is where this block should end up.
			float start = globals.GetParameter(id);
			float delta = 0.0f;
			if (hostRamps)
			{
				float rampStart = 0.0f;
				float rampEnd = 0.0f;
				float rampDelta = 0.0f;
				// The host's ramp gives the start of this slice and the change per frame.
				globals.GetRampSliceStartEnd(id, rampStart, rampEnd, rampDelta);
				start = rampStart;
				delta = rampDelta;
			}
			float first = start;
			float increment = delta;
			// Without a host ramp, a change since the last block is spread over this block. For
			// example, last 0.2 and start 0.6 over 256 frames give first 0.2 and increment 0.4 /
			// 256 = 0.0015625, and the last value becomes 0.6. An empty block makes no ramp, which
			// avoids dividing by zero.
			if (delta == 0.0f)
			{
				const float last = m_LastValues.GetValue(k);
				if (start != last && frames != 0)
				{
					first = last;
					m_LastValues.SetValue(k, start);
					const float difference = start - last;
					increment = static_cast<float>(static_cast<double>(difference) / frames);
					ramping = ramping || increment != 0.0f;
				}
			}
			else
			{
				// Where the host's ramp leaves the parameter, so the next block goes on from there.
				m_LastValues.SetValue(k, static_cast<float>(start + static_cast<double>(delta) * frames));
				ramping = true;
			}
			starts[k] = first;
			deltas[k] = increment;
		}
		// Slots past the filter's count carry no increment.
		for (; k < allocated; ++k)
			deltas[k] = 0.0f;

		// A trigger pressed since the last block acts at this one even when it was released before it:
		// the block starts at the press and ramps to where the parameter stands, so that the filter
		// meets the press now and the release with the next values it is handed.
		bool pressed = false;
		for (int id : m_TriggerPresses.GetTriggers())
		{
			const int t = id - 1;
			// Ids outside the filter's values, and empty blocks, are skipped; the take below is
			// what consumes a press.
			if (t < 0 || t >= count || frames == 0)
				continue;
			const float press = m_TriggerPresses.Take(id);
			// No press above 0.5, or a block already starting above 0.5, leaves the values as they
			// are.
			if (!(press > 0.5f) || starts[t] > 0.5f)
				continue;
			starts[t] = press;
			const float difference = m_LastValues.GetValue(t) - press;
			// For example, press 1.0 with the parameter back at 0.0 over 128 frames ramps by
			// -1/128 per frame, ending at the release.
			deltas[t] = static_cast<float>(static_cast<double>(difference) / frames);
			pressed = true;
		}
		if (pressed)
			ramping = std::any_of(deltas, deltas + count, [](float delta) { return delta != 0.0f; });

		// Trimming: without an increment only the values are left, and the block after a ramp gets the
		// exact final values once; later blocks get nothing. A press is always handed over.
		if (!ramping)
		{
			// 0 variations when nothing changed and the last block had no ramp; 1 (values only)
			// right after a ramp or for a press.
			m_Variations.SetSize(m_RampsInPreviousBlock || pressed ? 1 : 0, false);
			m_RampsInPreviousBlock = false;
		}
		else
			m_RampsInPreviousBlock = true;

		Pellix::Audio::DSP::CFilterBypassManager& bypass = m_Internals.GetGlobalBypassManager();
		// Host id 0 is the bypass switch, on above 0.5.
		bypass.SetBypass(Globals().GetParameter(0) > 0.5f);
		// The first block after initialisation starts in the state the host set (with the parameter
		// or a restored state); only later changes cross-fade. A new rate ends the fade where it heads.
		if (m_SettleBypass.exchange(false))
			bypass.SetSampleRate(GetSampleRate());

		// Missing input streams read the zero sample, and missing output streams write into a
		// scratch sample.
		BuildStreamRecords(input, m_InputStreams.get(), m_InputStreamCount, &m_ZeroSample, frames);
		BuildStreamRecords(output, m_OutputStreams.get(), m_OutputStreamCount, &m_ScratchSample, frames);

		const bool silent = IsSilent(input, frames);
		Pellix::Audio::DSP::CAudioStreams inputs(m_InputStreamCount, m_InputStreams.get(), false);
		Pellix::Audio::DSP::CAudioStreams outputs(m_OutputStreamCount, m_OutputStreams.get(), false);
		const CMIDIEventsAdapter events(m_PendingMIDIEvents);
		Pellix::Audio::DSP::CProcessContext context;
		context.inputs = &inputs;
		context.outputs = &outputs;
		context.frames = static_cast<int>(frames);
		context.variations = &m_Variations;
		context.events = &events;
		// The silent path is used only when the filter has input streams, so a filter without
		// inputs always gets a full block.
		if (silent && m_InputStreamCount > 0)
			bypass.ProcessSilentBlock(*filter, context);
		else
			bypass.ProcessBlock(*filter, context);
	}
	// Called for every block, with or without a filter.
	m_Internals.OnBlockProcessed(static_cast<int>(frames));

	// A filter with no output streams passes the input through. Extra output buffers copy the last
	// input buffer, and buffers with different channel counts, no data or the same memory are
	// skipped.
	if (m_OutputStreamCount == 0 && input.m_NumberBuffers > 0 && output.m_NumberBuffers > 0)
	{
		for (uint32_t b = 0; b < output.m_NumberBuffers; ++b)
		{
			const AudioBuffer& from = input.m_Buffers[std::min(b, input.m_NumberBuffers - 1)];
			AudioBuffer& to = output.m_Buffers[b];
			if (from.m_NumberChannels != to.m_NumberChannels || from.m_Data == nullptr ||
			    to.m_Data == nullptr || from.m_Data == to.m_Data)
				continue;
			// For example, stereo floats over 256 frames give 2 * 4 * 256 = 2048 bytes, capped
			// below by both buffers' sizes.
			const uint64_t bytes = static_cast<uint64_t>(from.m_NumberChannels) * sizeof(float) * frames;
			// In place the two may be the same memory.
			std::memmove(
			    to.m_Data, from.m_Data,
			    static_cast<size_t>(std::min<uint64_t>({bytes, from.m_DataByteSize, to.m_DataByteSize})));
		}
	}

	// Events handed to the filter, or received without one, are dropped after each block.
	m_PendingMIDIEvents.clear();
	return kStatusNoError;
}

void CAUPlug::SendOutputValues(bool fromRender)
{
	IFilter* filter = m_Internals.GetFilter();
	if (filter == nullptr)
		return;
	// The filter's outputs are brought up to date before they are read.
	filter->UpdateOutputs();

	AUMIDIOutputCallbackStruct midiOutput{nullptr, nullptr};
	if (fromRender)
	{
		// Render does not wait for SetProperty: while it holds the lock, this block sends no MIDI.
		std::unique_lock<std::mutex> lock(m_MIDIOutputLock, std::try_to_lock);
		if (lock.owns_lock())
			midiOutput = m_MIDIOutput;
	}

	Pellix::Audio::Plugin::CMIDIController& controller = m_Internals.GetMIDIController();
	Pellix::Audio::Plugin::CAutomationSettings& automation = controller.GetAutomationSettings();
	Pellix::Audio::Plugin::CMIDICCSettings& ccSettings = controller.GetOutputCCSettings();
	const Pellix::Containers::IValueVector<float>& values = filter->GetOutputParamsValues();
	// The smallest of the five counts, so every index below is valid in each of them.
	const int count = std::min({filter->GetOutputParams().GetCount(), m_OutputAdapters.GetCount(),
	                            values.GetCount(), automation.GetCount(), ccSettings.GetCount()});
	for (int j = 0; j < count; ++j)
	{
		CAUParamAdapter& adapter = m_OutputAdapters.GetAdapter(j);
		// Host notification is switched to `gesture` only for this write: outside render, or with
		// automation off, SetValue announces nothing to the host. The old setting is restored
		// afterwards.
		const bool notify = adapter.GetHostNotification();
		const bool gesture = fromRender && automation.GetAt(j).IsEnabled();
		adapter.SetHostNotification(gesture);
		if (gesture)
			adapter.StartCapture();
		const float value = values.GetValue(j);
		adapter.SetValue(value);
		if (gesture)
			adapter.StopCapture();
		adapter.SetHostNotification(notify);

		const Pellix::Audio::Plugin::IMIDICCSetting& setting = ccSettings.GetAt(j);
		if (midiOutput.m_Callback != nullptr && fromRender && setting.IsEnabled())
		{
			const float minimum = setting.GetMin();
			const float maximum = setting.GetMax();
			// Normalised to 0..1: min 0, max 10 and value 2.5 give 0.25; equal bounds give only
			// the offset.
			float x = maximum != minimum ? (value - minimum) / (maximum - minimum) : value - minimum;
			if (x > 1.0f)
				x = 1.0f;
			// Written so that a NaN becomes 0.
			if (!(x >= 0.0f))
				x = 0.0f;
			// Scaled to 0..127 and rounded: a linear 0.25 gives 31.75 + 0.5 = 32.25, which becomes
			// 32.
			const float y = EvaluateResponse(setting.GetResponse(), x) * 127.0f + 0.5f;
			// Clamped to 0..127.
			const int data = y >= 127.0f ? 127 : y > 0.0f ? static_cast<int>(y) : 0;
			unsigned char message[3];
			// A mapping read from a file may name a channel or controller no message can carry.
			if (!Pellix::Audio::Plugin::BuildMIDICCOutputMessage(setting, data, message))
				continue;
			MIDIPacketList packets;
			MIDIPacket* packet = MIDIPacketListInit(&packets);
			// Sent only when the message fits the packet list, stamped with the last render's time
			// at offset 0.
			if (MIDIPacketListAdd(&packets, sizeof packets, packet, 0, sizeof message, message) != nullptr)
				midiOutput.m_Callback(midiOutput.m_UserData, &m_LastRenderTimeStamp, 0, &packets);
		}
	}
	// The internals publish the outputs marked dirty, whether or not MIDI went out.
	m_Internals.PublishDirtyOutputs();
}

// ---- Parameters

float CAUPlug::HoldSwitch(uint32_t id, float value) const
{
	// Makes a boolean parameter exactly its minimum or maximum.
	const Pellix::Containers::IConstVector<Pellix::DataModel::Objects::IConstParamInfo>& infos =
	    m_Internals.GetHostInputParamsInfo();
	// Ids past the inputs, non-finite values and non-boolean parameters come back unchanged.
	if (id >= static_cast<uint32_t>(infos.GetCount()) || !std::isfinite(value))
		return value;
	const Pellix::DataModel::Objects::IConstParamInfo& info = infos.GetAt(static_cast<int>(id));
	if (info.GetType() != Pellix::DataModel::Objects::kParamTypeBoolean)
		return value;
	// "Bypass" is the core's own switch, bypassed above 0.5; the filter's follow the product's rule.
	const bool on =
	    id == 0 ? value > 0.5f : Pellix::Audio::Plugin::IsProductSwitchOn(static_cast<int>(id) - 1, value);
	// For example, the bypass with min 0 and max 1 at 0.5 is not above 0.5, so it becomes 0.
	return on ? info.GetMax() : info.GetMin();
}

OSStatus CAUPlug::SetParameter(uint32_t id, uint32_t scope, uint32_t element, float value,
                               uint32_t bufferOffset)
{
	// Host input ids run below this count; output ids follow it.
	const uint32_t inputs = static_cast<uint32_t>(m_InputAdapters.GetCount());
	// Where every value enters (host, editor, MIDI, states, presets): a switch at a value between its
	// steps, 0.5 above all, would be shown as one step and heard as the other.
	if (scope == kScopeGlobal && id < inputs)
		value = HoldSwitch(id, value);
	// The base stores the value in the element.
	const OSStatus result = AUMIDIEffectBase::SetParameter(id, scope, element, value, bufferOffset);
	if (scope == kScopeGlobal)
	{
		const uint32_t outputs = static_cast<uint32_t>(m_OutputAdapters.GetCount());
		if (id < inputs)
		{
			// A trigger press is recorded only for a value the base accepted; every input change
			// is announced and marks the idle push as due.
			if (result == kStatusNoError)
				m_TriggerPresses.OnSet(static_cast<int>(id), value);
			m_InputAdapters.GetAdapter(static_cast<int>(id)).NotifyChanged();
			m_ParamsChanged.store(true);
		}
		else if (id - inputs < outputs)
			m_OutputAdapters.GetAdapter(static_cast<int>(id - inputs)).NotifyChanged();
	}
	return result;
}

OSStatus CAUPlug::GetParameterInfo(uint32_t scope, uint32_t id, AudioUnitParameterInfo& info)
{
	// Zeroed so that every field left unset is 0, also on the error returns.
	std::memset(&info, 0, sizeof info);
	info.m_Flags = kParameterFlagReadable | kParameterFlagCanRamp;
	const int outputs = m_Internals.GetOutputParamsInfo().GetCount();
	// Set when the instance has output parameters.
	if (outputs > 0)
		info.m_Flags |= kParameterFlagMetaElement;
	if (scope != kScopeGlobal)
		return kStatusInvalidParameter;

	const char* prefix = "";
	const Pellix::DataModel::Objects::IConstParamInfo* param = FindParamInfo(id, prefix);
	if (param == nullptr)
		return kStatusInvalidParameter;
	// Set for every id found, outputs included.
	info.m_Flags |= kParameterFlagWritable;

	Pellix::Core::CCharString name(prefix);
	name.Append(param->GetName() != nullptr ? param->GetName() : "");
	// With the release flag, the host owns and releases this name.
	info.m_CFName = CFStringCreateWithCString(name.GetString());
	if (info.m_CFName != nullptr)
	{
		info.m_Flags |= kParameterFlagHasCFName | kParameterFlagCFNameRelease;
		// Cut at a character boundary when the name is longer than the field.
		CFStringGetCString(info.m_CFName, info.m_Name, sizeof info.m_Name);
	}
	else
	{
		// Fallback copy, cut to the field and ending with a NUL.
		std::strncpy(info.m_Name, name.GetString(), sizeof info.m_Name - 1);
		info.m_Name[sizeof info.m_Name - 1] = '\0';
	}
	info.m_MinValue = param->GetMin();
	info.m_MaxValue = param->GetMax();
	info.m_DefaultValue = param->GetDefault();
	info.m_Unit = GetParameterUnit(*param);
	// A cached unit name shared with the host; no release flag is set for it.
	if (id < m_UnitNames.size())
		info.m_UnitName = m_UnitNames[id];
	return kStatusNoError;
}

const Pellix::DataModel::Objects::IConstParamInfo* CAUPlug::FindParamInfo(uint32_t id, const char*& prefix)
{
	// Inputs first, then outputs with the "OUT:" prefix: with 5 inputs and 3 outputs, id 7 is
	// output 2. Ids below the inputs return before the subtraction, so it does not wrap.
	const uint32_t inputs = static_cast<uint32_t>(m_Internals.GetHostInputParamsInfo().GetCount());
	const uint32_t outputs = static_cast<uint32_t>(m_Internals.GetOutputParamsInfo().GetCount());
	prefix = "";
	if (id < inputs)
		return &m_Internals.GetHostInputParamsInfo().GetAt(static_cast<int>(id));
	if (id - inputs < outputs)
	{
		prefix = "OUT:";
		return &m_Internals.GetOutputParamsInfo().GetAt(static_cast<int>(id - inputs));
	}
	return nullptr;
}

// ---- Properties

OSStatus CAUPlug::GetPropertyInfo(uint32_t id, uint32_t scope, uint32_t element, uint32_t& size,
                                  bool& writable)
{
	if (scope == kScopeGlobal)
	{
		switch (id)
		{
		case kPropertyCocoaView:
			size = sizeof(AudioUnitCocoaViewInfo);
			writable = false;
			return kStatusNoError;
		case kPropertyEditorObject:
			size = sizeof(void*);
			writable = false;
			return kStatusNoError;
		case kPropertyMessages:
			size = sizeof(CFArrayHandle);
			writable = false;
			return kStatusNoError;
		// For this property, the element is the parameter id; only parameters with switch labels
		// have it.
		case kPropertyParameterValueStrings:
		{
			const char* prefix = "";
			const Pellix::DataModel::Objects::IConstParamInfo* param = FindParamInfo(element, prefix);
			if (param == nullptr || GetSwitchLabels(*param).empty())
				return kStatusInvalidProperty;
			size = sizeof(CFArrayHandle);
			writable = false;
			return kStatusNoError;
		}
		case kPropertyMIDIOutputNames:
		case kPropertyMIDIOutputCallback:
		{
			// With output parameters the MIDI output properties are always available; otherwise
			// the base's status is returned with these sizes.
			const OSStatus status =
			    m_Internals.GetOutputParamsInfo().GetCount() > 0
			        ? kStatusNoError
			        : AUMIDIEffectBase::GetPropertyInfo(id, scope, element, size, writable);
			if (id == kPropertyMIDIOutputNames)
			{
				size = sizeof(CFArrayHandle);
				writable = false;
			}
			else
			{
				size = sizeof(AUMIDIOutputCallbackStruct);
				writable = true;
			}
			return status;
		}
		default:
			break;
		}
	}
	return AUMIDIEffectBase::GetPropertyInfo(id, scope, element, size, writable);
}

OSStatus CAUPlug::GetProperty(uint32_t id, uint32_t scope, uint32_t element, void* data)
{
	// A null data pointer falls through to the base.
	if (scope == kScopeGlobal && data != nullptr)
	{
		switch (id)
		{
		case kPropertyMIDIOutputNames:
		{
			// A new array holding the one output name, handed to the caller through `data`.
			CFArrayHandle names =
			    CFArrayCreateMutable(1, StandIn::CoreFoundation::ECFArrayValues::Unretained);
			CFArrayAppendValue(names, g_MIDIOutName.Get());
			std::memcpy(data, &names, sizeof names);
			return kStatusNoError;
		}
		case kPropertyParameterValueStrings:
		{
			const char* prefix = "";
			const Pellix::DataModel::Objects::IConstParamInfo* param = FindParamInfo(element, prefix);
			const std::vector<std::string> labels =
			    param != nullptr ? GetSwitchLabels(*param) : std::vector<std::string>();
			if (labels.empty())
				return kStatusInvalidProperty;
			// The array retains each name, so the local reference is released right after it is
			// added.
			CFArrayHandle names = CFArrayCreateMutable(static_cast<long>(labels.size()),
			                                           StandIn::CoreFoundation::ECFArrayValues::Retained);
			for (const std::string& label : labels)
			{
				CFStringHandle name = CFStringCreateWithCString(label.c_str());
				CFArrayAppendValue(names, name);
				CFRelease(name);
			}
			std::memcpy(data, &names, sizeof names);
			return kStatusNoError;
		}
		case kPropertyMessages:
		{
			const Pellix::CoreUtilities::CMemMessageLog& log = m_Internals.GetMessageLog();
			// One string per logged message, in log order.
			CFArrayHandle texts = CFArrayCreateMutable(log.GetMessagesCount(),
			                                           StandIn::CoreFoundation::ECFArrayValues::Retained);
			for (int i = 0; i < log.GetMessagesCount(); ++i)
			{
				CFStringHandle text = CFStringCreateWithCString(log.GetMessageAt(i).GetText());
				CFArrayAppendValue(texts, text);
				CFRelease(text);
			}
			std::memcpy(data, &texts, sizeof texts);
			return kStatusNoError;
		}
		case kPropertyEditorObject:
		{
			// The editor's pointer is copied as raw bytes into `data`.
			Pellix::Audio::Plugin::IPluginGUI* gui = m_Internals.GetPluginGUI();
			std::memcpy(data, &gui, sizeof gui);
			return kStatusNoError;
		}
		case kPropertyCocoaView:
		{
			Pellix::Core::CCharString path;
			GetCocoaViewBundlePath(path);
			CFStringHandle pathText = CFStringCreateWithCString(path.GetString());
			CFURLHandle url = CFURLCreateWithFileSystemPath(pathText, false);
			CFRelease(pathText);
			// Without a URL for the bundle, the view cannot be offered.
			if (url == nullptr)
				return kStatusFileNotFound;
			AudioUnitCocoaViewInfo view;
			view.m_BundleLocation = url;
			// The created URL and factory name go to the caller with the view info.
			view.m_FactoryClassName = CFStringCreateWithCString(kViewFactoryClassName);
			std::memcpy(data, &view, sizeof view);
			return kStatusNoError;
		}
		default:
			break;
		}
	}
	return AUMIDIEffectBase::GetProperty(id, scope, element, data);
}

OSStatus CAUPlug::SetProperty(uint32_t id, uint32_t scope, uint32_t element, const void* data, uint32_t size)
{
	// Only the MIDI output callback is handled here; everything else goes to the base.
	if (scope == kScopeGlobal && id == kPropertyMIDIOutputCallback)
	{
		// Exactly one callback struct must be passed.
		if (size != sizeof(AUMIDIOutputCallbackStruct) || data == nullptr)
			return kStatusInvalidParameter;
		AUMIDIOutputCallbackStruct callback;
		std::memcpy(&callback, data, sizeof callback);
		// Held while writing, so that render's try-lock reads either the old callback or the new
		// one.
		std::lock_guard<std::mutex> lock(m_MIDIOutputLock);
		// A null callback switches MIDI output off.
		m_MIDIOutput = callback;
		return kStatusNoError;
	}
	return AUMIDIEffectBase::SetProperty(id, scope, element, data, size);
}

// ---- Factory presets

void CAUPlug::ReleasePresetRecords()
{
	for (int i = 0; i < m_PresetRecords.GetSize(); ++i)
	{
		// Names made in the constructor; cleared after release so they are not released twice.
		CFRelease(m_PresetRecords[i].m_PresetName);
		m_PresetRecords[i].m_PresetName = nullptr;
	}
}

OSStatus CAUPlug::GetPresets(CFArrayHandle* outData)
{
	if (outData == nullptr)
		return kStatusNoError;
	const int count = m_PresetRecords.GetSize();
	// The array points at the records in m_PresetRecords, which stay fixed after construction.
	CFArrayHandle list = CFArrayCreateMutable(count, StandIn::CoreFoundation::ECFArrayValues::Unretained);
	for (int j = 0; j < count; ++j)
		CFArrayAppendValue(list, &m_PresetRecords[j]);
	*outData = list;
	return kStatusNoError;
}

OSStatus CAUPlug::NewFactoryPresetSet(const AUPreset& preset)
{
	Pellix::Audio::Plugin::CAudioPluginInternalsBase::IPresets* presets = m_Internals.GetPresets();
	const int count = presets != nullptr ? presets->GetCount() : 0;
	// With no preset list the count is 0, so every number is refused before `presets` is used.
	if (preset.m_PresetNumber < 0 || preset.m_PresetNumber >= count)
		return kStatusInvalidProperty;
	{
		// The values and both names are one moment for a save on another thread.
		const Pellix::Core::CAutoLock lock(m_Internals.GetStateLock());
		// The preset's values, the internals' preset name and the base's current preset change
		// under one lock.
		presets->GetAt(preset.m_PresetNumber).Apply();
		CFStringHandle name = CFStringCreateWithCString(m_Internals.GetPresetName().GetString());
		SetAFactoryPresetAsCurrent(AUPreset{preset.m_PresetNumber, name});
		CFRelease(name);
	}
	// After the lock: the history's events, which announce the new step, come before the state lock in
	// the lock order.
	m_Internals.GetHistoryManager().SaveState();
	return kStatusNoError;
}

// ---- Host state

OSStatus CAUPlug::SaveState(CFDictionaryHandle* outData)
{
	// The internals' record is written as XML under a "Preset" root.
	Pellix::Serialization::CXmlDataObject document("Preset", 0);
	OSStatus status = kStatusNoError;
	{
		// The base's part (the preset's name and the parameter values) and the record are taken at one
		// moment: a restore or a preset on another thread has changed both or neither.
		const Pellix::Core::CAutoLock lock(m_Internals.GetStateLock());
		// The base fills the dictionary first; its failure is returned before the record is made.
		status = AUMIDIEffectBase::SaveState(outData);
		if (status != kStatusNoError)
			return status;
		// A failed serialization returns the base's dictionary without the record.
		if (!m_Internals.Serialize(document))
			return status;
	}
	char* text = nullptr;
	if (!document.SaveToText(text))
		return status;
	const std::unique_ptr<char[]> owned(text);
	// The terminating NUL is part of the stored bytes.
	CFDataHandle bytes =
	    CFDataCreate(reinterpret_cast<const uint8_t*>(text), static_cast<long>(std::strlen(text) + 1));
	// The record is added to the base's dictionary under the state key.
	CFDictionarySetValue(*outData, g_StateKey.Get(), bytes);
	CFRelease(bytes);
	return status;
}

OSStatus CAUPlug::RestoreState(CFTypeHandle data)
{
	// The record is checked and parsed first, so that a state that will be refused changes nothing.
	std::unique_ptr<Pellix::Serialization::CXmlDataObject> document;
	CFTypeHandle value = nullptr;
	// A dictionary without the record restores only the base part and leaves the internals as they
	// are.
	if (CFDictionaryGetValueIfPresent(CFAsDictionary(data), g_StateKey.Get(), &value) && value != nullptr)
	{
		CFDataHandle bytes = CFAsData(value);
		if (bytes == nullptr)
			return kStatusInvalidProperty;
		const long length = CFDataGetLength(bytes);
		// A saved state is a few kilobytes; anything far larger is not ours. Preset files share the bound.
		if (length <= 0 ||
		    static_cast<unsigned long>(length) > Pellix::Serialization::CXmlDataObject::kMaxDocumentBytes)
			return kStatusInvalidProperty;
		document.reset(new Pellix::Serialization::CXmlDataObject("Preset", 0));
		// Exactly the stored bytes: the text need not end with a NUL.
		if (!document->LoadFromText(reinterpret_cast<const char*>(CFDataGetBytePtr(bytes)),
		                            static_cast<size_t>(length)))
			return kStatusInvalidProperty;
	}
	{
		// Both parts at one moment for a save on another thread, as there.
		const Pellix::Core::CAutoLock lock(m_Internals.GetStateLock());
		// The base's failure leaves the internals untouched.
		const OSStatus status = AUMIDIEffectBase::RestoreState(data);
		if (status != kStatusNoError || document == nullptr)
			return status;
		// The internals take the record parsed above.
		m_Internals.DeSerialize(*document);
	}
	// The restored state becomes the newest undo step; after the lock, as for a factory preset.
	m_Internals.GetHistoryManager().SaveState();
	return kStatusNoError;
}

// ---- MIDI input

OSStatus CAUPlug::HandleMidiEvent(uint8_t status, uint8_t channel, uint8_t data1, uint8_t data2,
                                  uint32_t startFrame)
{
	AUMIDIEffectBase::HandleMidiEvent(status, channel, data1, data2, startFrame);
	// The status byte is rebuilt from the status's high nibble and the channel: status 0x90 on
	// channel 3 gives 0x93.
	const unsigned char bytes[3] = {static_cast<unsigned char>((status & 0xF0) | (channel & 0x0F)), data1,
	                                data2};
	// A host that sends MIDI without rendering would otherwise grow the list without end.
	if (static_cast<int>(m_PendingMIDIEvents.size()) >= kMaxPendingMIDIEvents)
		m_PendingMIDIEvents.pop_front();
	// Held until the next ProcessBufferLists, which hands them to the filter and clears them.
	m_PendingMIDIEvents.emplace_back();
	m_PendingMIDIEvents.back().SetData(bytes, 3);
	return kStatusNoError;
}

OSStatus CAUPlug::HandleControlChange(uint8_t channel, uint8_t controller, uint8_t value,
                                      uint32_t /*startFrame*/)
{
	Pellix::Audio::Plugin::CMIDIController& midi = m_Internals.GetMIDIController();
	Pellix::Audio::Plugin::CMIDICCSettings& settings = midi.GetInputCCSettings();
	// Input CC setting i drives input adapter i, which is host id i.
	const int count = std::min(settings.GetCount(), m_InputAdapters.GetCount());
	for (int i = 0; i < count; ++i)
	{
		const Pellix::Audio::Plugin::IMIDICCSetting& setting = settings.GetAt(i);
		if (!setting.IsEnabled())
			continue;
		const int settingChannel = setting.GetChannel();
		// A setting channel of 0 matches any channel; other settings count channels from 1, so
		// they are compared with channel + 1.
		if ((settingChannel != 0 && settingChannel != channel + 1) || setting.GetCC() != controller)
			continue;
		// For example, with a linear response, value 64 over min 20 and max 20000 gives about 20 +
		// 19980 * 0.504, roughly 10089.
		const float y = EvaluateResponse(setting.GetResponse(), value * kOneOver127);
		const float minimum = setting.GetMin();
		const float maximum = setting.GetMax();
		m_InputAdapters.GetAdapter(i).SetValue(minimum + (maximum - minimum) * y);
	}
	// Recorded as the last CC received, with a channel counted from 1, even when no setting
	// matched.
	m_ReceivedCC.SetChannel(channel + 1);
	m_ReceivedCC.SetCC(controller);
	m_ReceivedCC.SetValue(value);
	midi.GetLastCCMessage().Set(m_ReceivedCC, false);
	return kStatusNoError;
}

} // namespace AUPlugin
} // namespace PellixExt
