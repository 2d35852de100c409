/*
 * Implements the run time declared in ObjCRuntime.h: a process-wide registry of interned selectors
 * and live classes, guarded by one mutex, plus per-class method tables, instance-variable layouts
 * and live-instance counts kept in SClassState. Messages find an implementation first through a
 * lock-free probe of the class's SMethodCache, then through LookUpImplementationSlow, which walks
 * the superclass chain under the lock and adds the result to the cache. A class must be allocated,
 * given its variables, and registered before it can be a superclass or found by name. Objects are
 * one heap block of header, variable storage and extra bytes, and each counts against its exact
 * class, so a class with live instances is not disposed of.
 */
#include "StandIn/ObjC/ObjCRuntime.h"

#include "StandIn/ObjC/ObjCMessage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace StandIn
{
namespace ObjC
{

namespace
{
// Limits on what code may ask of the run time; beyond them a call is refused, not trusted.
constexpr size_t kMaxNameLength = 1024;
// Alignment is stored as a log2, so 4 allows at most 16-byte alignment.
constexpr size_t kMaxIvarSize = size_t(1) << 20;
constexpr uint8_t kMaxIvarAlignment = 4;
constexpr size_t kMaxInstanceSize = size_t(1) << 24;
constexpr size_t kMaxExtraBytes = size_t(1) << 20;
// Size of the bridged-class table; kinds at or above it fall back to slot 0.
constexpr uint32_t kBridgedKinds = 256;

// A one-slot table whose only slot is null: its mask is 0, so every probe lands on slot 0, finds
// nothing and goes to the slow path. It is shared by every class that has cached nothing yet and
// is never freed.
std::atomic<const SMethod*> s_EmptySlot{nullptr};
SMethodCache s_EmptyCache{0, 0, &s_EmptySlot};
} // namespace

// Per-class data kept out of the header and reached only through SRuntimeAccess::State. Everything
// except m_LiveInstances is read and written under the run-time lock.
struct SClassState
{
	// The class's own methods only, not inherited ones. Each SMethod is held by pointer, so its
	// address survives rehashing and stays valid in caches and as a Method while the class lives.
	std::unordered_map<SEL, std::unique_ptr<SMethod>> m_Methods;
	// In the order added, which is also the order of their offsets.
	std::vector<std::unique_ptr<SIvar>> m_Ivars;
	// Bytes of instance variables, the inherited ones included.
	size_t m_InstanceSize = 0;
	// Set on both the class and its metaclass by objc_registerClassPair; only registered classes
	// may be superclasses.
	bool m_Registered = false;
	// Set by MarkSystemClass; objc_disposeClassPair refuses such classes.
	bool m_System = false;
	// Direct subclasses, used to flush caches downward. A root class also lists its own metaclass
	// here, because a root metaclass's superclass is the root class.
	std::vector<Class> m_Subclasses;
	// Caches replaced while readers may still probe them; freed with the class.
	std::vector<SMethodCache*> m_RetiredCaches;
	// Atomic because class_createInstance and object_dispose change it without taking the lock.
	std::atomic<long> m_LiveInstances{0};
};

namespace
{
struct SRuntime
{
	// Guards the maps below and the non-atomic parts of every SClassState.
	std::mutex m_Lock;
	// Owned by pointer, so a selector's address stays fixed and serves as its identity.
	std::unordered_map<std::string, std::unique_ptr<SSelector>> m_Selectors;
	// Every allocated class by name, registered or not: a name is never given twice.
	std::unordered_map<std::string, Class> m_Names;
	// The subset of m_Names that objc_getClass may return.
	std::unordered_map<std::string, Class> m_Registered;
	// Every class and metaclass not disposed of: pointers handed in are checked against it.
	std::unordered_set<const CObjCClass*> m_Classes;
	// Only ever incremented, even when a pair is disposed of.
	std::atomic<long> m_AllocatedPairs{0};
	// Slot 0 holds the class of values whose kind has no class of its own.
	std::atomic<Class> m_Bridged[kBridgedKinds] = {};
};

// Never destroyed: classes may be messaged and disposed of from exit-time destructors of any module.
SRuntime& Runtime()
{
	// Built on first use (the function-local static makes that thread-safe) and deliberately
	// leaked.
	static SRuntime* runtime = new SRuntime();
	return *runtime;
}

// Must be called with the lock held. Checks membership before any dereference, so a pointer to a
// disposed class is refused.
bool IsLiveClass(const SRuntime& runtime, const CObjCClass* cls)
{
	return cls != nullptr && runtime.m_Classes.count(cls) != 0;
}

// The capacity must be a power of two so that capacity - 1 works as the mask: 8 gives mask 7.
SMethodCache* NewCache(uint32_t capacity)
{
	SMethodCache* cache = new SMethodCache{capacity - 1, 0, new std::atomic<const SMethod*>[capacity]};
	for (uint32_t i = 0; i < capacity; ++i)
		cache->m_Slots[i].store(nullptr, std::memory_order_relaxed);
	return cache;
}

// The shared empty table is static and must not be freed.
void DeleteCache(const SMethodCache* cache)
{
	if (cache == &s_EmptyCache)
		return;
	delete[] cache->m_Slots;
	delete cache;
}

// Linear probing from the selector's hash. The caller keeps at least one slot empty, or this loop
// would not end. The release store publishes a complete SMethod to readers that load the slot with
// acquire.
void InsertIntoCache(SMethodCache& cache, const SMethod* method)
{
	uint32_t i = HashSelector(method->m_Name) & cache.m_Mask;
	while (cache.m_Slots[i].load(std::memory_order_relaxed) != nullptr)
		i = (i + 1) & cache.m_Mask;
	cache.m_Slots[i].store(method, std::memory_order_release);
	++cache.m_Count;
}
} // namespace

// The one place that reaches the private parts of objects and classes.
struct SRuntimeAccess
{
	static CObjCClass* NewClass(std::string name, Class superclass, bool isMeta)
	{
		return new CObjCClass(std::move(name), superclass, isMeta);
	}
	static void DeleteClass(CObjCClass* cls) { delete cls; }
	static SClassState& State(const CObjCClass* cls) { return *cls->m_State; }
	static void SetMeta(CObjCClass* cls, Class meta) { cls->m_Meta = meta; }
	static std::atomic<const SMethodCache*>& Cache(CObjCClass* cls) { return cls->m_Cache; }

	static CObjCObject* NewObject(Class cls, size_t capacity, size_t extraBytes)
	{
		// A single block: the object in the first kIvarStart bytes, then the variables, then the
		// extra bytes. A capacity of 16 with 8 extra bytes takes 48 + 24 = 72 bytes, all after the
		// header zeroed.
		void* memory = ::operator new(CObjCObject::kIvarStart + capacity + extraBytes);
		CObjCObject* object = new (memory) CObjCObject(cls, capacity, extraBytes);
		std::memset(object->GetIvarStorage(), 0, capacity + extraBytes);
		return object;
	}
	// Undoes the placement new: runs the destructor, then frees the raw block.
	static void DeleteObject(CObjCObject* object)
	{
		object->~CObjCObject();
		::operator delete(object);
	}
	// The release pairs with the acquire in GetIsa, so a reader on another thread sees a fully
	// set-up class.
	static void SetIsa(CObjCObject* object, Class cls)
	{
		object->m_Isa.store(cls, std::memory_order_release);
	}
};

namespace
{
SClassState& State(const CObjCClass* cls)
{
	return SRuntimeAccess::State(cls);
}

// Under the run-time lock.
const SMethod* FindMethod(Class cls, SEL selector)
{
	// Walks from the class up through its superclasses, so a subclass's own method hides an
	// inherited one. A root metaclass's superclass is the root class, so class methods fall back
	// to the root's instance methods.
	for (Class current = cls; current != nullptr; current = current->GetSuperclass())
	{
		const auto& methods = State(current).m_Methods;
		const auto found = methods.find(selector);
		if (found != methods.end())
			return found->second.get();
	}
	return nullptr;
}

// Under the run-time lock.
const SIvar* FindIvar(Class cls, const char* name)
{
	if (name == nullptr)
		return nullptr;
	for (Class current = cls; current != nullptr; current = current->GetSuperclass())
	{
		for (const auto& ivar : State(current).m_Ivars)
		{
			if (ivar->m_Name == name)
				return ivar.get();
		}
	}
	return nullptr;
}

// Under the run-time lock: the class and every class below it look their methods up afresh.
void FlushCaches(Class cls)
{
	// The old table is retired rather than freed because lock-free readers may still be probing
	// it. Recursing into m_Subclasses reaches every descendant; for a root class this includes its
	// metaclass, and through it every metaclass.
	std::atomic<const SMethodCache*>& cache = SRuntimeAccess::Cache(cls);
	const SMethodCache* old = cache.load(std::memory_order_relaxed);
	if (old != &s_EmptyCache)
	{
		State(cls).m_RetiredCaches.push_back(const_cast<SMethodCache*>(old));
		cache.store(&s_EmptyCache, std::memory_order_release);
	}
	for (Class subclass : State(cls).m_Subclasses)
	{
		if (subclass != cls)
			FlushCaches(subclass);
	}
}

// Under the run-time lock.
void CacheMethod(Class cls, const SMethod* method)
{
	// Caches under the class that was asked for, not the class that defines the method, so the
	// next fast probe of this class hits.
	std::atomic<const SMethodCache*>& slot = SRuntimeAccess::Cache(cls);
	SMethodCache* cache = const_cast<SMethodCache*>(slot.load(std::memory_order_relaxed));
	for (uint32_t i = HashSelector(method->m_Name) & cache->m_Mask;; i = (i + 1) & cache->m_Mask)
	{
		const SMethod* present = cache->m_Slots[i].load(std::memory_order_relaxed);
		if (present == nullptr)
			break;
		if (present->m_Name == method->m_Name)
			return;
	}
	// At most three quarters full, so that a probe always meets an empty slot.
	if (cache == &s_EmptyCache || (cache->m_Count + 1) * 4 > (cache->m_Mask + 1) * 3)
	{
		SMethodCache* grown = NewCache(cache == &s_EmptyCache ? 8 : (cache->m_Mask + 1) * 2);
		if (cache != &s_EmptyCache)
		{
			// The new table is filled completely before the release store below publishes it, so
			// readers never see it half built.
			for (uint32_t i = 0; i <= cache->m_Mask; ++i)
			{
				if (const SMethod* present = cache->m_Slots[i].load(std::memory_order_relaxed))
					InsertIntoCache(*grown, present);
			}
			State(cls).m_RetiredCaches.push_back(cache);
		}
		slot.store(grown, std::memory_order_release);
		cache = grown;
	}
	InsertIntoCache(*cache, method);
}

bool IsRunTimeObject(id object)
{
	// The kind tag is checked before any static_cast of a value to CObjCObject.
	return object != nullptr && CFGetKind(object) == static_cast<uint32_t>(EObjCKind::Object);
}
} // namespace

// ---- objects and classes

CObjCObject::CObjCObject(Class isa, size_t ivarCapacity, size_t extraBytes)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(EObjCKind::Object)), m_Isa(isa),
      m_IvarCapacity(ivarCapacity), m_ExtraBytes(extraBytes)
{
}

CObjCObject::~CObjCObject() = default;

void CObjCObject::OnLastRelease() const
{
	// Interned once; a selector is its pointer, so the name is not looked up again.
	static const SEL s_Dealloc = sel_registerName("dealloc");
	CObjCObject* self = const_cast<CObjCObject*>(this);
	const Class cls = GetIsa();
	// A root class made without a dealloc of its own still frees its instances.
	const IMP dealloc = cls != nullptr ? LookUpImplementation(cls, s_Dealloc) : nullptr;
	if (dealloc == nullptr)
		object_dispose(self);
	else
		CallImplementation<void>(dealloc, self, s_Dealloc);
}

CObjCClass::CObjCClass(std::string name, Class superclass, bool isMeta)
    : CCFObject(static_cast<CoreFoundation::ECFKind>(EObjCKind::Class), true), m_Name(std::move(name)),
      m_Superclass(superclass), m_Meta(nullptr), m_IsMeta(isMeta), m_Cache(&s_EmptyCache),
      m_State(new SClassState())
{
}

CObjCClass::~CObjCClass()
{
	// Retired tables are freed only here, together with the class whose readers might have held
	// them.
	DeleteCache(m_Cache.load(std::memory_order_relaxed));
	for (SMethodCache* retired : m_State->m_RetiredCaches)
		DeleteCache(retired);
	delete m_State;
}

Class GetClassOfValue(id value)
{
	const uint32_t kind = CFGetKind(value);
	// A class value answers its metaclass, so a message sent to a class finds class methods.
	if (kind == static_cast<uint32_t>(EObjCKind::Class))
		return static_cast<CObjCClass*>(value)->GetMeta();
	SRuntime& runtime = Runtime();
	if (kind < kBridgedKinds)
	{
		if (const Class bridged = runtime.m_Bridged[kind].load(std::memory_order_acquire))
			return bridged;
	}
	// Kinds of 256 or more, and kinds with no class set, answer slot 0.
	return runtime.m_Bridged[0].load(std::memory_order_acquire);
}

IMP LookUpImplementationSlow(Class cls, SEL selector)
{
	// A miss is not cached, so every lookup of an unanswered selector takes the lock again.
	if (cls == nullptr || selector == nullptr)
		return nullptr;
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	const SMethod* method = FindMethod(cls, selector);
	if (method == nullptr)
		return nullptr;
	CacheMethod(cls, method);
	return method->m_Implementation;
}

void FailUnrecognizedSelector(id receiver, Class cls, SEL selector)
{
	const bool isClass = cls != nullptr && cls->IsMeta();
	// A '+' and the word class appear when the class is a metaclass, meaning the receiver is a
	// class.
	std::fprintf(stderr, "%c[%s %s]: unrecognized selector sent to %s %p\n", isClass ? '+' : '-',
	             cls != nullptr ? cls->GetName().c_str() : "nil",
	             selector != nullptr ? selector->m_Name.c_str() : "(null)", isClass ? "class" : "instance",
	             static_cast<void*>(receiver));
	// abort does not flush stdio buffers, so the message is flushed first.
	std::fflush(stderr);
	std::abort();
}

void MarkSystemClass(Class cls)
{
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	if (IsLiveClass(runtime, cls))
		State(cls).m_System = true;
}

void SetBridgedClass(uint32_t kind, Class cls)
{
	// Kinds of 256 or more are ignored without any message.
	if (kind < kBridgedKinds)
		Runtime().m_Bridged[kind].store(cls, std::memory_order_release);
}

long GetAllocatedClassPairCount()
{
	return Runtime().m_AllocatedPairs.load();
}

long GetLiveInstanceCount(Class cls)
{
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	// A pointer that is not a live class gives 0.
	return IsLiveClass(runtime, cls) ? State(cls).m_LiveInstances.load() : 0;
}

} // namespace ObjC
} // namespace StandIn

using StandIn::ObjC::CObjCClass;
using StandIn::ObjC::CObjCObject;
using StandIn::ObjC::SIvar;
using StandIn::ObjC::SMethod;
using StandIn::ObjC::SRuntimeAccess;
using StandIn::ObjC::SSelector;

namespace
{
using StandIn::ObjC::IsLiveClass;
using StandIn::ObjC::IsRunTimeObject;
using StandIn::ObjC::Runtime;
using StandIn::ObjC::SRuntime;
using StandIn::ObjC::State;

bool IsValidName(const char* name)
{
	if (name == nullptr || name[0] == '\0')
		return false;
	// Names up to 1024 characters are accepted.
	return std::strlen(name) <= StandIn::ObjC::kMaxNameLength;
}
} // namespace

// ---- classes

Class objc_allocateClassPair(Class superclass, const char* name, size_t extraBytes)
{
	// Only a zero extraBytes value is accepted.
	if (!IsValidName(name) || extraBytes != 0)
		return nullptr;
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	// A superclass must be live, not a metaclass, and already registered, so its instance size is
	// final.
	if (superclass != nullptr &&
	    (!IsLiveClass(runtime, superclass) || superclass->IsMeta() || !State(superclass).m_Registered))
		return nullptr;
	// m_Names also holds unregistered classes, so two pending classes cannot share a name.
	if (runtime.m_Names.count(name) != 0)
		return nullptr;
	CObjCClass* cls = SRuntimeAccess::NewClass(name, superclass, false);
	// The metaclass's superclass is the superclass's metaclass; for a root class it is the class
	// itself.
	CObjCClass* meta =
	    SRuntimeAccess::NewClass(name, superclass != nullptr ? superclass->GetMeta() : cls, true);
	SRuntimeAccess::SetMeta(cls, meta);
	// Every metaclass is an instance of the root metaclass, which is an instance of itself.
	SRuntimeAccess::SetMeta(meta, superclass != nullptr ? superclass->GetMeta()->GetMeta() : meta);
	if (superclass != nullptr)
	{
		// Inheriting the instance size puts the class's own variables after the inherited ones.
		State(cls).m_InstanceSize = State(superclass).m_InstanceSize;
		State(superclass).m_Subclasses.push_back(cls);
	}
	// For a root class this adds the metaclass to the class's own subclass list.
	State(meta->GetSuperclass()).m_Subclasses.push_back(meta);
	runtime.m_Names.emplace(name, cls);
	runtime.m_Classes.insert(cls);
	runtime.m_Classes.insert(meta);
	runtime.m_AllocatedPairs.fetch_add(1);
	return cls;
}

void objc_registerClassPair(Class cls)
{
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	// Only a live, unregistered class passes; registering the metaclass itself is refused.
	if (!IsLiveClass(runtime, cls) || cls->IsMeta() || State(cls).m_Registered)
	{
		std::fprintf(stderr, "objc_registerClassPair: %s is not an unregistered class; nothing done\n",
		             IsLiveClass(runtime, cls) ? cls->GetName().c_str() : "(unknown)");
		return;
	}
	State(cls).m_Registered = true;
	State(cls->GetMeta()).m_Registered = true;
	runtime.m_Registered.emplace(cls->GetName(), cls);
}

void objc_disposeClassPair(Class cls)
{
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	if (!IsLiveClass(runtime, cls) || cls->IsMeta())
	{
		std::fprintf(stderr, "objc_disposeClassPair: %p is not a class; nothing done\n",
		             static_cast<void*>(cls));
		return;
	}
	const Class meta = cls->GetMeta();
	// A reference into the class's state: everything needed from it is read before the class is
	// deleted below.
	const StandIn::ObjC::SClassState& state = State(cls);
	const long live = state.m_LiveInstances.load();
	// The metaclass is not counted: a root class lists its own metaclass as a subclass.
	const bool hasSubclasses = std::any_of(state.m_Subclasses.begin(), state.m_Subclasses.end(),
	                                       [meta](Class c) { return c != meta; });
	if (state.m_System || live != 0 || hasSubclasses)
	{
		std::fprintf(stderr, "objc_disposeClassPair: %s %s; not disposed of\n", cls->GetName().c_str(),
		             state.m_System ? "belongs to the system"
		             : live != 0    ? "still has live instances"
		                            : "still has subclasses");
		return;
	}
	// Unlinks the pair from its parents' subclass lists, so a later FlushCaches never reaches
	// freed classes.
	const auto forget = [](Class parent, Class child)
	{
		std::vector<Class>& subclasses = State(parent).m_Subclasses;
		subclasses.erase(std::remove(subclasses.begin(), subclasses.end(), child), subclasses.end());
	};
	if (cls->GetSuperclass() != nullptr)
		forget(cls->GetSuperclass(), cls);
	// For a root class the metaclass's parent is the class itself, about to be deleted.
	forget(meta->GetSuperclass(), meta);
	runtime.m_Names.erase(cls->GetName());
	if (state.m_Registered)
		runtime.m_Registered.erase(cls->GetName());
	runtime.m_Classes.erase(cls);
	runtime.m_Classes.erase(meta);
	SRuntimeAccess::DeleteClass(meta);
	SRuntimeAccess::DeleteClass(cls);
}

Class objc_getClass(const char* name)
{
	if (name == nullptr)
		return nullptr;
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	const auto found = runtime.m_Registered.find(name);
	return found != runtime.m_Registered.end() ? found->second : nullptr;
}

const char* class_getName(Class cls)
{
	return cls != nullptr ? cls->GetName().c_str() : "nil";
}

Class class_getSuperclass(Class cls)
{
	return cls != nullptr ? cls->GetSuperclass() : nullptr;
}

BOOL class_isMetaClass(Class cls)
{
	return cls != nullptr && cls->IsMeta() ? YES : NO;
}

BOOL class_addMethod(Class cls, SEL selector, IMP implementation, const char* types)
{
	if (cls == nullptr || selector == nullptr || implementation == nullptr)
		return NO;
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	if (!IsLiveClass(runtime, cls))
		return NO;
	auto& methods = State(cls).m_Methods;
	// Only the class's own table is checked; an inherited method of the same selector is
	// overridden.
	if (methods.count(selector) != 0)
		return NO;
	methods.emplace(selector, std::unique_ptr<SMethod>(
	                              new SMethod{selector, implementation, types != nullptr ? types : ""}));
	// The new method may hide an inherited one that this class or a subclass has cached.
	StandIn::ObjC::FlushCaches(cls);
	return YES;
}

BOOL class_addIvar(Class cls, const char* name, size_t size, uint8_t alignment, const char* types)
{
	if (cls == nullptr || !IsValidName(name) || size == 0 || size > StandIn::ObjC::kMaxIvarSize ||
	    alignment > StandIn::ObjC::kMaxIvarAlignment)
		return NO;
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	if (!IsLiveClass(runtime, cls) || cls->IsMeta())
		return NO;
	StandIn::ObjC::SClassState& state = State(cls);
	// Objects get their storage size when created, so the layout is frozen once the class is
	// registered or has instances.
	if (state.m_Registered || state.m_LiveInstances.load() != 0 ||
	    StandIn::ObjC::FindIvar(cls, name) != nullptr)
		return NO;
	const size_t align = size_t(1) << alignment;
	// Rounds the end of the current layout up to the alignment. Example: size 12 with alignment 3
	// (8 bytes) gives offset 16; adding a variable of size 8 makes the instance size 24.
	const size_t offset = (state.m_InstanceSize + align - 1) & ~(align - 1);
	// The whole layout is limited to 16 MiB.
	if (offset + size > StandIn::ObjC::kMaxInstanceSize)
		return NO;
	state.m_Ivars.push_back(
	    std::unique_ptr<SIvar>(new SIvar{name, size, alignment, types != nullptr ? types : "", offset}));
	state.m_InstanceSize = offset + size;
	return YES;
}

BOOL class_respondsToSelector(Class cls, SEL selector)
{
	// Uses the cached lookup, so a positive answer also fills the class's cache.
	return cls != nullptr && selector != nullptr &&
	               StandIn::ObjC::LookUpImplementation(cls, selector) != nullptr
	           ? YES
	           : NO;
}

Method class_getInstanceMethod(Class cls, SEL selector)
{
	if (cls == nullptr || selector == nullptr)
		return nullptr;
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	// Searches without caching.
	return IsLiveClass(runtime, cls) ? StandIn::ObjC::FindMethod(cls, selector) : nullptr;
}

Method class_getClassMethod(Class cls, SEL selector)
{
	// Class methods are the instance methods of the metaclass.
	return cls != nullptr ? class_getInstanceMethod(cls->GetMeta(), selector) : nullptr;
}

Ivar class_getInstanceVariable(Class cls, const char* name)
{
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	return IsLiveClass(runtime, cls) ? StandIn::ObjC::FindIvar(cls, name) : nullptr;
}

id class_createInstance(Class cls, size_t extraBytes)
{
	if (cls == nullptr || cls->IsMeta() || extraBytes > StandIn::ObjC::kMaxExtraBytes)
		return nullptr;
	StandIn::ObjC::SClassState& state = State(cls);
	// The object's storage is the class's instance size at this moment and never changes
	// afterwards.
	CObjCObject* object = SRuntimeAccess::NewObject(cls, state.m_InstanceSize, extraBytes);
	state.m_LiveInstances.fetch_add(1);
	return object;
}

// ---- objects

Class object_setClass(id object, Class cls)
{
	if (!IsRunTimeObject(object) || cls == nullptr || cls->IsMeta())
		return nullptr;
	CObjCObject* instance = static_cast<CObjCObject*>(object);
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	if (!IsLiveClass(runtime, cls))
		return nullptr;
	StandIn::ObjC::SClassState& state = State(cls);
	// The object keeps its storage, so the new layout must fit it. Example: an object made with 16
	// bytes cannot take a class needing 24.
	if (state.m_InstanceSize > instance->GetIvarCapacity())
	{
		std::fprintf(stderr,
		             "object_setClass: %s needs more instance storage than the object has; not changed\n",
		             cls->GetName().c_str());
		return nullptr;
	}
	const Class previous = instance->GetIsa();
	// The new class is counted before the old one is uncounted, so when both are the same class
	// the count never passes through a lower value.
	state.m_LiveInstances.fetch_add(1);
	SRuntimeAccess::SetIsa(instance, cls);
	if (previous != nullptr)
		State(previous).m_LiveInstances.fetch_sub(1);
	return previous;
}

void object_dispose(id object)
{
	if (!IsRunTimeObject(object))
		return;
	CObjCObject* instance = static_cast<CObjCObject*>(object);
	// The class is read before the object's memory is freed. The object is freed regardless of its
	// retain count.
	const Class cls = instance->GetIsa();
	SRuntimeAccess::DeleteObject(instance);
	if (cls != nullptr)
		State(cls).m_LiveInstances.fetch_sub(1);
}

namespace
{
// The variable of that name when the object has it and its storage holds it.
const SIvar* FindObjectIvar(id object, const char* name)
{
	if (!IsRunTimeObject(object))
		return nullptr;
	CObjCObject* instance = static_cast<CObjCObject*>(object);
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	const SIvar* ivar = StandIn::ObjC::FindIvar(instance->GetIsa(), name);
	// The variable must end within the object's own storage, which was fixed when the object was
	// made.
	if (ivar == nullptr || ivar->m_Offset + ivar->m_Size > instance->GetIvarCapacity())
		return nullptr;
	return ivar;
}
} // namespace

Ivar object_setInstanceVariable(id object, const char* name, void* value)
{
	const SIvar* ivar = FindObjectIvar(object, name);
	if (ivar != nullptr)
		std::memcpy(static_cast<CObjCObject*>(object)->GetIvarStorage() + ivar->m_Offset, &value,
		            std::min(ivar->m_Size, sizeof value));
	return ivar;
}

Ivar object_getInstanceVariable(id object, const char* name, void** value)
{
	const SIvar* ivar = FindObjectIvar(object, name);
	if (ivar != nullptr && value != nullptr)
	{
		*value = nullptr;
		std::memcpy(value, static_cast<CObjCObject*>(object)->GetIvarStorage() + ivar->m_Offset,
		            std::min(ivar->m_Size, sizeof *value));
	}
	return ivar;
}

void* object_getIndexedIvars(id object)
{
	if (!IsRunTimeObject(object))
		return nullptr;
	CObjCObject* instance = static_cast<CObjCObject*>(object);
	// The extra bytes begin right after the variable storage.
	return instance->GetExtraBytes() != 0 ? instance->GetIvarStorage() + instance->GetIvarCapacity()
	                                      : nullptr;
}

id object_getIvar(id object, Ivar ivar)
{
	// The variable must be at least pointer-sized and lie within the object. The memcpy makes no
	// assumption about the alignment of the offset.
	if (!IsRunTimeObject(object) || ivar == nullptr || ivar->m_Size < sizeof(id) ||
	    ivar->m_Offset + sizeof(id) > static_cast<CObjCObject*>(object)->GetIvarCapacity())
		return nullptr;
	id value = nullptr;
	std::memcpy(&value, static_cast<CObjCObject*>(object)->GetIvarStorage() + ivar->m_Offset, sizeof value);
	return value;
}

void object_setIvar(id object, Ivar ivar, id value)
{
	if (!IsRunTimeObject(object) || ivar == nullptr || ivar->m_Size < sizeof(id) ||
	    ivar->m_Offset + sizeof(id) > static_cast<CObjCObject*>(object)->GetIvarCapacity())
		return;
	std::memcpy(static_cast<CObjCObject*>(object)->GetIvarStorage() + ivar->m_Offset, &value, sizeof value);
}

// ---- selectors, methods, variables

SEL sel_registerName(const char* name)
{
	if (name == nullptr)
		return nullptr;
	SRuntime& runtime = Runtime();
	std::lock_guard<std::mutex> lock(runtime.m_Lock);
	// The first request for a name inserts an empty entry, which is filled just below; later
	// requests return the same pointer.
	std::unique_ptr<SSelector>& selector = runtime.m_Selectors[name];
	if (!selector)
		selector.reset(new SSelector{name});
	return selector.get();
}

const char* sel_getName(SEL selector)
{
	return selector != nullptr ? selector->m_Name.c_str() : "<null selector>";
}

const char* method_getTypeEncoding(Method method)
{
	return method != nullptr ? method->m_Types.c_str() : nullptr;
}

IMP method_getImplementation(Method method)
{
	return method != nullptr ? method->m_Implementation : nullptr;
}

SEL method_getName(Method method)
{
	return method != nullptr ? method->m_Name : nullptr;
}

const char* ivar_getName(Ivar ivar)
{
	return ivar != nullptr ? ivar->m_Name.c_str() : nullptr;
}

const char* ivar_getTypeEncoding(Ivar ivar)
{
	return ivar != nullptr ? ivar->m_Types.c_str() : nullptr;
}

ptrdiff_t ivar_getOffset(Ivar ivar)
{
	return ivar != nullptr ? static_cast<ptrdiff_t>(ivar->m_Offset) : 0;
}
