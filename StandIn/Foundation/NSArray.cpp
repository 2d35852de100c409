// Arrays are the property-list stand-in's lists; every list is mutable, so all answer NSMutableArray.
#include "StandIn/CoreFoundation/CFArray.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/Foundation/FoundationClasses.h"
#include "StandIn/Foundation/NSTypes.h"

namespace StandIn
{
namespace Foundation
{

namespace
{
id Array(id, SEL)
{
	return Autorelease(CFArrayCreateMutable(0, CoreFoundation::ECFArrayValues::Retained));
}

NSUInteger Count(id self, SEL)
{
	return static_cast<NSUInteger>(CFArrayGetCount(CFAsArray(self)));
}

// Nil beyond the end, and for a list of plain pointers.
id ObjectAtIndex(id self, SEL, NSUInteger index)
{
	CFArrayHandle array = CFAsArray(self);
	if (array == nullptr || array->GetValuesMode() != CoreFoundation::ECFArrayValues::Retained ||
	    index >= static_cast<NSUInteger>(CFArrayGetCount(array)))
		return nullptr;
	return static_cast<id>(const_cast<void*>(CFArrayGetValueAtIndex(array, static_cast<long>(index))));
}

// An array is made at +alloc (every list is mutable); the initialisers keep it.
id AllocArray(id, SEL)
{
	return CFArrayCreateMutable(0, CoreFoundation::ECFArrayValues::Retained);
}

id InitWithCapacity(id self, SEL, NSUInteger)
{
	return self;
}

void AddObject(id self, SEL, id object)
{
	CFArrayHandle array = CFAsArray(self);
	if (array != nullptr && array->GetValuesMode() == CoreFoundation::ECFArrayValues::Retained)
		CFArrayAppendValue(array, object);
}
} // namespace

void InstallNSArray(Class rootClass)
{
	const Class array = MakeSystemClass("NSArray", rootClass);
	AddSystemMethod(object_getClass(array), "array", reinterpret_cast<IMP>(&Array), "@@:");
	AddSystemMethod(array, "count", reinterpret_cast<IMP>(&Count), "Q@:");
	AddSystemMethod(array, "objectAtIndex:", reinterpret_cast<IMP>(&ObjectAtIndex), "@@:Q");
	const Class mutableArray = MakeSystemClass("NSMutableArray", array);
	ObjC::SetBridgedClass(static_cast<uint32_t>(CoreFoundation::ECFKind::Array), mutableArray);
	AddSystemMethod(mutableArray, "addObject:", reinterpret_cast<IMP>(&AddObject), "v@:@");
	AddSystemMethod(object_getClass(mutableArray), "alloc", reinterpret_cast<IMP>(&AllocArray), "@@:");
	AddSystemMethod(mutableArray, "initWithCapacity:", reinterpret_cast<IMP>(&InitWithCapacity), "@@:Q");
}

} // namespace Foundation
} // namespace StandIn
