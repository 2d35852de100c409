// NSRunLoop is the run loop itself: getCFRunLoop answers the receiver.
#include "StandIn/Foundation/CFRunLoop.h"
#include "StandIn/Foundation/FoundationClasses.h"

namespace StandIn
{
namespace Foundation
{

namespace
{
id CurrentRunLoop(id, SEL)
{
	// The run loop object carries the kind bridged to NSRunLoop below, so it answers these
	// messages directly.
	return CFRunLoopGetCurrent();
}

id MainRunLoop(id, SEL)
{
	return CFRunLoopGetMain();
}

id GetCFRunLoop(id self, SEL)
{
	// One object serves both roles, so the receiver is already the run loop.
	return self;
}
} // namespace

void InstallNSRunLoop(Class rootClass)
{
	const Class runLoop = MakeSystemClass("NSRunLoop", rootClass);
	ObjC::SetBridgedClass(static_cast<uint32_t>(EFoundationKind::RunLoop), runLoop);
	AddSystemMethod(object_getClass(runLoop), "currentRunLoop", reinterpret_cast<IMP>(&CurrentRunLoop),
	                "@@:");
	AddSystemMethod(object_getClass(runLoop), "mainRunLoop", reinterpret_cast<IMP>(&MainRunLoop), "@@:");
	AddSystemMethod(runLoop, "getCFRunLoop", reinterpret_cast<IMP>(&GetCFRunLoop), "^v@:");
}

} // namespace Foundation
} // namespace StandIn
