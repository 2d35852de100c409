// Tool tips: when the pointer rests over a window for 1 s of the run loops' clock, the topmost
// tool-tip rectangle under it (of a shown view) is asked for its text: its owner gets
// view:stringForToolTip:point:userData: with the point in the view's coordinates, and a string answer
// is what would show. Every move starts the wait again.
#include "StandIn/AppKit/AppKitState.h"
#include "StandIn/AppKit/Testing.h"

#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/Foundation/CFRunLoop.h"

namespace StandIn
{
namespace AppKit
{

namespace
{
constexpr double kRestSeconds = 1.0;

struct SPending
{
	CFRunLoopTimerRef m_Timer = nullptr;
	// The window by number: it may go while the timer waits.
	NSInteger m_Window = 0;
	NSPoint m_Location{};
};

SPending s_Pending;
std::vector<std::string> s_Shown;

void Cancel()
{
	if (s_Pending.m_Timer != nullptr)
	{
		CFRunLoopTimerInvalidate(s_Pending.m_Timer);
		CFRelease(s_Pending.m_Timer);
		s_Pending.m_Timer = nullptr;
	}
}

id FindWindow(NSInteger number)
{
	for (id window : App().m_Windows)
	{
		if (WindowState(window).m_Number == number)
			return window;
	}
	return nullptr;
}

void Ask(id view, const SToolTipRect& tip, const NSPoint& local)
{
	Foundation::CAutoreleasePoolScope pool;
	static const SEL s_Ask = sel_registerName("view:stringForToolTip:point:userData:");
	id text = nullptr;
	if (tip.m_Owner != nullptr && msg<BOOL>(tip.m_Owner, Sel().respondsToSelector, s_Ask) != NO)
		text = msg<id>(tip.m_Owner, s_Ask, view, tip.m_Tag, local, tip.m_UserData);
	else if (CFAsString(tip.m_Owner) != nullptr)
		text = tip.m_Owner;
	if (CFAsString(text) != nullptr)
		s_Shown.push_back(StringText(text));
}

void Show(CFRunLoopTimerRef, void*)
{
	const SPending pending = s_Pending;
	Cancel();
	id window = FindWindow(pending.m_Window);
	if (window == nullptr || !WindowState(window).m_Visible || WindowState(window).m_ContentView == nullptr)
		return;
	std::vector<id> views;
	CollectViews(WindowState(window).m_ContentView, views);
	// Front to back: the last view drawn is the topmost.
	for (auto view = views.rbegin(); view != views.rend(); ++view)
	{
		const std::vector<SToolTipRect> tips = ViewState(*view).m_ToolTips;
		if (tips.empty() || !NSPointInRect(pending.m_Location, VisibleRectInBase(*view)))
			continue;
		const NSPoint local = MapToBase(*view).FromBase(pending.m_Location);
		for (auto tip = tips.rbegin(); tip != tips.rend(); ++tip)
		{
			if (NSPointInRect(local, tip->m_Rect))
			{
				CFRetain(*view);
				Ask(*view, *tip, local);
				CFRelease(*view);
				return;
			}
		}
	}
}
} // namespace

void ToolTipPointerMoved(id window, NSPoint location)
{
	Cancel();
	s_Pending.m_Window = WindowState(window).m_Number;
	s_Pending.m_Location = location;
	CFRunLoopTimerContext context{0, nullptr, nullptr, nullptr};
	s_Pending.m_Timer =
	    CFRunLoopTimerCreate(nullptr, CFAbsoluteTimeGetCurrent() + kRestSeconds, 0.0, 0, 0, &Show, &context);
	CFRunLoopAddTimer(CFRunLoopGetMain(), s_Pending.m_Timer, kCFRunLoopCommonModes);
}

void ResetToolTips()
{
	Cancel();
	s_Pending = SPending();
	s_Shown.clear();
}

namespace Testing
{
namespace Tooltips
{
std::vector<std::string> Shown()
{
	return s_Shown;
}
} // namespace Tooltips
} // namespace Testing

} // namespace AppKit
} // namespace StandIn
