// A small module that builds a class of its own through the platform layer, loaded by the tests under
// two file names to stand for two copies of the plug-in in one process.
#include "Platform/Pellix/GUI/CWidgetAdapter.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "Platform/Pellix/GUI/TLockedList.h"

#include "Pellix/Core/CAutoLock.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/System/OpenWithSystem.h"

namespace
{

int s_Marker = 0;

// Tells the copies apart: the address of this copy's marker.
void* Marker(id, SEL)
{
	return &s_Marker;
}

void Build(Class cls)
{
	class_addMethod(cls, sel_registerName("marker"), reinterpret_cast<IMP>(&Marker), "^v@:");
}

// Instances the module keeps until it unloads, in a list made like the platform's own lists: the
// list goes before the module's classes are disposed of, and releases its instances as it goes.
class CKeptInstances
{
public:
	CKeptInstances() : m_List(Pellix::GUI::ConstructLockedList<id>()) {}
	~CKeptInstances()
	{
		Pellix::Core::CAutoLock lock(m_List.GetLock());
		for (id instance : m_List.GetItems())
			CFRelease(instance);
	}
	void Add(id instance)
	{
		Pellix::Core::CAutoLock lock(m_List.GetLock());
		m_List.GetItems().push_back(instance);
	}

private:
	Pellix::GUI::TLockedList<id> m_List;
};

CKeptInstances& Kept()
{
	static CKeptInstances s_Kept;
	return s_Kept;
}

Pellix::Core::CCharString s_Prefix;

} // namespace

extern "C"
{
	const char* PlatformTestModule_GetPrefix()
	{
		Pellix::GUI::OSXGUIUtils::FormatImagePrefix(s_Prefix);
		return s_Prefix;
	}

	Class PlatformTestModule_GetClass()
	{
		return Pellix::GUI::OSXGUIUtils::FindOrBuildClass("CModuleProbe", nullptr, false, &Build);
	}

	void* PlatformTestModule_GetMarker()
	{
		return &s_Marker;
	}

	// An instance of the module's class that lives until the module unloads.
	void PlatformTestModule_KeepInstance()
	{
		Kept().Add(class_createInstance(PlatformTestModule_GetClass(), 0));
	}

	// The view becomes a widget of this module, of a class of this module, until the view goes or the
	// module unloads.
	bool PlatformTestModule_AdoptView(id view)
	{
		return Pellix::GUI::CWidgetAdapter::AdaptNativeView(view) != nullptr;
	}

	// Opens a text with the desktop's opener, as the editor's menu does.
	bool PlatformTestModule_OpenWithSystem(const char* text)
	{
		return Pellix::System::OpenWithSystem(text);
	}
}
