/*
 * Clones share one counted holder around the platform cursor. Clone adds a reference and wraps the
 * same holder; ReleaseShared, run by the destructor and by SetNativeCursor, drops one. Only the
 * clone that drops the last reference detaches the handle for ReleaseCursor.
 */
#include "Pellix/GUI/CCursor.h"

#include "Pellix/GUI/PlatformServices.h"
#include "Pellix/Graphics/CNativeHolder.h"

namespace Pellix
{
namespace GUI
{

CCursor::CCursor(CFTypeHandle native) : m_Shared(Graphics::CNativeHolder::Create(native)) {}

CCursor::CCursor(Graphics::CNativeHolder& shared) : m_Shared(&shared) {}

CCursor::~CCursor()
{
	ReleaseShared();
}

void CCursor::ReleaseShared()
{
	// The member is cleared first, so the cursor holds no record once it has let go of its
	// reference.
	Graphics::CNativeHolder* shared = m_Shared;
	m_Shared = nullptr;
	if (shared == nullptr)
		return;
	// The last clone hands the cursor back through the platform, not as a plain value.
	CFTypeHandle native = shared->GetReferenceCount() == 1 ? shared->DetachNative() : nullptr;
	shared->ReleaseReference();
	// Example: two clones share a count of 2. The first sees 2, passes null and leaves 1; the
	// second sees 1 and passes the detached handle.
	ReleaseCursor(native);
}

CFTypeHandle CCursor::GetNativeCursor()
{
	return m_Shared != nullptr ? m_Shared->GetNative() : nullptr;
}

CFTypeHandle CCursor::GetNativeCursor() const
{
	return m_Shared != nullptr ? m_Shared->GetNative() : nullptr;
}

ICursor* CCursor::Clone()
{
	return static_cast<const CCursor*>(this)->Clone();
}

ICursor* CCursor::Clone() const
{
	if (m_Shared == nullptr)
		return new CCursor(static_cast<CFTypeHandle>(nullptr));
	// The private constructor takes the holder without adding a reference, so the reference is
	// added here.
	m_Shared->AddReference();
	return new CCursor(*m_Shared);
}

void CCursor::SetNativeCursor(CFTypeHandle native)
{
	// Other clones keep the old record; the handle goes back only if this cursor was its last
	// holder.
	ReleaseShared();
	m_Shared = Graphics::CNativeHolder::Create(native);
}

int CCursor::GetShareCount() const
{
	return m_Shared != nullptr ? m_Shared->GetReferenceCount() : 0;
}

Core::IEventProvider* CCursor::GetChangeEvent() const
{
	return m_Shared != nullptr ? &m_Shared->GetChangeEvent() : nullptr;
}

CCursor* CCursor::CreateSystemCursor(int id)
{
	CFTypeHandle native = GUI::CreateSystemCursor(id);
	return native != nullptr ? new CCursor(native) : nullptr;
}

CCursor* CCursor::CreateFromFile(const char*)
{
	CFTypeHandle native = GetDefaultCursor();
	return native != nullptr ? new CCursor(native) : nullptr;
}

} // namespace GUI
} // namespace Pellix
