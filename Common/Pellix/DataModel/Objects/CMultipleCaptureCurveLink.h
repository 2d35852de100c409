// A multiple link of curves: the destinations show an operation (by default the sum) folded over
// the source curves in source order.
#pragma once

#include "Pellix/DataModel/Objects/IConstCurveInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/DataModel/TMultipleCaptureObjectLink.h"
#include "Pellix/Math/IFunction.h"
#include "Pellix/Math/TNFunctionsAggregate.h"

#include <memory>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CMultipleCaptureCurveLink : public TMultipleCaptureObjectLink<const IConstCaptureCurve, ICaptureCurve>
{
public:
	CMultipleCaptureCurveLink();
	~CMultipleCaptureCurveLink() override;

	// Takes a clone of the operation (the argument stays the caller's); null is ignored. Re-applies
	// at once when the link is active and not trigger on modify.
	void SetOperation(const Math::TNFunctionsAggregate<Math::IFunction>* operation);

protected:
	void Update(const IConstCaptureCurve* changed) override;

private:
	// Empty between updates; filled with clones of the source functions while one runs.
	std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> m_Operation;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
