// The 3-D properties a skin element publishes as model parameters: the visibility and opacity of any
// 3-D object, the settings of the XYZ curves and the colour surface, the view of a 3-D viewer
// (scale, rotation and translation per axis) and the OpenGL texts of its view. Each returns the model's
// answer, or true when nothing was to be published (PropertyPublisher.h).
//
// Inline, so that the skin engine links OpenGL only where a 3-D element is actually built.
#pragma once

#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DColorSurface.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DXYZCurves.h"
#include "Pellix/GUI/OpenGL/COpenGLViewTransform.h"
#include "Pellix/GUI/OpenGL/I3DObject.h"
#include "Pellix/SkinEngine/PropertyPublisher.h"

namespace Pellix
{
namespace SkinEngine
{

// id.opacity (0 to 1) and id.visible ("false;true") of a 3-D object.
inline bool Publish3DOpacity(const SPublication& where, GUI::OpenGL::I3DObject& object)
{
	return PublishProperty<TPropertyWrapper<GUI::OpenGL::I3DObject, float, float>>(
	    where, "opacity", SPublishedParam::Real(0.0f, 1.0f), &object, &GUI::OpenGL::I3DObject::GetOpacity,
	    &GUI::OpenGL::I3DObject::SetOpacity, nullptr, nullptr, nullptr, nullptr, nullptr);
}

inline bool Publish3DVisible(const SPublication& where, GUI::OpenGL::I3DObject& object)
{
	return PublishProperty<TPropertyWrapper<GUI::OpenGL::I3DObject, bool, bool>>(
	    where, "visible", SPublishedParam::Boolean().Labels("false;true"), &object,
	    &GUI::OpenGL::I3DObject::IsVisible, &GUI::OpenGL::I3DObject::SetVisible, nullptr, nullptr, nullptr,
	    nullptr, nullptr);
}

// id.positions_count of the XYZ curves: its points, 0 to the largest int.
inline bool Publish3DPositionsCount(const SPublication& where, DataModel::GUIWidgets::C3DXYZCurves& curves)
{
	typedef DataModel::GUIWidgets::C3DXYZCurves C3DXYZCurves;
	return PublishProperty<TPropertyWrapper<C3DXYZCurves, int, int>>(
	    where, "positions_count", SPublishedParam::Integer(0.0f, 2147483648.0f), &curves,
	    &C3DXYZCurves::GetPositionsCount, &C3DXYZCurves::SetPositionsCount, nullptr, nullptr, nullptr,
	    nullptr, nullptr);
}

// id.draw_style of the colour surface, "wireframe;solid" for 1 and 2.
inline bool Publish3DDrawStyle(const SPublication& where, DataModel::GUIWidgets::C3DColorSurface& surface)
{
	typedef DataModel::GUIWidgets::C3DColorSurface C3DColorSurface;
	return PublishProperty<TPropertyWrapper<C3DColorSurface, int, int>>(
	    where, "draw_style", SPublishedParam::Integer(1.0f, 2.0f).Labels("wireframe;solid", 1), &surface,
	    &C3DColorSurface::GetDrawStyle, &C3DColorSurface::SetDrawStyle, nullptr, nullptr, nullptr, nullptr,
	    nullptr);
}

// The view of a 3-D viewer, per axis (0 x, 1 y, 2 z; any other axis publishes nothing and fails):
// id.x_ratio, id.y_ratio, id.z_ratio, the scale, 0 to 1;
// id.transform.rx, .ry, .rz, the rotation in degrees, -180 to 180;
// id.transform.tx, .ty (-10 to 10), .tz (-20 to 0), the translation.
// Rotation and translation follow the component's change event and the view's gesture, which the
// user's drags bracket; the wrappers start no gesture of the view themselves.
namespace View3D
{
typedef GUI::OpenGL::COpenGLViewTransform CTransform;
typedef TPropertyWrapper<CTransform, float, float> TWrapper;
typedef float (CTransform::*TGetter)() const;
typedef void (CTransform::*TSetter)(float);
typedef Core::IEventProvider& (CTransform::*TEvent)();

inline bool PublishAxis(const SPublication& where, CTransform& transform, const char* property,
                        const SPublishedParam& param, TGetter getter, TSetter setter, TEvent changed)
{
	Core::ICapture& gesture = transform.GetViewCapture();
	return PublishProperty<TWrapper>(where, property, param, &transform, getter, setter, nullptr, nullptr,
	                                 changed != nullptr ? &(transform.*changed)() : nullptr,
	                                 changed != nullptr ? &gesture.GetCaptureStartedEvent() : nullptr,
	                                 changed != nullptr ? &gesture.GetCaptureEndedEvent() : nullptr);
}
} // namespace View3D

inline bool PublishViewScale(const SPublication& where, GUI::OpenGL::COpenGLViewTransform& transform,
                             int axis)
{
	using namespace View3D;
	static const char* const kNames[3] = {"x_ratio", "y_ratio", "z_ratio"};
	static const TGetter kGetters[3] = {&CTransform::GetScaleX, &CTransform::GetScaleY,
	                                    &CTransform::GetScaleZ};
	static const TSetter kSetters[3] = {&CTransform::SetScaleX, &CTransform::SetScaleY,
	                                    &CTransform::SetScaleZ};
	if (axis < 0 || axis > 2)
		return false;
	return PublishAxis(where, transform, kNames[axis], SPublishedParam::Real(0.0f, 1.0f), kGetters[axis],
	                   kSetters[axis], nullptr);
}

inline bool PublishViewRotation(const SPublication& where, GUI::OpenGL::COpenGLViewTransform& transform,
                                int axis)
{
	using namespace View3D;
	static const char* const kNames[3] = {"transform.rx", "transform.ry", "transform.rz"};
	static const TGetter kGetters[3] = {&CTransform::GetRotationX, &CTransform::GetRotationY,
	                                    &CTransform::GetRotationZ};
	static const TSetter kSetters[3] = {&CTransform::SetRotationX, &CTransform::SetRotationY,
	                                    &CTransform::SetRotationZ};
	static const TEvent kEvents[3] = {&CTransform::GetRotationXChangedEvent,
	                                  &CTransform::GetRotationYChangedEvent,
	                                  &CTransform::GetRotationZChangedEvent};
	if (axis < 0 || axis > 2)
		return false;
	return PublishAxis(where, transform, kNames[axis], SPublishedParam::Real(-180.0f, 180.0f), kGetters[axis],
	                   kSetters[axis], kEvents[axis]);
}

inline bool PublishViewPosition(const SPublication& where, GUI::OpenGL::COpenGLViewTransform& transform,
                                int axis)
{
	using namespace View3D;
	static const char* const kNames[3] = {"transform.tx", "transform.ty", "transform.tz"};
	static const TGetter kGetters[3] = {&CTransform::GetPositionX, &CTransform::GetPositionY,
	                                    &CTransform::GetPositionZ};
	static const TSetter kSetters[3] = {&CTransform::SetPositionX, &CTransform::SetPositionY,
	                                    &CTransform::SetPositionZ};
	static const TEvent kEvents[3] = {&CTransform::GetPositionXChangedEvent,
	                                  &CTransform::GetPositionYChangedEvent,
	                                  &CTransform::GetPositionZChangedEvent};
	static const float kMinimums[3] = {-10.0f, -10.0f, -20.0f};
	static const float kMaximums[3] = {10.0f, 10.0f, 0.0f};
	if (axis < 0 || axis > 2)
		return false;
	return PublishAxis(where, transform, kNames[axis],
	                   SPublishedParam::Real(kMinimums[axis], kMaximums[axis]), kGetters[axis],
	                   kSetters[axis], kEvents[axis]);
}

// id.vendor, id.renderer, id.version of a 3-D viewer: the texts its view read from OpenGL when its
// context was created, as read-only strings named after their ids. Viewer is any class with
// const char* GetGLVendor() const, GetGLRenderer() const and GetGLVersion() const.
template <class Viewer> bool PublishGLVendor(const SPublication& where, Viewer& viewer)
{
	return PublishTextProperty(where, "vendor", viewer, [](Viewer& v) { return v.GetGLVendor(); });
}

template <class Viewer> bool PublishGLRenderer(const SPublication& where, Viewer& viewer)
{
	return PublishTextProperty(where, "renderer", viewer, [](Viewer& v) { return v.GetGLRenderer(); });
}

template <class Viewer> bool PublishGLVersion(const SPublication& where, Viewer& viewer)
{
	return PublishTextProperty(where, "version", viewer, [](Viewer& v) { return v.GetGLVersion(); });
}

} // namespace SkinEngine
} // namespace Pellix
