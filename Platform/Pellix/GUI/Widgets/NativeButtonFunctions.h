// The native button calls that the push button and the check box share. Every function takes the
// button already through its checked cast and does nothing (answers nil, 0) for nil.
#pragma once

#include "StandIn/AppKit/NSControls.h"

namespace Pellix
{
namespace GUI
{
namespace Widgets
{
namespace NativeButton
{

// The view when it is an NSButton; nil otherwise.
id Cast(id view);
// Two states, the type, the bezel (0: left as it is), the action "onAction:" to the target.
void Configure(id button, NSButtonType type, NSBezelStyle bezel, id target);
// Push-on/push-off with the rounded bezel, or a check box.
void SetPushStyle(id button, bool push);
void SetTarget(id button, id target);
// The UTF-8 text as the title.
void SetTitle(id button, const char* text);
NSInteger GetState(id button);
void SetState(id button, NSInteger state);
void PerformClick(id button);
id GetCell(id button);
id GetWindow(id button);
id GetDefaultButtonCell(id window);
void SetDefaultButtonCell(id window, id cell);

} // namespace NativeButton
} // namespace Widgets
} // namespace GUI
} // namespace Pellix
