/*
 * Combines the link's source values through the mux function and writes the result to every
 * destination except the changed one. Update first tests the changed source against the optional
 * trigger window. Combine then passes either the raw values or each value normalized to its own
 * source's range; a normalized result is clamped to [0, 1], and each destination maps it back into
 * its own range. Reverse subtracts the result from 1. The mux, mode and reverse setters re-run the
 * update through Reapply when the link is enabled and not trigger on modify.
 */
#include "Pellix/DataModel/Objects/CMultipleCaptureParamLink.h"

#include "Pellix/Containers/TStdIterator.h"
#include "Pellix/Math/FunctionsLibrary.h"

#include <deque>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

namespace
{
float NormalizeToRange(const IConstCaptureParam& param)
{
	const IConstParamInfo& info = param.GetInfo();
	return Math::FunctionsLibrary::NormalizeValue(param.GetValue(), info.GetMin(), info.GetMax());
}

// The sources seen as values, each through its own item.
struct SItemToValue
{
	template <class Position> static const Core::TIConstValue<float>& ToConstRef(const Position& position)
	{
		return *position->source;
	}
};
} // namespace

CMultipleCaptureParamLink::CMultipleCaptureParamLink()
    : m_Reverse(false), m_MuxFunction(&MuxFunctionMax), m_Normalized(false), m_TriggerMin(0.0f), m_TriggerMax(0.0f),
      m_TriggerMinOn(false), m_TriggerMaxOn(false)
{
}

bool CMultipleCaptureParamLink::IsTriggered(const IConstCaptureParam* object) const
{
	if (object == nullptr)
		return true;
	// In normalized mode the window tests the normalized value, so a bound of 1 then means the top
	// of the source's range.
	const float value = m_Normalized ? NormalizeToRange(*object) : object->GetValue();
	if (m_TriggerMinOn && !(value >= m_TriggerMin))
		return false;
	if (m_TriggerMaxOn && value > m_TriggerMax)
		return false;
	return true;
}

float CMultipleCaptureParamLink::Combine() const
{
	float result;
	if (m_Normalized)
	{
		// The normalized values are copied into value wrappers, so the mux function iterates them
		// through the same interface as the raw sources.
		std::deque<Core::TValue<float>> normalized;
		for (const SItem& item : m_Sources)
			normalized.emplace_back(NormalizeToRange(*item.source));
		Containers::TStdConstIterator<Core::TIConstValue<float>, std::deque<Core::TValue<float>>,
		                              Containers::TPointerToRefConverter<Core::TIConstValue<float>>>
		    values(normalized);
		result = m_MuxFunction(values);
		// Example: a result of 1.3 is clamped to 1, and -0.2 to 0.
		if (result < 0.0f)
			result = 0.0f;
		else if (result > 1.0f)
			result = 1.0f;
	}
	else
	{
		Containers::TStdConstIterator<Core::TIConstValue<float>, std::vector<SItem>, SItemToValue> values(m_Sources);
		result = m_MuxFunction(values);
	}
	// Example: reverse turns 0.25 into 0.75, and in plain mode turns 5 into -4.
	return m_Reverse ? 1.0f - result : result;
}

void CMultipleCaptureParamLink::Update(const IConstCaptureParam* changed)
{
	if (!IsTriggered(changed))
		return;
	// With no sources or no function, the destinations keep their values.
	if (m_Sources.empty() || m_MuxFunction == nullptr)
		return;
	const float combined = Combine();
	const bool windowed = m_TriggerMinOn || m_TriggerMaxOn;
	// By index: a destination's listeners may add objects to the link while it writes.
	for (std::size_t i = 0; i < m_Destinations.size(); ++i)
	{
		ICaptureParam* destination = m_Destinations[i];
		if (IsSameObject(destination, changed))
			continue;
		// On activation or a new object only destinations outside the window are written.
		if (changed == nullptr && windowed && IsTriggered(destination))
			continue;
		if (m_Normalized)
		{
			const IConstParamInfo& info = destination->GetInfo();
			// The combined fraction is mapped back into this destination's own minimum and
			// maximum.
			destination->SetValue(Math::FunctionsLibrary::DenormalizeValue(combined, info.GetMin(), info.GetMax()));
		}
		else
			destination->SetValue(combined);
	}
}

void CMultipleCaptureParamLink::Reapply()
{
	if (IsEnabled() && !m_TriggerOnModify)
		UpdateGuarded(nullptr);
}

void CMultipleCaptureParamLink::SetMuxFunction(MuxFunction function)
{
	m_MuxFunction = function;
	Reapply();
}

void CMultipleCaptureParamLink::SetNormalized(bool normalized)
{
	if (normalized == m_Normalized)
		return;
	m_Normalized = normalized;
	Reapply();
}

void CMultipleCaptureParamLink::SetReverse(bool reverse)
{
	if (reverse == m_Reverse)
		return;
	m_Reverse = reverse;
	Reapply();
	m_ReverseChangedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
