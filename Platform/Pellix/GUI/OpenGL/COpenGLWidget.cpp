#include "Platform/Pellix/GUI/OpenGL/COpenGLWidget.h"

namespace Pellix
{
namespace GUI
{
namespace OpenGL
{

bool COpenGLWidget::CViewHooks::MakeCurrentContext()
{
	// A context that could not be made current leaves none current: no GL call may follow.
	if (m_Widget->COpenGLWidgetBase::MakeCurrentContext())
		return true;
	COpenGLWidgetBase::ClearCurrentContext();
	return false;
}

// The mouse target wraps the widget's own default target, so that whatever the view does not handle
// goes on to the widget's ordinary handling.
COpenGLWidget::COpenGLWidget()
    : m_Hooks(*this), m_Transform(m_Hooks), m_MouseTarget(m_Transform, COpenGLWidgetBase::GetMouseTarget())
{
}

void COpenGLWidget::InitializeGL()
{
	m_Transform.InitializeGL();
}

void COpenGLWidget::Paint()
{
	m_Transform.Paint();
}

void COpenGLWidget::DrawScene()
{
	COpenGLViewTransform::DrawDemonstrationScene();
}

} // namespace OpenGL
} // namespace GUI
} // namespace Pellix
