// The classes this module built at run time. Every copy of the module loaded into a process has its
// own registry, made on first use; when the module unloads, the registry disposes of its classes, so
// that no class is left whose methods point into unloaded code.
#pragma once

#include "Pellix/System/CCriticalSection.h"
#include "StandIn/ObjC/ObjCRuntime.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Pellix
{
namespace GUI
{

class CObjCClassRegistry
{
public:
	CObjCClassRegistry();
	CObjCClassRegistry(const CObjCClassRegistry&) = delete;
	CObjCClassRegistry& operator=(const CObjCClassRegistry&) = delete;
	// Disposes of every class.
	~CObjCClassRegistry();

	// The module's registry; destroyed at the module's unload, after every static made after it.
	static CObjCClassRegistry& GetInstance();

	// Registers the class with the run time (outside the lock) and keeps it; false for nil. A name
	// already kept keeps its first class.
	bool RegisterClass(Class cls);
	// Disposes of every class kept, newest first (a subclass before its superclass). The run time
	// refuses, with a message, a class that still has instances or subclasses; either way the
	// registry forgets it.
	void DisposeAll();
	// The class kept under the name; nil when none.
	Class FindClass(const char* name) const;
	int GetClassCount() const;

private:
	mutable System::CCriticalSection m_Lock;
	std::unordered_map<std::string, Class> m_Classes;
	std::vector<Class> m_Order;
};

} // namespace GUI
} // namespace Pellix
