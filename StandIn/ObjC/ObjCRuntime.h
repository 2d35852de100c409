// The object run time of the windowing layer: classes made, extended, registered and disposed of while
// the process runs, objects with instance variables, interned selectors and method lookup through a
// per-class cache. An object is a Core Foundation value, so CFRetain/CFRelease and the retain/release
// messages share its one count; a Core Foundation value that is not an object of the run time answers
// the class it is bridged to (a string is an NSString). Messages are sent with msg<> (ObjCMessage.h).
//
// Classes and selectors are process-wide: every module of the process that sends messages shares them,
// which is why the platform layer names its classes with a per-module prefix. Lookups and messages may
// come from any thread; classes are built on one thread before their instances are used elsewhere.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace StandIn
{
namespace ObjC
{

class CObjCClass;

// Kinds of the run time's values, within the range the property-list stand-in leaves to it.
enum class EObjCKind : uint32_t
{
	Object = 120,
	Class = 121
};

// A selector is its interned name: two selectors of one name are one pointer.
struct SSelector
{
	std::string m_Name;
};

struct SMethod
{
	const SSelector* m_Name;
	void (*m_Implementation)();
	std::string m_Types;
};

struct SIvar
{
	std::string m_Name;
	size_t m_Size;
	// log2 of the alignment.
	uint8_t m_Alignment;
	std::string m_Types;
	// From the start of the object's instance-variable storage.
	size_t m_Offset;
};

// Open addressing over selector pointers, with at least one empty slot. Readers probe it without a
// lock; a filled slot never changes, and a class gets a new table when its methods change.
struct SMethodCache
{
	uint32_t m_Mask;
	uint32_t m_Count;
	std::atomic<const SMethod*>* m_Slots;
};

} // namespace ObjC
} // namespace StandIn

typedef StandIn::CoreFoundation::CCFObject* id;
typedef StandIn::ObjC::CObjCClass* Class;
typedef const StandIn::ObjC::SSelector* SEL;
typedef void (*IMP)();
typedef const StandIn::ObjC::SMethod* Method;
typedef const StandIn::ObjC::SIvar* Ivar;
typedef signed char BOOL;

constexpr BOOL YES = 1;
constexpr BOOL NO = 0;
constexpr std::nullptr_t nil = nullptr;
constexpr std::nullptr_t Nil = nullptr;

// The receiver of a message to a superclass's implementation, and the class whose implementation
// (or whose ancestor's) answers it.
struct objc_super
{
	id receiver;
	Class super_class;
};

namespace StandIn
{
namespace ObjC
{

// An instance of a class of the run time: its class and its instance variables, which follow the
// object in the same block and start zeroed.
class CObjCObject : public CoreFoundation::CCFObject
{
public:
	Class GetIsa() const { return m_Isa.load(std::memory_order_acquire); }
	// Bytes of storage for its class's instance variables (its class when it was made); the extra
	// bytes asked for follow them.
	size_t GetIvarCapacity() const { return m_IvarCapacity; }
	size_t GetExtraBytes() const { return m_ExtraBytes; }
	unsigned char* GetIvarStorage() { return reinterpret_cast<unsigned char*>(this) + kIvarStart; }

	static constexpr size_t kIvarStart = 48;

protected:
	// The last release sends dealloc: the class's own teardown, which ends in NSObject's.
	void OnLastRelease() const override;

private:
	friend struct SRuntimeAccess;

	CObjCObject(Class isa, size_t ivarCapacity, size_t extraBytes);
	~CObjCObject() override;

	std::atomic<Class> m_Isa;
	size_t m_IvarCapacity;
	size_t m_ExtraBytes;
};

struct SClassState;

class CObjCClass : public CoreFoundation::CCFObject
{
public:
	const std::string& GetName() const { return m_Name; }
	Class GetSuperclass() const { return m_Superclass; }
	// The metaclass: where the class's own (class) methods live.
	Class GetMeta() const { return m_Meta; }
	bool IsMeta() const { return m_IsMeta; }
	const SMethodCache* GetCache() const { return m_Cache.load(std::memory_order_acquire); }

private:
	friend struct SRuntimeAccess;

	CObjCClass(std::string name, Class superclass, bool isMeta);
	~CObjCClass() override;

	std::string m_Name;
	Class m_Superclass;
	Class m_Meta;
	bool m_IsMeta;
	std::atomic<const SMethodCache*> m_Cache;
	SClassState* m_State;
};

static_assert(sizeof(CObjCObject) <= CObjCObject::kIvarStart, "instance variables overlap the object");

// The class of a value that is not an object of the run time: the metaclass of a class, the bridged
// class of a Core Foundation value, or the generic value class when its kind has none.
Class GetClassOfValue(id value);

inline uint32_t HashSelector(SEL selector)
{
	const uintptr_t bits = reinterpret_cast<uintptr_t>(selector);
	return static_cast<uint32_t>((bits >> 4) ^ (bits >> 12));
}

// Searches the class and its ancestors and caches what it finds; null when nothing answers.
IMP LookUpImplementationSlow(Class cls, SEL selector);

// The implementation that answers the selector for instances of the class; null when none does.
inline IMP LookUpImplementation(Class cls, SEL selector)
{
	const SMethodCache* cache = cls->GetCache();
	for (uint32_t i = HashSelector(selector) & cache->m_Mask;; i = (i + 1) & cache->m_Mask)
	{
		const SMethod* method = cache->m_Slots[i].load(std::memory_order_acquire);
		if (method == nullptr)
			break;
		if (method->m_Name == selector)
			return method->m_Implementation;
	}
	return LookUpImplementationSlow(cls, selector);
}

// A message nothing answers is a programming error: prints the class and selector and aborts.
[[noreturn]] void FailUnrecognizedSelector(id receiver, Class cls, SEL selector);

// Classes that belong to the stand-ins themselves (NSObject, NSString, ...) are never disposed of.
void MarkSystemClass(Class cls);
// The class that values of a Core Foundation kind answer (kinds below 256).
void SetBridgedClass(uint32_t kind, Class cls);
// Class pairs allocated in this process (the count only grows).
long GetAllocatedClassPairCount();
// Instances of exactly this class (not of its subclasses) alive now.
long GetLiveInstanceCount(Class cls);

} // namespace ObjC
} // namespace StandIn

// ---- classes

// A new class and its metaclass under the superclass (nil: a new root class), or nil when the name is
// empty or taken by another class, or the superclass is not registered yet. Add instance variables and
// methods, then register it. The extra bytes must be 0.
Class objc_allocateClassPair(Class superclass, const char* name, size_t extraBytes);
// Makes the class findable by name. Registering twice, or a metaclass, prints a message and does nothing.
void objc_registerClassPair(Class cls);
// Frees the class and its metaclass. Refused with a message for a class that still has live instances
// or subclasses, for a system class and for a pointer that is not a class: no object is ever left
// with a freed class.
void objc_disposeClassPair(Class cls);
// The registered class of that name; nil when there is none.
Class objc_getClass(const char* name);
// "nil" for nil.
const char* class_getName(Class cls);
Class class_getSuperclass(Class cls);
BOOL class_isMetaClass(Class cls);
// Instances get the method; NO when the class already has its own method of that selector (an
// inherited one is overridden), or for a nil argument. The types describe the function's result and
// arguments ("v@:@"): stored, never checked.
BOOL class_addMethod(Class cls, SEL selector, IMP implementation, const char* types);
// Only between allocation and registration. Alignment is log2 of the alignment (at most 4); the size
// at most 1 MiB. NO when the name is taken in the class or an ancestor.
BOOL class_addIvar(Class cls, const char* name, size_t size, uint8_t alignment, const char* types);
BOOL class_respondsToSelector(Class cls, SEL selector);
// The method that answers the selector for instances of the class (its own or inherited); null when none.
Method class_getInstanceMethod(Class cls, SEL selector);
Method class_getClassMethod(Class cls, SEL selector);
Ivar class_getInstanceVariable(Class cls, const char* name);
// A new instance with a count of 1 and zeroed instance variables; nil for nil, a metaclass, or extra
// bytes beyond 1 MiB.
id class_createInstance(Class cls, size_t extraBytes);

// ---- objects

// Nil for nil.
inline Class object_getClass(id object)
{
	if (object == nullptr)
		return nullptr;
	if (CFGetKind(object) == static_cast<uint32_t>(StandIn::ObjC::EObjCKind::Object))
	{
		StandIn::ObjC::CObjCObject* instance = static_cast<StandIn::ObjC::CObjCObject*>(object);
		// Where the caller made a smaller value in view, the compiler would follow this branch into
		// it and warn; the kind says it is never taken there.
		__asm__("" : "+r"(instance));
		return instance->GetIsa();
	}
	return StandIn::ObjC::GetClassOfValue(object);
}
// Gives the object another class and returns the previous one. Nil (nothing changed) for nil, for a
// value that is not an object of the run time, and for a class whose instance variables need more
// storage than the object has.
Class object_setClass(id object, Class cls);
// Frees an object of the run time at once, whatever its count: NSObject's dealloc ends with it.
void object_dispose(id object);
// Pointer-sized access by name: copies at most the variable's size. Null when the object has no
// variable of that name.
Ivar object_setInstanceVariable(id object, const char* name, void* value);
Ivar object_getInstanceVariable(id object, const char* name, void** value);
// The extra bytes the object was made with (class_createInstance), after its class's variables;
// null without extra bytes and for a value that is not an object of the run time.
void* object_getIndexedIvars(id object);
// Direct access to a pointer-sized variable of the object's class.
id object_getIvar(id object, Ivar ivar);
void object_setIvar(id object, Ivar ivar, id value);

// ---- selectors, methods, variables

SEL sel_registerName(const char* name);
const char* sel_getName(SEL selector);
const char* method_getTypeEncoding(Method method);
IMP method_getImplementation(Method method);
SEL method_getName(Method method);
const char* ivar_getName(Ivar ivar);
const char* ivar_getTypeEncoding(Ivar ivar);
ptrdiff_t ivar_getOffset(Ivar ivar);
