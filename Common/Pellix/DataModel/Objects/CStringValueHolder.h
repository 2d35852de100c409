// The text a cross-thread string proxy keeps, with the lock under which another thread may read or
// replace it. The holder's own operations take no lock: the proxy takes it where the threads meet.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/System/CCriticalSection.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CStringValueHolder
{
public:
	CStringValueHolder() = default;
	CStringValueHolder(const CStringValueHolder&) = delete;
	CStringValueHolder& operator=(const CStringValueHolder&) = delete;

	// Never null; valid until the text is next replaced.
	const char* GetValue() const;
	// Null is kept as "".
	void SetValue(const char* text);
	// Null compares as "".
	bool Equals(const char* text) const;
	System::CCriticalSection& GetLock() { return m_Lock; }

private:
	Core::CCharString m_Text;
	System::CCriticalSection m_Lock;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
