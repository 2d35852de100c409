// Binds one curve object to an X and a Y axis configuration built over the axes of its info, and
// gathers what a graph redraws on: the function, the axis mappings, the zoom and the gesture.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IUpdate.h"
#include "Pellix/Core/TIConnect.h"
#include "Pellix/DataModel/Controls/CParamViewerConfig.h"
#include "Pellix/DataModel/Controls/ICurveViewer.h"
#include "Pellix/DataModel/Objects/IConstCurveInfo.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

class CCurveViewer : public virtual ICurveViewer,
                     public virtual Core::IUpdate,
                     public virtual Core::TIConnect<IConstCaptureCurve>
{
public:
	// The curve is not owned; it must outlive the viewer or be replaced first.
	explicit CCurveViewer(const IConstCaptureCurve& curve);
	CCurveViewer(const CCurveViewer&) = delete;
	CCurveViewer& operator=(const CCurveViewer&) = delete;
	~CCurveViewer() override;

	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Curve->IsCapturing(); }

	void SetVertical(bool vertical) override;
	bool IsVertical() const override { return m_Vertical; }
	CParamViewerConfig& GetXAxisConfig() override { return m_XConfig; }
	const CParamViewerConfig& GetXAxisConfig() const override { return m_XConfig; }
	CParamViewerConfig& GetYAxisConfig() override { return m_YConfig; }
	const CParamViewerConfig& GetYAxisConfig() const override { return m_YConfig; }
	const IConstCaptureCurve& GetCurve() const override { return *m_Curve; }
	// Final and inline: graphs that hold this class sample through it without a virtual call.
	float GetYPosition(float xPosition, bool clamp) const final;
	void ResetStepsCount() override;

	Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }
	Core::IEventProvider& GetConfigChangedEvent() const override { return m_ConfigChangedEvent; }
	Core::IEventProvider& GetZoomChangedEvent() const override { return m_ZoomChangedEvent; }

	void Connect(IConstCaptureCurve& curve) override { SetCurve(curve); }
	// Fires changed.
	void Update() override;

	// Moves the listeners to the curve and rebinds both axes to its info.
	void SetCurve(const IConstCaptureCurve& curve);

private:
	void OnConfigChanged();

	const IConstCaptureCurve* m_Curve;
	CParamViewerConfig m_XConfig;
	CParamViewerConfig m_YConfig;
	mutable Core::CEventProvider m_ChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	mutable Core::CEventProvider m_ConfigChangedEvent;
	mutable Core::CEventProvider m_ZoomChangedEvent;
	Core::TCommand<CCurveViewer> m_ValueListener;
	Core::TCommand<Core::CEventProvider> m_CaptureStartedListener;
	Core::TCommand<Core::CEventProvider> m_CaptureEndedListener;
	Core::TCommand<CCurveViewer> m_ConfigListener;
	Core::TCommand<Core::CEventProvider> m_ZoomListener;
	bool m_Vertical;
};

inline float CCurveViewer::GetYPosition(float xPosition, bool clamp) const
{
	const float x = m_XConfig.PositionToValue(xPosition);
	return m_YConfig.ValueToPosition(m_Curve->GetValue().Evaluate(x), clamp);
}

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
