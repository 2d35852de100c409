// Cursors: the system's shared cursors, made once, and the current cursor. Setting a cursor is
// recorded for tests.
#include "StandIn/AppKit/AppKitState.h"

namespace StandIn
{
namespace AppKit
{

namespace
{
size_t s_NameOffset = 0;

// These names serve as the class-method selectors and as the names CursorName answers and the log
// records; their order fixes s_Cursors, and the first becomes the initial current cursor.
const char* const kCursorNames[] = {"arrowCursor",         "IBeamCursor",         "pointingHandCursor",
                                    "crosshairCursor",     "resizeUpCursor",      "resizeDownCursor",
                                    "resizeLeftRightCursor", "resizeUpDownCursor", "operationNotAllowedCursor",
                                    "openHandCursor",      "closedHandCursor"};
constexpr size_t kCursorCount = sizeof kCursorNames / sizeof kCursorNames[0];
id s_Cursors[kCursorCount] = {};

// Each class method answers its own cursor: the selector's name picks it.
id SharedCursor(id, SEL cmd)
{
	CheckGUIThread(cmd);
	for (size_t i = 0; i < kCursorCount; ++i)
	{
		// A linear search by selector name; a selector not in the table answers nil.
		if (std::strcmp(sel_getName(cmd), kCursorNames[i]) == 0)
			return s_Cursors[i];
	}
	return nullptr;
}

id CurrentCursor(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return App().m_CurrentCursor;
}

void Set(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	App().m_CurrentCursor = self;
	// Every set is logged by name, even when that cursor is already current.
	App().m_CursorLog.push_back(CursorName(self));
}
} // namespace

const char* CursorName(id cursor)
{
	if (!IsKindOf(cursor, Classes().m_Cursor))
		return "";
	// The stored pointer is one of the kCursorNames strings, which the cursor does not own.
	const char* name = static_cast<const char*>(ReadPointer(cursor, s_NameOffset));
	return name != nullptr ? name : "";
}

void InstallCursor(Class cursor)
{
	s_NameOffset = GetStateOffset(cursor, "_cursorName");
	for (size_t i = 0; i < kCursorCount; ++i)
	{
		s_Cursors[i] = class_createInstance(cursor, 0);
		WritePointer(s_Cursors[i], s_NameOffset, const_cast<char*>(kCursorNames[i]));
		AddClassMethod(cursor, kCursorNames[i], reinterpret_cast<IMP>(&SharedCursor), "@@:");
	}
	App().m_CurrentCursor = s_Cursors[0];
	AddClassMethod(cursor, "currentCursor", reinterpret_cast<IMP>(&CurrentCursor), "@@:");
	AddMethod(cursor, "set", reinterpret_cast<IMP>(&Set), "v@:");
}

} // namespace AppKit
} // namespace StandIn
