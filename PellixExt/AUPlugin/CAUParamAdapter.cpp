#include "PellixExt/AUPlugin/CAUParamAdapter.h"

#include "StandIn/AudioUnit/AUEventBus.h"
#include "StandIn/AudioUnit/AUHostCalls.h"

#include <cmath>

namespace PellixExt
{
namespace AUPlugin
{

void CAUParamAdapter::Fill(const IInfos* infos, int index, AUComponentInstance* unit, uint32_t scope,
                           uint32_t element, uint32_t parameterId)
{
	m_Infos = infos;
	m_Index = index;
	m_Unit = unit;
	m_Scope = scope;
	m_Element = element;
	m_ParameterId = parameterId;
	m_LastValue.store(GetInfo().GetDefault());
}

const Pellix::DataModel::Objects::IConstParamInfo& CAUParamAdapter::GetInfo() const
{
	return m_Infos->GetAt(m_Index);
}

float CAUParamAdapter::GetValue() const
{
	float value = 0.0f;
	if (AudioUnitGetParameter(m_Unit, m_ParameterId, m_Scope, m_Element, &value) == kStatusNoError)
		return value;
	return m_LastValue.load();
}

void CAUParamAdapter::SetValue(float value)
{
	const Pellix::DataModel::Objects::IConstParamInfo& info = GetInfo();
	float limited = value;
	// A value that is not a finite number carries no intent: the parameter takes its default rather
	// than an end of its range.
	if (!std::isfinite(limited))
		limited = info.GetDefault();
	if (limited > info.GetMax())
		limited = info.GetMax();
	if (limited < info.GetMin())
		limited = info.GetMin();
	// Re-enters this instance through the host's dispatch, which stores the value and announces it.
	AudioUnitSetParameter(m_Unit, m_ParameterId, m_Scope, m_Element, limited, 0);
	m_LastValue.store(value);
	if (m_Capturing.load() && m_HostNotification.load())
		SendHostEvent(kAUEventParameterValueChange);
}

void CAUParamAdapter::StartCapture()
{
	if (m_Capturing.exchange(true))
		return;
	SendHostEvent(kAUEventBeginParameterChangeGesture);
	m_CaptureStartedEvent.Notify();
}

void CAUParamAdapter::StopCapture()
{
	if (!m_Capturing.exchange(false))
		return;
	SendHostEvent(kAUEventEndParameterChangeGesture);
	m_CaptureEndedEvent.Notify();
}

void CAUParamAdapter::SendHostEvent(uint32_t type) const
{
	AudioUnitEvent event;
	event.m_EventType = type;
	event.m_Parameter.m_Unit = m_Unit;
	event.m_Parameter.m_ParameterId = m_ParameterId;
	event.m_Parameter.m_Scope = m_Scope;
	event.m_Parameter.m_Element = m_Element;
	AUEventListenerNotify(nullptr, nullptr, &event);
}

} // namespace AUPlugin
} // namespace PellixExt
