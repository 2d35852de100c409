/*
 * Keeps a curve viewer bound to one curve. The curve's value and gesture events are re-fired
 * through the viewer's own events, and the two axis configurations follow the curve's X and Y axis
 * infos. A change to an axis configuration, or to the vertical flag, fires config-changed and then
 * changed.
 */
#include "Pellix/DataModel/Controls/CCurveViewer.h"

#include "Pellix/Math/IFunction.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

CCurveViewer::CCurveViewer(const IConstCaptureCurve& curve)
    : m_Curve(&curve), m_XConfig(curve.GetInfo().GetXAxisInfo()), m_YConfig(curve.GetInfo().GetYAxisInfo()),
      m_ValueListener(this, &CCurveViewer::Update),
      m_CaptureStartedListener(&m_CaptureStartedEvent, &Core::CEventProvider::Notify),
      m_CaptureEndedListener(&m_CaptureEndedEvent, &Core::CEventProvider::Notify),
      m_ConfigListener(this, &CCurveViewer::OnConfigChanged),
      m_ZoomListener(&m_ZoomChangedEvent, &Core::CEventProvider::Notify), m_Vertical(false)
{
	// One listener serves both axes: each is registered once per configuration.
	m_XConfig.GetConfigChangedEvent().AddListener(&m_ConfigListener);
	m_YConfig.GetConfigChangedEvent().AddListener(&m_ConfigListener);
	m_XConfig.GetZoomChangedEvent().AddListener(&m_ZoomListener);
	m_YConfig.GetZoomChangedEvent().AddListener(&m_ZoomListener);
	// m_Curve is already this curve, so no listener is removed here. The call adds the curve
	// listeners, rebinds both axes and fires changed while nothing listens yet.
	SetCurve(curve);
}

CCurveViewer::~CCurveViewer()
{
	m_Curve->GetValueChangedEvent().RemoveListener(&m_ValueListener);
	m_Curve->GetCaptureStartedEvent().RemoveListener(&m_CaptureStartedListener);
	m_Curve->GetCaptureEndedEvent().RemoveListener(&m_CaptureEndedListener);
	m_XConfig.GetConfigChangedEvent().RemoveListener(&m_ConfigListener);
	m_YConfig.GetConfigChangedEvent().RemoveListener(&m_ConfigListener);
	m_XConfig.GetZoomChangedEvent().RemoveListener(&m_ZoomListener);
	m_YConfig.GetZoomChangedEvent().RemoveListener(&m_ZoomListener);
}

void CCurveViewer::SetCurve(const IConstCaptureCurve& curve)
{
	// The listeners come off the old curve before the pointer moves. Afterwards the old curve can
	// no longer be reached from here.
	m_Curve->GetValueChangedEvent().RemoveListener(&m_ValueListener);
	m_Curve->GetCaptureStartedEvent().RemoveListener(&m_CaptureStartedListener);
	m_Curve->GetCaptureEndedEvent().RemoveListener(&m_CaptureEndedListener);
	m_Curve = &curve;
	m_Curve->GetValueChangedEvent().AddListener(&m_ValueListener);
	m_Curve->GetCaptureStartedEvent().AddListener(&m_CaptureStartedListener);
	m_Curve->GetCaptureEndedEvent().AddListener(&m_CaptureEndedListener);
	// Each SetParamInfo fires config-changed through OnConfigChanged, so one SetCurve fires
	// changed three times: once per axis and once at the end.
	m_XConfig.SetParamInfo(m_Curve->GetInfo().GetXAxisInfo());
	m_YConfig.SetParamInfo(m_Curve->GetInfo().GetYAxisInfo());
	m_ChangedEvent.Notify();
}

void CCurveViewer::OnConfigChanged()
{
	m_ConfigChangedEvent.Notify();
	m_ChangedEvent.Notify();
}

void CCurveViewer::SetVertical(bool vertical)
{
	// An unchanged value returns here and fires nothing.
	if (vertical == m_Vertical)
		return;
	m_Vertical = vertical;
	OnConfigChanged();
}

void CCurveViewer::Update()
{
	m_ChangedEvent.Notify();
}

void CCurveViewer::ResetStepsCount()
{
	// An axis fires config-changed, and so changed here, only if its stored count actually moves.
	m_XConfig.ResetStepsCount();
	m_YConfig.ResetStepsCount();
}

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
