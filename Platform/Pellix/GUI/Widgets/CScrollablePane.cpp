/*
 * Wraps an NSScrollView whose document view is another widget's native view. The line-scroll
 * amounts are kept in members so that CreateNative can apply them to a new scroll view, while the
 * scroller switches act only on the current view. CreateNative replaces the scroll view's clip
 * view with an instance of a flipped class when GetFlippedClass finds one, and keeps the document
 * view across the swap.
 */
#include "Platform/Pellix/GUI/Widgets/CScrollablePane.h"

#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/ObjC/ObjCMessage.h"

namespace Pellix
{
namespace GUI
{
namespace Widgets
{

namespace
{
struct SSelectors
{
	SEL documentView = sel_registerName("documentView");
	SEL setDocumentView = sel_registerName("setDocumentView:");
	SEL contentView = sel_registerName("contentView");
	SEL setContentView = sel_registerName("setContentView:");
	SEL frame = sel_registerName("frame");
	SEL initWithFrame = sel_registerName("initWithFrame:");
	SEL setAutohidesScrollers = sel_registerName("setAutohidesScrollers:");
	SEL setHasHorizontalScroller = sel_registerName("setHasHorizontalScroller:");
	SEL setHasVerticalScroller = sel_registerName("setHasVerticalScroller:");
	SEL setHorizontalLineScroll = sel_registerName("setHorizontalLineScroll:");
	SEL setVerticalLineScroll = sel_registerName("setVerticalLineScroll:");
};

const SSelectors& Sel()
{
	static const SSelectors s_Selectors;
	return s_Selectors;
}
} // namespace

CScrollablePane::CScrollablePane() : CMouseTarget(CWidget::GetMouseTarget()), CKeyboardTarget(CWidget::GetKeyboardTarget())
{
}

CScrollablePane::~CScrollablePane()
{
	// The content is reset before the base destructors run, and it is deleted only if SetContent
	// received it as owned.
	m_Content.Reset();
}

void CScrollablePane::SetHorizontalLineScroll(int points)
{
	m_HorizontalLineScroll = points;
	// Kept so that CreateNative can apply it to a later scroll view; the current scroll view, if
	// any, changes now.
	msg<void>(OSXGUIUtils::CastToClass(GetView(), objc_getClass("NSScrollView")), Sel().setHorizontalLineScroll,
	          static_cast<double>(points));
}

void CScrollablePane::SetVerticalLineScroll(int points)
{
	m_VerticalLineScroll = points;
	msg<void>(OSXGUIUtils::CastToClass(GetView(), objc_getClass("NSScrollView")), Sel().setVerticalLineScroll,
	          static_cast<double>(points));
}

void CScrollablePane::ShowHorizontalScroller(bool show)
{
	msg<void>(OSXGUIUtils::CastToClass(GetView(), objc_getClass("NSScrollView")), Sel().setHasHorizontalScroller,
	          show ? YES : NO);
}

void CScrollablePane::ShowVerticalScroller(bool show)
{
	msg<void>(OSXGUIUtils::CastToClass(GetView(), objc_getClass("NSScrollView")), Sel().setHasVerticalScroller,
	          show ? YES : NO);
}

void CScrollablePane::SetContent(IWidget* content, bool owned)
{
	// The holder deletes an owned content it lets go of, and keeps the one it holds already.
	m_Content.Set(content, owned ? Core::TOwnership<IWidget>::kOwned : Core::TOwnership<IWidget>::kBorrowed);
	// Without a scroll view the content is only held; nil content clears the document view.
	if (id scroll = OSXGUIUtils::CastToClass(GetView(), objc_getClass("NSScrollView")))
		msg<void>(scroll, Sel().setDocumentView,
		          content != nullptr ? static_cast<id>(content->GetNativeHandle()) : static_cast<id>(nullptr));
}

bool CScrollablePane::CreateNative(IWidget* parent)
{
	id parentView = parent != nullptr ? static_cast<id>(parent->GetNativeHandle()) : nullptr;
	const bool created = CreateNativeView(parentView, objc_getClass("NSScrollView"), "CScrollablePane");
	id scroll = OSXGUIUtils::CastToClass(GetView(), objc_getClass("NSScrollView"));
	if (scroll == nullptr)
		return created;
	// Retained so the document view outlives the old clip view being replaced; it is then set into
	// the new clip and released.
	id document = CFRetain(msg<id>(scroll, Sel().documentView));
	id clip = msg<id>(scroll, Sel().contentView);
	if (const Class flipped = OSXGUIUtils::GetFlippedClass(object_getClass(clip)))
	{
		// The replacement starts with the old clip's frame; class_createInstance gives an owned
		// object, released once setContentView: has taken it.
		id replacement = msg<id>(class_createInstance(flipped, 0), Sel().initWithFrame, msg<NSRect>(clip, Sel().frame));
		msg<void>(scroll, Sel().setContentView, replacement);
		CFRelease(replacement);
	}
	msg<void>(scroll, Sel().setDocumentView, document);
	CFRelease(document);
	// Scrollers show only when they are needed, and the line-scroll amounts kept before creation
	// are applied here.
	msg<void>(scroll, Sel().setAutohidesScrollers, YES);
	msg<void>(scroll, Sel().setVerticalLineScroll, static_cast<double>(m_VerticalLineScroll));
	msg<void>(scroll, Sel().setHorizontalLineScroll, static_cast<double>(m_HorizontalLineScroll));
	return created;
}

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
