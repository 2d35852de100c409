#include "Pellix/Core/CCharString.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/AppKit/AppKit.h"
#include "StandIn/ObjC/ObjCMessage.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <fstream>
#include <string>

namespace
{

// One loaded copy of the test module (Tests/Platform/GUI/Module).
class CModuleCopy
{
public:
	CModuleCopy(const PellixTest::CTempFolder& folder, const std::string& name)
	{
		const std::string path = folder.PathOf(name);
		{
			std::ifstream source(PLATFORM_TEST_MODULE_PATH, std::ios::binary);
			std::ofstream copy(path, std::ios::binary);
			copy << source.rdbuf();
		}
		m_Handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
		if (m_Handle == nullptr)
			ADD_FAILURE() << dlerror();
	}
	~CModuleCopy() { Unload(); }

	bool IsLoaded() const { return m_Handle != nullptr; }
	void Unload()
	{
		if (m_Handle != nullptr)
			dlclose(m_Handle);
		m_Handle = nullptr;
	}

	std::string GetPrefix() { return Call<const char* (*)()>("PlatformTestModule_GetPrefix")(); }
	Class GetClass() { return Call<Class (*)()>("PlatformTestModule_GetClass")(); }
	void* GetMarker() { return Call<void* (*)()>("PlatformTestModule_GetMarker")(); }
	void KeepInstance() { Call<void (*)()>("PlatformTestModule_KeepInstance")(); }
	bool AdoptView(id view) { return Call<bool (*)(id)>("PlatformTestModule_AdoptView")(view); }
	bool OpenWithSystem(const char* text) { return Call<bool (*)(const char*)>("PlatformTestModule_OpenWithSystem")(text); }

private:
	template <typename F> F Call(const char* name) { return reinterpret_cast<F>(dlsym(m_Handle, name)); }

	void* m_Handle = nullptr;
};

std::string OurPrefix()
{
	Pellix::Core::CCharString prefix;
	Pellix::GUI::OSXGUIUtils::FormatImagePrefix(prefix);
	return prefix.GetString();
}

TEST(ModuleCopies, EachCopyOwnsItsClassesAndUnloadingOneLeavesTheOthersWorking)
{
	PellixTest::CTempFolder folder;
	CModuleCopy first(folder, "first.so");
	CModuleCopy second(folder, "second.so");
	ASSERT_TRUE(first.IsLoaded() && second.IsLoaded());
	// Before anything else of the first copy: its kept list is made before its class registry.
	first.KeepInstance();

	const std::string firstPrefix = first.GetPrefix();
	const std::string secondPrefix = second.GetPrefix();
	EXPECT_NE(firstPrefix, secondPrefix);
	EXPECT_NE(firstPrefix, OurPrefix());
	const Class firstClass = first.GetClass();
	const Class secondClass = second.GetClass();
	ASSERT_NE(firstClass, nullptr);
	ASSERT_NE(secondClass, nullptr);
	EXPECT_NE(firstClass, secondClass);
	const std::string firstName = firstPrefix + "CModuleProbe";
	const std::string secondName = secondPrefix + "CModuleProbe";
	EXPECT_EQ(class_getName(firstClass), firstName);
	EXPECT_EQ(objc_getClass(firstName.c_str()), firstClass);
	EXPECT_EQ(StandIn::ObjC::GetLiveInstanceCount(firstClass), 1);

	id probe = class_createInstance(secondClass, 0);
	EXPECT_EQ(msg<void*>(probe, sel_registerName("marker")), second.GetMarker());

	// The kept list goes first and releases its instance; then the registry disposes of the class.
	first.Unload();
	EXPECT_EQ(objc_getClass(firstName.c_str()), nullptr);
	EXPECT_EQ(objc_getClass(secondName.c_str()), secondClass);
	EXPECT_EQ(msg<void*>(probe, sel_registerName("marker")), second.GetMarker());
	CFRelease(probe);
	second.Unload();
	EXPECT_EQ(objc_getClass(secondName.c_str()), nullptr);
}

// The adapters a copy made are let go of before its classes are disposed of: the adopted views get
// their own classes back and keep working.
TEST(ModuleCopies, UnloadingACopyGivesTheViewsItAdoptedTheirClassesBack)
{
	NSApplicationLoad();
	PellixTest::CTempFolder folder;
	CModuleCopy copy(folder, "adopting.so");
	ASSERT_TRUE(copy.IsLoaded());
	const Class plain = objc_getClass("NSView");
	id parent = msg<id>(msg<id>(plain, sel_registerName("alloc")), sel_registerName("initWithFrame:"),
	                    NSMakeRect(0, 0, 100, 100));
	id view = msg<id>(msg<id>(plain, sel_registerName("alloc")), sel_registerName("initWithFrame:"),
	                  NSMakeRect(0, 0, 10, 10));
	msg<void>(parent, sel_registerName("addSubview:"), view);
	ASSERT_TRUE(copy.AdoptView(view));
	const std::string adapterName = copy.GetPrefix() + "GUIWidgetAdapter_NSView";
	EXPECT_EQ(class_getName(object_getClass(view)), adapterName);

	copy.Unload();
	EXPECT_EQ(object_getClass(view), plain);
	EXPECT_EQ(objc_getClass(adapterName.c_str()), nullptr);
	msg<void>(view, sel_registerName("setFrameSize:"), NSSize{20, 20});
	CFRelease(view);
	CFRelease(parent);
}

// Two copies asked to adopt one view (two plug-ins of the framework in one host window): the view keeps
// the first copy's class only, and after both copies are gone, in either order, it has its own class
// back and no class of an unloaded copy is reachable from it.
TEST(ModuleCopies, AViewAnotherCopyAdoptedIsNotAdoptedAgainAndGetsItsClassBackInEitherUnloadOrder)
{
	NSApplicationLoad();
	const Class plain = objc_getClass("NSView");
	for (const bool loadOrder : {true, false})
	{
		SCOPED_TRACE(loadOrder ? "unloaded in load order" : "unloaded in reverse order");
		PellixTest::CTempFolder folder;
		CModuleCopy first(folder, "first.so");
		CModuleCopy second(folder, "second.so");
		ASSERT_TRUE(first.IsLoaded() && second.IsLoaded());
		id view = msg<id>(msg<id>(plain, sel_registerName("alloc")), sel_registerName("initWithFrame:"),
		                  NSMakeRect(0, 0, 10, 10));
		ASSERT_TRUE(first.AdoptView(view));
		const Class adopted = object_getClass(view);
		EXPECT_FALSE(second.AdoptView(view));
		EXPECT_EQ(object_getClass(view), adopted);
		// The first copy still finds its own adapter.
		EXPECT_TRUE(first.AdoptView(view));

		(loadOrder ? first : second).Unload();
		(loadOrder ? second : first).Unload();
		EXPECT_EQ(object_getClass(view), plain);
		msg<void>(view, sel_registerName("setFrameSize:"), NSSize{20, 20});
		CFRelease(view);
	}
}

} // namespace

// The opener's waiter runs the module's code until the opener ends, which may be long after the host
// closed the plug-in: a module that started an opener stays loaded through its dlclose.
TEST(ModuleCopies, AModuleThatStartedAnOpenerStaysLoadedAfterItsLastClose)
{
	PellixTest::CTempFolder folder;
	const std::string opener = folder.WriteFile("xdg-open", "#!/bin/sh\nexit 0\n");
	ASSERT_EQ(chmod(opener.c_str(), 0700), 0);
	const char* oldPath = getenv("PATH");
	const std::string savedPath = oldPath != nullptr ? oldPath : "";
	const std::string plainPath = folder.PathOf("plain.so");
	const std::string openerPath = folder.PathOf("opener.so");
	{
		CModuleCopy plain(folder, "plain.so");
		CModuleCopy withOpener(folder, "opener.so");
		ASSERT_TRUE(plain.IsLoaded() && withOpener.IsLoaded());
		setenv("PATH", (folder.GetPath() + ":" + savedPath).c_str(), 1);
		const bool opened = withOpener.OpenWithSystem("https://example.org/");
		setenv("PATH", savedPath.c_str(), 1);
		EXPECT_TRUE(opened);
	}
	EXPECT_EQ(dlopen(plainPath.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
	void* kept = dlopen(openerPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
	EXPECT_NE(kept, nullptr);
	if (kept != nullptr)
		dlclose(kept);
}
