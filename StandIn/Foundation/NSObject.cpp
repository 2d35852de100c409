// The root class: making, counting and freeing instances, and asking what an object is and answers.
#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/Foundation/FoundationClasses.h"
#include "StandIn/Foundation/NSThread.h"

namespace StandIn
{
namespace Foundation
{

namespace
{
id Alloc(id self, SEL)
{
	// self is the class, because this is a class method; with 0 extra bytes the instance holds
	// only the class's ivars.
	return class_createInstance(static_cast<Class>(self), 0);
}

id Init(id self, SEL)
{
	return self;
}

id Retain(id self, SEL)
{
	// Counting goes through CFRetain and CFRelease, the same calls used for bridged values.
	return CFRetain(self);
}

void Release(id self, SEL)
{
	CFRelease(self);
}

id DoAutorelease(id self, SEL)
{
	return Autorelease(self);
}

void Dealloc(id self, SEL)
{
	object_dispose(self);
}

BOOL IsKindOfClass(id self, SEL, Class cls)
{
	// Walks from the object's class up the superclass chain, so an instance of NSMutableArray is
	// kind of NSArray and NSObject as well.
	for (Class current = object_getClass(self); current != nullptr; current = class_getSuperclass(current))
	{
		if (current == cls)
			return YES;
	}
	return NO;
}

BOOL RespondsToSelector(id self, SEL, SEL selector)
{
	// class_respondsToSelector checks instance methods, inherited ones included.
	return class_respondsToSelector(object_getClass(self), selector);
}

void PerformOnThread(id self, SEL, SEL selector, id thread, id argument, BOOL wait)
{
	// Any nonzero BOOL counts as waiting.
	PerformSelectorOnThread(self, selector, thread, argument, wait != NO);
}
} // namespace

void InstallNSObject(Class rootClass)
{
	// Added to the root's metaclass, so every class inherits it as a class method; NSString and
	// NSMutableArray replace it.
	AddSystemMethod(object_getClass(rootClass), "alloc", reinterpret_cast<IMP>(&Alloc), "@@:");
	AddSystemMethod(rootClass, "init", reinterpret_cast<IMP>(&Init), "@@:");
	AddSystemMethod(rootClass, "retain", reinterpret_cast<IMP>(&Retain), "@@:");
	AddSystemMethod(rootClass, "release", reinterpret_cast<IMP>(&Release), "v@:");
	AddSystemMethod(rootClass, "autorelease", reinterpret_cast<IMP>(&DoAutorelease), "@@:");
	AddSystemMethod(rootClass, "dealloc", reinterpret_cast<IMP>(&Dealloc), "v@:");
	AddSystemMethod(rootClass, "isKindOfClass:", reinterpret_cast<IMP>(&IsKindOfClass), "c@:#");
	AddSystemMethod(rootClass, "respondsToSelector:", reinterpret_cast<IMP>(&RespondsToSelector), "c@::");
	AddSystemMethod(rootClass, "performSelector:onThread:withObject:waitUntilDone:",
	                reinterpret_cast<IMP>(&PerformOnThread), "v@::@@c");
}

} // namespace Foundation
} // namespace StandIn
