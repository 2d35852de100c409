// Curve objects: a function y = f(x) published as an observable value with an info and an edit
// gesture. Values are held as clones; SetValue never compares and always notifies.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/DataModel/Objects/CCurveInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

// Read-only: only ever built as the base of an editable or a computed curve.
class CConstCaptureCurve : public virtual TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>
{
public:
	CConstCaptureCurve(const CConstCaptureCurve&) = delete;
	CConstCaptureCurve& operator=(const CConstCaptureCurve&) = delete;

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// Valid until the next SetValue; keepers clone it.
	const Math::IFunction& GetValue() const override { return *m_Value.Get(); }
	const IConstObjectInfo& GetObjectInfo() const override { return m_Info; }
	const CCurveInfo& GetInfo() const override { return m_Info; }
	// For the creator, who fills the description (and its axes) after construction.
	CCurveInfo& GetInfo() { return m_Info; }

	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Capturing; }

protected:
	// Ownership 1 deletes the function with the object, any other value borrows it. Without a
	// function the curve owns a copy of the identity, y = x.
	CConstCaptureCurve(const Math::IFunction* function, int ownership);

	CCurveInfo m_Info;
	Core::TOwnershipWithClone<const Math::IFunction> m_Value;
	mutable Core::CEventProvider m_ValueChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	bool m_Capturing;
};

class CCaptureCurve : public CConstCaptureCurve,
                      public virtual TICaptureObject<const Math::IFunction&, IConstCurveInfo>
{
public:
	// Starts as y = x.
	CCaptureCurve();

	// Stores a clone and notifies once; the function may be this curve's own value.
	void SetValue(const Math::IFunction& function) override;
	void StartCapture() override;
	void StopCapture() override;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
