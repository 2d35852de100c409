/*
 * The adapter listens to the root's enabled-changed event and to its painter's size-changed event,
 * passes its own size and enable changes on to the root, and hands hit tests, cursors and input to
 * the router. The destructor removes the same listeners and detaches the router before it releases
 * the root.
 */
#include "Platform/Pellix/GUI/CLightWidgetAdapter.h"

#include "Pellix/GUI/ICursor.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/Graphics/I2DGraphics.h"

namespace Pellix
{
namespace GUI
{

CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget* root, bool owned)
    : CWidgetEventsTarget(*CWidget::GetEventsTarget()),
      m_Root(root,
             owned ? Core::TOwnership<ILightWidget>::kOwned : Core::TOwnership<ILightWidget>::kBorrowed),
      m_Router(*this, root), m_SizeCommand(this, &CLightWidgetAdapter::OnRootSizeChanged),
      m_EnableCommand(this, &CLightWidgetAdapter::OnRootEnabledChanged)
{
	// This is set even when the root is null, because the early return comes after it.
	SetBufferingMode(2);
	// With no root, no listener is added and the adapter keeps its default size and enable state.
	if (root == nullptr)
		return;
	root->GetEnabledChangedEvent().AddListener(&m_EnableCommand);
	// A root without a painter gives no size to follow, so the adapter's size is left as it is.
	if (Graphics::I2DGraphics* painter = root->GetGraphics())
	{
		painter->GetSizeChangedEvent().AddListener(&m_SizeCommand);
		SetSize(painter->GetSize());
	}
	Enable(root->IsEnabled());
}

CLightWidgetAdapter::~CLightWidgetAdapter()
{
	if (ILightWidget* root = m_Root.Get())
	{
		root->GetEnabledChangedEvent().RemoveListener(&m_EnableCommand);
		if (Graphics::I2DGraphics* painter = root->GetGraphics())
			painter->GetSizeChangedEvent().RemoveListener(&m_SizeCommand);
	}
	// Before the tree goes: the router must name none of its widgets, and the tree must not reach
	// this host, while the view is torn down.
	m_Router.DetachRoot();
	// The root is deleted here only when the adapter was built as its owner.
	m_Root.Reset();
}

void CLightWidgetAdapter::SetMouseSensitive(bool sensitive)
{
	if (ILightWidget* root = m_Root.Get())
		root->SetMouseSensitive(sensitive);
	CWidget::SetMouseSensitive(sensitive);
}

void CLightWidgetAdapter::SetCursor(const ICursor* cursor)
{
	if (ILightWidget* root = m_Root.Get())
		root->SetCursor(cursor);
}

ICursor* CLightWidgetAdapter::GetCursor() const
{
	return m_Router.GetCursor();
}

bool CLightWidgetAdapter::CreateNative(IWidget* parent)
{
	return CreateInWidget(parent);
}

bool CLightWidgetAdapter::HitTest(const Core::C2DPoint& point) const
{
	return m_Router.HitTest(point);
}

Graphics::I2DGraphics* CLightWidgetAdapter::GetGraphics() const
{
	ILightWidget* root = m_Root.Get();
	return root != nullptr ? root->GetTreeGraphics() : nullptr;
}

void CLightWidgetAdapter::OnResignFirstResponder(Private::COSXNativeBoolReturnEvent& event)
{
	// The previous flag is restored rather than cleared, so a nested resign keeps the outer call's
	// guard in place.
	const bool resigning = m_Resigning;
	m_Resigning = true;
	CWidget::OnResignFirstResponder(event);
	m_Resigning = resigning;
}

void CLightWidgetAdapter::SetFocus(bool focus)
{
	// Only a focus loss is ignored during a resign; a focus gain always goes through.
	if (!focus && m_Resigning)
		return;
	CWidget::SetFocus(focus);
}

void CLightWidgetAdapter::OnSize(const ISizeEvent& event)
{
	if (ILightWidget* root = m_Root.Get())
	{
		if (Graphics::I2DGraphics* painter = root->GetGraphics())
			painter->SetSize(event.GetSize());
	}
	CWidgetEventsTarget::OnSize(event);
}

void CLightWidgetAdapter::OnEnable(const IEnableEvent& event)
{
	if (ILightWidget* root = m_Root.Get())
		root->Enable(event.IsEnabled());
	CWidgetEventsTarget::OnEnable(event);
}

void CLightWidgetAdapter::OnRootSizeChanged()
{
	// No null check is needed, because this command is registered only when a root exists.
	if (const Graphics::I2DGraphics* painter = m_Root->GetGraphics())
		SetSize(painter->GetSize());
}

void CLightWidgetAdapter::OnRootEnabledChanged()
{
	Enable(m_Root->IsEnabled());
}

} // namespace GUI
} // namespace Pellix
