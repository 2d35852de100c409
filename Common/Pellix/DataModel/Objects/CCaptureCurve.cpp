/*
 * Implements the curve objects. The read-only base holds the function through an ownership
 * wrapper; when no function is given, it holds an owned clone of the identity. The editable curve
 * replaces that function with owned clones and notifies value-changed on each replacement. Its
 * gesture methods flip the capturing flag and notify only on a real change.
 */
#include "Pellix/DataModel/Objects/CCaptureCurve.h"

#include "Pellix/Math/TFunction.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CConstCaptureCurve::CConstCaptureCurve(const Math::IFunction* function, int ownership)
    : m_Info("", ""), m_Capturing(false)
{
	// A null function is never kept, since GetValue dereferences the held pointer without a check.
	if (function != nullptr)
		m_Value.Set(function, ownership);
	else
		m_Value.Set(Math::GetIdentityFunction()->Clone(), Core::TOwnership<const Math::IFunction>::kOwned);
}

CCaptureCurve::CCaptureCurve() : CConstCaptureCurve(nullptr, Core::TOwnership<const Math::IFunction>::kOwned)
{
}

void CCaptureCurve::SetValue(const Math::IFunction& function)
{
	// Cloned before the held function is released: the argument may be that function.
	const Math::IFunction* copy = function.Clone();
	m_Value.Set(copy, Core::TOwnership<const Math::IFunction>::kOwned);
	m_ValueChangedEvent.Notify();
}

void CCaptureCurve::StartCapture()
{
	if (m_Capturing)
		return;
	m_Capturing = true;
	m_CaptureStartedEvent.Notify();
}

void CCaptureCurve::StopCapture()
{
	if (!m_Capturing)
		return;
	m_Capturing = false;
	m_CaptureEndedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
