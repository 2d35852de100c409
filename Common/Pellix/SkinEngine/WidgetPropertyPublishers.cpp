/*
 * Publishes the state of widgets, controls and viewers as model parameters. Each is bound by a
 * property wrapper to the object's getter, an optional setter, optional capture start and stop
 * calls, and the events that report changes and the start and end of a gesture. Read-only
 * properties use TConstPropertyWrapper, which takes only a getter and events. Most properties go
 * through PublishProperty; PublishPushed builds its wrapper itself so that its default can come
 * from the widget's current state. The upper end of the zoom range is read from the element's
 * attributes under the publication's prefix.
 */
#include "Pellix/SkinEngine/WidgetPropertyPublishers.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/Controls/ICurveViewer.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/GUI/IWidgetBase.h"

#include <cmath>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

using DataModel::Controls::CBaseParamViewer;
using DataModel::Controls::CParamControl;
using DataModel::Controls::ICurveViewer;
using DataModel::Controls::IParamViewer;
using DataModel::Controls::IParamViewerConfig;
using DataModel::GUIWidgets::CPushableWidgetState;

namespace
{
// The upper end of the zoom range when max_zoom is absent, not finite or below 1.
const float kDefaultMaxZoom = 10.0f;
}

bool PublishMouseOver(const SPublication& where, GUI::IWidgetBase& widget)
{
	// Read-only: the parameter follows mouse_over through its change event but cannot set it, and
	// it defaults to 0.
	return PublishProperty<TConstPropertyWrapper<GUI::IWidgetBase, bool>>(
	    where, "mouse_over", SPublishedParam::Boolean().Default(0.0f), &widget,
	    &GUI::IWidgetBase::IsMouseOver, &widget.GetMouseOverChangedEvent(), nullptr, nullptr);
}

bool PublishFocus(const SPublication& where, GUI::IObject& widget)
{
	// Writable: the parameter sets focus through SetFocus and follows changes through the focus
	// event.
	return PublishProperty<TPropertyWrapper<GUI::IObject, bool, bool>>(
	    where, "focus", SPublishedParam::Boolean().Default(0.0f), &widget, &GUI::IObject::HasFocus,
	    &GUI::IObject::SetFocus, nullptr, nullptr, &widget.GetFocusChangedEvent(), nullptr, nullptr);
}

bool PublishOpacity(const SPublication& where, GUI::IObject& widget)
{
	return PublishProperty<TPropertyWrapper<GUI::IObject, float, float>>(
	    where, "opacity", SPublishedParam::Real(0.0f, 1.0f), &widget, &GUI::IObject::GetOpacity,
	    &GUI::IObject::SetOpacity, nullptr, nullptr, &widget.GetOpacityChangedEvent(), nullptr, nullptr);
}

bool PublishPushed(const SPublication& where, CPushableWidgetState& state)
{
	Core::CCharString id;
	int flags = 0;
	// A skin that names no pushed id publishes nothing, and that counts as success.
	if (!FindPublishedId(where, "pushed", id, flags))
		return true;
	typedef TPropertyWrapper<CPushableWidgetState, bool, bool> TWrapper;
	// The wrapper is moved into AddPublishedParam below.
	std::unique_ptr<TWrapper> wrapper(new TWrapper(&state, &CPushableWidgetState::IsPushed,
	                                               &CPushableWidgetState::SetPushed, nullptr, nullptr,
	                                               &state.GetValueChangedEvent(), nullptr, nullptr));
	// The default is the widget's look when published (1 for a widget at rest), not the flag: the
	// range 0 to 2 is made for it.
	return AddPublishedParam(*where.model, id.GetString(), flags,
	                         SPublishedParam::Boolean(2.0f).Named("Pushed").Labels("up;down").Default(
	                             static_cast<float>(state.GetValue())),
	                         std::move(wrapper), true);
}

bool PublishControlPosition(const SPublication& where, CParamControl& control)
{
	// The capture's start and end events are passed along with the change event. The control's
	// StartCapture and StopCapture sit beside its setter in the wrapper, and the getter is the one
	// CParamControl inherits from CBaseParamViewer.
	const Core::IConstCapture& gesture = control.GetParamCapture();
	return PublishProperty<TPropertyWrapper<CParamControl, float, float>>(
	    where, "value", SPublishedParam::Real(0.0f, 1.0f), &control, &CBaseParamViewer::GetPosition,
	    &CParamControl::SetPosition, &CParamControl::StartCapture, &CParamControl::StopCapture,
	    &control.GetPositionChangedEvent(), &gesture.GetCaptureStartedEvent(),
	    &gesture.GetCaptureEndedEvent());
}

bool PublishViewerPosition(const SPublication& where, IParamViewer& viewer)
{
	// Like the control's value but read-only: a viewer has no setter, so only its position and
	// gesture events are passed.
	const Core::IConstCapture& gesture = viewer.GetParamCapture();
	return PublishProperty<TConstPropertyWrapper<IParamViewer, float>>(
	    where, "value", SPublishedParam::Real(0.0f, 1.0f), &viewer, &IParamViewer::GetPosition,
	    &viewer.GetPositionChangedEvent(), &gesture.GetCaptureStartedEvent(),
	    &gesture.GetCaptureEndedEvent());
}

bool PublishZoomPosition(const SPublication& where, IParamViewerConfig& config)
{
	// The zoom offset, kept within 0 to 1 and followed through its own change event.
	return PublishProperty<TPropertyWrapper<IParamViewerConfig, float, float>>(
	    where, "offset", SPublishedParam::Real(0.0f, 1.0f), &config, &IParamViewerConfig::GetZoomPosition,
	    &IParamViewerConfig::SetZoomPosition, nullptr, nullptr, &config.GetZoomPositionChangedEvent(),
	    nullptr, nullptr);
}

float ReadMaxZoom(const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
	// A null prefix reads plain max_zoom; a prefix such as h_ reads h_max_zoom.
	const std::string name = std::string(prefix != nullptr ? prefix : "") + "max_zoom";
	// For example, 4 gives a range of 1 to 4, while 0.5, NaN or a missing attribute give 1 to 10.
	const float maximum = Containers::GetFloatAttribute(attributes, name.c_str(), kDefaultMaxZoom);
	// Below the smallest zoom, or not a number at all, the range would hold no zoom.
	return std::isfinite(maximum) && maximum >= 1.0f ? maximum : kDefaultMaxZoom;
}

bool PublishZoom(const SPublication& where, IParamViewerConfig& config,
                 const Containers::IConstNamedAttributes& attributes)
{
	// The range is computed once, at publication, from the attributes under where.prefix.
	return PublishProperty<TPropertyWrapper<IParamViewerConfig, float, float>>(
	    where, "zoom", SPublishedParam::Real(1.0f, ReadMaxZoom(attributes, where.prefix)), &config,
	    &IParamViewerConfig::GetZoom, &IParamViewerConfig::SetZoom, nullptr, nullptr,
	    &config.GetZoomChangedEvent(), nullptr, nullptr);
}

bool PublishPositionsCount(const SPublication& where, IParamViewerConfig& config)
{
	// Neither change nor gesture events are given for the steps count.
	return PublishProperty<TPropertyWrapper<IParamViewerConfig, int, int>>(
	    where, "positions_count", SPublishedParam::Integer(0.0f, 1.0f), &config,
	    &IParamViewerConfig::GetStepsCount, &IParamViewerConfig::SetStepsCount, nullptr, nullptr, nullptr,
	    nullptr, nullptr);
}

bool PublishOrientation(const SPublication& where, ICurveViewer& viewer)
{
	// false maps to horizontal and true to vertical, following IsVertical; no change event is
	// given.
	return PublishProperty<TPropertyWrapper<ICurveViewer, bool, bool>>(
	    where, "orientation", SPublishedParam::Boolean().Labels("horizontal;vertical"), &viewer,
	    &ICurveViewer::IsVertical, &ICurveViewer::SetVertical, nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace SkinEngine
} // namespace Pellix
