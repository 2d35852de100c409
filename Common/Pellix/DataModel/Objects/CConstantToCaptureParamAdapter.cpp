/*
 * Builds the adapter; a null constant is swapped for a new constant 0, so GetValue always has an
 * object to read.
 */
#include "Pellix/DataModel/Objects/CConstantToCaptureParamAdapter.h"

#include "Pellix/Math/CConstant.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

// The caller's ownership flag applies only to a given constant; the substitute is marked owned, so
// the wrapper deletes it.
CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const Math::IConstant* constant, int ownership)
    : m_Constant(constant != nullptr ? constant : new Math::CConstant(0.0f),
                 constant != nullptr ? ownership : int(Core::TOwnership<const Math::IConstant>::kOwned)),
      m_Capturing(false)
{
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
