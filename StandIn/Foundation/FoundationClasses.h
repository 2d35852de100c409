// The classes of the Foundation stand-in, built once when the library is loaded: NSObject (the root),
// NSString, NSNumber, NSArray and NSMutableArray (over the property-list values they are bridged to),
// NSThread, NSRunLoop, NSNotificationCenter and NSNotification, NSFont (the text stand-in's fonts; the
// windowing stand-in adds its methods) and CFValue, the class of every other Core Foundation value.
// They are system classes: never disposed of.
#pragma once

#include "StandIn/ObjC/ObjCRuntime.h"

namespace StandIn
{
namespace Foundation
{

// Builds the classes the first time; stand-ins that build classes of their own call it first.
void EnsureFoundationClasses();

// A registered system class under the superclass (nil: a root class); its metaclass holds the class
// methods. With an ivar name, its instances get one pointer-sized variable of that name first.
Class MakeSystemClass(const char* name, Class superclass, const char* pointerIvar = nullptr);
void AddSystemMethod(Class cls, const char* selector, IMP implementation, const char* types);

// Each adds its classes' methods (NSObject first).
void InstallNSObject(Class rootClass);
void InstallNSString(Class rootClass);
void InstallNSNumber(Class rootClass);
void InstallNSArray(Class rootClass);
void InstallNSThread(Class rootClass);
void InstallNSRunLoop(Class rootClass);
void InstallNSNotificationCenter(Class rootClass);

} // namespace Foundation
} // namespace StandIn
