/*
 * A composition's copy starts with no entries and ownership 1, so it deletes the entries
 * CloneEntriesInto places in it.
 */
#include "Pellix/Math/CFunctionsComposition.h"

#include "Pellix/Runtime/TObjectFactory.h"

namespace Pellix
{
namespace Math
{

namespace
{
const Runtime::TClassRegistration<CFunctionsComposition, IFunction> g_Registration;
} // namespace

CFunctionsComposition* CFunctionsComposition::CloneComposition() const
{
	auto* copy = new CFunctionsComposition(0, 1);
	CloneEntriesInto(*copy);
	return copy;
}

} // namespace Math
} // namespace Pellix
