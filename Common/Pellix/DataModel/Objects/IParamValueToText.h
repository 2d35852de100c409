// Turns a parameter value into the text shown to the user ("1.50k", "On", "-3.0 dB").
#pragma once

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class IParamValueToText
{
public:
	// Hands out a new[] text that the caller releases with delete[].
	virtual void ToText(char*& text, float value) const = 0;
	// A new converter of the same class and settings, owned by the caller.
	virtual IParamValueToText* Clone() const = 0;
	virtual ~IParamValueToText() = default;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
