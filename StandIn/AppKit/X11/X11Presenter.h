// The live view of the windowing stand-in, for people watching: with the environment variable
// PELLIX_LIVE_X11 set to "1" and an X display, every visible window's content is shown in an X window
// of its own (plain Xlib, XPutImage of the backing store) and the X input of those windows comes back
// as injected events (Testing.h). Nothing happens without the switch; deterministic tests never set
// it (the host's live test does, under a virtual X server of its own).
#pragma once

namespace StandIn
{
namespace AppKit
{
namespace X11
{

// The switch is on and the display opened (looked at once per process).
bool IsLive();
// Why the switch is on but the view is not live ("the X display cannot be opened", "the X screen
// needs a depth of 24 bits"); null otherwise. The library prints nothing of it.
const char* GetLiveProblem();
// Draws what the visible windows have marked and shows their content; X windows of windows no longer
// visible go. Nothing when not live.
void Present();
// Delivers the X input received so far, runs the queue until idle and presents, again and again, for
// at most the seconds given or until no window is visible. False when not live.
bool RunLive(double seconds);

} // namespace X11
} // namespace AppKit
} // namespace StandIn
