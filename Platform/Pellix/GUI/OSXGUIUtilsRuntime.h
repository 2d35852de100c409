// The object run-time half of the platform utilities: the module's class names, building and finding
// the classes the platform makes at run time, methods and pointer instance variables, the checked cast
// used before a class-specific message, autorelease pools and strings. The view and window functions
// are in Pellix/GUI/OSXGUIUtils.h.
//
// Class names carry a prefix made from the load address of the module, so every copy of the module in
// one process builds and owns its own classes and never finds another copy's by name.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/Foundation/CFRunLoop.h"
#include "StandIn/ObjC/ObjCRuntime.h"

#include <atomic>

namespace Pellix
{
namespace GUI
{
namespace OSXGUIUtils
{

// The module prefix: "%p_" of the module's load address (0x1c2f000_).
void FormatImagePrefix(Core::CCharString& prefix);
// Prefix + base name as a new array (array delete) that the caller owns; null for a null base name.
char* GetUniqueClassName(const char* baseName);
// A new class under the superclass named (null: NSObject); nil for a null name, an unknown
// superclass, or a name the run time has given already.
Class AllocateClass(const char* name, const char* superclassName);
// Registers the class with the module's class registry; false for nil.
bool RegisterClass(Class cls);
// Nil for a null name.
Class GetClassByName(const char* name);
const char* GetClassName(Class cls);
// The previous class; nil (nothing changed) for a nil object or class.
Class SetObjectClass(id object, Class cls);
// The object when it is not nil and is a kind of the class; otherwise nil. Every untyped handle passes
// it before a message only that class understands.
id CastToClass(id object, Class cls);

// The class above the one that carries the implementation of the selector for the object: where a
// method goes when it has nothing to do itself ("super" of the method's own class, also for an object
// of a subclass that inherits it). Nil when the object's class does not carry it.
Class GetSuperclassAbove(id object, SEL selector, IMP implementation);
template <typename F> Class GetSuperclassAbove(id object, SEL selector, F* method)
{
	return GetSuperclassAbove(object, selector, reinterpret_cast<IMP>(method));
}

// A class of the system (AppKit, Foundation) looked up by name once it exists: such classes are never
// disposed of, and the checks before every message need not search for them each time.
class CSystemClass
{
public:
	explicit CSystemClass(const char* name) : m_Name(name) {}
	CSystemClass(const CSystemClass&) = delete;
	CSystemClass& operator=(const CSystemClass&) = delete;

	// Nil until the class has been made.
	Class Get()
	{
		Class cls = m_Class.load(std::memory_order_acquire);
		if (cls == nullptr)
		{
			cls = objc_getClass(m_Name);
			m_Class.store(cls, std::memory_order_release);
		}
		return cls;
	}

private:
	const char* m_Name;
	std::atomic<Class> m_Class{nullptr};
};

// Adds the class's methods and instance variables; runs once, before the class is registered.
typedef void (*TClassBuilder)(Class cls);
// The module's class for the base name (prefix + base name, then "_" + the superclass's name when
// suffixed), found by name or, the first time, allocated under the superclass (nil: NSObject), built
// and registered. Nil when it cannot be allocated.
Class FindOrBuildClass(const char* baseName, Class superclass, bool suffixed, TClassBuilder build);

// The module's class for the base name under the superclass (prefix + base name + "_" + the
// superclass's name), found by name or, the first time, made by install(superclass, full name), which
// returns it unregistered, and registered. Nil for a nil superclass or when install makes none.
template <typename Install> Class FindOrInstallClass(const char* baseName, Class superclass, Install install);

// Method shapes: the type string each gives the method.
// v@:@ no result, one object (NSEvent and NSNotification handlers)
void AddEventMethod(Class cls, SEL selector, IMP function);
// v@:c no result, one BOOL
void AddBoolSetterMethod(Class cls, SEL selector, IMP function);
// v@:B no result, one bool
void AddBooleanSetterMethod(Class cls, SEL selector, IMP function);
// v@: no result, no argument
void AddVoidMethod(Class cls, SEL selector, IMP function);
// @@:{CGPoint=dd} an object result, one point
void AddPointMethod(Class cls, SEL selector, IMP function);
// v@:{CGRect={CGPoint=dd}{CGSize=dd}} no result, one rectangle
void AddRectMethod(Class cls, SEL selector, IMP function);
// c@:@ a BOOL result, one object
void AddBoolQueryMethod(Class cls, SEL selector, IMP function);
// c@: a BOOL result, no argument
void AddMethod(Class cls, SEL selector, IMP function);

// An instance variable that links an object to a framework object: 8 bytes, aligned on 8, with the
// type string given. False when the class already has one of that name or is registered.
bool AddPointerIvar(Class cls, const char* name, const char* types);
// Null when the object has no such variable.
void* GetPointerIvar(id object, const char* name);
void SetPointerIvar(id object, const char* name, void* value);

// Brackets work that makes objects that are autoreleased.
void CreateAutoreleasePool(StandIn::Foundation::CAutoreleasePool*& pool);
void ReleaseAutoreleasePool(StandIn::Foundation::CAutoreleasePool* pool);
// A new NSString (the caller releases it) of the UTF-8 text; "" for null; nil for text that is not
// UTF-8.
id CreateNSString(const char* text);

// Where native widgets and windows belong: the calling thread (NSThread) and its run loop, and the
// default notification center that tells them of frame changes, resizing and closing.
id GetCurrentThread();
CFRunLoopRef GetCurrentRunLoop();
id GetDefaultNotificationCenter();

// The full name of a view or window class; empty for a null base name or a nil superclass.
void FormatSuffixedClassName(const char* baseName, Class superclass, Core::CCharString& name);

template <typename Install> Class FindOrInstallClass(const char* baseName, Class superclass, Install install)
{
	Core::CCharString name;
	FormatSuffixedClassName(baseName, superclass, name);
	if (name.GetLength() == 0)
		return nullptr;
	if (const Class found = objc_getClass(name))
		return found;
	const Class cls = install(superclass, name.GetString());
	RegisterClass(cls);
	return cls;
}

} // namespace OSXGUIUtils
} // namespace GUI
} // namespace Pellix
