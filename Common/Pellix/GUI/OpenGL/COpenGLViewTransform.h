// The view of an OpenGL widget: a translation, three rotation angles and a scale per axis, changed by
// the user with the mouse (an arcball drag rotates, a drag with Control or with both buttons pans, the
// wheel moves along z, a right click resets) and published through one change event per translation
// and rotation component and one edit gesture. The widget owns one, gives it its size, its context
// and its redraw through IOpenGLView, and calls InitializeGL and Paint with its context current.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Core/CCapture.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/GUI/CMouseTarget.h"

#include "VMath/Vector3.h"

namespace Pellix
{
namespace GUI
{
namespace OpenGL
{

// What the view transform needs of the widget that shows it.
class IOpenGLView
{
public:
	virtual Core::C2DPoint GetViewSize() const = 0;
	// False when the widget has no context: nothing is current then and no GL call may follow.
	virtual bool MakeCurrentContext() = 0;
	virtual void ClearCurrentContext() = 0;
	virtual void Redraw() = 0;
	// Draws the scene inside the transform that Paint has set up.
	virtual void DrawScene() = 0;
	virtual ~IOpenGLView() = default;
};

class COpenGLViewTransform
{
public:
	// The mouse handling of the widget: left drag, right click and wheel change the view; every other
	// notification goes to the inner target (the widget's own default one).
	class CMouseTarget : public GUI::CMouseTarget
	{
	public:
		// Neither is owned.
		CMouseTarget(COpenGLViewTransform& transform, IMouseTarget* inner);

		void OnLeftButtonDown(const IMouseEvent& event) override;
		void OnLeftButtonUp(const IMouseEvent& event) override;
		void OnRightButtonDown(const IMouseEvent& event) override;
		void OnMouseDrag(const IMouseEvent& event) override;
		void OnMouseWheel(const IMouseWheelEvent& event) override;

		bool IsDragging() const { return m_Dragging; }

	private:
		bool m_Dragging;
		Core::C2DPoint m_LastPoint;
		COpenGLViewTransform* m_Transform;
	};

	// The view is not owned and must outlive the transform.
	explicit COpenGLViewTransform(IOpenGLView& view);
	COpenGLViewTransform(const COpenGLViewTransform&) = delete;
	COpenGLViewTransform& operator=(const COpenGLViewTransform&) = delete;

	// Setters compare by exact float equality: an equal value, or a NaN, changes nothing. Scale setters
	// redraw and fire nothing; position and rotation setters redraw, then fire their axis's event.
	void SetScaleX(float scale);
	void SetScaleY(float scale);
	void SetScaleZ(float scale);
	float GetScaleX() const { return m_Scale[0]; }
	float GetScaleY() const { return m_Scale[1]; }
	float GetScaleZ() const { return m_Scale[2]; }

	void SetPositionX(float position);
	void SetPositionY(float position);
	void SetPositionZ(float position);
	float GetPositionX() const { return m_Position[0]; }
	float GetPositionY() const { return m_Position[1]; }
	float GetPositionZ() const { return m_Position[2]; }
	Core::IEventProvider& GetPositionXChangedEvent() { return m_PositionChangedEvents[0]; }
	Core::IEventProvider& GetPositionYChangedEvent() { return m_PositionChangedEvents[1]; }
	Core::IEventProvider& GetPositionZChangedEvent() { return m_PositionChangedEvents[2]; }

	// Degrees outside, radians inside.
	void SetRotationX(float degrees);
	void SetRotationY(float degrees);
	void SetRotationZ(float degrees);
	float GetRotationX() const { return ToDegrees(m_Rotation[0]); }
	float GetRotationY() const { return ToDegrees(m_Rotation[1]); }
	float GetRotationZ() const { return ToDegrees(m_Rotation[2]); }
	Core::IEventProvider& GetRotationXChangedEvent() { return m_RotationChangedEvents[0]; }
	Core::IEventProvider& GetRotationYChangedEvent() { return m_RotationChangedEvents[1]; }
	Core::IEventProvider& GetRotationZChangedEvent() { return m_RotationChangedEvents[2]; }

	// Stored only: no redraw, no event. A value that is not finite is ignored: ResetView would store
	// it, and a NaN once stored is never replaced by the setters.
	void SetDefaultPositionX(float position) { SetDefault(m_DefaultPosition[0], position); }
	void SetDefaultPositionY(float position) { SetDefault(m_DefaultPosition[1], position); }
	void SetDefaultPositionZ(float position) { SetDefault(m_DefaultPosition[2], position); }
	void SetDefaultRotationX(float degrees) { SetDefault(m_DefaultRotation[0], ToRadians(degrees)); }
	void SetDefaultRotationY(float degrees) { SetDefault(m_DefaultRotation[1], ToRadians(degrees)); }
	void SetDefaultRotationZ(float degrees) { SetDefault(m_DefaultRotation[2], ToRadians(degrees)); }

	// Brackets each change the user makes with the mouse.
	Core::ICapture& GetViewCapture() { return m_ViewCapture; }

	// Restores the default rotation and position, redraws, then fires position x, y, z and rotation
	// x, y, z whether or not anything changed. The scale stays.
	void ResetView();

	// Viewport, perspective projection and drawing state for the view's size; context current.
	void InitializeGL();
	// One frame: clear, the transform, the view's scene; context current.
	void Paint();

	// Rz(z)·Ry(y)·Rx(x) written row by row into m (m[4·row + column]) with a zero translation; handed
	// to glMultMatrixf as it is, OpenGL applies Rx(−x)·Ry(−y)·Rz(−z).
	static void BuildRotationMatrix(float x, float y, float z, float m[16]);
	// The angles that BuildRotationMatrix turns back into the rotation of the model-view matrix m
	// (column by column, as glGetFloatv gives it). False, with the angles untouched, when m holds
	// a value that is not finite.
	static bool MatrixToAngles(const float m[16], float& x, float& y, float& z);
	// The point of the unit arcball under a widget point, for a centre in widget coordinates and a
	// view of at least 2 × 2 pixels.
	static VMath::Vector3<float> MapToSphere(const Core::C2DPoint& point, const VMath::Vector3<float>& centre,
	                                         const Core::C2DPoint& size);
	// The point of the plane z = planeZ under a widget pixel, for an identity model-view.
	static VMath::Vector3<float> UnprojectToViewPlane(const Core::C2DPoint& point, const int viewport[4],
	                                                  const double projection[16], float planeZ);
	// The fixed scene of a widget that draws nothing of its own: a pyramid and a cube.
	static void DrawDemonstrationScene();

	// (float)(degrees × π/180), computed in double; the inverse rounds 180·radians to single first.
	static float ToRadians(float degrees);
	static float ToDegrees(float radians);

private:
	// The mouse rules, for the mouse target. The view capture is not nested: a wheel turn during a
	// drag ends the drag's gesture.
	void Wheel(int delta, bool fine);
	// From the previous point of the drag to the current one; panning or rotating.
	void Drag(const Core::C2DPoint& from, const Core::C2DPoint& to, bool pan);
	static void SetDefault(float& stored, float value);
	// Stores a real change, redraws and fires the event.
	void ChangeComponent(float& stored, float value, Core::CEventProvider* event);
	void Rotate(const Core::C2DPoint& from, const Core::C2DPoint& to, const Core::C2DPoint& size,
	            const int viewport[4], const double projection[16]);

	IOpenGLView* m_View;
	float m_Position[3];
	float m_DefaultPosition[3];
	float m_Scale[3];
	float m_Rotation[3];
	float m_DefaultRotation[3];
	Core::CEventProvider m_PositionChangedEvents[3];
	Core::CEventProvider m_RotationChangedEvents[3];
	Core::CCapture m_ViewCapture;
};

} // namespace OpenGL
} // namespace GUI
} // namespace Pellix
