/*
 * Builds the Foundation class tree once per process. Install makes NSObject as the root, makes
 * every other class under it and adds each class's methods. It also registers some classes as the
 * bridged class for a value kind, so values of that kind answer messages. EnsureFoundationClasses
 * guards Install with a function-local static, so any caller, including this file's static flag,
 * triggers the single build.
 */
#include "StandIn/Foundation/FoundationClasses.h"

#include "StandIn/CoreText/CTHandles.h"

#include <cstdio>
#include <cstdlib>

namespace StandIn
{
namespace Foundation
{

namespace
{
void Install()
{
	// NSObject and its methods come first because every other class here is made under it.
	const Class root = MakeSystemClass("NSObject", nullptr);
	InstallNSObject(root);
	ObjC::SetBridgedClass(0, MakeSystemClass("CFValue", root));
	InstallNSString(root);
	InstallNSNumber(root);
	InstallNSArray(root);
	InstallNSThread(root);
	InstallNSRunLoop(root);
	InstallNSNotificationCenter(root);
	ObjC::SetBridgedClass(static_cast<uint32_t>(CoreText::ECTKind::Font), MakeSystemClass("NSFont", root));
}

// The classes exist before any code of another module runs.
const bool s_Installed = (EnsureFoundationClasses(), true);
} // namespace

void EnsureFoundationClasses()
{
	// A function-local static runs Install exactly once, thread-safely, whichever caller comes
	// first.
	static const bool s_Done = (Install(), true);
	(void)s_Done;
	(void)s_Installed;
}

Class MakeSystemClass(const char* name, Class superclass, const char* pointerIvar)
{
	const Class cls = objc_allocateClassPair(superclass, name, 0);
	// Any failure, such as a name already in use or an ivar that cannot be added, aborts, because
	// later code assumes these classes exist.
	if (cls == nullptr || (pointerIvar != nullptr && !class_addIvar(cls, pointerIvar, sizeof(void*), 3, "^v")))
	{
		std::fprintf(stderr, "the system class %s cannot be made\n", name);
		std::abort();
	}
	objc_registerClassPair(cls);
	ObjC::MarkSystemClass(cls);
	return cls;
}

void AddSystemMethod(Class cls, const char* selector, IMP implementation, const char* types)
{
	class_addMethod(cls, sel_registerName(selector), implementation, types);
}

} // namespace Foundation
} // namespace StandIn
