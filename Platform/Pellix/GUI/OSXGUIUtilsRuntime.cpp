/*
 * Wraps the Objective-C run time for the GUI layer. Every class name is built from one cached
 * per-module prefix. A class is looked up by that name first and only allocated, filled by a
 * builder and registered when the lookup finds nothing. Methods are attached with a fixed type
 * string for each shape. The checked cast looks a handle up among the live values before sending
 * it isKindOfClass:, and GetSuperclassAbove lets an added method pass a message on to the class
 * above the one that carries it.
 */
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"

#include "Pellix/Core/CCharString.h"
#include "Pellix/System/CModuleInfo.h"
#include "Platform/Pellix/GUI/CObjCClassRegistry.h"
#include "StandIn/AppKit/AppKit.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <cstring>

namespace Pellix
{
namespace GUI
{
namespace OSXGUIUtils
{

namespace
{
// Built once, on the first call, and then shared by FormatImagePrefix, GetUniqueClassName and,
// through them, every name that FindOrBuildClass and FindOrInstallClass form. Two copies of the
// module loaded at different base addresses get different prefixes.
const Core::CCharString& GetPrefix()
{
	static const Core::CCharString s_Prefix = []
	{
		System::CModuleInfo info;
		System::GetModuleInfo(info);
		Core::CCharString prefix;
		prefix.Reserve(50);
		// "%p_" writes the base address in pointer form followed by an underscore, so a base name
		// appended later starts right after the underscore.
		prefix.Format("%p_", info.GetBaseAddress());
		return prefix;
	}();
	return s_Prefix;
}

// class_addMethod does not replace a selector the class already has, and its result is dropped
// here, so adding a method twice keeps the first implementation.
void AddTypedMethod(Class cls, SEL selector, IMP function, const char* types)
{
	Core::CCharString type(types);
	class_addMethod(cls, selector, function, type);
}
} // namespace

void FormatImagePrefix(Core::CCharString& prefix)
{
	prefix = GetPrefix();
}

char* GetUniqueClassName(const char* baseName)
{
	if (baseName == nullptr)
		return nullptr;
	// With the prefix "0x1c2f000_" and the base "View", the name becomes "0x1c2f000_View". Detach
	// hands the buffer to the caller.
	Core::CCharString name(GetPrefix());
	name.Append(baseName);
	return name.Detach();
}

Class AllocateClass(const char* name, const char* superclassName)
{
	if (name == nullptr)
		return nullptr;
	// A null superclass name means NSObject. An unknown name makes objc_getClass answer nil, and
	// then nothing is allocated.
	const Class superclass = objc_getClass(superclassName != nullptr ? superclassName : "NSObject");
	if (superclass == nullptr)
		return nullptr;
	// Zero extra bytes per instance. The class stays unregistered until RegisterClass, so instance
	// variables can still be added to it.
	return objc_allocateClassPair(superclass, name, 0);
}

bool RegisterClass(Class cls)
{
	return CObjCClassRegistry::GetInstance().RegisterClass(cls);
}

Class GetClassByName(const char* name)
{
	return name != nullptr ? objc_getClass(name) : nullptr;
}

const char* GetClassName(Class cls)
{
	return class_getName(cls);
}

Class SetObjectClass(id object, Class cls)
{
	return object != nullptr ? object_setClass(object, cls) : nullptr;
}

id CastToClass(id object, Class cls)
{
	static const SEL s_IsKindOfClass = sel_registerName("isKindOfClass:");
	// A handle may be anything (a stale object, the address of a plain variable): it is looked up
	// among the live values before a message is sent to it.
	if (object == nullptr || cls == nullptr || !CFIsLiveValue(object))
		return nullptr;
	// isKindOfClass: also accepts subclasses, so an object of a class derived from cls passes and
	// comes back unchanged.
	return msg<BOOL>(object, s_IsKindOfClass, cls) ? object : nullptr;
}

Class GetSuperclassAbove(id object, SEL selector, IMP implementation)
{
	// class_getInstanceMethod also searches superclasses, so carries is true for the class that
	// added the implementation and for every subclass that inherits it unchanged.
	const auto carries = [selector, implementation](Class cls)
	{ return method_getImplementation(class_getInstanceMethod(cls, selector)) == implementation; };
	Class cls = object_getClass(object);
	while (cls != nullptr && !carries(cls))
		cls = class_getSuperclass(cls);
	// The first walk stops at the lowest class that carries the implementation. This walk climbs
	// while the parent still carries it. For example, A adds the method, B derives from A and the
	// object is of class C under B: the first walk stops at C, this walk goes up to A, and the
	// result is A's superclass.
	while (cls != nullptr && carries(class_getSuperclass(cls)))
		cls = class_getSuperclass(cls);
	return cls != nullptr ? class_getSuperclass(cls) : nullptr;
}

void FormatSuffixedClassName(const char* baseName, Class superclass, Core::CCharString& name)
{
	// A nil superclass attaches null, so the name stays empty and the early return fires. A
	// typical result is "prefix_Base_NSView".
	name.Attach(superclass != nullptr ? GetUniqueClassName(baseName) : nullptr);
	if (name.GetLength() == 0)
		return;
	name.Append("_");
	name.Append(class_getName(superclass));
}

Class FindOrBuildClass(const char* baseName, Class superclass, bool suffixed, TClassBuilder build)
{
	Core::CCharString name;
	name.Attach(GetUniqueClassName(baseName));
	if (name.GetLength() == 0)
		return nullptr;
	if (suffixed)
	{
		name.Append("_");
		// A nil superclass puts "NSObject" in the name, the same class AllocateClass falls back
		// to.
		name.Append(class_getName(superclass != nullptr ? superclass : objc_getClass("NSObject")));
	}
	// A class found by name is returned as it is, so the builder runs at most once per name in
	// each process.
	if (const Class found = objc_getClass(name))
		return found;
	const Class cls = AllocateClass(name, superclass != nullptr ? class_getName(superclass) : nullptr);
	if (cls == nullptr)
		return nullptr;
	// The builder runs before registration, which is the only point at which instance variables
	// can still be added.
	if (build != nullptr)
		build(cls);
	// The result of registering is dropped, and the class is returned either way.
	RegisterClass(cls);
	return cls;
}

void AddEventMethod(Class cls, SEL selector, IMP function)
{
	AddTypedMethod(cls, selector, function, "v@:@");
}

void AddBoolSetterMethod(Class cls, SEL selector, IMP function)
{
	AddTypedMethod(cls, selector, function, "v@:c");
}

void AddBooleanSetterMethod(Class cls, SEL selector, IMP function)
{
	AddTypedMethod(cls, selector, function, "v@:B");
}

void AddVoidMethod(Class cls, SEL selector, IMP function)
{
	AddTypedMethod(cls, selector, function, "v@:");
}

void AddPointMethod(Class cls, SEL selector, IMP function)
{
	AddTypedMethod(cls, selector, function, "@@:{CGPoint=dd}");
}

void AddRectMethod(Class cls, SEL selector, IMP function)
{
	AddTypedMethod(cls, selector, function, "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");
}

void AddBoolQueryMethod(Class cls, SEL selector, IMP function)
{
	AddTypedMethod(cls, selector, function, "c@:@");
}

void AddMethod(Class cls, SEL selector, IMP function)
{
	// Built in two pieces, but equal to "c@:": a BOOL result and no argument.
	Core::CCharString type("c");
	type.Append("@:");
	class_addMethod(cls, selector, function, type);
}

bool AddPointerIvar(Class cls, const char* name, const char* types)
{
	// The alignment argument is a power of two, so 3 means 8-byte alignment.
	return class_addIvar(cls, name, sizeof(void*), 3, types) == YES;
}

void* GetPointerIvar(id object, const char* name)
{
	// Starts as null, so a lookup that writes nothing returns null.
	void* value = nullptr;
	object_getInstanceVariable(object, name, &value);
	return value;
}

void SetPointerIvar(id object, const char* name, void* value)
{
	object_setInstanceVariable(object, name, value);
}

void CreateAutoreleasePool(StandIn::Foundation::CAutoreleasePool*& pool)
{
	// NSApplicationLoad runs before each pool is made, so Cocoa is ready even without a running
	// NSApplication.
	NSApplicationLoad();
	pool = StandIn::Foundation::CreateAutoreleasePool();
}

void ReleaseAutoreleasePool(StandIn::Foundation::CAutoreleasePool* pool)
{
	StandIn::Foundation::ReleaseAutoreleasePool(pool);
}

id CreateNSString(const char* text)
{
	static const SEL s_Alloc = sel_registerName("alloc");
	static const SEL s_InitWithUTF8String = sel_registerName("initWithUTF8String:");
	// The pool drains whatever initWithUTF8String: autoreleases. The string itself comes from
	// alloc/init, so it belongs to the caller and outlives the pool.
	StandIn::Foundation::CAutoreleasePool* pool = nullptr;
	OSXGUIUtils::CreateAutoreleasePool(pool);
	id string = msg<id>(msg<id>(objc_getClass("NSString"), s_Alloc), s_InitWithUTF8String,
	                    text != nullptr ? text : "");
	OSXGUIUtils::ReleaseAutoreleasePool(pool);
	return string;
}

id GetCurrentThread()
{
	static const SEL s_CurrentThread = sel_registerName("currentThread");
	// The class is looked up once and kept after the first successful Get.
	static CSystemClass s_Thread("NSThread");
	return msg<id>(s_Thread.Get(), s_CurrentThread);
}

CFRunLoopRef GetCurrentRunLoop()
{
	static const SEL s_CurrentRunLoop = sel_registerName("currentRunLoop");
	static const SEL s_GetCFRunLoop = sel_registerName("getCFRunLoop");
	static CSystemClass s_RunLoop("NSRunLoop");
	return static_cast<CFRunLoopRef>(msg<void*>(msg<id>(s_RunLoop.Get(), s_CurrentRunLoop), s_GetCFRunLoop));
}

id GetDefaultNotificationCenter()
{
	static const SEL s_DefaultCenter = sel_registerName("defaultCenter");
	static CSystemClass s_Center("NSNotificationCenter");
	return msg<id>(s_Center.Get(), s_DefaultCenter);
}

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Pellix
