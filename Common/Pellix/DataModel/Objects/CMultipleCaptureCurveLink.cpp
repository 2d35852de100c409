/*
 * Recomputes the destinations by filling the aggregate operation with clones of every source's
 * function in source order. The filled operation goes to each destination except the one that
 * changed, and the operation is emptied again afterwards. SetOperation installs an emptied clone
 * and re-runs the update when the link is active and not trigger on modify.
 */
#include "Pellix/DataModel/Objects/CMultipleCaptureCurveLink.h"

#include "Pellix/Math/TFunctionsOperation.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink() : m_Operation(new Math::CFunctionsSum(0, 1)) {}

CMultipleCaptureCurveLink::~CMultipleCaptureCurveLink() = default;

void CMultipleCaptureCurveLink::SetOperation(const Math::TNFunctionsAggregate<Math::IFunction>* operation)
{
	if (operation == nullptr)
		return;
	std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> copy(operation->CloneAggregate());
	// Kept empty between updates; Update sets the count itself.
	copy->SetCount(0);
	m_Operation = std::move(copy);
	if (IsEnabled() && !m_TriggerOnModify)
		UpdateGuarded(nullptr);
}

void CMultipleCaptureCurveLink::Update(const IConstCaptureCurve* changed)
{
	const int count = static_cast<int>(m_Sources.size());
	m_Operation->SetCount(count);
	for (int i = 0; i < count; ++i)
		m_Operation->SetFunction(i, m_Sources[i].source->GetValue().Clone());
	// Each destination stores its own clone of the whole operation.
	for (std::size_t i = 0; i < m_Destinations.size(); ++i)
	{
		if (!IsSameObject(m_Destinations[i], changed))
			m_Destinations[i]->SetValue(*m_Operation);
	}
	m_Operation->SetCount(0);
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
