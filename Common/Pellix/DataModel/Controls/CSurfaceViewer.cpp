/*
 * Binds a viewer to one surface and three axis mappings. Value changes fire changed, the surface's
 * capture events are relayed through the viewer's own providers, and config or zoom changes on any
 * axis are forwarded, with config changes also firing changed. SetSurface moves the three surface
 * subscriptions and rebinds the axes to the new info.
 */
#include "Pellix/DataModel/Controls/CSurfaceViewer.h"

#include "Pellix/Math/IBinaryFunction.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

CSurfaceViewer::CSurfaceViewer(const IConstCaptureSurface& surface)
    : m_Surface(&surface), m_XConfig(surface.GetInfo().GetXAxisInfo()),
      m_YConfig(surface.GetInfo().GetYAxisInfo()), m_ZConfig(surface.GetInfo().GetZAxisInfo()),
      m_ValueListener(this, &CSurfaceViewer::Update),
      m_CaptureStartedListener(&m_CaptureStartedEvent, &Core::CEventProvider::Notify),
      m_CaptureEndedListener(&m_CaptureEndedEvent, &Core::CEventProvider::Notify),
      m_ConfigListener(this, &CSurfaceViewer::OnConfigChanged),
      m_ZoomListener(&m_ZoomChangedEvent, &Core::CEventProvider::Notify)
{
	// One config listener and one zoom listener serve all three axes, so each is added to three
	// events.
	for (CParamViewerConfig* config : {&m_XConfig, &m_YConfig, &m_ZConfig})
		config->GetConfigChangedEvent().AddListener(&m_ConfigListener);
	for (CParamViewerConfig* config : {&m_XConfig, &m_YConfig, &m_ZConfig})
		config->GetZoomChangedEvent().AddListener(&m_ZoomListener);
	// The base's own version runs here, as in any constructor.
	SetSurface(surface);
}

CSurfaceViewer::~CSurfaceViewer()
{
	// m_Surface is the surface SetSurface last bound, so these removals match its adds.
	m_Surface->GetValueChangedEvent().RemoveListener(&m_ValueListener);
	m_Surface->GetCaptureStartedEvent().RemoveListener(&m_CaptureStartedListener);
	m_Surface->GetCaptureEndedEvent().RemoveListener(&m_CaptureEndedListener);
	for (CParamViewerConfig* config : {&m_XConfig, &m_YConfig, &m_ZConfig})
	{
		config->GetConfigChangedEvent().RemoveListener(&m_ConfigListener);
		config->GetZoomChangedEvent().RemoveListener(&m_ZoomListener);
	}
}

void CSurfaceViewer::SetSurface(const IConstCaptureSurface& surface)
{
	// In the constructor m_Surface already equals the argument, so this first removes listeners
	// that were never added and then adds them.
	m_Surface->GetValueChangedEvent().RemoveListener(&m_ValueListener);
	m_Surface->GetCaptureStartedEvent().RemoveListener(&m_CaptureStartedListener);
	m_Surface->GetCaptureEndedEvent().RemoveListener(&m_CaptureEndedListener);
	m_Surface = &surface;
	m_Surface->GetValueChangedEvent().AddListener(&m_ValueListener);
	m_Surface->GetCaptureStartedEvent().AddListener(&m_CaptureStartedListener);
	m_Surface->GetCaptureEndedEvent().AddListener(&m_CaptureEndedListener);
	m_XConfig.SetParamInfo(m_Surface->GetInfo().GetXAxisInfo());
	m_YConfig.SetParamInfo(m_Surface->GetInfo().GetYAxisInfo());
	m_ZConfig.SetParamInfo(m_Surface->GetInfo().GetZAxisInfo());
}

void CSurfaceViewer::OnConfigChanged()
{
	m_ConfigChangedEvent.Notify();
	m_ChangedEvent.Notify();
}

void CSurfaceViewer::Update()
{
	m_ChangedEvent.Notify();
}

float CSurfaceViewer::GetZPosition(float xPosition, float yPosition, bool clamp) const
{
	// The X and Y positions map back to axis values, the surface's function is evaluated at that
	// point, and the Z axis maps the result to a position, clamped only when asked.
	const float x = m_XConfig.PositionToValue(xPosition);
	const float y = m_YConfig.PositionToValue(yPosition);
	return m_ZConfig.ValueToPosition(m_Surface->GetValue().Evaluate(x, y), clamp);
}

void CSurfaceViewer::ResetStepsCount()
{
	m_XConfig.ResetStepsCount();
	m_YConfig.ResetStepsCount();
	m_ZConfig.ResetStepsCount();
}

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
