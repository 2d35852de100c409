/*
 * Turns mouse gestures into the view transform of an OpenGL widget and applies that transform on
 * each frame. The mouse target turns left drags, right clicks and wheel turns into calls on its
 * transform, each one bracketed by the view capture. The transform stores translations and radian
 * angles through ChangeComponent or Rotate, asks the view to redraw, and then fires the events for
 * each axis. Paint later builds the model-view matrix from those same stored values. Drag and
 * Rotate make the view's context current themselves, because they run from mouse events and not
 * from a paint.
 */
#include "Pellix/GUI/OpenGL/COpenGLViewTransform.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace Pellix
{
namespace GUI
{
namespace OpenGL
{

namespace
{

// Exact comparison; a NaN is never a change.
bool IsChange(float value, float stored)
{
	return value < stored || value > stored;
}

// Below this length an arcball point or a rotation axis counts as zero.
constexpr double kMinLength = 4.37114e-05;

// Used as the model-view in gluProject and gluUnProject, so the view's own translation and
// rotation are left out and only the projection and viewport map the points.
const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

COpenGLViewTransform::CMouseTarget::CMouseTarget(COpenGLViewTransform& transform, IMouseTarget* inner)
    : GUI::CMouseTarget(inner), m_Dragging(false), m_Transform(&transform)
{
}

void COpenGLViewTransform::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
	// The gesture opens here and stays open through every drag step until the left button is
	// released.
	m_Transform->m_ViewCapture.StartCapture();
	m_LastPoint = event.GetPosition();
	m_Dragging = true;
}

void COpenGLViewTransform::CMouseTarget::OnLeftButtonUp(const IMouseEvent&)
{
	m_Dragging = false;
	m_Transform->m_ViewCapture.StopCapture();
}

void COpenGLViewTransform::CMouseTarget::OnRightButtonDown(const IMouseEvent&)
{
	// Starting and stopping the capture around the reset makes the reset a single gesture for
	// anyone listening to the capture.
	m_Transform->m_ViewCapture.StartCapture();
	m_Transform->ResetView();
	m_Transform->m_ViewCapture.StopCapture();
}

void COpenGLViewTransform::CMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
	// A drag reported without a left press first, such as a right-button drag, is ignored, because
	// only OnLeftButtonDown sets the flag.
	if (!m_Dragging)
		return;
	const Core::C2DPoint current = event.GetPosition();
	// Control, or buttons 0 and 1 held together, pans; any other left drag rotates.
	const bool pan =
	    event.IsModifierDown(kModifierControl) || (event.IsButtonDown(0) && event.IsButtonDown(1));
	m_Transform->Drag(m_LastPoint, current, pan);
	// Each step starts from the previous event's point, so the rotation or pan builds up step by
	// step rather than being measured from the press point.
	m_LastPoint = current;
}

void COpenGLViewTransform::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
	m_Transform->Wheel(event.GetDelta(), event.IsModifierDown(kModifierShift));
}

COpenGLViewTransform::COpenGLViewTransform(IOpenGLView& view)
    : m_View(&view), m_Position{0.0f, 0.0f, 0.0f}, m_DefaultPosition{0.0f, 0.0f, 0.0f},
      m_Scale{1.0f, 1.0f, 1.0f}, m_Rotation{0.0f, 0.0f, 0.0f}, m_DefaultRotation{0.0f, 0.0f, 0.0f}
{
}

float COpenGLViewTransform::ToRadians(float degrees)
{
	return static_cast<float>(static_cast<double>(degrees) * 0.017453292519943295);
}

float COpenGLViewTransform::ToDegrees(float radians)
{
	return static_cast<float>(static_cast<double>(180.0f * radians) * 0.3183098861837907);
}

void COpenGLViewTransform::SetDefault(float& stored, float value)
{
	if (std::isfinite(value))
		stored = value;
}

void COpenGLViewTransform::ChangeComponent(float& stored, float value, Core::CEventProvider* event)
{
	if (!IsChange(value, stored))
		return;
	// The value is stored before the redraw and the event, so both of them see the new value.
	stored = value;
	m_View->Redraw();
	if (event != nullptr)
		event->Notify();
}

void COpenGLViewTransform::SetScaleX(float scale)
{
	ChangeComponent(m_Scale[0], scale, nullptr);
}

void COpenGLViewTransform::SetScaleY(float scale)
{
	ChangeComponent(m_Scale[1], scale, nullptr);
}

void COpenGLViewTransform::SetScaleZ(float scale)
{
	ChangeComponent(m_Scale[2], scale, nullptr);
}

void COpenGLViewTransform::SetPositionX(float position)
{
	ChangeComponent(m_Position[0], position, &m_PositionChangedEvents[0]);
}

void COpenGLViewTransform::SetPositionY(float position)
{
	ChangeComponent(m_Position[1], position, &m_PositionChangedEvents[1]);
}

void COpenGLViewTransform::SetPositionZ(float position)
{
	ChangeComponent(m_Position[2], position, &m_PositionChangedEvents[2]);
}

void COpenGLViewTransform::SetRotationX(float degrees)
{
	ChangeComponent(m_Rotation[0], ToRadians(degrees), &m_RotationChangedEvents[0]);
}

void COpenGLViewTransform::SetRotationY(float degrees)
{
	ChangeComponent(m_Rotation[1], ToRadians(degrees), &m_RotationChangedEvents[1]);
}

void COpenGLViewTransform::SetRotationZ(float degrees)
{
	ChangeComponent(m_Rotation[2], ToRadians(degrees), &m_RotationChangedEvents[2]);
}

void COpenGLViewTransform::ResetView()
{
	for (int i = 0; i < 3; ++i)
	{
		m_Rotation[i] = m_DefaultRotation[i];
		m_Position[i] = m_DefaultPosition[i];
	}
	// One redraw covers all six components, where the setters would redraw once per component.
	m_View->Redraw();
	for (Core::CEventProvider& event : m_PositionChangedEvents)
		event.Notify();
	for (Core::CEventProvider& event : m_RotationChangedEvents)
		event.Notify();
}

void COpenGLViewTransform::InitializeGL()
{
	const Core::C2DPoint size = m_View->GetViewSize();
	glViewport(0, 0, size.x, size.y);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	// Using width over height as the aspect keeps the 45-degree vertical field of view
	// undistorted; anything outside depths 0.1 to 100 is clipped.
	const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
	gluPerspective(45.0, aspect, 0.1f, 100.0);
	glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	glClearDepth(1.0);
	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_LEQUAL);
	glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
	// Blending with the source alpha mixes partly transparent colours with what is already drawn.
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glShadeModel(GL_SMOOTH);
	glEnable(GL_LINE_SMOOTH);
	glEnable(GL_POINT_SMOOTH);
	glEnable(GL_POLYGON_SMOOTH);
	glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
	glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
	glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
	glEnable(GL_MULTISAMPLE);
}

void COpenGLViewTransform::Paint()
{
	// Depth is cleared together with colour each frame, since the previous frame's depths would
	// otherwise hide the new one.
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	glMatrixMode(GL_MODELVIEW);
	// The push and the matching pop restore the model-view that the caller had before Paint once
	// the scene is drawn.
	glPushMatrix();
	glLoadIdentity();
	// OpenGL applies these to each vertex in reverse order: the scale first, then the rotation,
	// then the translation.
	glTranslatef(m_Position[0], m_Position[1], m_Position[2]);
	float m[16];
	BuildRotationMatrix(m_Rotation[0], m_Rotation[1], m_Rotation[2], m);
	glMultMatrixf(m);
	glScalef(m_Scale[0], m_Scale[1], m_Scale[2]);
	m_View->DrawScene();
	glPopMatrix();
}

void COpenGLViewTransform::Wheel(int delta, bool fine)
{
	m_ViewCapture.StartCapture();
	// Example: z = −1, delta = 2 and the coarse step 0.3 give −1.6; the same turn with Shift gives
	// −1.06.
	const float step = fine ? 0.03f : 0.3f;
	float z = m_Position[2] - static_cast<float>(delta) * step;
	// The comparison is negated so that a NaN result also lands on −10; z is held between −10 and
	// 0.
	if (!(z > -10.0f))
		z = -10.0f;
	if (z >= 0.0f)
		z = 0.0f;
	ChangeComponent(m_Position[2], z, &m_PositionChangedEvents[2]);
	m_ViewCapture.StopCapture();
}

void COpenGLViewTransform::Drag(const Core::C2DPoint& from, const Core::C2DPoint& to, bool pan)
{
	const Core::C2DPoint size = m_View->GetViewSize();
	// MapToSphere divides by size − 1, so a view of one pixel or less in either direction is not
	// dragged at all.
	if (size.x <= 1 || size.y <= 1)
		return;
	// Without a context the viewport and the projection would be read from nothing: no change at all.
	if (!m_View->MakeCurrentContext())
		return;
	int viewport[4] = {0, 0, 0, 0};
	double projection[16] = {};
	glGetIntegerv(GL_VIEWPORT, viewport);
	glGetDoublev(GL_PROJECTION_MATRIX, projection);
	// The context is released before the pan or rotation; Rotate makes it current again for its
	// own matrix work.
	m_View->ClearCurrentContext();

	if (pan)
	{
		// Both points are unprojected onto the plane that the view's origin lies in, so the origin
		// follows the pointer on that plane.
		const VMath::Vector3<float> a = UnprojectToViewPlane(from, viewport, projection, m_Position[2]);
		const VMath::Vector3<float> b = UnprojectToViewPlane(to, viewport, projection, m_Position[2]);
		ChangeComponent(m_Position[0], m_Position[0] + (b.x - a.x), &m_PositionChangedEvents[0]);
		// The y difference is reversed because widget y grows downwards, while gluUnProject takes
		// window y as growing upwards.
		ChangeComponent(m_Position[1], m_Position[1] + (a.y - b.y), &m_PositionChangedEvents[1]);
		return;
	}
	Rotate(from, to, size, viewport, projection);
}

void COpenGLViewTransform::Rotate(const Core::C2DPoint& from, const Core::C2DPoint& to,
                                  const Core::C2DPoint& size, const int viewport[4],
                                  const double projection[16])
{
	// The arcball is centred on the view's origin as projected into the widget.
	double wx = 0.0, wy = 0.0, wz = 0.0;
	gluProject(m_Position[0], m_Position[1], m_Position[2], kIdentity, projection, viewport, &wx, &wy, &wz);
	// Subtracting from the height turns gluProject's bottom-up window y into the widget's top-down
	// y.
	const VMath::Vector3<float> centre(
	    static_cast<float>(wx), static_cast<float>(static_cast<double>(static_cast<float>(size.y)) - wy),
	    0.0f);
	const VMath::Vector3<float> s1 = MapToSphere(from, centre, size);
	const VMath::Vector3<float> s2 = MapToSphere(to, centre, size);

	// The clamp keeps acos defined when rounding pushes the dot product of two unit vectors past
	// ±1; a NaN lands on 1, which gives an angle of 0.
	float d = VMath::Dot(s1, s2);
	if (!(d < 1.0f))
		d = 1.0f;
	if (d <= -1.0f)
		d = -1.0f;
	const float angle = static_cast<float>(static_cast<double>(std::acos(d) * 180.0f) * 0.3183098861837907);
	// The axis is perpendicular to both sphere points; nearly equal points give a near-zero axis,
	// and that step is dropped with no redraw and no event.
	const VMath::Vector3<float> axis = VMath::Cross(s1, s2);
	const float length = std::sqrt(VMath::Dot(axis, axis));
	if (!(static_cast<double>(length) > kMinLength))
		return;

	if (!m_View->MakeCurrentContext())
		return;
	float m[16];
	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	// The drag's rotation is loaded first and the stored rotation is multiplied after it, so the
	// drag turns the already rotated view about an axis in view coordinates, not the model's own.
	glLoadIdentity();
	glRotatef(angle, axis.x / length, axis.y / length, axis.z / length);
	BuildRotationMatrix(m_Rotation[0], m_Rotation[1], m_Rotation[2], m);
	glMultMatrixf(m);
	glGetFloatv(GL_MODELVIEW_MATRIX, m);
	// The composed matrix is broken back down into the three stored angles, so Paint and the
	// getters see the combined rotation.
	MatrixToAngles(m, m_Rotation[0], m_Rotation[1], m_Rotation[2]);
	glPopMatrix();
	m_View->ClearCurrentContext();
	m_View->Redraw();
	// All three rotation events fire, because one drag step can change every angle at once.
	for (Core::CEventProvider& event : m_RotationChangedEvents)
		event.Notify();
}

void COpenGLViewTransform::BuildRotationMatrix(float x, float y, float z, float m[16])
{
	const float cx = std::cos(x), sx = std::sin(x);
	const float cy = std::cos(y), sy = std::sin(y);
	const float cz = std::cos(z), sz = std::sin(z);
	// Rz·Ry first, then times Rx.
	m[0] = cz * cy;
	m[1] = -sz * cx + cz * sy * sx;
	m[2] = sz * sx + cz * sy * cx;
	m[3] = 0.0f;
	m[4] = sz * cy;
	m[5] = cz * cx + sz * sy * sx;
	m[6] = -cz * sx + sz * sy * cx;
	m[7] = 0.0f;
	m[8] = -sy;
	m[9] = cy * sx;
	m[10] = cy * cx;
	m[11] = 0.0f;
	m[12] = 0.0f;
	m[13] = 0.0f;
	m[14] = 0.0f;
	m[15] = 1.0f;
}

bool COpenGLViewTransform::MatrixToAngles(const float m[16], float& x, float& y, float& z)
{
	for (int i : {0, 1, 4, 5, 8, 9, 10})
		if (!std::isfinite(m[i]))
			return false;
	// Rounding can push m[8] just past ±1, where asin has no value: it is then exactly ±1.
	const float m8 = m[8] > 1.0f ? 1.0f : (m[8] < -1.0f ? -1.0f : m[8]);
	if (m8 == 1.0f || m8 == -1.0f)
	{
		// A quarter turn about y: the x and z rotations act about one axis, so x takes up both.
		z = 0.0f;
		y = static_cast<float>(-m8 * 1.5707963267948966);
		x = static_cast<float>(std::atan2(static_cast<double>(-m8 * m[1]), static_cast<double>(m[5])));
		return true;
	}
	// Example: x = 0.5 with y = z = 0 gives m[8] = 0, m[9] = sin 0.5 and m[10] = cos 0.5, so y = 0
	// and x = atan2(sin 0.5, cos 0.5) = 0.5.
	y = -std::asin(m8);
	const float k = std::cos(static_cast<double>(y)) >= 0.0 ? 1.0f : -1.0f;
	x = static_cast<float>(std::atan2(static_cast<double>(k * m[9]), static_cast<double>(k * m[10])));
	z = static_cast<float>(std::atan2(static_cast<double>(k * m[4]), static_cast<double>(k * m[0])));
	return true;
}

VMath::Vector3<float> COpenGLViewTransform::MapToSphere(const Core::C2DPoint& point,
                                                        const VMath::Vector3<float>& centre,
                                                        const Core::C2DPoint& size)
{
	// Screen y grows downwards, the sphere's upwards; the divisors are the last pixel's coordinates.
	const float x = (static_cast<float>(point.x) - centre.x) * 2.0f / static_cast<float>(size.x - 1);
	// Example: a 101 × 101 view centred at (50, 50) maps the point (100, 50) to x = 1, y = 0,
	// which is the rim point (1, 0, 0).
	const float y = (static_cast<float>(point.y) - centre.y) * -2.0f / static_cast<float>(size.y - 1);
	const float s = 1.0f - x * x - y * y;
	// A point outside the unit circle gets z = 0 and is normalized onto the rim; the centre itself
	// maps to (0, 0, 1).
	const float z = s > 0.0f ? std::sqrt(s) : 0.0f;
	const float length = std::sqrt(x * x + y * y + z * z);
	if (!(static_cast<double>(length) > kMinLength))
		return VMath::Vector3<float>();
	const float inverse = 1.0f / length;
	return VMath::Vector3<float>(x * inverse, y * inverse, z * inverse);
}

VMath::Vector3<float> COpenGLViewTransform::UnprojectToViewPlane(const Core::C2DPoint& point,
                                                                 const int viewport[4],
                                                                 const double projection[16], float planeZ)
{
	// A projection that cannot be inverted leaves both ends at the origin: the point stays (0, 0, z).
	double nearX = 0.0, nearY = 0.0, nearZ = 0.0;
	double farX = 0.0, farY = 0.0, farZ = 0.0;
	// Window depths 0 and 1 are the near and far planes, so these two points span the pointer's
	// ray through the frustum.
	gluUnProject(point.x, point.y, 0.0, kIdentity, projection, viewport, &nearX, &nearY, &nearZ);
	gluUnProject(point.x, point.y, 1.0, kIdentity, projection, viewport, &farX, &farY, &farZ);
	VMath::Vector3<float> result(0.0f, 0.0f, planeZ);
	if (nearZ != farZ)
	{
		// t is the fraction along that ray where z equals planeZ; for example, nearZ = −0.1, farZ
		// = −100 and planeZ = −5 give t = 4.9/99.9 ≈ 0.049.
		const float t = static_cast<float>((nearZ - planeZ) / (nearZ - farZ));
		result.x = static_cast<float>(nearX + (farX - nearX) * t);
		result.y = static_cast<float>(nearY + (farY - nearY) * t);
	}
	return result;
}

void COpenGLViewTransform::DrawDemonstrationScene()
{
	// These translations add to the caller's model-view: the pyramid sits 1.5 to the left, and the
	// later 3.0 puts the cube 1.5 to the right.
	glTranslatef(-1.5f, 0.0f, 0.0f);
	glBegin(GL_TRIANGLES);
	// The fifth corner repeats the first so that the last side face closes around the base.
	const float corners[5][3] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}};
	for (int i = 0; i < 4; ++i)
	{
		glColor3f(1.0f, 0.0f, 0.0f);
		glVertex3f(0.0f, 1.0f, 0.0f);
		// Colours alternate so that a base corner shared by two neighbouring faces gets the same
		// colour in both; for example, face 0 ends blue on corner 1 and face 1 starts blue there.
		const bool greenFirst = i % 2 == 0;
		glColor3f(0.0f, greenFirst ? 1.0f : 0.0f, greenFirst ? 0.0f : 1.0f);
		glVertex3fv(corners[i]);
		glColor3f(0.0f, greenFirst ? 0.0f : 1.0f, greenFirst ? 1.0f : 0.0f);
		glVertex3fv(corners[i + 1]);
	}
	glEnd();

	glTranslatef(3.0f, 0.0f, 0.0f);
	glColor3f(0.5f, 0.5f, 1.0f);
	glBegin(GL_QUADS);
	struct SFace
	{
		float color[3];
		float corners[4][3];
	};
	static const SFace faces[6] = {
	    {{0, 1, 0}, {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}},
	    {{1, 0.5f, 0}, {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}}},
	    {{1, 0, 0}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},
	    {{1, 1, 0}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
	    {{0, 0, 1}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},
	    {{1, 0, 1}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},
	};
	for (const SFace& face : faces)
	{
		glColor3fv(face.color);
		for (const float* corner : face.corners)
			glVertex3fv(corner);
	}
	glEnd();
}

} // namespace OpenGL
} // namespace GUI
} // namespace Pellix
