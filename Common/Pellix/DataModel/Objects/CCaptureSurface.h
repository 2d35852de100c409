// Surface objects: a function z = f(x, y) published as an observable value with an info and an
// edit gesture. Values are held as clones; SetValue never compares and always notifies.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/DataModel/Objects/CSurfaceInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Math/IBinaryFunction.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

// Read-only: only ever built as the base of an editable or a computed surface.
class CConstCaptureSurface
    : public virtual TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>
{
public:
	CConstCaptureSurface(const CConstCaptureSurface&) = delete;
	CConstCaptureSurface& operator=(const CConstCaptureSurface&) = delete;

	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	// Valid until the next SetValue; keepers clone it.
	const Math::IBinaryFunction& GetValue() const override { return *m_Value.Get(); }
	const IConstObjectInfo& GetObjectInfo() const override { return m_Info; }
	const CSurfaceInfo& GetInfo() const override { return m_Info; }
	// For the creator, who names and describes the surface after construction.
	CSurfaceInfo& GetInfo() { return m_Info; }

	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Capturing; }

protected:
	// Ownership 1 deletes the function with the object, any other value borrows it. Without a
	// function the surface owns a copy of the average, z = (x + y) / 2.
	CConstCaptureSurface(const Math::IBinaryFunction* function, int ownership);

	CSurfaceInfo m_Info;
	Core::TOwnershipWithClone<const Math::IBinaryFunction> m_Value;
	mutable Core::CEventProvider m_ValueChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	bool m_Capturing;
};

class CCaptureSurface : public CConstCaptureSurface,
                        public virtual TICaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>
{
public:
	// Starts as z = (x + y) / 2.
	CCaptureSurface();

	// Stores a clone and notifies once; the function may be this surface's own value.
	void SetValue(const Math::IBinaryFunction& function) override;
	void StartCapture() override;
	void StopCapture() override;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
