// The values that the plug-in settings dialog edits (flags, the refresh rate, the fields of the MIDI CC
// and automation settings, the enabled state of links and controls) seen as float parameters, so that
// its parameter controls and links can edit them. Each function builds one wrapper with its
// description; the pane that calls it owns the result and deletes it before the target goes.
#pragma once

#include "Pellix/Audio/Plugin/IMIDICCMessage.h"
#include "Pellix/Audio/Plugin/IMIDICCSetting.h"
#include "Pellix/Core/IEnable.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/EParamValueCurve.h"
#include "Pellix/DataModel/TCaptureValueWrapper.h"

#include <memory>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// A yes/no value of the dialog ("Use global skin", "Use global setting").
typedef DataModel::TCaptureValueWrapper<Core::TValue<bool>, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, bool, bool>
    CSettingsFlagWrapper;
// The output data refresh rate.
typedef DataModel::TCaptureValueWrapper<Core::TValue<double>, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, double, double>
    CSettingsRateWrapper;
// The refresh rate as the rate box edits it: a number typed in the box reaches the rate as it is,
// beyond the described range too, while a number too large to be a rate changes nothing.
typedef DataModel::TCaptureValueWrapper<CSettingsRateWrapper, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, float, float>
    CRateEntryWrapper;
// A parameter of the "All Parameters " row, announcing every write as a change.
typedef DataModel::TCaptureValueWrapper<DataModel::Objects::CCaptureParam,
                                        DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo,
                                        float, float>
    CAllRowsSourceWrapper;
// The channel or the controller number of a MIDI CC setting.
typedef DataModel::TCaptureValueWrapper<IMIDICCSetting, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, int, int>
    CCCSettingNumberWrapper;
// The response curve of a MIDI CC setting, written as an int.
typedef DataModel::TCaptureValueWrapper<IMIDICCSetting, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, DataModel::Objects::EParamValueCurve,
                                        int>
    CCCSettingResponseWrapper;
// The minimum or maximum of a MIDI CC setting, in the parameter's own units.
typedef DataModel::TCaptureValueWrapper<IMIDICCSetting, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, float, float>
    CCCSettingRangeWrapper;
// The enabled state of a setting, a control or a link.
typedef DataModel::TCaptureValueWrapper<Core::IEnable, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, bool, bool>
    CSettingsEnableWrapper;
// The channel or controller number of the last MIDI CC message received, read only.
typedef DataModel::TConstCaptureValueWrapper<const IConstMIDICCMessage, DataModel::Objects::IConstParamInfo,
                                             DataModel::Objects::CParamInfo, int>
    CLastMessageWrapper;

// A description as the dialog builds it: a real info without converter (so it keeps the "%.2f" one of
// a real info whatever type it ends with), given min, max, default and then the type.
DataModel::Objects::CParamInfo DescribeSettingsParam(int type, float min, float max, float defaultValue);
// The channel range: integer 1 to 16 for output settings; 0 (any channel) to 16 for input ones; the
// default is the minimum. For the wrappers' descriptions and the "All Parameters " channel parameter.
void DescribeMIDIChannel(DataModel::Objects::CParamInfo& info, bool output);

// Boolean 0 to 1, default 0: "Use global skin" and each pane's "Use global setting".
std::unique_ptr<CSettingsFlagWrapper> CreateSettingsFlagWrapper(Core::TValue<bool>& flag);
// Real 1 to 500, default 20. The range is only described: any rate is passed on, and the rate's
// owner decides what it takes.
std::unique_ptr<CSettingsRateWrapper> CreateRefreshRateWrapper(Core::TValue<double>& rate);
// Over the rate wrapper, following its changes, with its description widened to the float range:
// the box's text control limits what is typed to the range of its parameter, so infinities arrive
// as the extremes, which this wrapper refuses. The rate wrapper must outlive it.
std::unique_ptr<CRateEntryWrapper> CreateRateEntryWrapper(CSettingsRateWrapper& rate);
// Over the "All Parameters " channel or response parameter, with a copy of its description. The
// parameter's value-set event stands for value-changed, so a write of the value it already holds
// still reaches the rows; its gestures are the wrapper's. The parameter must outlive the wrapper.
std::unique_ptr<CAllRowsSourceWrapper> CreateAllRowsSourceWrapper(DataModel::Objects::CCaptureParam& param);
std::unique_ptr<CCCSettingNumberWrapper> CreateChannelWrapper(IMIDICCSetting& setting, bool output);
// Integer 0 to 127, default 65.
std::unique_ptr<CCCSettingNumberWrapper> CreateCCNumberWrapper(IMIDICCSetting& setting);
// Integer 0 to 12, default 6 (linear). A number that names no curve is refused: the setting keeps its
// curve, and the wrapper still announces the write as every wrapper does.
std::unique_ptr<CCCSettingResponseWrapper> CreateResponseWrapper(IMIDICCSetting& setting);
// Boolean 0 to 1, default 0, over IsEnabled and Enable: a row's automation or MIDI CC setting, a
// control that the use-global switch greys out, or a row's learn link.
std::unique_ptr<CSettingsEnableWrapper> CreateEnableWrapper(Core::IEnable& target);
// The minimum and maximum take a copy of the parameter's own description, with the default
// replaced by its minimum or its maximum.
std::unique_ptr<CCCSettingRangeWrapper>
CreateSettingMinWrapper(IMIDICCSetting& setting, const DataModel::Objects::IConstParamInfo& paramInfo);
std::unique_ptr<CCCSettingRangeWrapper>
CreateSettingMaxWrapper(IMIDICCSetting& setting, const DataModel::Objects::IConstParamInfo& paramInfo);
// Read only, following the message's changed event: its channel (channel range) and its controller
// number (integer 0 to 127, default 0).
std::unique_ptr<CLastMessageWrapper> CreateLastMessageChannelWrapper(const IConstMIDICCMessage& message,
                                                                     bool output);
std::unique_ptr<CLastMessageWrapper> CreateLastMessageCCWrapper(const IConstMIDICCMessage& message);

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
