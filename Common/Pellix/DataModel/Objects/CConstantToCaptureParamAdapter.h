// A read-only parameter whose value is a constant function object, read anew on every call.
// Derived classes (formula parameters) fire the events when they change the constant.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Math/IConstant.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CConstantToCaptureParamAdapter : public virtual IConstCaptureParam
{
public:
	// A null constant is replaced by an owned constant 0.
	explicit CConstantToCaptureParamAdapter(const Math::IConstant* constant = nullptr, int ownership = 1);
	CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter&) = delete;
	CConstantToCaptureParamAdapter& operator=(const CConstantToCaptureParamAdapter&) = delete;

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	float GetValue() const override { return m_Constant->GetValue(); }
	const IConstObjectInfo& GetObjectInfo() const override { return m_Info; }
	const IConstParamInfo& GetInfo() const override { return m_Info; }
	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Capturing; }

	CParamInfo& GetParamInfo() { return m_Info; }

protected:
	CParamInfo m_Info;
	Core::TOwnershipWithClone<const Math::IConstant> m_Constant;
	bool m_Capturing;
	mutable Core::CEventProvider m_ValueChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
