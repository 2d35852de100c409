/*
 * Checks the Objective-C runtime implemented here: how class pairs are allocated, registered and
 * disposed of, how messages find methods and overrides, how structures pass by value, how retain
 * counts are shared with Core Foundation, which classes CF values report, and how instance
 * variables and object_setClass behave. The free functions are IMPs attached with class_addMethod,
 * and Log collects their calls. Class names are global to the process, so each test uses its own
 * name. The death test reuses its class if the name is already registered, because allocating a
 * taken name returns nil.
 */
#include "StandIn/CoreFoundation/CFNumber.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreText/CTHandles.h"
#include "StandIn/Foundation/NSTypes.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Calls of the test classes' methods, in order.
std::vector<std::string>& Log()
{
	// A static log that any IMP can append to without captured state.
	static std::vector<std::string> log;
	return log;
}

SEL Sel(const char* name)
{
	return sel_registerName(name);
}

Class NSObjectClass()
{
	return objc_getClass("NSObject");
}

// The base method of "value"; returns 1.
int BaseValue(id, SEL)
{
	return 1;
}

// Sends the selector to the superclass of the object's current class and adds 10. If the class has
// a method returning 1 and its subclass has this one, the result is 11.
int DerivedValue(id self, SEL selector)
{
	const objc_super super = {self, class_getSuperclass(object_getClass(self))};
	return 10 + msgSuper<int>(&super, selector);
}

// Grows the rectangle by the amount on every side: (10.5, 20, 30, 40) grown by 2 gives (8.5, 18,
// 34, 44).
NSRect Grown(id, SEL, NSRect rect, double by)
{
	return NSMakeRect(rect.origin.x - by, rect.origin.y - by, rect.size.width + 2 * by,
	                  rect.size.height + 2 * by);
}

// Logs the class name, then sends dealloc to NSObject's implementation.
void DeallocLogged(id self, SEL selector)
{
	Log().push_back(std::string("dealloc ") + class_getName(object_getClass(self)));
	const objc_super super = {self, NSObjectClass()};
	msgSuper<void>(&super, selector);
}

// A class under the superclass (NSObject by default), not registered yet.
Class MakeClass(const char* name, Class superclass = nullptr)
{
	// A null superclass means NSObject. The call returns nil when the runtime refuses the pair.
	Class cls = objc_allocateClassPair(superclass != nullptr ? superclass : NSObjectClass(), name, 0);
	return cls;
}

TEST(ObjCRuntime, ClassPairsAreRefusedForTakenNamesAndUnregisteredSuperclasses)
{
	// A baseline, so that other tests' classes do not affect the count.
	const long allocated = StandIn::ObjC::GetAllocatedClassPairCount();
	Class base = MakeClass("RuntimeTest_Base");
	ASSERT_NE(base, nullptr);
	EXPECT_EQ(objc_getClass("RuntimeTest_Base"), nullptr) << "found before it is registered";
	EXPECT_EQ(MakeClass("RuntimeTest_Base"), nullptr) << "the name is taken while the class is built";
	// A class that is not registered cannot be a superclass.
	EXPECT_EQ(MakeClass("RuntimeTest_Sub", base), nullptr) << "the superclass is not registered";
	// An empty name is refused, and so is a null one.
	EXPECT_EQ(objc_allocateClassPair(NSObjectClass(), "", 0), nullptr);
	EXPECT_EQ(objc_allocateClassPair(NSObjectClass(), nullptr, 0), nullptr);
	objc_registerClassPair(base);
	EXPECT_EQ(objc_getClass("RuntimeTest_Base"), base);
	EXPECT_EQ(class_getSuperclass(base), NSObjectClass());
	EXPECT_EQ(StandIn::ObjC::GetAllocatedClassPairCount(), allocated + 1);
	// Disposing of the class frees its name, so the lookup returns nil again.
	objc_disposeClassPair(base);
	EXPECT_EQ(objc_getClass("RuntimeTest_Base"), nullptr);
}

TEST(ObjCRuntime, OverridesReachTheSuperclassThroughMsgSuperAndClassMethodsMakeInstancesOfTheReceiver)
{
	Class base = MakeClass("RuntimeTest_Value");
	class_addMethod(base, Sel("value"), reinterpret_cast<IMP>(&BaseValue), "i@:");
	objc_registerClassPair(base);
	Class derived = MakeClass("RuntimeTest_DerivedValue", base);
	objc_registerClassPair(derived);

	// alloc is sent to the derived class, so the instance belongs to the class that received the
	// message, not to the class that defines the method.
	id object = msg<id>(msg<id>(derived, Sel("alloc")), Sel("init"));
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object_getClass(object), derived);
	// Cached from the superclass first; the override added afterwards must win.
	EXPECT_EQ(msg<int>(object, Sel("value")), 1);
	// The first add succeeds because the derived class has no "value" of its own yet.
	EXPECT_EQ(class_addMethod(derived, Sel("value"), reinterpret_cast<IMP>(&DerivedValue), "i@:"), YES);
	EXPECT_EQ(class_addMethod(derived, Sel("value"), reinterpret_cast<IMP>(&BaseValue), "i@:"), NO)
	    << "a class's own method is not replaced";
	// 10 from the override plus 1 from the base method.
	EXPECT_EQ(msg<int>(object, Sel("value")), 11);
	EXPECT_EQ(msg<BOOL>(object, Sel("isKindOfClass:"), base), YES);
	EXPECT_EQ(msg<BOOL>(object, Sel("respondsToSelector:"), Sel("value")), YES);
	EXPECT_EQ(msg<BOOL>(object, Sel("respondsToSelector:"), Sel("missing")), NO);
	// The class object itself answers NSObject's class methods.
	EXPECT_EQ(msg<BOOL>(derived, Sel("respondsToSelector:"), Sel("alloc")), YES)
	    << "a class answers NSObject's methods";
	// A message to nil returns zero.
	EXPECT_EQ(msg<int>(nullptr, Sel("value")), 0) << "nil answers zero";
	CFRelease(object);
}

TEST(ObjCRuntime, StructuresPassAndReturnByValue)
{
	Class cls = MakeClass("RuntimeTest_Geometry");
	// The type encoding spells out the CGRect structure for the return value and the first
	// argument, followed by a double.
	class_addMethod(cls, Sel("grow:by:"), reinterpret_cast<IMP>(&Grown),
	                "{CGRect={CGPoint=dd}{CGSize=dd}}@:{CGRect={CGPoint=dd}{CGSize=dd}}d");
	objc_registerClassPair(cls);
	id object = class_createInstance(cls, 0);
	const NSRect grown = msg<NSRect>(object, Sel("grow:by:"), NSMakeRect(10.5, 20, 30, 40), 2.0);
	EXPECT_EQ(grown.origin.x, 8.5);
	EXPECT_EQ(grown.origin.y, 18.0);
	EXPECT_EQ(grown.size.width, 34.0);
	EXPECT_EQ(grown.size.height, 44.0);
	// A message to nil returns a zeroed structure.
	const NSRect none = msg<NSRect>(nullptr, Sel("grow:by:"), NSMakeRect(1, 2, 3, 4), 2.0);
	EXPECT_EQ(none.size.width, 0.0);
	CFRelease(object);
}

TEST(ObjCRuntime, RetainAndReleaseShareTheCountAndTheLastReleaseSendsDealloc)
{
	Class cls = MakeClass("RuntimeTest_Counted");
	class_addMethod(cls, Sel("dealloc"), reinterpret_cast<IMP>(&DeallocLogged), "v@:");
	objc_registerClassPair(cls);
	// Taken after the class is registered, so only the instance's own objects count.
	const long live = StandIn::CoreFoundation::GetLiveObjectCount();
	Log().clear();

	id object = class_createInstance(cls, 0);
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(cls), 1);
	// CFRetain and the retain message raise the same count: 1, then 2, then 3.
	EXPECT_EQ(CFRetain(object), object);
	EXPECT_EQ(msg<id>(object, Sel("retain")), object);
	EXPECT_EQ(CFGetRetainCount(object), 3);
	// The release message and CFRelease together bring the count back to 1, with no dealloc yet.
	msg<void>(object, Sel("release"));
	CFRelease(object);
	EXPECT_TRUE(Log().empty());
	// The last release sends dealloc, and DeallocLogged records it.
	msg<void>(object, Sel("release"));
	EXPECT_EQ(Log(), std::vector<std::string>{"dealloc RuntimeTest_Counted"});
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(cls), 0);
	EXPECT_EQ(StandIn::CoreFoundation::GetLiveObjectCount(), live);
}

TEST(ObjCRuntime, CoreFoundationValuesAnswerTheirBridgedClasses)
{
	CFStringHandle text = CFStringCreateWithCString("text");
	CFNumberHandle number = CFNumberCreateInteger(7);
	// A CF string, a CF number and a class object, with the class name each should report.
	const struct
	{
		id value;
		const char* className;
	} cases[] = {{text, "NSString"}, {number, "NSNumber"}, {NSObjectClass(), "NSObject"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.className);
		EXPECT_STREQ(class_getName(object_getClass(c.value)), c.className);
		EXPECT_EQ(msg<BOOL>(c.value, Sel("isKindOfClass:"), NSObjectClass()), YES);
	}
	// A class object's class is its metaclass, which shares the name "NSObject".
	EXPECT_EQ(class_isMetaClass(object_getClass(NSObjectClass())), YES) << "a class answers its metaclass";
	EXPECT_EQ(msg<BOOL>(text, Sel("isKindOfClass:"), objc_getClass("NSNumber")), NO);
	// A value keeps working through messages: retain and release are the value's own count.
	msg<id>(text, Sel("retain"));
	// Retaining through a message raises the CF count from 1 to 2.
	EXPECT_EQ(CFGetRetainCount(text), 2);
	msg<void>(text, Sel("release"));
	CFRelease(text);
	CFRelease(number);
}

TEST(ObjCRuntime, AFontValueIsAnNSFont)
{
	// Any value of the text stand-in's font kind.
	class CFontKindValue : public StandIn::CoreFoundation::CCFObject
	{
	public:
		// Constructs a CF object that carries the CoreText font kind, cast to the CF kind enum,
		// which the runtime reports as NSFont.
		CFontKindValue()
		    : CCFObject(static_cast<StandIn::CoreFoundation::ECFKind>(StandIn::CoreText::ECTKind::Font))
		{
		}
	};
	CFontKindValue* font = new CFontKindValue();
	EXPECT_STREQ(class_getName(object_getClass(font)), "NSFont");
	CFRelease(font);
}

TEST(ObjCRuntime, InstanceVariablesSurviveAClassSwitchToAMethodsOnlySubclass)
{
	Class cls = MakeClass("RuntimeTest_Linked");
	// The alignment argument is a power of two: 3 means 8 bytes, while 9 means 512 bytes, which is
	// refused below.
	ASSERT_EQ(class_addIvar(cls, "m_Link", 8, 3, "^v"), YES);
	EXPECT_EQ(class_addIvar(cls, "m_Link", 8, 3, "^v"), NO) << "the name is taken";
	EXPECT_EQ(class_addIvar(cls, "m_Huge", 8, 9, "^v"), NO) << "alignment beyond 16";
	class_addMethod(cls, Sel("value"), reinterpret_cast<IMP>(&BaseValue), "i@:");
	objc_registerClassPair(cls);
	// Instance variables can only be added before the class is registered.
	EXPECT_EQ(class_addIvar(cls, "m_Late", 8, 3, "^v"), NO) << "after registration";

	// This subclass adds only a method, so its instances have the same layout as the class's,
	// while the next subclass adds a variable.
	Class methodsOnly = MakeClass("RuntimeTest_LinkedOverride", cls);
	class_addMethod(methodsOnly, Sel("value"), reinterpret_cast<IMP>(&DerivedValue), "i@:");
	objc_registerClassPair(methodsOnly);
	Class larger = MakeClass("RuntimeTest_LinkedLarger", cls);
	class_addIvar(larger, "m_More", 8, 3, "^v");
	objc_registerClassPair(larger);

	id object = class_createInstance(cls, 0);
	int target = 0;
	// Stores a pointer to target in m_Link; a nil result would mean that no such variable exists.
	ASSERT_NE(object_setInstanceVariable(object, "m_Link", &target), nullptr);
	// object_setClass returns the previous class.
	EXPECT_EQ(object_setClass(object, methodsOnly), cls);
	void* link = nullptr;
	ASSERT_NE(object_getInstanceVariable(object, "m_Link", &link), nullptr);
	EXPECT_EQ(link, &target);
	// DerivedValue reaches BaseValue through the new class's superclass: 10 + 1.
	EXPECT_EQ(msg<int>(object, Sel("value")), 11) << "the override reaches the old method through msgSuper";
	// The live-instance counts follow the object to its new class.
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(methodsOnly), 1);
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(cls), 0);

	// The switch is refused because the object is too small for the larger class's variables: the
	// result is nil and the class stays the same.
	EXPECT_EQ(object_setClass(object, larger), nullptr)
	    << "the object has no room for the larger class's variables";
	EXPECT_EQ(object_getClass(object), methodsOnly);
	EXPECT_EQ(object_getInstanceVariable(object, "m_Missing", &link), nullptr);
	// Switching back returns the class being left.
	EXPECT_EQ(object_setClass(object, cls), methodsOnly);
	CFRelease(object);
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(cls), 0);
}

TEST(ObjCRuntime, AClassWithInstancesOrSubclassesIsNotDisposedOf)
{
	Class parent = MakeClass("RuntimeTest_Parent");
	objc_registerClassPair(parent);
	Class child = MakeClass("RuntimeTest_Child", parent);
	objc_registerClassPair(child);
	id object = class_createInstance(child, 0);

	// Neither disposal happens: the parent still has a subclass, and the child still has an
	// instance.
	objc_disposeClassPair(parent);
	objc_disposeClassPair(child);
	EXPECT_EQ(objc_getClass("RuntimeTest_Parent"), parent);
	EXPECT_EQ(objc_getClass("RuntimeTest_Child"), child);
	EXPECT_EQ(object_getClass(object), child);
	// NSObject is a system class and is never disposed of.
	objc_disposeClassPair(NSObjectClass());
	EXPECT_EQ(objc_getClass("NSObject"), NSObjectClass()) << "a system class stays";

	CFRelease(object);
	// The child goes first, because the parent cannot be disposed of while it has a subclass.
	objc_disposeClassPair(child);
	objc_disposeClassPair(parent);
	EXPECT_EQ(objc_getClass("RuntimeTest_Child"), nullptr);
	EXPECT_EQ(objc_getClass("RuntimeTest_Parent"), nullptr);
	// A stale pointer is refused, not freed again.
	objc_disposeClassPair(parent);
}

TEST(ObjCRuntimeDeathTest, AnUnknownSelectorNamesTheClassAndTheSelector)
{
	// Reuses the class if it is already registered, since allocating a taken name returns nil.
	Class cls = objc_getClass("RuntimeTest_Mute");
	if (cls == nullptr)
	{
		cls = MakeClass("RuntimeTest_Mute");
		objc_registerClassPair(cls);
	}
	id object = class_createInstance(cls, 0);
	// The patterns are regular expressions: the instance message names the class and the selector,
	// and the class message has the escaped "+[Class selector]" form.
	EXPECT_DEATH(msg<void>(object, Sel("noSuchMessage:")), "RuntimeTest_Mute noSuchMessage:");
	EXPECT_DEATH(msg<void>(cls, Sel("noSuchClassMessage")), "\\+\\[RuntimeTest_Mute noSuchClassMessage\\]");
	CFRelease(object);
}

} // namespace
