/*
 * Keeps run-time classes by name under a lock, in the order they were first kept. It disposes of
 * them in reverse order when DisposeAll runs or the singleton is destroyed.
 */
#include "Platform/Pellix/GUI/CObjCClassRegistry.h"

#include "Pellix/Core/CAutoLock.h"

namespace Pellix
{
namespace GUI
{

CObjCClassRegistry::CObjCClassRegistry() = default;

CObjCClassRegistry::~CObjCClassRegistry()
{
	DisposeAll();
}

CObjCClassRegistry& CObjCClassRegistry::GetInstance()
{
	static CObjCClassRegistry s_Registry;
	return s_Registry;
}

bool CObjCClassRegistry::RegisterClass(Class cls)
{
	if (cls == nullptr)
		return false;
	// A class registered before (by this registry or directly) is only kept.
	if (objc_getClass(class_getName(cls)) != cls)
		objc_registerClassPair(cls);
	Core::CAutoLock lock(m_Lock);
	// emplace leaves an existing name untouched, so each class enters the disposal order only
	// once.
	if (m_Classes.emplace(class_getName(cls), cls).second)
		m_Order.push_back(cls);
	return true;
}

void CObjCClassRegistry::DisposeAll()
{
	Core::CAutoLock lock(m_Lock);
	for (auto cls = m_Order.rbegin(); cls != m_Order.rend(); ++cls)
		objc_disposeClassPair(*cls);
	m_Order.clear();
	m_Classes.clear();
}

Class CObjCClassRegistry::FindClass(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	Core::CAutoLock lock(m_Lock);
	const auto found = m_Classes.find(name);
	return found != m_Classes.end() ? found->second : nullptr;
}

int CObjCClassRegistry::GetClassCount() const
{
	Core::CAutoLock lock(m_Lock);
	return static_cast<int>(m_Classes.size());
}

} // namespace GUI
} // namespace Pellix
