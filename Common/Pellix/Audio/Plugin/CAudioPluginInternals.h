// The host-independent core of one plug-in instance: it owns the filter and the editor object, puts
// "Bypass" in front of the filter's parameters, runs the global bypass, keeps the presets, the undo
// history, the MIDI settings and the plug-in model, publishes the filter's outputs to other threads,
// fills the editor's connection table and writes and reads the plug-in state record.
#pragma once

#include "Pellix/Audio/DSP/CFilterBypassManager.h"
#include "Pellix/Audio/DSP/COutputDataSync.h"
#include "Pellix/Audio/Plugin/CAudioPluginModel.h"
#include "Pellix/Audio/Plugin/CGUIConnections.h"
#include "Pellix/Audio/Plugin/CMIDIController.h"
#include "Pellix/Audio/Plugin/CPresetSettings.h"
#include "Pellix/Audio/Plugin/TMTCaptureObjectFactory.h"
#include "Pellix/Containers/TVectorMux.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/CoreUtilities/TCollection.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"
#include "Pellix/DataModel/Objects/IConstCurveInfo.h"
#include "Pellix/DataModel/Objects/IConstStringInfo.h"
#include "Pellix/DataModel/Objects/IConstSurfaceInfo.h"
#include "Pellix/Serialization/CIncrementalHistoryManager.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "Pellix/System/CCriticalSection.h"

#include <memory>

namespace Pellix
{
namespace Audio
{
namespace DSP
{
class IFilter;
}

namespace Plugin
{

class CAudioPluginDefaultSettings;
class IAudioPluginDataPath;
class IPluginGUI;
class IPreset;

class CAudioPluginInternalsBase : public virtual Serialization::ISerializable, public virtual IPresetSettings
{
public:
	typedef Containers::IVector<DataModel::ICaptureParam> IInputParams;
	typedef Containers::IVector<DataModel::IConstCaptureParam> IOutputParams;
	typedef Containers::IVector<IPreset> IPresets;
	typedef TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>
	    CCurveFactories;
	typedef TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo>
	    CStringFactories;
	typedef TConstMTCaptureObjectFactories<const Math::IBinaryFunction&,
	                                       DataModel::Objects::IConstSurfaceInfo>
	    CSurfaceFactories;

	// The process-wide global settings and file locations shared by every instance.
	class IStaticSettings
	{
	public:
		// Only the first call does anything: sizes the global lists for these parameters ("Bypass"
		// first among the inputs), gives them their factory defaults and loads "global.pref".
		virtual void
		Initialize(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
		           const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) = 0;
		// Either may be null: the instance then follows no global settings or finds no files.
		virtual CAudioPluginDefaultSettings* GetDefaultSettings() = 0;
		virtual const IAudioPluginDataPath* GetDataPaths() const = 0;
		virtual ~IStaticSettings() = default;
	};

	// The filter's parameter values inside the state record: "paramCount" and "param0" .. over the
	// host input parameters after "Bypass".
	class CInputParamsSerializer : public virtual Serialization::ISerializable
	{
	public:
		// The parameters are not owned; null is a list without parameters.
		explicit CInputParamsSerializer(IInputParams* params) : m_Params(params) {}

		// Writes nothing for a filter without parameters.
		bool Serialize(Serialization::IWriteDataStream& stream) const override;
		// Each parameter takes its stored value or, when that is missing, its default. A list
		// without "paramCount" is not trusted: every parameter takes its default and the result is
		// false.
		bool DeSerialize(const Serialization::IReadDataStream& stream) override;

	private:
		int GetFilterParamsCount() const;

		IInputParams* m_Params;
	};

	// The filter and the editor object (either may be null) become owned, also when the
	// construction fails; the product information is copied when given; the static settings are
	// not owned and outlive the instance.
	CAudioPluginInternalsBase(DSP::IFilter* filter, IPluginGUI* gui,
	                          const DataModel::Objects::IConstProductInfo* productInfo, double refreshRate,
	                          IStaticSettings* staticSettings);
	CAudioPluginInternalsBase(const CAudioPluginInternalsBase&) = delete;
	CAudioPluginInternalsBase& operator=(const CAudioPluginInternalsBase&) = delete;
	~CAudioPluginInternalsBase() override;

	// Fills the connection table (the adapters are not owned and live until the destruction) and
	// hands it to the plug-in model, then to the editor object.
	void ConnectHostParams(IInputParams* inputs, IOutputParams* outputs);
	// The member output-data sync (due at once afterwards), the global bypass and the filter.
	void InitializeProcessing(double sampleRate);
	// Counts processed frames unless the filter counts them itself.
	void OnBlockProcessed(int frames);
	// The filter's own sync when it has one, else the member.
	DSP::IOutputDataSync& GetOutputDataSync();
	// Copies changed curves, surfaces and strings into their factories, then announces them, all
	// under the internals lock: a reader holding a factory's lock sees all of a publication or none
	// of it, and a listener sees every new value from the first event on.
	void PublishDirtyOutputs();
	// The filter's stream counts; a side without streams takes the other's, none at all gives 2 and 2.
	void GetChannelCounts(int& inputs, int& outputs) const;
	// The product information, else the filter's, else an empty one; never fails.
	const DataModel::Objects::IConstProductInfo& GetPluginInfo() const;

	// The state record. Both from any thread at any time: they take the state lock, which the history
	// holds around its snapshots too, and the host adapter around a whole saved or restored state.
	bool Serialize(Serialization::IWriteDataStream& stream) const override;
	// Every entry has a fall-back, so reading always succeeds.
	bool DeSerialize(const Serialization::IReadDataStream& stream) override;
	// Held briefly around the state record, the preset settings and the history: never while waiting
	// for the user. Its place in the lock order is written beside it.
	Core::ILock& GetStateLock() const { return m_StateLock; }

	// The preset's MIDI and automation settings with their flags, each step under the state lock:
	// the editor's dialogs, its MIDI reset and the skin's MIDI objects go through these.
	bool GetPresetSettings(SPresetSettings& settings) const override;
	void ApplyPresetSettings(const SPresetSettings& settings) override;
	bool ResetPresetMIDISettings() override;
	float GetMIDIField(bool output, int index, EMIDIField field) const override;
	void EditMIDIField(bool output, int index, EMIDIField field, float value) override;

	DSP::IFilter* GetFilter() const { return m_Filter; }
	IPluginGUI* GetPluginGUI() const { return m_GUI; }
	IPresets* GetPresets() const { return m_Presets.get(); }
	// Problems met while the instance was built (a damaged factory presets file), for the host to
	// show; the instance works regardless. Written only during the construction.
	const CoreUtilities::CMemMessageLog& GetMessageLog() const { return m_MessageLog; }
	// "Bypass" at index 0, then the filter's input parameters.
	Containers::IVector<DataModel::Objects::IConstParamInfo>& GetHostInputParamsInfo()
	{
		return m_HostInputParamsInfo;
	}
	const Containers::IVector<DataModel::Objects::IConstParamInfo>& GetHostInputParamsInfo() const
	{
		return m_HostInputParamsInfo;
	}
	Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo()
	{
		return m_OutputParamsInfo;
	}
	const Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() const
	{
		return m_OutputParamsInfo;
	}
	DSP::CFilterBypassManager& GetGlobalBypassManager() { return m_GlobalBypassManager; }
	CMIDIController& GetMIDIController() { return m_MIDIController; }
	Serialization::CIncrementalHistoryManager& GetHistoryManager() { return m_History; }
	// A copy, taken under the state lock: a restore on another thread may replace the name.
	Core::CCharString GetPresetName() const;
	void SetPresetName(const char* name);
	const CGUIConnections& GetConnections() const { return m_Connections; }
	CAudioPluginModel& GetPluginModel() { return m_PluginModel; }
	const Serialization::CXmlDataObject& GetPresetsDocument() const { return m_PresetsDocument; }
	Core::TValue<bool>& GetMIDIInputUseDefault() { return m_MIDIInputUseDefault; }
	Core::TValue<bool>& GetMIDIOutputUseDefault() { return m_MIDIOutputUseDefault; }
	Core::TValue<bool>& GetAutomationOutputUseDefault() { return m_AutomationOutputUseDefault; }
	CCurveFactories& GetOutputCurveFactories() { return m_OutputCurveFactories; }
	CStringFactories& GetOutputStringFactories() { return m_OutputStringFactories; }
	CSurfaceFactories& GetOutputSurfaceFactories() { return m_OutputSurfaceFactories; }
	IStaticSettings* GetStaticSettings() const { return m_StaticSettings; }
	Core::ILock& GetLock() { return m_Lock; }

private:
	typedef CoreUtilities::TCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>
	    CBypassInfo;
	typedef Containers::TVectorMux<DataModel::Objects::IConstParamInfo> CParamInfosMux;

	// The construction steps after the members: the string marks and the settings listeners, then
	// everything that follows them.
	void Build(const DataModel::Objects::IConstProductInfo* productInfo, double refreshRate);
	// Adds a warning about the factory presets file at `path`.
	void LogDamagedPresets(const char* path, const char* problem);
	void BuildSettingsAndPresets(const DataModel::Objects::IConstProductInfo* productInfo,
	                             double refreshRate);
	bool IsConnected() const { return m_Connections.m_InputParams != nullptr; }
	CAudioPluginDefaultSettings* GetDefaultSettings() const;
	const IAudioPluginDataPath* GetDataPaths() const;
	void OnInputCCSettingsChanged();
	void OnOutputCCSettingsChanged();
	void OnAutomationSettingsChanged();
	void OnOutputRefreshRateChanged();
	void CopyGlobalInputCCSettings();
	void CopyGlobalOutputCCSettings();
	void CopyGlobalAutomationSettings();
	void AddSettingsListeners();
	void RemoveSettingsListeners();

	DSP::IFilter* m_Filter;
	IPluginGUI* m_GUI;
	DSP::CFilterBypassManager m_GlobalBypassManager;
	CBypassInfo m_BypassInfo;
	CParamInfosMux m_HostInputParamsInfo;
	CParamInfosMux m_OutputParamsInfo;
	CGUIConnections m_Connections;
	CAudioPluginModel m_PluginModel;
	std::unique_ptr<DataModel::Objects::CProductInfo> m_ProductInfo;
	// The preset's MIDI lists and flags: under the state lock, through m_PresetSettings.
	CMIDIController m_MIDIController;
	Core::TValue<bool> m_MIDIInputUseDefault;
	Core::TValue<bool> m_MIDIOutputUseDefault;
	Core::TValue<bool> m_AutomationOutputUseDefault;
	Serialization::CXmlDataObject m_PresetsDocument;
	Core::CCharString m_PresetName;
	// The lock order of everything that reads or writes a state, on every thread: a thread takes a lock
	// only while it holds none below it (a recursive lock may be taken again by its holder).
	//   1. The component entry's open lock (CAUPlugEntry), around an instance's construction; then the
	//      editor's connect lock (CAudioPluginSkinGUI), while the core connects or disconnects its
	//      editor: it retires the actions (waiting for their running calls) and, on the GUI thread,
	//      takes the views down (their invokers' cancels).
	//   2. The execution lock of a GUI thread invoker (COSXThreadInvoker), held around every posted
	//      call it runs and by its cancel. Only the GUI thread runs calls: a modal menu, dialog or alert
	//      inside one call serves the calls of the others, so these locks nest on that thread alone.
	//   3. A posted call's liveness (CCallLiveness: the editor's, an action's call liveness), held while
	//      the call runs; a call that a modal run inside it serves, or a liveness that it revokes (the
	//      editor's teardown retires replaced actions), comes after it. The editor's menu is such a
	//      call: "Global Settings..." and "Preset Settings..." run their "Ok" under 2 and 3, as Undo
	//      and Redo run their step. After it come the guards of a skin's refresh, on the GUI thread
	//      alone, each held while what it guards runs: the timer synchronisation's link lock
	//      (CTimerWithThreadSynchronization), around a tick that the skin's timer thread posted; the
	//      skin invoker-serializer's run lock (CThreadInvokerSerializer), around its batch of model
	//      commands; the proxy poster's lock (CProxyPoster), around a cross-thread proxy's post. What
	//      they run may go on down this list: a timer proxy reads a MIDI field under the state lock.
	//   4. A global settings change event (CAudioPluginDefaultSettings): the list setters notify after
	//      releasing their list lock, and each core's listener takes its state lock.
	//   5. The history's events (CIncrementalHistoryManager), notified by no holder of the state lock:
	//      on the GUI thread the Undo and Redo actions ask their query at once, elsewhere they post.
	//   6. An action's query liveness (TConstAsyncActionWrapper), held while the query asks the history.
	//   7. This state lock: the history holds it around its snapshots, steps and questions, the host
	//      adapter (CAUPlug) around both parts of a saved, restored or factory preset state, the preset
	//      settings around each step and each MIDI field a skin reads or writes.
	//   8. The editor's lock, then its record lock (CAudioPluginSkinGUI). Neither is held while the
	//      skin's values are collected or applied, which may read a MIDI field under the state lock: the
	//      editor collects its record first and publishes the copy under the record lock, and under its
	//      own lock the skin is closed. Under the record lock it reads only the global skin file (9).
	//   9. The static settings' first-use lock (TAudioPluginConfig), then a global settings lock: a
	//      list's or the skin file's, one at a time.
	//  10. A MIDI mapping's events (CMIDICCSetting), notified under the state lock and, as a list is
	//      copied, under a global list lock; then the events of the skin's wrappers of its fields.
	//      Their listeners only raise the timer proxies' flags.
	// Leaves, which take no lock of this list under them:
	//   - the stand-in base's preset lock (AUBase);
	//   - the host adapter's MIDI-output lock (CAUPlug), around the host's MIDI callback (the render
	//     thread only tries it). Its factory preset records need none: they are written only as the
	//     instance opens and closes, and the preset names they copy are fixed when the presets are read;
	//   - a host parameter's events (CAUParamAdapter), notified as a state sets the parameters: their
	//     listeners, the timer proxies of the skins and of the plug-in model, raise flags;
	//   - the automation settings' events (CAutomationSetting), notified under the state lock and under
	//     the global automation list's lock: nothing listens to the core's or the global settings'
	//     (the settings dialog's copies have events of their own);
	//   - the stand-in's event bus (AUEventBus), reached from DeSerialize when a parameter is set during
	//     an edit gesture: its listeners are the host's;
	//   - the plug-in model's events (CAudioPluginModel), which the editor adds listeners to under its
	//     lock and the message-loop thread notifies: the listeners post to the GUI thread or raise a
	//     flag;
	//   - the message-loop singleton's holder lock (TSingletonInstance, in CAudioPluginModel), taken
	//     under the state lock as the plug-in model asks for its loop: a loop made under it is only
	//     awaited until its thread runs; a loop let go is destroyed after it, and one let go on its own
	//     thread waits under the retired-loops lock (CAudioPluginModel), which takes nothing either;
	//   - a message loop's queue lock and its timer lock (CMessageLoop), under which a call or a timer
	//     is only queued, taken or dropped: a caller waits for the loop's thread after releasing them;
	//   - the timer synchronisation's map lock, then an adapter lock: under the map lock a tick's client
	//     is looked up, and at the end its timers leave the timer thread's loop (its timer lock), which
	//     waits for a running tick; the timer thread takes only an adapter lock, then posts;
	//   - the skin invoker-serializer's queue lock, alone or under its run lock;
	//   - a cross-thread string proxy's pending, then shown, text lock (CStringValueHolder) and a curve
	//     or surface proxy's pending-slot lock (TObjectMTProxy), taken on the message-loop thread as the
	//     source changes and on the GUI thread as the proxy shows it;
	//   - an invoker's set lock, then its run loop's lock, taken to post a call (a load handed to the GUI
	//     thread is posted under the state lock).
	// The instance's busy lock and the internals lock (rendering, the idle push, the output
	// publication) are never taken with these; the parameter events and the event bus sit under them
	// too. Under the state lock the plug-in model waits for the message-loop thread, so that thread
	// takes neither it nor a lock above it, only leaves. A skin's timer thread takes only leaves too: it
	// counts the periods and posts each tick to the GUI thread, where the tick reads the MIDI fields.
	mutable System::CCriticalSection m_StateLock;
	Serialization::CIncrementalHistoryManager m_History;
	IStaticSettings* m_StaticSettings;
	CPresetSettings m_PresetSettings;
	System::CCriticalSection m_Lock;
	CCurveFactories m_OutputCurveFactories;
	CStringFactories m_OutputStringFactories;
	CSurfaceFactories m_OutputSurfaceFactories;
	// One byte per output string: set when its text changed in the publication under way. All set
	// at first, so the first publication announces every string.
	std::unique_ptr<unsigned char[]> m_StringChangeMarks;
	Core::TCommand<CAudioPluginInternalsBase> m_InputCCSettingsListener;
	Core::TCommand<CAudioPluginInternalsBase> m_OutputCCSettingsListener;
	Core::TCommand<CAudioPluginInternalsBase> m_AutomationSettingsListener;
	Core::TCommand<CAudioPluginInternalsBase> m_OutputRefreshRateListener;
	// The settings the listeners were added to, so that they come off the same events.
	CAudioPluginDefaultSettings* m_ListenedSettings;
	DSP::COutputDataSync m_OutputDataSync;
	std::unique_ptr<IPresets> m_Presets;
	CoreUtilities::CMemMessageLog m_MessageLog;
};

// The concrete core: the base over the process-wide static settings of the loaded module.
class CAudioPluginInternals : public CAudioPluginInternalsBase
{
public:
	CAudioPluginInternals(DSP::IFilter* filter, IPluginGUI* gui,
	                      const DataModel::Objects::IConstProductInfo* productInfo, double refreshRate);

	// Built on first use (the first instance) and destroyed at exit.
	static IStaticSettings& GetProcessStaticSettings();
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
