#include "StandIn/CoreFoundation/CFObject.h"

namespace StandIn
{
namespace CoreFoundation
{

namespace
{
std::atomic<long> s_LiveObjects{0};
}

CCFObject::CCFObject(ECFKind kind, bool immortal) : m_Kind(kind), m_Immortal(immortal), m_RetainCount(1)
{
	if (!m_Immortal)
		s_LiveObjects.fetch_add(1);
}

CCFObject::~CCFObject()
{
	if (!m_Immortal)
		s_LiveObjects.fetch_sub(1);
}

void CCFObject::Retain() const
{
	if (!m_Immortal)
		m_RetainCount.fetch_add(1, std::memory_order_relaxed);
}

void CCFObject::Release() const
{
	if (m_Immortal)
		return;
	// The last release must see every write made through other references before deleting.
	if (m_RetainCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		OnLastRelease();
}

void CCFObject::OnLastRelease() const
{
	delete this;
}

long CCFObject::GetRetainCount() const
{
	return m_Immortal ? 0 : m_RetainCount.load();
}

bool CCFObject::Equals(const CCFObject& other) const
{
	return this == &other;
}

long GetLiveObjectCount()
{
	return s_LiveObjects.load();
}

} // namespace CoreFoundation
} // namespace StandIn

CFTypeHandle CFRetain(CFTypeHandle value)
{
	if (value != nullptr)
		value->Retain();
	return value;
}

void CFRelease(CFTypeHandle value)
{
	if (value != nullptr)
		value->Release();
}

long CFGetRetainCount(CFTypeHandle value)
{
	return value != nullptr ? value->GetRetainCount() : 0;
}

bool CFEqual(CFTypeHandle first, CFTypeHandle second)
{
	if (first == second)
		return true;
	if (first == nullptr || second == nullptr || first->GetKind() != second->GetKind())
		return false;
	return first->Equals(*second);
}
