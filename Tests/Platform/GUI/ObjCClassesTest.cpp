/*
 * Checks the helpers that build Objective-C classes at runtime. Class names are prefixed with the
 * load address of the module. FindOrBuildClass builds a class once and then finds it through the
 * CObjCClassRegistry singleton. The tests also cover refusing null and duplicate names, disposal
 * order, the checked cast, the type encodings the method helpers give, pointer ivars, strings made
 * inside their own autorelease pool, and the action target class. Classes built here stay in the
 * runtime for the whole process, so each test uses its own "ClassesTest_" names. One test uses a
 * local registry, so that DisposeAll removes only the classes that test registered.
 */
#include "Pellix/Core/CCharString.h"
#include "Platform/Pellix/GUI/COSXActionTarget.h"
#include "Platform/Pellix/GUI/CObjCClassRegistry.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/ObjC/ObjCMessage.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <string>

namespace
{

using namespace Pellix::GUI;

// Gives the prefix as a std::string so it can be joined to other text with +.
std::string Prefix()
{
	Pellix::Core::CCharString prefix;
	OSXGUIUtils::FormatImagePrefix(prefix);
	return prefix.GetString();
}

// The returned buffer is held in unique_ptr<char[]>, which frees it with delete[]. A null result
// reads as "(null)", so the comparison still prints something.
std::string UniqueName(const char* base)
{
	std::unique_ptr<char[]> name(OSXGUIUtils::GetUniqueClassName(base));
	return name ? name.get() : "(null)";
}

// A no-op method body, used wherever a test only needs a method to exist.
void Nothing(id, SEL) {}

TEST(ObjCClasses, NamesCarryThePrefixOfTheModulesLoadAddress)
{
	Dl_info info;
	// dladdr finds the base address of the image that contains FormatImagePrefix. The prefix must
	// be that address printed with %p and followed by "_".
	ASSERT_NE(dladdr(reinterpret_cast<void*>(&OSXGUIUtils::FormatImagePrefix), &info), 0);
	char expected[50];
	std::snprintf(expected, sizeof expected, "%p_", info.dli_fbase);
	EXPECT_EQ(Prefix(), expected);
	EXPECT_EQ(UniqueName("CWidget"), Prefix() + "CWidget");
	EXPECT_EQ(OSXGUIUtils::GetUniqueClassName(nullptr), nullptr);

	// Not "CWidget": that class is the native widget's own, built with its methods (WidgetTest.cpp).
	const Class view = objc_getClass("NSView");
	// Here the built name is the prefix, then the base name, then "_" and the superclass name.
	const Class widget = OSXGUIUtils::FindOrBuildClass("ClassesTest_View", view, true, nullptr);
	EXPECT_STREQ(class_getName(widget), (Prefix() + "ClassesTest_View_NSView").c_str());
	EXPECT_EQ(class_getSuperclass(widget), view);
}

// Counts calls to the builder for the whole process. The test below expects exactly one.
int s_Builds = 0;

void BuildProbe(Class cls)
{
	++s_Builds;
	OSXGUIUtils::AddVoidMethod(cls, sel_registerName("probe"), reinterpret_cast<IMP>(&Nothing));
}

TEST(ObjCClasses, AClassIsBuiltOnceAndFoundAfterwards)
{
	const long allocated = StandIn::ObjC::GetAllocatedClassPairCount();
	// A null superclass gives NSObject. The second call must find the class in the registry, so
	// the builder does not run again and only one class pair is allocated.
	const Class first = OSXGUIUtils::FindOrBuildClass("ClassesTest_Probe", nullptr, false, &BuildProbe);
	const Class second = OSXGUIUtils::FindOrBuildClass("ClassesTest_Probe", nullptr, false, &BuildProbe);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(second, first);
	EXPECT_EQ(s_Builds, 1);
	EXPECT_EQ(StandIn::ObjC::GetAllocatedClassPairCount(), allocated + 1);
	EXPECT_EQ(class_getSuperclass(first), objc_getClass("NSObject"));
	EXPECT_EQ(CObjCClassRegistry::GetInstance().FindClass(class_getName(first)), first);
	EXPECT_EQ(class_respondsToSelector(first, sel_registerName("probe")), YES);
}

TEST(ObjCClasses, AllocatingAndRegisteringRefuseNullsAndKeepTheFirstClassOfAName)
{
	// A null name is refused, and so is a superclass name that the runtime does not know.
	EXPECT_EQ(OSXGUIUtils::AllocateClass(nullptr, "NSObject"), nullptr);
	EXPECT_EQ(OSXGUIUtils::AllocateClass("ClassesTest_Orphan", "ClassesTest_NoSuchClass"), nullptr);
	const Class plain = OSXGUIUtils::AllocateClass("ClassesTest_Plain", nullptr);
	ASSERT_NE(plain, nullptr);
	EXPECT_EQ(class_getSuperclass(plain), objc_getClass("NSObject"));
	// The name is already taken by the class allocated just above, so allocation fails.
	EXPECT_EQ(OSXGUIUtils::AllocateClass("ClassesTest_Plain", nullptr), nullptr) << "the name exists";
	EXPECT_EQ(OSXGUIUtils::GetClassByName(nullptr), nullptr);

	CObjCClassRegistry& registry = CObjCClassRegistry::GetInstance();
	const int count = registry.GetClassCount();
	// Registering null fails and leaves the count as it was. Registering the same class twice
	// succeeds both times but adds it only once.
	EXPECT_FALSE(OSXGUIUtils::RegisterClass(nullptr));
	EXPECT_EQ(registry.GetClassCount(), count);
	EXPECT_TRUE(OSXGUIUtils::RegisterClass(plain));
	EXPECT_TRUE(OSXGUIUtils::RegisterClass(plain));
	EXPECT_EQ(registry.GetClassCount(), count + 1);
	EXPECT_EQ(OSXGUIUtils::GetClassByName("ClassesTest_Plain"), plain);
	EXPECT_STREQ(OSXGUIUtils::GetClassName(plain), "ClassesTest_Plain");
}

TEST(ObjCClasses, DisposeAllDisposesOfItsOwnClassesOnly)
{
	// A local registry, so DisposeAll cannot reach the classes of the process-wide instance.
	CObjCClassRegistry registry;
	const Class parent = OSXGUIUtils::AllocateClass("ClassesTest_DisposedParent", nullptr);
	registry.RegisterClass(parent);
	const Class child = OSXGUIUtils::AllocateClass("ClassesTest_DisposedChild", "ClassesTest_DisposedParent");
	registry.RegisterClass(child);
	// The action target class is not in the local registry and must survive DisposeAll.
	const Class kept = COSXActionTarget::GetClass();
	EXPECT_EQ(registry.FindClass("ClassesTest_DisposedChild"), child);

	registry.DisposeAll();
	EXPECT_EQ(registry.GetClassCount(), 0);
	EXPECT_EQ(objc_getClass("ClassesTest_DisposedParent"), nullptr)
	    << "the subclass went first, then its superclass";
	EXPECT_EQ(objc_getClass("ClassesTest_DisposedChild"), nullptr);
	EXPECT_EQ(objc_getClass(class_getName(kept)), kept);
}

TEST(ObjCClasses, TheCheckedCastPassesOnlyKindsOfTheClass)
{
	const Class base = OSXGUIUtils::FindOrBuildClass("ClassesTest_CastBase", nullptr, false, nullptr);
	const Class derived = OSXGUIUtils::FindOrBuildClass("ClassesTest_CastDerived", base, false, nullptr);
	// The instance is of the derived class, and the unrelated object is an action target.
	id instance = class_createInstance(derived, 0);
	id unrelated = class_createInstance(COSXActionTarget::GetClass(), 0);
	CFStringHandle text = CFStringCreateWithCString("text");
	// Handles that are not live objects are refused without being read.
	long plain = 0;
	id gone = class_createInstance(base, 0);
	// After its release, the handle no longer names a live object.
	CFRelease(gone);
	const struct
	{
		const char* name;
		id object;
		Class cls;
		id expected;
	} cases[] = {{"nil", nullptr, base, nullptr},
	             {"unrelated", unrelated, base, nullptr},
	             {"subclass instance", instance, base, instance},
	             {"its own class", instance, derived, instance},
	             {"a superclass instance", unrelated, derived, nullptr},
	             {"a string as NSString", text, objc_getClass("NSString"), text},
	             {"a string as NSObject", text, objc_getClass("NSObject"), text},
	             {"no class", instance, nullptr, nullptr},
	             {"a plain variable", reinterpret_cast<id>(&plain), base, nullptr},
	             {"an object gone", gone, objc_getClass("NSObject"), nullptr}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(OSXGUIUtils::CastToClass(c.object, c.cls), c.expected);
	}
	CFRelease(instance);
	CFRelease(unrelated);
	CFRelease(text);
}

TEST(ObjCClasses, MethodHelpersGiveTheirTypeStrings)
{
	// The class stays unregistered while the methods and the ivar are added, and is registered
	// only afterwards.
	const Class cls = OSXGUIUtils::AllocateClass("ClassesTest_Shapes", nullptr);
	const struct
	{
		void (*add)(Class, SEL, IMP);
		const char* selector;
		const char* types;
	} cases[] = {{&OSXGUIUtils::AddEventMethod, "mouseDown:", "v@:@"},
	             {&OSXGUIUtils::AddBoolSetterMethod, "nrvExtSetShouldNotMoveWhileResize:", "v@:c"},
	             {&OSXGUIUtils::AddBooleanSetterMethod, "setEnabled:", "v@:B"},
	             {&OSXGUIUtils::AddVoidMethod, "viewDidMoveToWindow", "v@:"},
	             {&OSXGUIUtils::AddPointMethod, "hitTest:", "@@:{CGPoint=dd}"},
	             {&OSXGUIUtils::AddRectMethod, "drawRect:", "v@:{CGRect={CGPoint=dd}{CGSize=dd}}"},
	             {&OSXGUIUtils::AddBoolQueryMethod, "performKeyEquivalent:", "c@:@"},
	             {&OSXGUIUtils::AddMethod, "isOpaque", "c@:"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.selector);
		c.add(cls, sel_registerName(c.selector), reinterpret_cast<IMP>(&Nothing));
		EXPECT_STREQ(method_getTypeEncoding(class_getInstanceMethod(cls, sel_registerName(c.selector))),
		             c.types);
	}
	EXPECT_TRUE(OSXGUIUtils::AddPointerIvar(cls, "m_GUIWidgetMember", "^{CWidget=}"));
	// An ivar name that the class already has is refused.
	EXPECT_FALSE(OSXGUIUtils::AddPointerIvar(cls, "m_GUIWidgetMember", "^{CWidget=}"));
	OSXGUIUtils::RegisterClass(cls);
	Ivar ivar = class_getInstanceVariable(cls, "m_GUIWidgetMember");
	ASSERT_NE(ivar, nullptr);
	EXPECT_STREQ(ivar_getTypeEncoding(ivar), "^{CWidget=}");
	// The pointer ivar sits at an offset that is a multiple of 8, which is pointer alignment.
	EXPECT_EQ(ivar_getOffset(ivar) % 8, 0);
	id object = class_createInstance(cls, 0);
	int framework = 0;
	OSXGUIUtils::SetPointerIvar(object, "m_GUIWidgetMember", &framework);
	EXPECT_EQ(OSXGUIUtils::GetPointerIvar(object, "m_GUIWidgetMember"), &framework);
	// A name the class does not have reads as null.
	EXPECT_EQ(OSXGUIUtils::GetPointerIvar(object, "m_NoSuchMember"), nullptr);
	EXPECT_EQ(OSXGUIUtils::SetObjectClass(nullptr, cls), nullptr);
	CFRelease(object);
}

TEST(ObjCClasses, StringsAreMadeInsideAPoolOfTheirOwn)
{
	// Both pool counters are read first, so only the pools this test makes are counted.
	const long pools = StandIn::Foundation::GetLiveAutoreleasePoolCount();
	const long created = StandIn::Foundation::GetCreatedAutoreleasePoolCount();
	const struct
	{
		const char* text;
		const char* expected;
	} cases[] = {{"Save Preset Error", "Save Preset Error"},
	             {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
	             {nullptr, ""}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.expected);
		id string = OSXGUIUtils::CreateNSString(c.text);
		ASSERT_NE(OSXGUIUtils::CastToClass(string, objc_getClass("NSString")), nullptr);
		// A null text becomes an empty string.
		EXPECT_STREQ(CFStringGetUTF8(CFAsString(string)), c.expected);
		EXPECT_EQ(CFGetRetainCount(string), 1) << "the caller owns it";
		CFRelease(string);
	}
	// 0xFF is not valid UTF-8, so no string is made. That call still makes a pool: three cases
	// plus this one give the 4 created pools, and every pool is drained again, which leaves the
	// live count unchanged.
	EXPECT_EQ(OSXGUIUtils::CreateNSString("\xFF"), nullptr) << "not UTF-8";
	EXPECT_EQ(StandIn::Foundation::GetLiveAutoreleasePoolCount(), pools);
	EXPECT_EQ(StandIn::Foundation::GetCreatedAutoreleasePoolCount(), created + 4);
}

TEST(ObjCClasses, AnActionTargetRunsItsCommandAndWithoutOneDoesNothing)
{
	int clicks = 0;
	PellixTest::CFunctionCommand click([&clicks] { ++clicks; });
	// The idle target has no command.
	id target = COSXActionTarget::Create(&click);
	id idle = COSXActionTarget::Create(nullptr);
	EXPECT_EQ(object_getClass(target), object_getClass(idle));
	EXPECT_STREQ(class_getName(COSXActionTarget::GetClass()), UniqueName("COSXActionTarget").c_str());
	// The command runs whatever the sender is, even nil, so these two calls give two clicks. The
	// idle target does nothing.
	msg<void>(target, sel_registerName("onAction:"), target);
	msg<void>(target, sel_registerName("onAction:"), nullptr);
	msg<void>(idle, sel_registerName("onAction:"), idle);
	EXPECT_EQ(clicks, 2);
	CFRelease(target);
	CFRelease(idle);
}

} // namespace
