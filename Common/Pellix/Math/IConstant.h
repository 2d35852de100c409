// A function of no variable: a constant value, possibly computed from other constants. Stored and
// re-created by class id through a typed pointer.
#pragma once

#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Math
{

class IConstant : public virtual Serialization::ITypeSerializable
{
public:
	// The id by which objects are created and queried as this interface; compared byte for byte.
	static const char* GetInterfaceID() { return "{EAD44198-7EE3-4880-BC12-476597EF40AA}"; }

	virtual float GetValue() const = 0;
	// A new, equal constant owned by the caller (deleted through this interface).
	virtual IConstant* Clone() const = 0;
};

} // namespace Math
} // namespace Pellix
