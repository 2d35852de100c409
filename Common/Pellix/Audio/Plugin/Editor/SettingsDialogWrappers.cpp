/*
 * Builds each settings wrapper the same way. A TCaptureValueWrapper is constructed over a target
 * with a getter, a setter and optional capture hooks and events, and Described then copies a
 * description into it. The descriptions come from DescribeSettingsParam, DescribeMIDIChannel or
 * the wrapped parameter's own info. Two targets get adapters in place of member functions: the
 * response curve uses ReadResponse and WriteResponse, and the rate entry uses lambdas that reach
 * the rate wrapper.
 */
#include "Pellix/Audio/Plugin/Editor/SettingsDialogWrappers.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::EParamValueCurve;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeInteger;
using DataModel::Objects::kParamTypeReal;

namespace
{

template <class Wrapper> std::unique_ptr<Wrapper> Described(Wrapper* wrapper, const IConstParamInfo& info)
{
	// Ownership is taken before CopyFrom, so the wrapper is deleted if copying the description
	// throws.
	std::unique_ptr<Wrapper> owned(wrapper);
	owned->GetEditableInfo().CopyFrom(info);
	return owned;
}

EParamValueCurve ReadResponse(IMIDICCSetting& setting)
{
	// Read as the unsigned number the curve kinds are held in.
	return static_cast<EParamValueCurve>(static_cast<std::uint32_t>(setting.GetResponse()));
}

// A setting holding a number that names no curve would be stored with the state and read back as a
// kind nothing knows; such writes stop here.
void WriteResponse(IMIDICCSetting& setting, int kind)
{
	if (kind >= static_cast<int>(DataModel::Objects::kParamValueCurveLog3) &&
	    kind <= static_cast<int>(DataModel::Objects::kParamValueCurveExp3))
		setting.SetResponse(kind);
}

std::unique_ptr<CCCSettingRangeWrapper> CreateRangeWrapper(IMIDICCSetting& setting,
                                                           const IConstParamInfo& paramInfo, bool minimum)
{
	// One flag picks both the default and the accessor pair. For a parameter ranging 20 to 20000,
	// the minimum wrapper defaults to 20 and uses GetMin and SetMin, and the maximum wrapper
	// defaults to 20000 and uses GetMax and SetMax.
	CParamInfo info(paramInfo);
	info.SetDefault(minimum ? paramInfo.GetMin() : paramInfo.GetMax());
	// The five trailing slots are, in order: start capture, stop capture, the value-set event, the
	// capture-started event and the capture-ended event, as CreateAllRowsSourceWrapper fills them.
	// Null here means the wrapper gets no capture hooks or events from the target.
	return Described(new CCCSettingRangeWrapper(&setting,
	                                            minimum ? &IMIDICCSetting::GetMin : &IMIDICCSetting::GetMax,
	                                            minimum ? &IMIDICCSetting::SetMin : &IMIDICCSetting::SetMax,
	                                            nullptr, nullptr, nullptr, nullptr, nullptr),
	                 info);
}

} // namespace

CParamInfo DescribeSettingsParam(int type, float min, float max, float defaultValue)
{
	// The info starts as real and gets its type last. For the CC number it is real 0 to 127 with
	// default 65, then integer.
	CParamInfo info(kParamTypeReal);
	info.SetMin(min);
	info.SetMax(max);
	info.SetDefault(defaultValue);
	info.SetType(type);
	return info;
}

void DescribeMIDIChannel(CParamInfo& info, bool output)
{
	// The first channel is also the default: output gives 1 to 16 with default 1, and input gives
	// 0 to 16 with default 0.
	const float first = output ? 1.0f : 0.0f;
	info.SetMin(first);
	info.SetMax(16.0f);
	info.SetDefault(first);
	info.SetType(kParamTypeInteger);
}

std::unique_ptr<CSettingsFlagWrapper> CreateSettingsFlagWrapper(Core::TValue<bool>& flag)
{
	return Described(new CSettingsFlagWrapper(&flag, &Core::TValue<bool>::GetValue,
	                                          &Core::TValue<bool>::SetValue, nullptr, nullptr, nullptr,
	                                          nullptr, nullptr),
	                 DescribeSettingsParam(kParamTypeBoolean, 0.0f, 1.0f, 0.0f));
}

std::unique_ptr<CSettingsRateWrapper> CreateRefreshRateWrapper(Core::TValue<double>& rate)
{
	// The target holds a double while the description's limits are floats.
	return Described(new CSettingsRateWrapper(&rate, &Core::TValue<double>::GetValue,
	                                          &Core::TValue<double>::SetValue, nullptr, nullptr, nullptr,
	                                          nullptr, nullptr),
	                 DescribeSettingsParam(kParamTypeReal, 1.0f, 500.0f, 20.0f));
}

std::unique_ptr<CRateEntryWrapper> CreateRateEntryWrapper(CSettingsRateWrapper& rate)
{
	CParamInfo info(rate.GetInfo());
	// Widening to the float extremes lets the text control pass any finite typed number through.
	// For example, 1000 reaches the rate even though the rate is described as 1 to 500.
	info.SetMin(-FLT_MAX);
	info.SetMax(FLT_MAX);
	const auto get = [](CSettingsRateWrapper& target) { return target.GetValue(); };
	const auto set = [](CSettingsRateWrapper& target, float value) {
		// fabs is below FLT_MAX only for finite values short of the extremes. FLT_MAX and
		// -FLT_MAX, which infinities become, fail the test, and so does NaN, since every
		// comparison with it is false.
		if (std::fabs(value) < FLT_MAX)
			target.SetValue(value);
	};
	// The rate's value-changed event fills the value-set slot, so the entry follows changes made
	// to the rate by anything else.
	return Described(new CRateEntryWrapper(&rate, get, set, nullptr, nullptr, &rate.GetValueChangedEvent(),
	                                       nullptr, nullptr),
	                 info);
}

std::unique_ptr<CAllRowsSourceWrapper> CreateAllRowsSourceWrapper(CCaptureParam& param)
{
	// Every slot is filled, so gestures on the wrapper start and stop the parameter's own capture.
	return Described(new CAllRowsSourceWrapper(&param, &CCaptureParam::GetValue, &CCaptureParam::SetValue,
	                                           &CCaptureParam::StartCapture, &CCaptureParam::StopCapture,
	                                           &param.GetValueSetEvent(), &param.GetCaptureStartedEvent(),
	                                           &param.GetCaptureEndedEvent()),
	                 param.GetInfo());
}

std::unique_ptr<CCCSettingNumberWrapper> CreateChannelWrapper(IMIDICCSetting& setting, bool output)
{
	// Built as real and then made integer by DescribeMIDIChannel, like any description from
	// DescribeSettingsParam.
	CParamInfo info(kParamTypeReal);
	DescribeMIDIChannel(info, output);
	return Described(new CCCSettingNumberWrapper(&setting, &IMIDICCSetting::GetChannel,
	                                             &IMIDICCSetting::SetChannel, nullptr, nullptr, nullptr,
	                                             nullptr, nullptr),
	                 info);
}

std::unique_ptr<CCCSettingNumberWrapper> CreateCCNumberWrapper(IMIDICCSetting& setting)
{
	return Described(new CCCSettingNumberWrapper(&setting, &IMIDICCSetting::GetCC, &IMIDICCSetting::SetCC,
	                                             nullptr, nullptr, nullptr, nullptr, nullptr),
	                 DescribeSettingsParam(kParamTypeInteger, 0.0f, 127.0f, 65.0f));
}

std::unique_ptr<CCCSettingResponseWrapper> CreateResponseWrapper(IMIDICCSetting& setting)
{
	// Free functions replace member functions here: ReadResponse converts the stored int to a
	// curve kind, and WriteResponse drops kinds outside Log3 to Exp3.
	return Described(new CCCSettingResponseWrapper(&setting, &ReadResponse, &WriteResponse, nullptr, nullptr,
	                                               nullptr, nullptr, nullptr),
	                 DescribeSettingsParam(kParamTypeInteger, 0.0f, 12.0f,
	                                       static_cast<float>(DataModel::Objects::kParamValueCurveLinear)));
}

std::unique_ptr<CSettingsEnableWrapper> CreateEnableWrapper(Core::IEnable& target)
{
	// The getter is declared on the const interface IConstEnable and the setter on IEnable.
	return Described(new CSettingsEnableWrapper(&target, &Core::IConstEnable::IsEnabled,
	                                            &Core::IEnable::Enable, nullptr, nullptr, nullptr, nullptr,
	                                            nullptr),
	                 DescribeSettingsParam(kParamTypeBoolean, 0.0f, 1.0f, 0.0f));
}

std::unique_ptr<CCCSettingRangeWrapper> CreateSettingMinWrapper(IMIDICCSetting& setting,
                                                                const IConstParamInfo& paramInfo)
{
	return CreateRangeWrapper(setting, paramInfo, true);
}

std::unique_ptr<CCCSettingRangeWrapper> CreateSettingMaxWrapper(IMIDICCSetting& setting,
                                                                const IConstParamInfo& paramInfo)
{
	return CreateRangeWrapper(setting, paramInfo, false);
}

std::unique_ptr<CLastMessageWrapper> CreateLastMessageChannelWrapper(const IConstMIDICCMessage& message,
                                                                     bool output)
{
	CParamInfo info(kParamTypeReal);
	DescribeMIDIChannel(info, output);
	// Read-only wrappers take just a getter and an event. The message's changed event keeps the
	// shown channel current.
	return Described(new CLastMessageWrapper(&message, &IConstMIDICCMessage::GetChannel,
	                                         &message.GetChangedEvent(), nullptr, nullptr),
	                 info);
}

std::unique_ptr<CLastMessageWrapper> CreateLastMessageCCWrapper(const IConstMIDICCMessage& message)
{
	return Described(new CLastMessageWrapper(&message, &IConstMIDICCMessage::GetCC,
	                                         &message.GetChangedEvent(), nullptr, nullptr),
	                 DescribeSettingsParam(kParamTypeInteger, 0.0f, 127.0f, 0.0f));
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
