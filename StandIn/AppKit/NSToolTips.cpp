// Tool tips: when the pointer rests over a window for 1 s of the run loops' clock, the topmost
// tool-tip rectangle under it (of a shown view) is asked for its text: its owner gets
// view:stringForToolTip:point:userData: with the point in the view's coordinates, and a string answer
// shows in a box below the pointer, drawn over the window's views until the pointer moves, a button or
// key goes down or the window goes. Every move starts the wait again.
#include "StandIn/AppKit/AppKitState.h"
#include "StandIn/AppKit/ControlLook.h"
#include "StandIn/AppKit/Testing.h"

#include "StandIn/CoreFoundation/CFString.h"
#include "StandIn/CoreGraphics/CGContext.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "StandIn/Foundation/CFRunLoop.h"

#include <algorithm>
#include <cmath>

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

// A text from an owner is shown only up to these: a tip is a line or a few, never a page.
constexpr size_t kMaxLines = 16;
constexpr size_t kMaxLineBytes = 256;

SPending s_Pending;
std::vector<std::string> s_Shown;
// The window whose tip shows, by number; 0 for none.
NSInteger s_ShownWindow = 0;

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

// Lines of at most kMaxLineBytes, cut on character boundaries; at most kMaxLines.
std::vector<std::string> SplitLines(const std::string& text)
{
	std::vector<std::string> lines;
	size_t start = 0;
	while ((start < text.size() || lines.empty()) && lines.size() < kMaxLines)
	{
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		size_t cut = std::min(end, start + kMaxLineBytes);
		while (cut > start && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
			--cut;
		lines.push_back(text.substr(start, cut - start));
		start = end + 1;
	}
	return lines;
}

// The box of the lines below and right of the pointer (base coordinates), moved inside the content
// area: above the pointer when there is no room below.
void ShowTip(id window, const std::string& text, const NSPoint& location)
{
	CWindowState& state = WindowState(window);
	CGContextHandle context = EnsureBacking(window);
	if (context == nullptr)
		return;
	double width = 0.0, lineHeight = 0.0;
	state.m_ToolTipLines = SplitLines(text);
	for (const std::string& line : state.m_ToolTipLines)
	{
		const double rgba[4] = {0.0, 0.0, 0.0, 1.0};
		double ascent = 0.0, descent = 0.0;
		width = std::max(width, Look::LayOutLine(line, nullptr, rgba, context, false, ascent, descent));
		lineHeight = std::max(lineHeight, std::ceil(ascent + descent));
	}
	const double padding = Look::kToolTipPadding;
	const double boxWidth = std::ceil(width) + 2.0 * padding;
	const double boxHeight = lineHeight * static_cast<double>(state.m_ToolTipLines.size()) + 2.0 * padding;
	const NSRect content = ContentRectInBase(state);
	const double pointerTop = content.size.height - location.y;
	double left = std::floor(location.x + Look::kToolTipOffsetX);
	double top = std::floor(pointerTop + Look::kToolTipOffsetY);
	if (top + boxHeight > content.size.height)
		top = std::floor(pointerTop - Look::kToolTipOffsetY - boxHeight);
	left = std::max(0.0, std::min(left, content.size.width - boxWidth));
	top = std::max(0.0, top);
	state.m_ToolTipRect = NSMakeRect(left, content.size.height - top - boxHeight, boxWidth, boxHeight);
	s_ShownWindow = state.m_Number;
	InvalidateWindow(window, state.m_ToolTipRect);
}

void Ask(id view, const SToolTipRect& tip, const NSPoint& local, const NSPoint& location)
{
	Foundation::CAutoreleasePoolScope pool;
	static const SEL s_Ask = sel_registerName("view:stringForToolTip:point:userData:");
	id text = nullptr;
	if (tip.m_Owner != nullptr && msg<BOOL>(tip.m_Owner, Sel().respondsToSelector, s_Ask) != NO)
		text = msg<id>(tip.m_Owner, s_Ask, view, tip.m_Tag, local, tip.m_UserData);
	else if (CFAsString(tip.m_Owner) != nullptr)
		text = tip.m_Owner;
	if (CFAsString(text) == nullptr)
		return;
	s_Shown.push_back(StringText(text));
	if (id window = ViewState(view).m_Window)
		ShowTip(window, s_Shown.back(), location);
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
				Ask(*view, *tip, local, pending.m_Location);
				CFRelease(*view);
				return;
			}
		}
	}
}
} // namespace

void HideToolTip()
{
	id window = s_ShownWindow != 0 ? FindWindow(s_ShownWindow) : nullptr;
	s_ShownWindow = 0;
	if (window == nullptr)
		return;
	CWindowState& state = WindowState(window);
	const NSRect shown = state.m_ToolTipRect;
	state.m_ToolTipRect = NSRect{};
	state.m_ToolTipLines.clear();
	InvalidateWindow(window, shown);
}

void DrawToolTip(id window, CGContextHandle context)
{
	const CWindowState& state = WindowState(window);
	const NSRect box = state.m_ToolTipRect;
	if (NSIsEmptyRect(box) || context == nullptr)
		return;
	CGContextSaveGState(context);
	CoreGraphics::SCGState& graphics = context->GetState();
	graphics.ctm = CGDTransform();
	graphics.clip = CGDRectMake(0.0, 0.0, context->GetWidth(), context->GetHeight());
	graphics.alpha = 1.0;
	// Top-left coordinates of the box.
	CGContextTranslateCTM(context, box.origin.x, box.origin.y + box.size.height);
	CGContextScaleCTM(context, 1.0, -1.0);
	{
		Look::CPainter painter(context, box.size.width, box.size.height, true);
		painter.Fill(CGDRectMake(0.0, 0.0, box.size.width, box.size.height), Look::kTipFace);
		painter.Ring(CGDRectMake(0.0, 0.0, box.size.width, box.size.height), 1.0, Look::kFrame);
		const double lineHeight =
		    (box.size.height - 2.0 * Look::kToolTipPadding) / static_cast<double>(std::max<size_t>(1, state.m_ToolTipLines.size()));
		for (size_t i = 0; i < state.m_ToolTipLines.size(); ++i)
			painter.Text(state.m_ToolTipLines[i], nullptr, Look::kToolTipPadding,
			             Look::kToolTipPadding + lineHeight * (static_cast<double>(i) + 0.5), Look::kText);
	}
	CGContextRestoreGState(context);
}

void ToolTipPointerMoved(id window, NSPoint location)
{
	Cancel();
	HideToolTip();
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
	HideToolTip();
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
