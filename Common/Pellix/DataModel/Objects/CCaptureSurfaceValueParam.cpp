/*
 * Publishes, as a parameter, the value of a surface at the point given by an x and a y parameter.
 * A single value listener is attached to all three sources, so a change in any of them notifies,
 * and GetValue evaluates on demand. Each source's gesture events get their own commands, which set
 * a per-source flag. Start and end are announced only when the combined capturing state turns on
 * or off. The surface's z axis description is copied into m_Info on attach and on every change of
 * the surface's info.
 */
#include "Pellix/DataModel/Objects/CCaptureSurfaceValueParam.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(const IConstCaptureSurface* surface,
                                                     const IConstCaptureParam* xParam,
                                                     const IConstCaptureParam* yParam)
    : m_Surface(nullptr), m_Info(kParamTypeReal), m_XCapturing(false), m_YCapturing(false),
      m_SurfaceCapturing(false), m_ValueListener(this, &CCaptureSurfaceValueParam::OnSourceValueChanged),
      m_InfoListener(this, &CCaptureSurfaceValueParam::OnSurfaceInfoChanged)
{
	// Attaches in this order; any of the three may be null.
	SetSurface(surface);
	SetXParam(xParam);
	SetYParam(yParam);
}

CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam()
{
	Disconnect();
}

void CCaptureSurfaceValueParam::SetSurface(const IConstCaptureSurface* surface)
{
	if (m_Surface != nullptr)
	{
		// Listeners are removed before their commands are reset, so the events never keep a
		// deleted command.
		m_Surface->GetValueChangedEvent().RemoveListener(&m_ValueListener);
		m_Surface->GetCaptureStartedEvent().RemoveListener(m_SurfaceCaptureStarted.get());
		m_Surface->GetCaptureEndedEvent().RemoveListener(m_SurfaceCaptureEnded.get());
		m_Surface->GetInfo().GetChangedEvent().RemoveListener(&m_InfoListener);
		m_SurfaceCaptureStarted.reset();
		m_SurfaceCaptureEnded.reset();
	}
	// The surface's capturing flag is kept: it changes with the next gesture event of a surface.
	m_Surface = surface;
	if (m_Surface == nullptr)
		return;
	// The z axis description gives this parameter its range and default.
	m_Info.CopyFrom(m_Surface->GetInfo().GetZAxisInfo());
	m_Surface->GetValueChangedEvent().AddListener(&m_ValueListener);
	// New commands are made for each attached surface and freed at the next attach or disconnect.
	m_SurfaceCaptureStarted.reset(new CCommand(this, &CCaptureSurfaceValueParam::OnSurfaceCaptureStarted));
	m_Surface->GetCaptureStartedEvent().AddListener(m_SurfaceCaptureStarted.get());
	m_SurfaceCaptureEnded.reset(new CCommand(this, &CCaptureSurfaceValueParam::OnSurfaceCaptureEnded));
	m_Surface->GetCaptureEndedEvent().AddListener(m_SurfaceCaptureEnded.get());
	m_Surface->GetInfo().GetChangedEvent().AddListener(&m_InfoListener);
}

// X and Y share this helper. The member function pointers choose which flag the new gesture
// commands update.
void CCaptureSurfaceValueParam::SetParam(SParamSource& source, const IConstCaptureParam* param,
                                         void (CCaptureSurfaceValueParam::*started)(),
                                         void (CCaptureSurfaceValueParam::*ended)())
{
	if (source.param != nullptr)
	{
		source.param->GetValueChangedEvent().RemoveListener(&m_ValueListener);
		source.param->GetCaptureStartedEvent().RemoveListener(source.captureStarted.get());
		source.param->GetCaptureEndedEvent().RemoveListener(source.captureEnded.get());
		source.captureStarted.reset();
		source.captureEnded.reset();
	}
	source.param = param;
	if (param == nullptr)
		return;
	param->GetValueChangedEvent().AddListener(&m_ValueListener);
	source.captureStarted.reset(new CCommand(this, started));
	param->GetCaptureStartedEvent().AddListener(source.captureStarted.get());
	source.captureEnded.reset(new CCommand(this, ended));
	param->GetCaptureEndedEvent().AddListener(source.captureEnded.get());
}

void CCaptureSurfaceValueParam::SetXParam(const IConstCaptureParam* xParam)
{
	SetParam(m_X, xParam, &CCaptureSurfaceValueParam::OnXCaptureStarted, &CCaptureSurfaceValueParam::OnXCaptureEnded);
}

void CCaptureSurfaceValueParam::SetYParam(const IConstCaptureParam* yParam)
{
	SetParam(m_Y, yParam, &CCaptureSurfaceValueParam::OnYCaptureStarted, &CCaptureSurfaceValueParam::OnYCaptureEnded);
}

void CCaptureSurfaceValueParam::Disconnect()
{
	// Detaches all three sources, so no event can reach this object after destruction.
	SetSurface(nullptr);
	SetXParam(nullptr);
	SetYParam(nullptr);
}

float CCaptureSurfaceValueParam::GetValue() const
{
	// A surface without both of its variables has no value to give.
	if (m_Surface == nullptr || m_X.param == nullptr || m_Y.param == nullptr)
		return m_Info.GetDefault();
	// Recomputed on every read: on a surface of z = (x + y) / 2 with x = 2 and y = 4, this gives
	// 3.
	return m_Surface->GetValue().Evaluate(m_X.param->GetValue(), m_Y.param->GetValue());
}

void CCaptureSurfaceValueParam::OnSourceValueChanged()
{
	// Only announces the change; the value is computed by the next GetValue.
	m_ValueChangedEvent.Notify();
}

void CCaptureSurfaceValueParam::OnSurfaceInfoChanged()
{
	if (m_Surface != nullptr)
		m_Info.CopyFrom(m_Surface->GetInfo().GetZAxisInfo());
}

void CCaptureSurfaceValueParam::SourceCaptureStarted(bool& flag)
{
	const bool wasCapturing = IsCapturing();
	flag = true;
	// A y gesture starting while x is captured sets its flag without a second started event.
	if (!wasCapturing)
		m_CaptureStartedEvent.Notify();
}

void CCaptureSurfaceValueParam::SourceCaptureEnded(bool& flag)
{
	const bool wasCapturing = IsCapturing();
	flag = false;
	// Ending the x gesture while y is still held leaves the object capturing, so no ended event
	// fires until the last gesture ends.
	if (wasCapturing && !IsCapturing())
		m_CaptureEndedEvent.Notify();
}

void CCaptureSurfaceValueParam::OnXCaptureStarted()
{
	SourceCaptureStarted(m_XCapturing);
}

void CCaptureSurfaceValueParam::OnXCaptureEnded()
{
	SourceCaptureEnded(m_XCapturing);
}

void CCaptureSurfaceValueParam::OnYCaptureStarted()
{
	SourceCaptureStarted(m_YCapturing);
}

void CCaptureSurfaceValueParam::OnYCaptureEnded()
{
	SourceCaptureEnded(m_YCapturing);
}

void CCaptureSurfaceValueParam::OnSurfaceCaptureStarted()
{
	SourceCaptureStarted(m_SurfaceCapturing);
}

void CCaptureSurfaceValueParam::OnSurfaceCaptureEnded()
{
	SourceCaptureEnded(m_SurfaceCapturing);
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
