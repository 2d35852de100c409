// Alerts: a message, an informative text and a style, shown in an application-modal session. The
// session answers what a test scripted (Testing.h) or, by default, the first button; every alert is
// recorded.
#include "StandIn/AppKit/AppKitState.h"

#include "StandIn/CoreFoundation/CFString.h"

namespace StandIn
{
namespace AppKit
{

namespace
{
// The record each alert keeps behind its "_alertState" variable. State creates it on first use and
// Dealloc frees it.
struct CAlertState
{
	// Retained NSStrings, or nil.
	id m_Message = nullptr;
	id m_Informative = nullptr;
	NSUInteger m_Style = NSWarningAlertStyle;
};

// Set by InstallAlert and shared by all alerts, so it must be set before any alert method runs.
size_t s_StateOffset = 0;

// The first message creates the record, so a fresh alert reports nil texts and the warning style.
CAlertState& State(id alert)
{
	CAlertState* state = static_cast<CAlertState*>(ReadPointer(alert, s_StateOffset));
	if (state == nullptr)
	{
		state = new CAlertState();
		WritePointer(alert, s_StateOffset, state);
	}
	return *state;
}

void SetString(id& slot, id value)
{
	// Only a string is kept, and it is retained. Any other value, nil included, empties the slot.
	// Retaining before releasing keeps the string alive when it is the slot's own value.
	id copy = CFAsString(value) != nullptr ? CFRetain(value) : nullptr;
	CFRelease(slot);
	slot = copy;
}

void Dealloc(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// An alert that never received a message has no record, and only its object is disposed.
	if (CAlertState* state = static_cast<CAlertState*>(ReadPointer(self, s_StateOffset)))
	{
		CFRelease(state->m_Message);
		CFRelease(state->m_Informative);
		delete state;
		WritePointer(self, s_StateOffset, nullptr);
	}
	object_dispose(self);
}

void SetMessageText(id self, SEL cmd, id text)
{
	CheckGUIThread(cmd);
	SetString(State(self).m_Message, text);
}

void SetInformativeText(id self, SEL cmd, id text)
{
	CheckGUIThread(cmd);
	SetString(State(self).m_Informative, text);
}

id MessageText(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return State(self).m_Message;
}

id InformativeText(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return State(self).m_Informative;
}

void SetAlertStyle(id self, SEL cmd, NSUInteger style)
{
	CheckGUIThread(cmd);
	State(self).m_Style = style;
}

NSUInteger AlertStyle(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return State(self).m_Style;
}

NSInteger RunModal(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	// The alert is retained for the session, so a script or event that releases it cannot free it
	// before its record is logged.
	CFRetain(self);
	SApplication& app = App();
	bool byDefault = false;
	// The session has no window and no script. A stopped session yields its code; otherwise it
	// yields the first button and sets byDefault.
	NSInteger answer = RunSession(nullptr, nullptr, NSAlertFirstButtonReturn, byDefault);
	// Scripted answers replace only a default ending, one per alert in order. A taken answer no
	// longer counts as default.
	if (byDefault && !app.m_AlertAnswers.empty())
	{
		answer = app.m_AlertAnswers.front();
		app.m_AlertAnswers.pop_front();
		byDefault = false;
	}
	const CAlertState& state = State(self);
	app.m_AlertLog.Add(
	    SAlertRecord{state.m_Style, StringText(state.m_Message), StringText(state.m_Informative), answer, byDefault});
	CFRelease(self);
	return answer;
}
} // namespace

void InstallAlert(Class alert)
{
	s_StateOffset = GetStateOffset(alert, "_alertState");
	AddMethod(alert, "dealloc", reinterpret_cast<IMP>(&Dealloc), "v@:");
	AddMethod(alert, "setMessageText:", reinterpret_cast<IMP>(&SetMessageText), "v@:@");
	AddMethod(alert, "setInformativeText:", reinterpret_cast<IMP>(&SetInformativeText), "v@:@");
	AddMethod(alert, "messageText", reinterpret_cast<IMP>(&MessageText), "@@:");
	AddMethod(alert, "informativeText", reinterpret_cast<IMP>(&InformativeText), "@@:");
	AddMethod(alert, "setAlertStyle:", reinterpret_cast<IMP>(&SetAlertStyle), "v@:Q");
	AddMethod(alert, "alertStyle", reinterpret_cast<IMP>(&AlertStyle), "Q@:");
	AddMethod(alert, "runModal", reinterpret_cast<IMP>(&RunModal), "q@:");
}

} // namespace AppKit
} // namespace StandIn
