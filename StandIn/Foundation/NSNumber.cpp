// Numbers are the property-list stand-in's numbers.
#include "StandIn/CoreFoundation/CFNumber.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/Foundation/FoundationClasses.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace StandIn
{
namespace Foundation
{

namespace
{
id NumberWithInt(id, SEL, int value)
{
	return Autorelease(CFNumberCreateInteger(value));
}

id NumberWithDouble(id, SEL, double value)
{
	return Autorelease(CFNumberCreateDouble(value));
}

double DoubleValue(id self, SEL)
{
	// Starts at 0.0, so the result stays 0.0 whenever CFNumberGetDouble does not write it.
	double value = 0.0;
	CFNumberGetDouble(CFAsNumber(self), &value);
	return value;
}

// Saturates at the int range; NaN gives 0.
int IntValue(id self, SEL)
{
	CFNumberHandle number = CFAsNumber(self);
	if (number == nullptr)
		return 0;
	if (number->IsInteger())
	{
		const int64_t value = number->GetInteger();
		// Integers are held in 64 bits; for example, 3000000000 clamps to the int maximum.
		return value > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
		       : value < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
		                                                 : static_cast<int>(value);
	}
	const double value = number->GetDouble();
	if (std::isnan(value))
		return 0;
	// The comparisons are done in double; the int limits convert exactly, so 2147483647.5 and
	// infinity give the maximum and the cast below never sees an out-of-range value.
	if (value >= static_cast<double>(std::numeric_limits<int>::max()))
		return std::numeric_limits<int>::max();
	if (value <= static_cast<double>(std::numeric_limits<int>::min()))
		return std::numeric_limits<int>::min();
	// Inside the range the cast truncates toward zero, so -2.7 gives -2.
	return static_cast<int>(value);
}
} // namespace

void InstallNSNumber(Class rootClass)
{
	const Class number = MakeSystemClass("NSNumber", rootClass);
	// Bridging the number kind makes number values answer intValue and doubleValue.
	ObjC::SetBridgedClass(static_cast<uint32_t>(CoreFoundation::ECFKind::Number), number);
	AddSystemMethod(object_getClass(number), "numberWithInt:", reinterpret_cast<IMP>(&NumberWithInt), "@@:i");
	AddSystemMethod(object_getClass(number), "numberWithDouble:", reinterpret_cast<IMP>(&NumberWithDouble),
	                "@@:d");
	AddSystemMethod(number, "intValue", reinterpret_cast<IMP>(&IntValue), "i@:");
	AddSystemMethod(number, "doubleValue", reinterpret_cast<IMP>(&DoubleValue), "d@:");
}

} // namespace Foundation
} // namespace StandIn
