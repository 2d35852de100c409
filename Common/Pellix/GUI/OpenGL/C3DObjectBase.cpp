/*
 * A 3-D scene node that owns its children and draws itself, then its visible children, under its
 * offset. Each child's changed event calls NotifyChanged through m_RefreshCommand, so a child's
 * changes rise to the root.
 */
#include "Pellix/GUI/OpenGL/C3DObjectBase.h"

#include <GL/gl.h>

namespace Pellix
{
namespace GUI
{
namespace OpenGL
{

C3DObjectBase::C3DObjectBase()
    : m_RefreshCommand(this, &C3DObjectBase::NotifyChanged), m_Opacity(1.0f),
      m_Visible(true), m_Offset{0.0f, 0.0f, 0.0f}
{
}

C3DObjectBase::~C3DObjectBase()
{
	// Each listener is removed before its child is deleted, so the child cannot call back into
	// this object.
	for (std::unique_ptr<I3DObject>& child : m_Children)
	{
		child->GetChangedEvent().RemoveListener(&m_RefreshCommand);
		child.reset();
	}
}

void C3DObjectBase::SetVisible(bool visible)
{
	if (visible == m_Visible)
		return;
	m_Visible = visible;
	// Notified directly, because NotifyChanged would stay silent when the object is being hidden.
	m_ChangedEvent.Notify();
}

void C3DObjectBase::SetOpacity(float opacity)
{
	if (!IsChange(opacity, m_Opacity))
		return;
	m_Opacity = opacity;
	NotifyChanged();
}

void C3DObjectBase::SetOffset(const float& x, const float& y, const float& z)
{
	m_Offset[0] = x;
	m_Offset[1] = y;
	m_Offset[2] = z;
	NotifyChanged();
	m_ChangedEvent.Notify();
}

void C3DObjectBase::Draw()
{
	// Push and pop keep the offset local: children add theirs to it, and later siblings start from
	// the same matrix.
	glPushMatrix();
	glTranslatef(m_Offset[0], m_Offset[1], m_Offset[2]);
	DrawContent();
	for (const std::unique_ptr<I3DObject>& child : m_Children)
		if (child->IsVisible())
			child->Draw();
	glPopMatrix();
}

void C3DObjectBase::AddChild(I3DObject* child)
{
	// Null and self are refused; an accepted child is owned by this object and deleted with it.
	if (child == nullptr || child == static_cast<I3DObject*>(this))
		return;
	child->GetChangedEvent().AddListener(m_RefreshCommand);
	m_Children.emplace_back(child);
	m_ChangedEvent.Notify();
}

bool C3DObjectBase::RemoveChild(I3DObject* child)
{
	for (auto it = m_Children.begin(); it != m_Children.end(); ++it)
	{
		if (it->get() != child)
			continue;
		// Out of the list before it dies: its destruction finds this object without it.
		std::unique_ptr<I3DObject> removed = std::move(*it);
		m_Children.erase(it);
		removed->GetChangedEvent().RemoveListener(&m_RefreshCommand);
		removed.reset();
		m_ChangedEvent.Notify();
		return true;
	}
	return false;
}

void C3DObjectBase::NotifyChanged()
{
	// Changes inside a hidden object are not passed on.
	if (m_Visible)
		m_ChangedEvent.Notify();
}

} // namespace OpenGL
} // namespace GUI
} // namespace Pellix
