// Reference-counted property-list values shared by the host, the plug-in and the platform layer: the
// common base of every value, its kinds, and the retain/release calls of the C interface.
#pragma once

#include <atomic>
#include <cstdint>

namespace StandIn
{
namespace CoreFoundation
{

// What a value is. Later stand-ins add their own kinds from FirstExtension on: drawing and text 100
// to 119, the object run time 120 to 129, Foundation 130 to 149, the windowing layer 150 to 169.
enum class ECFKind : uint32_t
{
	String = 1,
	Data,
	Number,
	Array,
	Dictionary,
	URL,
	FirstExtension = 100
};

// A value starts with one reference, owned by whoever created it. The count is atomic, so values may
// be retained and released on any thread; the contents of mutable values (arrays, dictionaries) are
// not locked and belong to one thread at a time.
class CCFObject
{
public:
	CCFObject(const CCFObject&) = delete;
	CCFObject& operator=(const CCFObject&) = delete;

	ECFKind GetKind() const { return m_Kind; }
	void Retain() const;
	// Deletes the value when the last reference goes.
	void Release() const;
	// Immortal values (constants with static storage) report a count of 0 and ignore retain/release.
	long GetRetainCount() const;
	// Value equality within one kind; values of different kinds are never equal.
	virtual bool Equals(const CCFObject& other) const;

protected:
	CCFObject(ECFKind kind, bool immortal = false);
	virtual ~CCFObject();
	// Runs once the last reference is gone: deletes the value. Objects of the object run time send
	// themselves their final message instead, so that their class decides how they go.
	virtual void OnLastRelease() const;

private:
	ECFKind m_Kind;
	bool m_Immortal;
	mutable std::atomic<long> m_RetainCount;
};

// Heap values alive in this module: leak checks in tests compare it before and after.
long GetLiveObjectCount();

} // namespace CoreFoundation
} // namespace StandIn

using CFTypeHandle = StandIn::CoreFoundation::CCFObject*;

// Retain returns its argument; a null handle is ignored by both.
CFTypeHandle CFRetain(CFTypeHandle value);
void CFRelease(CFTypeHandle value);
// Whether the pointer is the address of a value alive now. Untyped handles that may be anything (a
// stale handle, the address of a plain variable) are checked with it before they are read.
bool CFIsLiveValue(const void* pointer);
// 0 for null and for immortal values.
long CFGetRetainCount(CFTypeHandle value);
// Both null compare equal; one null never does.
bool CFEqual(CFTypeHandle first, CFTypeHandle second);
// The kind of a non-null value; 0 for null. Inline: every image draw asks it of its handles.
inline uint32_t CFGetKind(CFTypeHandle value)
{
	return value != nullptr ? static_cast<uint32_t>(value->GetKind()) : 0;
}
