// The editable float parameter: a value clamped to its description's range, the edit gesture,
// a value-changed event (real changes only) and a value-set event (every write).
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CCaptureParam : public virtual ICaptureParam
{
public:
	// Range 0 to 0 until the owner sets one through GetParamInfo, so early writes give 0.
	CCaptureParam();
	CCaptureParam(const CCaptureParam&) = delete;
	CCaptureParam& operator=(const CCaptureParam&) = delete;

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	float GetValue() const override { return m_Value; }
	const IConstObjectInfo& GetObjectInfo() const override { return m_Info; }
	const IConstParamInfo& GetInfo() const override { return m_Info; }

	// NaN and a minimum above the maximum both end at the maximum. The value is not re-clamped
	// when the range changes later.
	void SetValue(float value) override;

	void StartCapture() override;
	void StopCapture() override;
	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Capturing; }

	CParamInfo& GetParamInfo() { return m_Info; }
	// Fired after every SetValue, after value-changed when there was one.
	Core::IEventProvider& GetValueSetEvent() const { return m_ValueSetEvent; }

private:
	CParamInfo m_Info;
	float m_Value;
	bool m_Capturing;
	mutable Core::CEventProvider m_ValueChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	mutable Core::CEventProvider m_ValueSetEvent;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
