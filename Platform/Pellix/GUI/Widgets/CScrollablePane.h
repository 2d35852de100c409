// A native scroll view that shows one content widget, with scroll bars that appear only when the
// content is larger than the visible area. Its clip view is flipped, so the content is laid out from
// the top-left corner like every other view of the framework. The settings panes derive from it and
// may refine its mouse and keyboard targets, which forward to the widget's own.
#pragma once

#include "Pellix/Core/TOwnership.h"
#include "Pellix/GUI/CKeyboardTarget.h"
#include "Pellix/GUI/CMouseTarget.h"
#include "Platform/Pellix/GUI/CWidget.h"

namespace Pellix
{
namespace GUI
{
namespace Widgets
{

class CScrollablePane : public CWidget, public CMouseTarget, public CKeyboardTarget
{
public:
	CScrollablePane();
	// Deletes the content when owned.
	~CScrollablePane() override;
	CScrollablePane(const CScrollablePane&) = delete;
	CScrollablePane& operator=(const CScrollablePane&) = delete;

	// Points per line step; kept, and applied at creation when set before.
	void SetHorizontalLineScroll(int points);
	void SetVerticalLineScroll(int points);
	// Not kept: only a created pane takes them.
	void ShowHorizontalScroller(bool show);
	void ShowVerticalScroller(bool show);
	// The content is usually created inside the pane first. An owned content that is replaced is
	// deleted; the content already held only changes its owner flag. Null detaches the shown content.
	void SetContent(IWidget* content, bool owned);
	IWidget* GetContent() const { return m_Content.Get(); }

	bool CreateNative(IWidget* parent) override;

private:
	int m_HorizontalLineScroll = 1;
	int m_VerticalLineScroll = 1;
	Core::TOwnership<IWidget> m_Content;
};

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
