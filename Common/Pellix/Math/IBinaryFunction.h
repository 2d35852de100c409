// A function of two float variables, z = f(x, y): the surfaces of the data model. Stored and
// re-created by class id through a typed pointer.
#pragma once

#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Math
{

class IBinaryFunction : public virtual Serialization::ITypeSerializable
{
public:
	// The id by which objects are created and queried as this interface; compared byte for byte.
	static const char* GetInterfaceID() { return "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}"; }

	virtual float Evaluate(float x, float y) const = 0;
	// A new, equal function owned by the caller (deleted through this interface).
	virtual IBinaryFunction* Clone() const = 0;
};

} // namespace Math
} // namespace Pellix
