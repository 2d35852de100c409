// The counted record through which bitmaps, images and native fonts share one native object: the
// clones of one bitmap hold the same record, and the native object goes with its last reference.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "StandIn/CoreFoundation/CFObject.h"

namespace Pellix
{
namespace Graphics
{

class CNativeHolder
{
public:
	// A record over the native object (which may be null) with one reference; it takes over the
	// caller's reference to the object.
	static CNativeHolder* Create(CFTypeHandle native);
	CNativeHolder(const CNativeHolder&) = delete;
	CNativeHolder& operator=(const CNativeHolder&) = delete;

	// Adds one reference, then fires the change event.
	void AddReference();
	// Drops one reference and fires the change event; at 0 releases the native object and deletes
	// the record. True when the record is gone.
	bool ReleaseReference();

	int GetReferenceCount() const { return m_ReferenceCount; }
	CFTypeHandle GetNative() const { return m_Native; }
	// Forgets the native object without releasing it.
	CFTypeHandle DetachNative();
	Core::CEventProvider& GetChangeEvent() { return m_ChangeEvent; }

private:
	explicit CNativeHolder(CFTypeHandle native) : m_Native(native) {}
	~CNativeHolder();

	Core::CEventProvider m_ChangeEvent;
	CFTypeHandle m_Native;
	int m_ReferenceCount = 1;
};

} // namespace Graphics
} // namespace Pellix
