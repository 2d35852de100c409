/*
 * Publishes a plug-in's parameters, outputs and MIDI mappings into an editor's skin model, each
 * behind a timer proxy that the model polls on its own thread. Inputs and outputs come first, then
 * curves, strings and surfaces. Then, when a controller exists, come the last received CC message
 * and five fields per mapping. An exposure, when given, limits building to the ids it references,
 * and a paused option joins each proxy whose ".paused" id is referenced. Everything created is
 * handed to the model, which owns and destroys it.
 */
#include "Pellix/Audio/Plugin/CreatePluginSkinObjects.h"

#include "Pellix/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Pellix/Audio/Plugin/IMIDIController.h"
#include "Pellix/Audio/Plugin/IPluginGUIConnections.h"
#include "Pellix/Audio/Plugin/IPresetSettings.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/CoreUtilities/CCallbackHelper.h"
#include "Pellix/CoreUtilities/TDestroyAdapter.h"
#include "Pellix/DataModel/CTimerProxyPausedOption.h"
#include "Pellix/DataModel/Objects/CCaptureParamTimerProxy.h"
#include "Pellix/DataModel/Objects/CEnumToText.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"
#include "Pellix/DataModel/TCaptureValueWrapper.h"
#include "Pellix/DataModel/TConstCaptureObjectTimerProxy.h"
#include "Pellix/Runtime/CDynamicObject.h"
#include "Pellix/System/CMTEventProvider.h"

#include <algorithm>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

using namespace DataModel;
using namespace DataModel::Objects;
using SkinEngine::ISkinModel;
using SkinEngine::ISkinModelExposure;

namespace
{

// Used when no exposure is given: every mask bit is set, so each object is published in full.
const int kFullMask = 7;
// Id of the dynamic object that carries the last message's refresh time; its two fields are named
// below it.
const char* const kLastMessageId = "midi.last_message";
// Member id under which that dynamic object offers the proxy's refresh time.
const char* const kRefreshTimeInterfaceID = "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}";

typedef TConstCaptureObjectTimerProxy<const Math::IFunction&, IConstCurveInfo> CCurveTimerProxy;
typedef TConstCaptureObjectTimerProxy<const char*, IConstStringInfo> CStringTimerProxy;
typedef TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, IConstSurfaceInfo> CSurfaceTimerProxy;

// Read-only: the last message is only shown, and the wrapper learns of changes through the proxy's
// changed event.
typedef TConstCaptureValueWrapper<IConstMIDICCMessage, IConstParamInfo, CParamInfo, int, Core::CEventProvider>
    CLastMessageField;
// A mapping changes on any thread (a restore, the global settings) while the skin's thread adds and
// removes the listeners of its fields' wrappers: the wrappers' events are the multi-thread ones.
typedef TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, int, int, System::CMTEventProvider>
    CIntegerField;
typedef TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, float, float,
                             System::CMTEventProvider>
    CRangeField;
typedef TCaptureValueWrapper<Core::IEnable, IConstParamInfo, CParamInfo, bool, bool, System::CMTEventProvider>
    CEnabledField;

// Formats one index into an id; for example, "dsp.input%d" with 3 gives "dsp.input3".
Core::CCharString FormatId(const char* format, int index)
{
	Core::CCharString id;
	id.Reserve(50);
	id.Format(format, index);
	return id;
}

Core::CCharString Join(const char* first, const char* second)
{
	Core::CCharString text(first);
	text.Append(second);
	return text;
}

// From this call on the model owns the object and destroys it with itself.
template <class T> void HandOver(ISkinModel& model, T* object)
{
	model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<T>(object));
}

// With a null command nothing is created; otherwise the listening helper is owned by the model
// like the proxies it listens to.
void AddListener(ISkinModel& model, Core::IEventProvider& event, Core::ICommand* command)
{
	if (command != nullptr)
		HandOver(model, new CoreUtilities::CCallbackHelper(&event, command));
}

// The masks of an object's id and of its paused option.
struct SMasks
{
	int object;
	int paused;
	Core::CCharString pausedId;
};

// Without an exposure both masks are full. With one, the object is tested with its kind's flags
// and the paused option always with the parameter flags; for example, "dsp.input3" also tests
// "dsp.input3.paused".
SMasks GetMasks(const ISkinModelExposure* exposure, const Core::CCharString& id,
                int (ISkinModelExposure::*test)(const char*) const)
{
	SMasks masks{kFullMask, kFullMask, Join(id, ".paused")};
	if (exposure != nullptr)
	{
		masks.object = (exposure->*test)(id);
		masks.paused = exposure->GetParamFlags(masks.pausedId);
	}
	return masks;
}

// Registers the proxy under its id when the id is referenced. A proxy wanted only by its paused
// option is handed to the model unregistered: registering it with mask 0 would delete it while the
// option and the listeners still use it.
template <class P, class X>
void Publish(ISkinModel& model, P* proxy, const Core::CCharString& id, const SMasks& masks,
             bool (ISkinModel::*add)(const char*, X*, int, int))
{
	if (masks.object != 0)
		(model.*add)(id, proxy, masks.object, 1);
	else
		HandOver(model, proxy);
}

void PublishPausedOption(ISkinModel& model, CCaptureTimerProxyBase& proxy, const SMasks& masks)
{
	// The option is built over the proxy and registered only when its own id is referenced.
	if (masks.paused != 0)
		model.AddParamWrapper(masks.pausedId, CreateTimerProxyPausedOption(proxy, masks.pausedId), masks.paused, 1);
}

// One timer proxy per factory of an output family.
template <class P, class V, class X>
void PublishOutputFamily(ISkinModel& model, System::ITimerProvider& timer, V* factories, const char* format,
                         const ISkinModelExposure* exposure, int (ISkinModelExposure::*test)(const char*) const,
                         bool (ISkinModel::*add)(const char*, X*, int, int))
{
	// An absent family publishes nothing; ids are numbered by position, so the third curve is
	// "dsp.output_curve2".
	if (factories == nullptr)
		return;
	for (int k = 0; k < factories->GetCount(); ++k)
	{
		const Core::CCharString id = FormatId(format, k);
		const SMasks masks = GetMasks(exposure, id, test);
		// When neither id is referenced, no proxy is built at all.
		if (masks.object == 0 && masks.paused == 0)
			continue;
		P* proxy = new P(factories->GetAt(k), timer);
		Publish(model, proxy, id, masks, add);
		PublishPausedOption(model, *proxy, masks);
	}
}

enum EField
{
	kFieldChannel,
	kFieldCC,
	kFieldMin,
	kFieldMax,
	kFieldEnabled
};

struct SField
{
	EField field;
	const char* id;
};

// The order in which each mapping's fields are published, and the suffix appended after the
// mapping prefix, as in "midi.input0.cc".
const SField kFields[] = {
    {kFieldChannel, "channel"}, {kFieldCC, "cc"}, {kFieldMin, "min"}, {kFieldMax, "max"}, {kFieldEnabled, "enabled"}};

// The info of a MIDI field, before the wrapper copies it: a real parameter without a converter, then
// the field's own settings in this order.
CParamInfo MakeFieldInfo(EField field, const IConstParamInfo& paramInfo)
{
	// A parameter without a name still gives a usable name, such as " Channel" with nothing before
	// it.
	const char* paramName = paramInfo.GetName() != nullptr ? paramInfo.GetName() : "";
	// Each field starts as real and sets its own type afterwards, so min and max keep whatever
	// type the copied parameter has.
	CParamInfo info(kParamTypeReal);
	switch (field)
	{
	case kFieldChannel:
		info.SetName(Join(paramName, " Channel"));
		// The channel field runs from 0, one below the last message's channel field, which starts
		// at 1.
		info.SetMin(0.0f);
		info.SetMax(16.0f);
		info.SetType(kParamTypeInteger);
		info.SetValueToText(new CParamValueToText("%.0f", false, "{value}"), true);
		break;
	case kFieldCC:
		info.SetName(Join(paramName, " CC"));
		info.SetMin(0.0f);
		info.SetDefault(65.0f);
		info.SetMax(127.0f);
		info.SetType(kParamTypeInteger);
		info.SetValueToText(new CParamValueToText("%.0f", false, "{value}"), true);
		break;
	case kFieldMin:
	case kFieldMax:
		// Min and max take the parameter's own range, type and text, so a mapping's bounds read in
		// the parameter's units; only the name is changed after the copy.
		info.CopyFrom(paramInfo);
		info.SetName(Join(paramName, field == kFieldMin ? " min" : " max"));
		break;
	case kFieldEnabled:
		info.SetName(Join(paramName, " Enabled"));
		info.SetMin(0.0f);
		info.SetMax(1.0f);
		info.SetType(kParamTypeBoolean);
		// Two states, shown as Off and On.
		info.SetValueToText(new CEnumToText("Off;On", 0), true);
		break;
	}
	return info;
}

// One preset mapping as the editor's skin sees it: each field read and written through the plug-in
// core, under the lock around which states are saved and restored; an edit gives the list to the
// preset in the same step. The events are the mapping's own.
class CPresetMIDISetting : public virtual IMIDICCSetting
{
public:
	// Reads and edits go through the preset by direction and index, while the events come from the
	// live setting at that index. Changes that reach the live setting from any source therefore
	// notify the skin's wrappers.
	CPresetMIDISetting(IPresetSettings& preset, bool output, int index, IMIDICCSetting& live)
	    : m_Preset(preset), m_Output(output), m_Index(index), m_Live(live)
	{
	}

	bool IsEnabled() const override { return Read(IPresetSettings::kMIDIEnabled) != 0.0f; }
	Core::IEventProvider& GetEnabledChangedEvent() const override { return m_Live.GetEnabledChangedEvent(); }
	void Enable(bool enable) override { Edit(IPresetSettings::kMIDIEnabled, enable ? 1.0f : 0.0f); }
	int GetChannel() const override { return static_cast<int>(Read(IPresetSettings::kMIDIChannel)); }
	void SetChannel(int channel) override { Edit(IPresetSettings::kMIDIChannel, static_cast<float>(channel)); }
	int GetCC() const override { return static_cast<int>(Read(IPresetSettings::kMIDICC)); }
	void SetCC(int cc) override { Edit(IPresetSettings::kMIDICC, static_cast<float>(cc)); }
	// The skin shows no response field.
	int GetResponse() const override { return m_Live.GetResponse(); }
	// Ignored, since the skin never edits the response.
	void SetResponse(int) override {}
	float GetMin() const override { return Read(IPresetSettings::kMIDIMin); }
	void SetMin(float min) override { Edit(IPresetSettings::kMIDIMin, min); }
	float GetMax() const override { return Read(IPresetSettings::kMIDIMax); }
	void SetMax(float max) override { Edit(IPresetSettings::kMIDIMax, max); }
	Core::IEventProvider& GetChangedEvent() const override { return m_Live.GetChangedEvent(); }

private:
	// Each read takes the preset's lock and looks the mapping up again, so an index that has left
	// the list reads 0.
	float Read(IPresetSettings::EMIDIField field) const { return m_Preset.GetMIDIField(m_Output, m_Index, field); }
	void Edit(IPresetSettings::EMIDIField field, float value) { m_Preset.EditMIDIField(m_Output, m_Index, field, value); }

	IPresetSettings& m_Preset;
	const bool m_Output;
	const int m_Index;
	IMIDICCSetting& m_Live;
};

template <class W> W* WithInfo(W* wrapper, const CParamInfo& info)
{
	wrapper->GetEditableInfo().CopyFrom(info);
	return wrapper;
}

// A wrapper of one field of the setting, already handed to the model.
ICaptureParam* PublishFieldWrapper(ISkinModel& model, EField field, IMIDICCSetting& setting, const CParamInfo& info)
{
	// Channel, CC, min and max all notify through the setting's general changed event; enabled
	// uses its own event.
	Core::IEventProvider* changed = &setting.GetChangedEvent();
	switch (field)
	{
	case kFieldChannel:
	case kFieldCC:
	{
		CIntegerField* wrapper = WithInfo(
		    new CIntegerField(&setting, field == kFieldChannel ? &IMIDICCSetting::GetChannel : &IMIDICCSetting::GetCC,
		                      field == kFieldChannel ? &IMIDICCSetting::SetChannel : &IMIDICCSetting::SetCC, nullptr,
		                      nullptr, changed, nullptr, nullptr),
		    info);
		HandOver(model, wrapper);
		return wrapper;
	}
	case kFieldMin:
	case kFieldMax:
	{
		CRangeField* wrapper =
		    WithInfo(new CRangeField(&setting, field == kFieldMin ? &IMIDICCSetting::GetMin : &IMIDICCSetting::GetMax,
		                             field == kFieldMin ? &IMIDICCSetting::SetMin : &IMIDICCSetting::SetMax, nullptr,
		                             nullptr, changed, nullptr, nullptr),
		             info);
		HandOver(model, wrapper);
		return wrapper;
	}
	case kFieldEnabled:
		break;
	}
	// Reached only for the enabled field; the wrapper is bound through the enable interface and
	// uses its getter, setter and event.
	Core::IEnable& enable = setting;
	CEnabledField* wrapper = WithInfo(new CEnabledField(&enable, &Core::IConstEnable::IsEnabled, &Core::IEnable::Enable,
	                                                    nullptr, nullptr, &enable.GetEnabledChangedEvent(), nullptr,
	                                                    nullptr),
	                                  info);
	HandOver(model, wrapper);
	return wrapper;
}

// The fields of one direction's CC settings. A setting takes its name and range from the parameter
// of the same index, so the loop stops at the shorter of the two lists.
template <class ParamVector>
void PublishMIDIFields(ISkinModel& model, System::ITimerProvider& timer, CMIDICCSettings& settings,
                       const ParamVector* params, const char* prefix, const ISkinModelExposure* exposure,
                       Core::ICommand* changeListener, Core::ICommand* nonTriggerChangeListener,
                       IPresetSettings* preset, bool output)
{
	if (params == nullptr)
		return;
	// For example, 5 settings over 4 parameters publish mappings 0 to 3 only.
	const int count = std::min(settings.GetCount(), params->GetCount());
	for (int k = 0; k < count; ++k)
	{
		// Starts as the live setting and is replaced at most once per mapping, on its first
		// referenced field; the later fields of that mapping share the same adapter.
		IMIDICCSetting* target = &settings.GetAt(k);
		const IConstParamInfo& paramInfo = params->GetAt(k).GetInfo();
		for (const SField& field : kFields)
		{
			Core::CCharString id = FormatId(prefix, k);
			id.Append(field.id);
			// Each field is tested on its own, so a skin can reference just "midi.input2.enabled"
			// and get only that field.
			const int mask = exposure != nullptr ? exposure->GetParamFlags(id) : kFullMask;
			if (mask == 0)
				continue;
			if (preset != nullptr && target == &settings.GetAt(k))
			{
				// Built only when needed, so mappings with no referenced field get no adapter; the
				// model owns it.
				target = new CPresetMIDISetting(*preset, output, k, settings.GetAt(k));
				HandOver(model, target);
			}
			// The wrapper goes to the model before the proxy built over it, so it is destroyed after it.
			ICaptureParam* wrapper = PublishFieldWrapper(model, field.field, *target, MakeFieldInfo(field.field, paramInfo));
			// The proxy reads the wrapper on the model's timer, and the wrapper calls the setting
			// or its preset adapter.
			CCaptureParamTimerProxy* proxy = new CCaptureParamTimerProxy(*wrapper, timer);
			model.AddParamTimerProxy(id, proxy, mask, 1);
			// The plug-in state holds the mappings already: a kept value (or the field's default) that
			// a skin wrote back would override the restored mapping and take its list off the global
			// settings.
			model.LeaveOutOfState(id);
			// Both listeners hear every change, since none of these fields is a trigger.
			AddListener(model, proxy->GetValueChangedEvent(), changeListener);
			AddListener(model, proxy->GetValueChangedEvent(), nonTriggerChangeListener);
		}
	}
}

// Publishes one read-only field of the last CC message, and nothing when the exposure does not
// reference its id.
void PublishLastMessageField(ISkinModel& model, const ISkinModelExposure* exposure,
                             CConstMIDICCMessageTimerProxy& lastMessage, const char* id, bool channel)
{
	const int mask = exposure != nullptr ? exposure->GetParamFlags(id) : kFullMask;
	if (mask == 0)
		return;
	CParamInfo info(kParamTypeReal);
	info.SetName(channel ? "Channel" : "CC");
	info.SetMin(channel ? 1.0f : 0.0f);
	info.SetMax(channel ? 16.0f : 127.0f);
	info.SetDefault(channel ? 1.0f : 0.0f);
	info.SetType(kParamTypeInteger);
	CLastMessageField* field =
	    new CLastMessageField(&lastMessage, channel ? &IConstMIDICCMessage::GetChannel : &IConstMIDICCMessage::GetCC,
	                          &lastMessage.GetChangedEvent(), nullptr, nullptr);
	field->GetEditableInfo().CopyFrom(info);
	model.AddConstParamWrapper(id, field, mask, 1);
}

} // namespace

void CreatePluginSkinObjects(const IPluginGUIConnections* connections, ISkinModel* model,
                             const ISkinModelExposure* exposure, Core::ICommand* changeListener,
                             Core::ICommand* nonTriggerChangeListener, IPresetSettings* presetSettings)
{
	// Without a timer no proxy can be built, so nothing is published.
	if (connections == nullptr || model == nullptr || model->GetTimerProvider() == nullptr)
		return;
	System::ITimerProvider& timer = *model->GetTimerProvider();

	Containers::IVector<ICaptureParam>* inputs = connections->GetInputParams();
	if (inputs != nullptr)
	{
		for (int k = 0; k < inputs->GetCount(); ++k)
		{
			const Core::CCharString id = FormatId("dsp.input%d", k);
			const SMasks masks = GetMasks(exposure, id, &ISkinModelExposure::GetParamFlags);
			if (masks.object == 0 && masks.paused == 0)
				continue;
			// Built over the input parameter itself and polled on the model's timer.
			CCaptureParamTimerProxy* proxy = new CCaptureParamTimerProxy(inputs->GetAt(k), timer);
			Publish(*model, proxy, id, masks, &ISkinModel::AddParamTimerProxy);
			AddListener(*model, proxy->GetValueChangedEvent(), changeListener);
			// Trigger parameters are not reported to the second listener; other input parameters
			// go to both.
			if (proxy->GetInfo().GetType() != kParamTypeTrigger)
				AddListener(*model, proxy->GetValueChangedEvent(), nonTriggerChangeListener);
			PublishPausedOption(*model, *proxy, masks);
		}
	}

	Containers::IVector<IConstCaptureParam>* outputs = connections->GetOutputParams();
	if (outputs != nullptr)
	{
		for (int k = 0; k < outputs->GetCount(); ++k)
		{
			const Core::CCharString id = FormatId("dsp.output%d", k);
			const SMasks masks = GetMasks(exposure, id, &ISkinModelExposure::GetParamFlags);
			if (masks.object == 0 && masks.paused == 0)
				continue;
			CConstCaptureParamTimerProxy* proxy = new CConstCaptureParamTimerProxy(outputs->GetAt(k), timer);
			Publish(*model, proxy, id, masks, &ISkinModel::AddConstParamTimerProxy);
			PublishPausedOption(*model, *proxy, masks);
		}
	}

	// Curves and surfaces are tested with their own exposure flags, and strings with the
	// exposure's general flags.
	PublishOutputFamily<CCurveTimerProxy>(*model, timer, connections->GetOutputCurves(), "dsp.output_curve%d",
	                                      exposure, &ISkinModelExposure::GetCurveFlags,
	                                      &ISkinModel::AddConstCurveTimerProxy);
	PublishOutputFamily<CStringTimerProxy>(*model, timer, connections->GetOutputStrings(), "dsp.output_string%d",
	                                       exposure, &ISkinModelExposure::GetFlags,
	                                       &ISkinModel::AddConstStringTimerProxy);
	PublishOutputFamily<CSurfaceTimerProxy>(*model, timer, connections->GetOutputSurfaces(), "dsp.output_surface%d",
	                                        exposure, &ISkinModelExposure::GetSurfaceFlags,
	                                        &ISkinModel::AddConstSurfaceTimerProxy);

	IMIDIController* controller = connections->GetMIDIController();
	// Without a controller no MIDI objects are made; everything published above stays.
	if (controller == nullptr)
		return;
	// Built and owned by the model even when neither of its fields is referenced, because the
	// dynamic object below lends its refresh time.
	CConstMIDICCMessageTimerProxy* lastMessage = new CConstMIDICCMessageTimerProxy(controller->GetLastCCMessage(), timer);
	HandOver(*model, lastMessage);
	Runtime::CDynamicObject* dynamic = new Runtime::CDynamicObject();
	Core::IRefreshTime* refresh = lastMessage;
	// Borrowed, because the model already owns the proxy through the hand-over above and the
	// member must not delete it.
	dynamic->AddMember(new Core::TOwnership<Core::IRefreshTime>(refresh, Core::TOwnership<Core::IRefreshTime>::kBorrowed),
	                   kRefreshTimeInterfaceID);
	// Registered whatever the exposure says, unlike the fields.
	model->GetObjects().Add(kLastMessageId, dynamic, 1);
	PublishLastMessageField(*model, exposure, *lastMessage, "midi.last_message.channel", true);
	PublishLastMessageField(*model, exposure, *lastMessage, "midi.last_message.cc", false);

	// Input mappings take their names and ranges from the input parameters and output mappings
	// from the outputs; a direction whose parameter vector is null publishes no fields.
	PublishMIDIFields(*model, timer, controller->GetInputCCSettings(), inputs, "midi.input%d.", exposure, changeListener,
	                  nonTriggerChangeListener, presetSettings, false);
	PublishMIDIFields(*model, timer, controller->GetOutputCCSettings(), outputs, "midi.output%d.", exposure,
	                  changeListener, nonTriggerChangeListener, presetSettings, true);
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
