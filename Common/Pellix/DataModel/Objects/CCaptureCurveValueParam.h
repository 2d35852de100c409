// A read-only parameter whose value is a curve evaluated at another parameter's value, y = f(x),
// described by the curve's Y axis. Sources are followed, never owned, and may change at any time.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/IConstCurveInfo.h"
#include "Pellix/DataModel/TICaptureObjectWrapper.h"

#include <memory>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CCaptureCurveValueParam : public virtual TIConstCaptureObjectWrapper<float, IConstParamInfo>
{
public:
	// Either source may be null.
	CCaptureCurveValueParam(const IConstCaptureCurve* curve, const IConstCaptureParam* xParam);
	CCaptureCurveValueParam(const CCaptureCurveValueParam&) = delete;
	CCaptureCurveValueParam& operator=(const CCaptureCurveValueParam&) = delete;
	~CCaptureCurveValueParam() override;

	// Neither fires value-changed; attaching a curve copies its Y axis into the info.
	void SetCurve(const IConstCaptureCurve* curve);
	void SetXParam(const IConstCaptureParam* xParam);
	void Disconnect() override;

	const IConstObjectInfo& GetObjectInfo() const override { return m_Info; }
	const IConstParamInfo& GetInfo() const override { return m_Info; }
	// Evaluated anew on every call, not clamped. Without a curve or without an X parameter, the
	// info's default (the Y default of the last curve attached).
	float GetValue() const override;
	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	// One gesture from the first source's start to the last source's end.
	bool IsCapturing() const override { return m_XCapturing || m_CurveCapturing; }

private:
	void OnSourceValueChanged();
	void OnCurveInfoChanged();
	void OnXCaptureStarted();
	void OnXCaptureEnded();
	void OnCurveCaptureStarted();
	void OnCurveCaptureEnded();
	void SourceCaptureStarted(bool& flag);
	void SourceCaptureEnded(bool& flag);

	typedef Core::TCommand<CCaptureCurveValueParam> CCommand;

	mutable Core::CEventProvider m_ValueChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	const IConstCaptureCurve* m_Curve;
	const IConstCaptureParam* m_XParam;
	CParamInfo m_Info;
	bool m_XCapturing;
	bool m_CurveCapturing;
	CCommand m_ValueListener;
	CCommand m_InfoListener;
	std::unique_ptr<CCommand> m_XCaptureStarted;
	std::unique_ptr<CCommand> m_XCaptureEnded;
	std::unique_ptr<CCommand> m_CurveCaptureStarted;
	std::unique_ptr<CCommand> m_CurveCaptureEnded;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
