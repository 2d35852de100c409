/*
 * Holds a two-variable function as an observable surface value, always through an ownership
 * wrapper. The editable form replaces the function with a clone and notifies on every set. Its
 * gesture calls notify only when the capturing flag changes.
 */
#include "Pellix/DataModel/Objects/CCaptureSurface.h"

#include "Pellix/Math/TBinaryFunction.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CConstCaptureSurface::CConstCaptureSurface(const Math::IBinaryFunction* function, int ownership)
    : m_Info("", ""), m_Capturing(false)
{
	// The ownership given applies only to a supplied function. Without one, the surface owns a
	// fresh clone of the shared average, so it never deletes the shared instance.
	if (function != nullptr)
		m_Value.Set(function, ownership);
	else
		m_Value.Set(Math::GetAverageFunction()->Clone(),
		            Core::TOwnership<const Math::IBinaryFunction>::kOwned);
}

CCaptureSurface::CCaptureSurface()
    : CConstCaptureSurface(nullptr, Core::TOwnership<const Math::IBinaryFunction>::kOwned)
{
}

void CCaptureSurface::SetValue(const Math::IBinaryFunction& function)
{
	// Cloned before the held function is released: the argument may be that function.
	const Math::IBinaryFunction* copy = function.Clone();
	// Set releases the old function after the clone exists, which keeps a self-assignment valid.
	m_Value.Set(copy, Core::TOwnership<const Math::IBinaryFunction>::kOwned);
	m_ValueChangedEvent.Notify();
}

void CCaptureSurface::StartCapture()
{
	if (m_Capturing)
		return;
	m_Capturing = true;
	m_CaptureStartedEvent.Notify();
}

void CCaptureSurface::StopCapture()
{
	if (!m_Capturing)
		return;
	m_Capturing = false;
	m_CaptureEndedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
