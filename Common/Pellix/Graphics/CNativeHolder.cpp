/*
 * Shares one native object between several owners through a count that starts at 1. Each count
 * change fires the change event, and the last release frees the native object and the record
 * itself.
 */
#include "Pellix/Graphics/CNativeHolder.h"

namespace Pellix
{
namespace Graphics
{

CNativeHolder* CNativeHolder::Create(CFTypeHandle native)
{
	return new CNativeHolder(native);
}

CNativeHolder::~CNativeHolder() = default;

void CNativeHolder::AddReference()
{
	++m_ReferenceCount;
	// Listeners see the count after it has changed.
	m_ChangeEvent.Notify();
}

bool CNativeHolder::ReleaseReference()
{
	--m_ReferenceCount;
	m_ChangeEvent.Notify();
	if (m_ReferenceCount > 0)
		return false;
	CFRelease(m_Native);
	// Once this returns true, the caller must not touch the record again.
	delete this;
	return true;
}

CFTypeHandle CNativeHolder::DetachNative()
{
	CFTypeHandle native = m_Native;
	m_Native = nullptr;
	return native;
}

} // namespace Graphics
} // namespace Pellix
