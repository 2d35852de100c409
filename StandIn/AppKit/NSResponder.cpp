// The responder chain: an event a responder does not handle goes to its next responder (a view's
// superview, a content view's window), and is dropped at the end of the chain.
#include "StandIn/AppKit/AppKitState.h"

namespace StandIn
{
namespace AppKit
{

namespace
{
size_t s_NextOffset = 0;

id NextResponder(id self, SEL cmd)
{
	CheckGUIThread(cmd);
	return static_cast<id>(ReadPointer(self, s_NextOffset));
}

void SetNextResponder(id self, SEL cmd, id next)
{
	CheckGUIThread(cmd);
	WritePointer(self, s_NextOffset, next);
}

void PassOn(id self, SEL cmd, id event)
{
	CheckGUIThread(cmd);
	id next = msg<id>(self, Sel().nextResponder);
	if (next != nullptr)
		msg<void>(next, cmd, event);
}

BOOL No(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return NO;
}

BOOL Yes(id, SEL cmd)
{
	CheckGUIThread(cmd);
	return YES;
}

BOOL NoForEvent(id, SEL cmd, id)
{
	CheckGUIThread(cmd);
	return NO;
}
} // namespace

void InstallResponder(Class responder)
{
	s_NextOffset = GetStateOffset(responder, "_nextResponder");
	AddMethod(responder, "nextResponder", reinterpret_cast<IMP>(&NextResponder), "@@:");
	AddMethod(responder, "setNextResponder:", reinterpret_cast<IMP>(&SetNextResponder), "v@:@");
	for (const char* selector :
	     {"mouseDown:", "mouseUp:", "mouseDragged:", "rightMouseDown:", "rightMouseUp:", "rightMouseDragged:",
	      "otherMouseDown:", "otherMouseUp:", "otherMouseDragged:", "mouseMoved:", "mouseEntered:",
	      "mouseExited:", "scrollWheel:", "keyDown:", "keyUp:", "flagsChanged:"})
		AddMethod(responder, selector, reinterpret_cast<IMP>(&PassOn), "v@:@");
	AddMethod(responder, "acceptsFirstResponder", reinterpret_cast<IMP>(&No), "c@:");
	AddMethod(responder, "becomeFirstResponder", reinterpret_cast<IMP>(&Yes), "c@:");
	AddMethod(responder, "resignFirstResponder", reinterpret_cast<IMP>(&Yes), "c@:");
	AddMethod(responder, "performKeyEquivalent:", reinterpret_cast<IMP>(&NoForEvent), "c@:@");
}

} // namespace AppKit
} // namespace StandIn
