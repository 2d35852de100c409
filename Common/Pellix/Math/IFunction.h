// A function of one float variable, y = f(x): parameter response curves, dB conversions, frequency
// responses and compiled formulas. Stored and re-created by class id through a typed pointer.
#pragma once

#include "Pellix/Serialization/ISerializable.h"

namespace Pellix
{
namespace Math
{

class IFunction : public virtual Serialization::ITypeSerializable
{
public:
	// The id by which objects are created and queried as this interface; compared byte for byte.
	static const char* GetInterfaceID() { return "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"; }

	virtual float Evaluate(float x) const = 0;
	// A new, equal function owned by the caller (deleted through this interface).
	virtual IFunction* Clone() const = 0;
};

} // namespace Math
} // namespace Pellix
