/*
 * Evaluates a followed curve at a followed X parameter's value. Each attach step first removes the
 * listeners from the old source and then adds them to the new one. Value changes from either
 * source are passed on as this object's value change, and info changes of the curve refresh the
 * copied Y axis. The two per-source capturing flags merge into a single gesture, so overlapping
 * gestures emit one start and one end.
 */
#include "Pellix/DataModel/Objects/CCaptureCurveValueParam.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

CCaptureCurveValueParam::CCaptureCurveValueParam(const IConstCaptureCurve* curve, const IConstCaptureParam* xParam)
    : m_Curve(nullptr), m_XParam(nullptr), m_Info(kParamTypeReal), m_XCapturing(false), m_CurveCapturing(false),
      m_ValueListener(this, &CCaptureCurveValueParam::OnSourceValueChanged),
      m_InfoListener(this, &CCaptureCurveValueParam::OnCurveInfoChanged)
{
	// Both members start null, so the first SetCurve and SetXParam find nothing to detach.
	SetCurve(curve);
	SetXParam(xParam);
}

CCaptureCurveValueParam::~CCaptureCurveValueParam()
{
	// Detaching here removes this object's listeners from sources that outlive it, so their later
	// events do not reach a destroyed object.
	SetCurve(nullptr);
	SetXParam(nullptr);
}

void CCaptureCurveValueParam::SetCurve(const IConstCaptureCurve* curve)
{
	if (m_Curve != nullptr)
	{
		m_Curve->GetValueChangedEvent().RemoveListener(&m_ValueListener);
		// The gesture commands live on the heap and are recreated on each attach. Removal must use
		// the same pointers before reset deletes them.
		m_Curve->GetCaptureStartedEvent().RemoveListener(m_CurveCaptureStarted.get());
		m_Curve->GetCaptureEndedEvent().RemoveListener(m_CurveCaptureEnded.get());
		m_Curve->GetInfo().GetChangedEvent().RemoveListener(&m_InfoListener);
		m_CurveCaptureStarted.reset();
		m_CurveCaptureEnded.reset();
	}
	// The curve's capturing flag is kept: it changes with the next gesture event of a curve.
	m_Curve = curve;
	if (m_Curve == nullptr)
		return;
	m_Info.CopyFrom(m_Curve->GetInfo().GetYAxisInfo());
	m_Curve->GetValueChangedEvent().AddListener(&m_ValueListener);
	m_CurveCaptureStarted.reset(new CCommand(this, &CCaptureCurveValueParam::OnCurveCaptureStarted));
	m_Curve->GetCaptureStartedEvent().AddListener(m_CurveCaptureStarted.get());
	m_CurveCaptureEnded.reset(new CCommand(this, &CCaptureCurveValueParam::OnCurveCaptureEnded));
	m_Curve->GetCaptureEndedEvent().AddListener(m_CurveCaptureEnded.get());
	m_Curve->GetInfo().GetChangedEvent().AddListener(&m_InfoListener);
}

void CCaptureCurveValueParam::SetXParam(const IConstCaptureParam* xParam)
{
	if (m_XParam != nullptr)
	{
		m_XParam->GetValueChangedEvent().RemoveListener(&m_ValueListener);
		m_XParam->GetCaptureStartedEvent().RemoveListener(m_XCaptureStarted.get());
		m_XParam->GetCaptureEndedEvent().RemoveListener(m_XCaptureEnded.get());
		m_XCaptureStarted.reset();
		m_XCaptureEnded.reset();
	}
	m_XParam = xParam;
	if (m_XParam == nullptr)
		return;
	// One value listener serves both sources, because a change of either one may move y = f(x).
	m_XParam->GetValueChangedEvent().AddListener(&m_ValueListener);
	m_XCaptureStarted.reset(new CCommand(this, &CCaptureCurveValueParam::OnXCaptureStarted));
	m_XParam->GetCaptureStartedEvent().AddListener(m_XCaptureStarted.get());
	m_XCaptureEnded.reset(new CCommand(this, &CCaptureCurveValueParam::OnXCaptureEnded));
	m_XParam->GetCaptureEndedEvent().AddListener(m_XCaptureEnded.get());
}

void CCaptureCurveValueParam::Disconnect()
{
	SetCurve(nullptr);
	SetXParam(nullptr);
}

float CCaptureCurveValueParam::GetValue() const
{
	// A curve without its variable has no value to give.
	if (m_Curve == nullptr || m_XParam == nullptr)
		return m_Info.GetDefault();
	// Example: with f(x) = 2x and an X value of 0.5, this returns 1; the info's range is not
	// applied.
	return m_Curve->GetValue().Evaluate(m_XParam->GetValue());
}

void CCaptureCurveValueParam::OnSourceValueChanged()
{
	m_ValueChangedEvent.Notify();
}

void CCaptureCurveValueParam::OnCurveInfoChanged()
{
	if (m_Curve != nullptr)
		m_Info.CopyFrom(m_Curve->GetInfo().GetYAxisInfo());
}

void CCaptureCurveValueParam::SourceCaptureStarted(bool& flag)
{
	// Read before the flag is set, so a start notifies only when neither source was capturing. X
	// starting while the curve already captures emits nothing.
	const bool wasCapturing = IsCapturing();
	flag = true;
	if (!wasCapturing)
		m_CaptureStartedEvent.Notify();
}

void CCaptureCurveValueParam::SourceCaptureEnded(bool& flag)
{
	const bool wasCapturing = IsCapturing();
	flag = false;
	// After this source's flag is cleared, the end notifies only if the other source is not
	// capturing either. An end from a source that never started, with nothing under way, stays
	// silent.
	if (wasCapturing && !IsCapturing())
		m_CaptureEndedEvent.Notify();
}

void CCaptureCurveValueParam::OnXCaptureStarted()
{
	SourceCaptureStarted(m_XCapturing);
}

void CCaptureCurveValueParam::OnXCaptureEnded()
{
	SourceCaptureEnded(m_XCapturing);
}

void CCaptureCurveValueParam::OnCurveCaptureStarted()
{
	SourceCaptureStarted(m_CurveCapturing);
}

void CCaptureCurveValueParam::OnCurveCaptureEnded()
{
	SourceCaptureEnded(m_CurveCapturing);
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
