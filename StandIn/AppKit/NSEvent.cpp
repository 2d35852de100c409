// Events and tracking areas. Events are made by the stand-in (Testing.h injects them); their fields
// are read through the usual messages. The pointer and the modifier keys are what the last injected
// events left.
#include "StandIn/AppKit/AppKitState.h"

#include "StandIn/Foundation/AutoreleasePool.h"

namespace StandIn
{
namespace AppKit
{

namespace
{
size_t s_EventOffset = 0;
size_t s_AreaOffset = 0;

// Each field getter checks the thread here and then reads the record, which EventState makes on
// demand.
const CEventState& Fields(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return EventState(self);
}

void DeallocEvent(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	CEventState* state = static_cast<CEventState*>(ReadPointer(self, s_EventOffset));
	if (state != nullptr)
	{
		// An event holds one reference to each of these, and they are released here. NewEvent
		// copies the fields without retaining them, so whoever fills them in hands that reference
		// over.
		for (id owned : {state->m_Window, state->m_Characters, state->m_CharactersIgnoringModifiers,
		                 state->m_TrackingArea})
			CFRelease(owned);
		delete state;
		WritePointer(self, s_EventOffset, nullptr);
	}
	// The object is disposed directly, without any superclass dealloc.
	object_dispose(self);
}

NSEventType Type(id self, SEL cmd)
{
	return Fields(self, cmd).m_Type;
}

NSUInteger ModifierFlags(id self, SEL cmd)
{
	return Fields(self, cmd).m_Flags;
}

NSPoint LocationInWindow(id self, SEL cmd)
{
	return Fields(self, cmd).m_Location;
}

double Timestamp(id self, SEL cmd)
{
	return Fields(self, cmd).m_Timestamp;
}

id GetWindow(id self, SEL cmd)
{
	return Fields(self, cmd).m_Window;
}

NSInteger WindowNumber(id self, SEL cmd)
{
	id window = Fields(self, cmd).m_Window;
	// An event without a window answers window number 0.
	return window != nullptr ? WindowState(window).m_Number : 0;
}

NSInteger ClickCount(id self, SEL cmd)
{
	return Fields(self, cmd).m_ClickCount;
}

NSInteger ButtonNumber(id self, SEL cmd)
{
	return Fields(self, cmd).m_ButtonNumber;
}

double DeltaX(id self, SEL cmd)
{
	return Fields(self, cmd).m_DeltaX;
}

double DeltaY(id self, SEL cmd)
{
	return Fields(self, cmd).m_DeltaY;
}

id Characters(id self, SEL cmd)
{
	return Fields(self, cmd).m_Characters;
}

id CharactersIgnoringModifiers(id self, SEL cmd)
{
	return Fields(self, cmd).m_CharactersIgnoringModifiers;
}

BOOL IsARepeat(id self, SEL cmd)
{
	return Fields(self, cmd).m_Repeat ? YES : NO;
}

unsigned short KeyCode(id self, SEL cmd)
{
	return Fields(self, cmd).m_KeyCode;
}

id TrackingArea(id self, SEL cmd)
{
	return Fields(self, cmd).m_TrackingArea;
}

void* UserData(id self, SEL cmd)
{
	return Fields(self, cmd).m_UserData;
}

NSPoint MouseLocation(id, SEL cmd)
{
	CheckGUIThread(cmd);
	// These class methods answer application-wide values that the last injected events left, not
	// anything stored in an event.
	return App().m_MouseLocation;
}

NSUInteger CurrentModifierFlags(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return App().m_ModifierFlags;
}

// ---- tracking areas

id InitTrackingArea(id self, SEL cmd, NSRect rect, NSUInteger options, id owner, id userInfo)
{
	CheckGUIThread(cmd);
	// The record is made on first use, so init needs no earlier setup of it.
	CTrackingAreaState& state = TrackingAreaState(self);
	state.m_Rect = rect;
	state.m_Options = options;
	// The owner is not retained; the user info is, and DeallocTrackingArea releases it.
	state.m_Owner = owner;
	state.m_UserInfo = CFRetain(userInfo);
	return self;
}

void DeallocTrackingArea(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	CTrackingAreaState* state = static_cast<CTrackingAreaState*>(ReadPointer(self, s_AreaOffset));
	if (state != nullptr)
	{
		CFRelease(state->m_UserInfo);
		delete state;
		WritePointer(self, s_AreaOffset, nullptr);
	}
	object_dispose(self);
}

NSRect AreaRect(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return TrackingAreaState(self).m_Rect;
}

NSUInteger AreaOptions(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return TrackingAreaState(self).m_Options;
}

id AreaOwner(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return TrackingAreaState(self).m_Owner;
}

id AreaUserInfo(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return TrackingAreaState(self).m_UserInfo;
}
} // namespace

CEventState& EventState(id event)
{
	CEventState* state = static_cast<CEventState*>(ReadPointer(event, s_EventOffset));
	// An event made without NewEvent gets a default record on its first read instead of a null
	// one.
	if (state == nullptr)
	{
		state = new CEventState();
		WritePointer(event, s_EventOffset, state);
	}
	return *state;
}

id NewEvent(const CEventState& fields)
{
	id event = class_createInstance(Classes().m_Event, 0);
	// The fields, references included, are copied as given over the freshly made record.
	EventState(event) = fields;
	return event;
}

CTrackingAreaState& TrackingAreaState(id area)
{
	// The same lazy scheme as EventState, used for tracking areas.
	CTrackingAreaState* state = static_cast<CTrackingAreaState*>(ReadPointer(area, s_AreaOffset));
	if (state == nullptr)
	{
		state = new CTrackingAreaState();
		WritePointer(area, s_AreaOffset, state);
	}
	return *state;
}

void InstallEvent(Class event, Class trackingArea)
{
	s_EventOffset = GetStateOffset(event, "_eventState");
	AddMethod(event, "dealloc", reinterpret_cast<IMP>(&DeallocEvent), "v@:");
	AddMethod(event, "type", reinterpret_cast<IMP>(&Type), "Q@:");
	AddMethod(event, "modifierFlags", reinterpret_cast<IMP>(&ModifierFlags), "Q@:");
	AddMethod(event, "locationInWindow", reinterpret_cast<IMP>(&LocationInWindow), "{CGPoint=dd}@:");
	AddMethod(event, "timestamp", reinterpret_cast<IMP>(&Timestamp), "d@:");
	AddMethod(event, "window", reinterpret_cast<IMP>(&GetWindow), "@@:");
	AddMethod(event, "windowNumber", reinterpret_cast<IMP>(&WindowNumber), "q@:");
	AddMethod(event, "clickCount", reinterpret_cast<IMP>(&ClickCount), "q@:");
	AddMethod(event, "buttonNumber", reinterpret_cast<IMP>(&ButtonNumber), "q@:");
	AddMethod(event, "deltaX", reinterpret_cast<IMP>(&DeltaX), "d@:");
	AddMethod(event, "deltaY", reinterpret_cast<IMP>(&DeltaY), "d@:");
	AddMethod(event, "characters", reinterpret_cast<IMP>(&Characters), "@@:");
	AddMethod(event, "charactersIgnoringModifiers", reinterpret_cast<IMP>(&CharactersIgnoringModifiers), "@@:");
	AddMethod(event, "isARepeat", reinterpret_cast<IMP>(&IsARepeat), "c@:");
	AddMethod(event, "keyCode", reinterpret_cast<IMP>(&KeyCode), "S@:");
	AddMethod(event, "trackingArea", reinterpret_cast<IMP>(&TrackingArea), "@@:");
	AddMethod(event, "userData", reinterpret_cast<IMP>(&UserData), "^v@:");
	AddClassMethod(event, "mouseLocation", reinterpret_cast<IMP>(&MouseLocation), "{CGPoint=dd}@:");
	AddClassMethod(event, "modifierFlags", reinterpret_cast<IMP>(&CurrentModifierFlags), "Q@:");

	s_AreaOffset = GetStateOffset(trackingArea, "_trackingAreaState");
	AddMethod(trackingArea, "initWithRect:options:owner:userInfo:", reinterpret_cast<IMP>(&InitTrackingArea),
	          "@@:{CGRect={CGPoint=dd}{CGSize=dd}}Q@@");
	AddMethod(trackingArea, "dealloc", reinterpret_cast<IMP>(&DeallocTrackingArea), "v@:");
	AddMethod(trackingArea, "rect", reinterpret_cast<IMP>(&AreaRect), "{CGRect={CGPoint=dd}{CGSize=dd}}@:");
	AddMethod(trackingArea, "options", reinterpret_cast<IMP>(&AreaOptions), "Q@:");
	AddMethod(trackingArea, "owner", reinterpret_cast<IMP>(&AreaOwner), "@@:");
	AddMethod(trackingArea, "userInfo", reinterpret_cast<IMP>(&AreaUserInfo), "@@:");
}

} // namespace AppKit
} // namespace StandIn
