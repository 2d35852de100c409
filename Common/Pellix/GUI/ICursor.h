// A mouse cursor as a cheap, shareable handle: widgets keep their own clone of the cursor they show.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"

namespace Pellix
{
namespace GUI
{

class ICursor
{
public:
	// The platform cursor, or null (the system default).
	virtual CFTypeHandle GetNativeCursor() = 0;
	virtual CFTypeHandle GetNativeCursor() const = 0;
	// A new cursor owned by the caller, showing the same platform cursor.
	virtual ICursor* Clone() = 0;
	virtual ICursor* Clone() const = 0;
	virtual ~ICursor() = default;
};

} // namespace GUI
} // namespace Pellix
