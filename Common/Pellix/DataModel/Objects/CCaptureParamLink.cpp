/*
 * Keeps a destination parameter following a source parameter. Update reads the source, maps it
 * through Transfer and writes the destination, either as an absolute value or, in diff mode, as a
 * step equal to the difference between the transfers of the new source value and the last handled
 * one. m_LastValue carries that last handled value between calls, and OnActivate seeds it.
 * Transfer evaluates the held function on the raw value, or on the source value normalized over
 * its range and then mapped back into the destination range.
 */
#include "Pellix/DataModel/Objects/CCaptureParamLink.h"

#include "Pellix/Math/FunctionsLibrary.h"
#include "Pellix/Math/ResponseCurves.h"
#include "Pellix/Math/TFunction.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

namespace
{
// A NaN on either side counts as equal, as parameters compare values.
bool SameValue(float a, float b)
{
	// Both zeros also match here, since 0.0f and -0.0f compare neither less nor greater.
	return !(a < b || a > b);
}
} // namespace

// The identity is borrowed, so the link deletes no function until SetFunction hands it an owned
// one.
CCaptureParamLink::CCaptureParamLink(const IConstCaptureParam* source, ICaptureParam* destination)
    : TCaptureObjectLink<const IConstCaptureParam, ICaptureParam>(source, destination),
      m_Function(Math::GetIdentityFunction(), Core::TOwnership<const Math::IFunction>::kBorrowed), m_Reverse(false),
      m_Normalized(false), m_DiffMode(false), m_LastValue(0.0f)
{
}

CCaptureParamLink::~CCaptureParamLink() = default;

float CCaptureParamLink::Transfer(float x) const
{
	const IConstParamInfo& sourceInfo = m_Source->GetInfo();
	const IConstParamInfo& destinationInfo = m_Destination->GetInfo();
	if (m_Normalized)
	{
		float y = m_Function->Evaluate(Math::FunctionsLibrary::NormalizeValue(x, sourceInfo.GetMin(), sourceInfo.GetMax()));
		// After evaluation and before clamping: an evaluated 0.3 becomes 0.7.
		if (m_Reverse)
			y = 1.0f - y;
		// The function may leave 0..1, so 1.2 is cut to 1 and -0.1 to 0 before mapping into the
		// destination range.
		if (y < 0.0f)
			y = 0.0f;
		else if (y > 1.0f)
			y = 1.0f;
		return Math::FunctionsLibrary::DenormalizeValue(y, destinationInfo.GetMin(), destinationInfo.GetMax());
	}
	const float y = m_Function->Evaluate(x);
	if (m_Reverse)
		return destinationInfo.GetMin() + (destinationInfo.GetMax() - y);
	return y;
}

void CCaptureParamLink::Update()
{
	if (m_Source == nullptr)
		return;
	const float x = m_Source->GetValue();
	// Only the last value is recorded here, so a later relative step starts from the source value
	// last seen.
	if ((m_TriggerOnModify && SameValue(x, m_LastValue)) || m_Destination == nullptr)
	{
		m_LastValue = x;
		return;
	}
	if (m_DiffMode)
	{
		// In float, in this order: the destination's own value plus the new transfer, less the old.
		const float current = m_Destination->GetValue();
		// Example with the identity: last 2, new 5, destination at 10 gives 10 + 5 - 2 = 13.
		const float moved = current + Transfer(x);
		m_Destination->SetValue(moved - Transfer(m_LastValue));
	}
	else
		m_Destination->SetValue(Transfer(x));
	m_LastValue = x;
}

void CCaptureParamLink::OnActivate()
{
	if (m_Source != nullptr)
		m_LastValue = m_Source->GetValue();
}

void CCaptureParamLink::SetDiffMode(bool diffMode)
{
	if (diffMode == m_DiffMode)
		return;
	m_DiffMode = diffMode;
	if (!diffMode && !m_TriggerOnModify)
		Update();
}

void CCaptureParamLink::SetNormalized(bool normalized)
{
	if (normalized == m_Normalized)
		return;
	m_Normalized = normalized;
	if (!m_TriggerOnModify)
		Update();
}

void CCaptureParamLink::SetReverse(bool reverse)
{
	if (reverse == m_Reverse)
		return;
	m_Reverse = reverse;
	if (!m_TriggerOnModify)
		Update();
	m_ReverseChangedEvent.Notify();
}

void CCaptureParamLink::SetFunction(const Math::IFunction* function, bool owned)
{
	// A null function would leave nothing to evaluate: the identity stands in.
	if (function == nullptr)
	{
		function = Math::GetIdentityFunction();
		owned = false;
	}
	// Setting the function already held keeps it alive and only changes who owns it.
	m_Function.Set(function, owned ? Core::TOwnership<const Math::IFunction>::kOwned
	                                : Core::TOwnership<const Math::IFunction>::kBorrowed);
	if (!m_TriggerOnModify)
		Update();
}

void CCaptureParamLink::SetResponseCurve(EParamValueCurve kind)
{
	const Math::IFunction* forward = nullptr;
	const Math::IFunction* inverse = nullptr;
	// Only the forward curve is used; the inverse is discarded.
	Math::GetResponseCurveFunctions(kind, forward, inverse);
	SetFunction(forward, false);
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
