// A synchronous notification center: a post calls every matching observer on the posting thread
// before it returns. Observers and objects are not retained; an observer removes itself before it goes.
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/Foundation/CFRunLoop.h"
#include "StandIn/Foundation/FoundationClasses.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace StandIn
{
namespace Foundation
{

namespace
{
// The NSNotification object holds a retained name and object for its whole life and releases both
// when its last reference goes.
class CNotification : public CoreFoundation::CCFObject
{
public:
	CNotification(id name, id object)
	    : CCFObject(static_cast<CoreFoundation::ECFKind>(EFoundationKind::Notification)),
	      m_Name(CFRetain(name)), m_Object(CFRetain(object))
	{
	}

	id GetName() const { return m_Name; }
	id GetObject() const { return m_Object; }

protected:
	~CNotification() override
	{
		CFRelease(m_Name);
		CFRelease(m_Object);
	}

private:
	id m_Name;
	id m_Object;
};

// The lock is held while observers are called, so an observer may add and remove observers (itself
// included), and once a removal has returned on another thread the observer is not called again. An
// observer must not wait for another thread that posts.
class CNotificationCenter : public CoreFoundation::CCFObject
{
public:
	CNotificationCenter()
	    : CCFObject(static_cast<CoreFoundation::ECFKind>(EFoundationKind::NotificationCenter))
	{
	}

	void Add(id observer, SEL selector, id name, id object)
	{
		// A null observer or selector is dropped rather than stored, since Post would send to it.
		if (observer == nullptr || selector == nullptr)
			return;
		std::lock_guard<std::recursive_mutex> lock(m_Lock);
		// The name is retained for the entry's life and released in Compact; observer and object
		// are stored as bare pointers and only compared.
		m_Observers.push_back({observer, selector, CFRetain(name), object, false});
	}

	// Null name or object: any.
	void Remove(id observer, id name, id object)
	{
		std::lock_guard<std::recursive_mutex> lock(m_Lock);
		for (SObserver& entry : m_Observers)
		{
			// A null name or object matches every entry of that observer, so removeObserver: (both
			// null) flags all of its registrations.
			if (entry.m_Observer == observer && (name == nullptr || CFEqual(entry.m_Name, name)) &&
			    (object == nullptr || entry.m_Object == object))
				entry.m_Removed = true;
		}
		// Removal only flags entries; the vector keeps its size and order while a post is
		// iterating it, and Compact drops flagged entries once no post is running.
		Compact();
	}

	void Post(CNotification* notification)
	{
		std::lock_guard<std::recursive_mutex> lock(m_Lock);
		// m_Delivering counts nested posts, since an observer may post again under the recursive
		// lock; Compact waits until it is back to 0.
		++m_Delivering;
		// Observers added by an observer wait for the next post.
		const size_t count = m_Observers.size();
		for (size_t i = 0; i < count; ++i)
		{
			// The entry is copied by index, not referenced, because an observer adding observers
			// may reallocate the vector mid-loop.
			const SObserver entry = m_Observers[i];
			// A null name or object on the entry matches any notification; names compare by value
			// with CFEqual, objects by identity. For example, an entry for name X with object nil
			// receives every post named X.
			if (!entry.m_Removed &&
			    (entry.m_Name == nullptr || CFEqual(entry.m_Name, notification->GetName())) &&
			    (entry.m_Object == nullptr || entry.m_Object == notification->GetObject()))
				msg<void>(entry.m_Observer, entry.m_Selector, static_cast<id>(notification));
		}
		--m_Delivering;
		Compact();
	}

private:
	struct SObserver
	{
		id m_Observer;
		SEL m_Selector;
		id m_Name;
		id m_Object;
		// Set by Remove instead of erasing, so indexes held by a running Post stay valid.
		bool m_Removed;
	};

	void Compact()
	{
		if (m_Delivering != 0)
			return;
		// stable_partition keeps live observers in the order they were added, which is the order
		// Post calls them.
		const auto removed = std::stable_partition(m_Observers.begin(), m_Observers.end(),
		                                           [](const SObserver& entry) { return !entry.m_Removed; });
		// Each dropped entry gives back the name reference taken in Add.
		for (auto entry = removed; entry != m_Observers.end(); ++entry)
			CFRelease(entry->m_Name);
		m_Observers.erase(removed, m_Observers.end());
	}

	std::recursive_mutex m_Lock;
	std::vector<SObserver> m_Observers;
	int m_Delivering = 0;
};

CNotificationCenter* AsCenter(id self)
{
	return CFGetKind(self) == static_cast<uint32_t>(EFoundationKind::NotificationCenter)
	           ? static_cast<CNotificationCenter*>(self)
	           : nullptr;
}

CNotification* AsNotification(id self)
{
	return CFGetKind(self) == static_cast<uint32_t>(EFoundationKind::Notification)
	           ? static_cast<CNotification*>(self)
	           : nullptr;
}

id DefaultCenter(id, SEL)
{
	// Never released: the center lives as long as the process.
	static CNotificationCenter* s_Center = new CNotificationCenter();
	return s_Center;
}

void AddObserver(id self, SEL, id observer, SEL selector, id name, id object)
{
	if (CNotificationCenter* center = AsCenter(self))
		center->Add(observer, selector, name, object);
}

void RemoveObserver(id self, SEL, id observer)
{
	if (CNotificationCenter* center = AsCenter(self))
		center->Remove(observer, nullptr, nullptr);
}

void RemoveObserverNamed(id self, SEL, id observer, id name, id object)
{
	if (CNotificationCenter* center = AsCenter(self))
		center->Remove(observer, name, object);
}

void PostNotification(id self, SEL, id notification)
{
	CNotificationCenter* center = AsCenter(self);
	// Anything that is not a notification is ignored.
	if (center != nullptr && AsNotification(notification) != nullptr)
		center->Post(AsNotification(notification));
}

void PostNotificationName(id self, SEL, id name, id object)
{
	CNotificationCenter* center = AsCenter(self);
	if (center == nullptr || CFAsString(name) == nullptr)
		return;
	// The temporary notification is released as soon as Post returns, so an observer that keeps it
	// must retain it.
	CNotification* notification = new CNotification(name, object);
	center->Post(notification);
	CFRelease(notification);
}

id NotificationWithName(id, SEL, id name, id object)
{
	// Nil when the name is not a string; otherwise autoreleased, so the caller does not own it.
	return CFAsString(name) != nullptr ? Autorelease(new CNotification(name, object)) : nullptr;
}

id Name(id self, SEL)
{
	CNotification* notification = AsNotification(self);
	return notification != nullptr ? notification->GetName() : nullptr;
}

id Object(id self, SEL)
{
	CNotification* notification = AsNotification(self);
	return notification != nullptr ? notification->GetObject() : nullptr;
}
} // namespace

void InstallNSNotificationCenter(Class rootClass)
{
	const Class center = MakeSystemClass("NSNotificationCenter", rootClass);
	// Bridging the kind lets the center from defaultCenter answer these instance methods.
	ObjC::SetBridgedClass(static_cast<uint32_t>(EFoundationKind::NotificationCenter), center);
	AddSystemMethod(object_getClass(center), "defaultCenter", reinterpret_cast<IMP>(&DefaultCenter), "@@:");
	AddSystemMethod(center, "addObserver:selector:name:object:", reinterpret_cast<IMP>(&AddObserver),
	                "v@:@:@@");
	AddSystemMethod(center, "removeObserver:", reinterpret_cast<IMP>(&RemoveObserver), "v@:@");
	AddSystemMethod(center, "removeObserver:name:object:", reinterpret_cast<IMP>(&RemoveObserverNamed),
	                "v@:@@@");
	AddSystemMethod(center, "postNotification:", reinterpret_cast<IMP>(&PostNotification), "v@:@");
	AddSystemMethod(center, "postNotificationName:object:", reinterpret_cast<IMP>(&PostNotificationName),
	                "v@:@@");

	const Class notification = MakeSystemClass("NSNotification", rootClass);
	ObjC::SetBridgedClass(static_cast<uint32_t>(EFoundationKind::Notification), notification);
	AddSystemMethod(object_getClass(notification),
	                "notificationWithName:object:", reinterpret_cast<IMP>(&NotificationWithName), "@@:@@");
	AddSystemMethod(notification, "name", reinterpret_cast<IMP>(&Name), "@@:");
	AddSystemMethod(notification, "object", reinterpret_cast<IMP>(&Object), "@@:");
}

} // namespace Foundation
} // namespace StandIn
