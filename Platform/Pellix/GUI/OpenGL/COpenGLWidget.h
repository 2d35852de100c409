// The OpenGL widget with a view the user turns: a translation, three rotation angles and a scale per
// axis (COpenGLViewTransform), changed with the mouse (left drag rotates, Control-drag or a drag with
// both buttons pans, the wheel moves along z, a right click resets) and published through one change
// event per translation and rotation component and one edit gesture. Without a scene of its own it
// draws a pyramid and a cube.
#pragma once

#include "Pellix/GUI/OpenGL/COpenGLViewTransform.h"
#include "Platform/Pellix/GUI/OpenGL/COpenGLWidgetBase.h"

namespace Pellix
{
namespace GUI
{
namespace OpenGL
{

class COpenGLWidget : public COpenGLWidgetBase
{
public:
	COpenGLWidget();
	COpenGLWidget(const COpenGLWidget&) = delete;
	COpenGLWidget& operator=(const COpenGLWidget&) = delete;

	// The view itself, for whoever publishes it (the skin engine's 3-D properties).
	COpenGLViewTransform& GetViewTransform() { return m_Transform; }

	// Setters compare by exact float equality and redraw on a change; position and rotation setters
	// then fire their axis's event. Angles are in degrees.
	void SetScaleX(float scale) { m_Transform.SetScaleX(scale); }
	void SetScaleY(float scale) { m_Transform.SetScaleY(scale); }
	void SetScaleZ(float scale) { m_Transform.SetScaleZ(scale); }
	float GetScaleX() const { return m_Transform.GetScaleX(); }
	float GetScaleY() const { return m_Transform.GetScaleY(); }
	float GetScaleZ() const { return m_Transform.GetScaleZ(); }

	void SetPositionX(float position) { m_Transform.SetPositionX(position); }
	void SetPositionY(float position) { m_Transform.SetPositionY(position); }
	void SetPositionZ(float position) { m_Transform.SetPositionZ(position); }
	float GetPositionX() const { return m_Transform.GetPositionX(); }
	float GetPositionY() const { return m_Transform.GetPositionY(); }
	float GetPositionZ() const { return m_Transform.GetPositionZ(); }
	Core::IEventProvider& GetPositionXChangedEvent() { return m_Transform.GetPositionXChangedEvent(); }
	Core::IEventProvider& GetPositionYChangedEvent() { return m_Transform.GetPositionYChangedEvent(); }
	Core::IEventProvider& GetPositionZChangedEvent() { return m_Transform.GetPositionZChangedEvent(); }

	void SetRotationX(float degrees) { m_Transform.SetRotationX(degrees); }
	void SetRotationY(float degrees) { m_Transform.SetRotationY(degrees); }
	void SetRotationZ(float degrees) { m_Transform.SetRotationZ(degrees); }
	float GetRotationX() const { return m_Transform.GetRotationX(); }
	float GetRotationY() const { return m_Transform.GetRotationY(); }
	float GetRotationZ() const { return m_Transform.GetRotationZ(); }
	Core::IEventProvider& GetRotationXChangedEvent() { return m_Transform.GetRotationXChangedEvent(); }
	Core::IEventProvider& GetRotationYChangedEvent() { return m_Transform.GetRotationYChangedEvent(); }
	Core::IEventProvider& GetRotationZChangedEvent() { return m_Transform.GetRotationZChangedEvent(); }

	// Stored only: no redraw, no event.
	void SetDefaultPositionX(float position) { m_Transform.SetDefaultPositionX(position); }
	void SetDefaultPositionY(float position) { m_Transform.SetDefaultPositionY(position); }
	void SetDefaultPositionZ(float position) { m_Transform.SetDefaultPositionZ(position); }
	void SetDefaultRotationX(float degrees) { m_Transform.SetDefaultRotationX(degrees); }
	void SetDefaultRotationY(float degrees) { m_Transform.SetDefaultRotationY(degrees); }
	void SetDefaultRotationZ(float degrees) { m_Transform.SetDefaultRotationZ(degrees); }

	Core::ICapture& GetViewCapture() { return m_Transform.GetViewCapture(); }
	// Defaults back, a redraw, then all six change events whether or not anything changed.
	void ResetView() { m_Transform.ResetView(); }

	// Viewport and perspective for the widget's size, and the drawing state; context current.
	void InitializeGL() override;
	// One frame: the view's transform around DrawScene; context current.
	void Paint() override;
	// The scene, inside the view's transform.
	virtual void DrawScene();

	// The view's mouse rules in front of the widget's own default handling.
	IMouseTarget* GetMouseTarget() override { return &m_MouseTarget; }

private:
	// What the transform needs of the widget: its size, its context and its redraw.
	class CViewHooks : public IOpenGLView
	{
	public:
		explicit CViewHooks(COpenGLWidget& widget) : m_Widget(&widget) {}
		Core::C2DPoint GetViewSize() const override { return m_Widget->GetSize(); }
		bool MakeCurrentContext() override;
		void ClearCurrentContext() override { COpenGLWidgetBase::ClearCurrentContext(); }
		void Redraw() override { m_Widget->Invalidate(); }
		void DrawScene() override { m_Widget->DrawScene(); }

	private:
		COpenGLWidget* m_Widget;
	};

	CViewHooks m_Hooks;
	COpenGLViewTransform m_Transform;
	COpenGLViewTransform::CMouseTarget m_MouseTarget;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Pellix
