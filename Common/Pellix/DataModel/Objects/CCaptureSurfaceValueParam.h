// A read-only parameter whose value is a surface evaluated at two other parameters' values,
// z = f(x, y), described by the surface's Z axis. Sources are followed, never owned.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/IConstSurfaceInfo.h"
#include "Pellix/DataModel/TICaptureObjectWrapper.h"

#include <memory>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CCaptureSurfaceValueParam : public virtual TIConstCaptureObjectWrapper<float, IConstParamInfo>
{
public:
	// Any source may be null.
	CCaptureSurfaceValueParam(const IConstCaptureSurface* surface, const IConstCaptureParam* xParam,
	                          const IConstCaptureParam* yParam);
	CCaptureSurfaceValueParam(const CCaptureSurfaceValueParam&) = delete;
	CCaptureSurfaceValueParam& operator=(const CCaptureSurfaceValueParam&) = delete;
	~CCaptureSurfaceValueParam() override;

	// None fires value-changed; attaching a surface copies its Z axis into the info.
	void SetSurface(const IConstCaptureSurface* surface);
	void SetXParam(const IConstCaptureParam* xParam);
	void SetYParam(const IConstCaptureParam* yParam);
	void Disconnect() override;

	const IConstObjectInfo& GetObjectInfo() const override { return m_Info; }
	const IConstParamInfo& GetInfo() const override { return m_Info; }
	// Evaluated anew on every call, not clamped. Without the surface or either parameter, the
	// info's default (the Z default of the last surface attached).
	float GetValue() const override;
	Core::IEventProvider& GetValueChangedEvent() const override { return m_ValueChangedEvent; }
	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	// One gesture from the first source's start to the last source's end.
	bool IsCapturing() const override { return m_XCapturing || m_YCapturing || m_SurfaceCapturing; }

private:
	typedef Core::TCommand<CCaptureSurfaceValueParam> CCommand;

	// The gesture listeners of one parameter source.
	struct SParamSource
	{
		const IConstCaptureParam* param = nullptr;
		std::unique_ptr<CCommand> captureStarted;
		std::unique_ptr<CCommand> captureEnded;
	};

	void SetParam(SParamSource& source, const IConstCaptureParam* param, void (CCaptureSurfaceValueParam::*started)(),
	              void (CCaptureSurfaceValueParam::*ended)());
	void OnSourceValueChanged();
	void OnSurfaceInfoChanged();
	void OnXCaptureStarted();
	void OnXCaptureEnded();
	void OnYCaptureStarted();
	void OnYCaptureEnded();
	void OnSurfaceCaptureStarted();
	void OnSurfaceCaptureEnded();
	void SourceCaptureStarted(bool& flag);
	void SourceCaptureEnded(bool& flag);

	mutable Core::CEventProvider m_ValueChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	const IConstCaptureSurface* m_Surface;
	SParamSource m_X;
	SParamSource m_Y;
	CParamInfo m_Info;
	bool m_XCapturing;
	bool m_YCapturing;
	bool m_SurfaceCapturing;
	CCommand m_ValueListener;
	CCommand m_InfoListener;
	std::unique_ptr<CCommand> m_SurfaceCaptureStarted;
	std::unique_ptr<CCommand> m_SurfaceCaptureEnded;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
