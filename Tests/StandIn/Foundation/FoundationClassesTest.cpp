#include "StandIn/CoreFoundation/CFNumber.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/Foundation/NSTypes.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

SEL Sel(const char* name)
{
	return sel_registerName(name);
}

id NewString(const char* text)
{
	// alloc followed by initWithUTF8String:; the tests expect null for invalid or null text.
	return msg<id>(msg<id>(objc_getClass("NSString"), Sel("alloc")), Sel("initWithUTF8String:"), text);
}

TEST(FoundationClasses, StringsCountUTF16UnitsAndRefuseInvalidText)
{
	// The units at the indexes 0 and length - 1 (a character beyond the basic plane is two surrogates).
	const struct
	{
		const char* text;
		NSUInteger length;
		unsigned short first;
		unsigned short last;
	} cases[] = {{"", 0, 0, 0},
	             {"abc", 3, 'a', 'c'},
	             {"\xC3\xA9", 1, 0xE9, 0xE9},
	             {"\xE2\x82\xAC", 1, 0x20AC, 0x20AC},
	             {"\xF0\x9D\x84\x9E", 2, 0xD834, 0xDD1E},
	             {"a\xF0\x9F\x8E\xB9z", 4, 'a', 'z'}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.text);
		id string = NewString(c.text);
		ASSERT_NE(string, nullptr);
		EXPECT_EQ(msg<NSUInteger>(string, Sel("length")), c.length);
		EXPECT_EQ(msg<unsigned short>(string, Sel("characterAtIndex:"), NSUInteger{0}), c.first);
		// For the empty string index 0 serves as both first and last, and the expected unit is 0.
		EXPECT_EQ(msg<unsigned short>(string, Sel("characterAtIndex:"), c.length > 0 ? c.length - 1 : 0), c.last);
		// Reading at the length gives 0 rather than failing.
		EXPECT_EQ(msg<unsigned short>(string, Sel("characterAtIndex:"), c.length), 0) << "beyond the end";
		// UTF8String must give back the bytes the string was made from.
		EXPECT_STREQ(msg<const char*>(string, Sel("UTF8String")), c.text);
		CFRelease(string);
	}
	EXPECT_EQ(NewString("\xC3"), nullptr) << "a cut character";
	EXPECT_EQ(NewString(nullptr), nullptr);
	// A plain init makes an empty string.
	id empty = msg<id>(msg<id>(objc_getClass("NSString"), Sel("alloc")), Sel("init"));
	EXPECT_EQ(msg<NSUInteger>(empty, Sel("length")), 0u);
	CFRelease(empty);
}

TEST(FoundationClasses, AutoreleasedValuesLiveUntilTheirPoolIsReleased)
{
	const long live = StandIn::CoreFoundation::GetLiveObjectCount();
	StandIn::Foundation::CAutoreleasePool* pool = StandIn::Foundation::CreateAutoreleasePool();
	// These class constructors return autoreleased objects, so the three count as live until the
	// pool is released.
	id text = msg<id>(objc_getClass("NSString"), Sel("stringWithUTF8String:"), "kept until the pool goes");
	id number = msg<id>(objc_getClass("NSNumber"), Sel("numberWithDouble:"), -2.75);
	id array = msg<id>(objc_getClass("NSMutableArray"), Sel("array"));
	// Adding creates no new objects, so the live count stays at three.
	msg<void>(array, Sel("addObject:"), text);
	msg<void>(array, Sel("addObject:"), number);
	EXPECT_EQ(msg<NSUInteger>(array, Sel("count")), 2u);
	EXPECT_EQ(msg<id>(array, Sel("objectAtIndex:"), NSUInteger(1)), number);
	// An index past the end returns null.
	EXPECT_EQ(msg<id>(array, Sel("objectAtIndex:"), NSUInteger(2)), nullptr);
	// intValue truncates toward zero, so -2.75 gives -2.
	EXPECT_EQ(msg<int>(number, Sel("intValue")), -2);
	EXPECT_EQ(msg<double>(number, Sel("doubleValue")), -2.75);
	EXPECT_EQ(msg<BOOL>(array, Sel("isKindOfClass:"), objc_getClass("NSArray")), YES);
	EXPECT_EQ(StandIn::CoreFoundation::GetLiveObjectCount(), live + 3);
	StandIn::Foundation::ReleaseAutoreleasePool(pool);
	EXPECT_EQ(StandIn::CoreFoundation::GetLiveObjectCount(), live);
}

std::vector<std::string>& Log()
{
	static std::vector<std::string> log;
	return log;
}

// Set by the test so ObserveOnce can reach the center during a delivery.
id s_Center = nullptr;

void Observe(id self, SEL, id notification)
{
	// Each entry is the observer's class name, a space and the notification name.
	Log().push_back(std::string(class_getName(object_getClass(self))) + " " +
	                CFStringGetUTF8(CFAsString(msg<id>(notification, Sel("name")))));
}

void ObserveOnce(id self, SEL selector, id notification)
{
	Observe(self, selector, notification);
	// The observer removes itself while the center is still delivering this notification.
	msg<void>(s_Center, Sel("removeObserver:"), self);
}

Class ObserverClass(const char* name, void (*function)(id, SEL, id))
{
	// Registers a new NSObject subclass whose observe: takes one object and returns nothing. Each
	// call registers a new class, so the names must differ.
	Class cls = objc_allocateClassPair(objc_getClass("NSObject"), name, 0);
	class_addMethod(cls, Sel("observe:"), reinterpret_cast<IMP>(function), "v@:@");
	objc_registerClassPair(cls);
	return cls;
}

TEST(FoundationClasses, NotificationsReachMatchingObserversInOrderAndAnObserverMayRemoveItself)
{
	s_Center = msg<id>(objc_getClass("NSNotificationCenter"), Sel("defaultCenter"));
	id any = class_createInstance(ObserverClass("NotificationTest_Any", &Observe), 0);
	id once = class_createInstance(ObserverClass("NotificationTest_Once", &ObserveOnce), 0);
	id resized = class_createInstance(ObserverClass("NotificationTest_Resized", &Observe), 0);
	id sender = NewString("sender");
	id other = NewString("other");
	id resize = NewString("Resized");
	id close = NewString("Closing");
	// any gets every name, but only from sender. once gets every name from any object. resized
	// gets only "Resized", from any object.
	msg<void>(s_Center, Sel("addObserver:selector:name:object:"), any, Sel("observe:"), nullptr, sender);
	msg<void>(s_Center, Sel("addObserver:selector:name:object:"), once, Sel("observe:"), nullptr, nullptr);
	msg<void>(s_Center, Sel("addObserver:selector:name:object:"), resized, Sel("observe:"), resize, nullptr);
	// Starts the log empty right after registration.
	Log().clear();

	// Resized from sender reaches all three in registration order, and once removes itself.
	// Closing from other then matches nobody, and Closing from sender reaches only any.
	msg<void>(s_Center, Sel("postNotificationName:object:"), resize, sender);
	msg<void>(s_Center, Sel("postNotificationName:object:"), close, other);
	msg<void>(s_Center, Sel("postNotificationName:object:"), close, sender);
	// After this removal, Closing from sender still reaches any, while Resized from other reaches
	// nobody.
	msg<void>(s_Center, Sel("removeObserver:name:object:"), resized, resize, nullptr);
	msg<void>(s_Center, Sel("postNotificationName:object:"), close, sender);
	msg<void>(s_Center, Sel("postNotificationName:object:"), resize, other);
	EXPECT_EQ(Log(),
	          (std::vector<std::string>{"NotificationTest_Any Resized", "NotificationTest_Once Resized",
	                                    "NotificationTest_Resized Resized", "NotificationTest_Any Closing",
	                                    "NotificationTest_Any Closing"}));

	// once already removed itself.
	for (id observer : {any, resized})
		msg<void>(s_Center, Sel("removeObserver:"), observer);
	for (id value : {any, once, resized, sender, other, resize, close})
		CFRelease(value);
}

} // namespace
