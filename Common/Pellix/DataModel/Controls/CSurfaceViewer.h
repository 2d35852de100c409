// Binds one surface object to X, Y and Z axis configurations built over the axes of its info, and
// gathers what a plot redraws on: the function, the axis mappings, the zoom and the gesture.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IUpdate.h"
#include "Pellix/Core/TIConnect.h"
#include "Pellix/DataModel/Controls/CParamViewerConfig.h"
#include "Pellix/DataModel/Controls/ISurfaceViewer.h"
#include "Pellix/DataModel/Objects/IConstSurfaceInfo.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

class CSurfaceViewer : public virtual ISurfaceViewer,
                       public virtual Core::IUpdate,
                       public virtual Core::TIConnect<IConstCaptureSurface>
{
public:
	// The surface is not owned; it must outlive the viewer or be replaced first.
	explicit CSurfaceViewer(const IConstCaptureSurface& surface);
	CSurfaceViewer(const CSurfaceViewer&) = delete;
	CSurfaceViewer& operator=(const CSurfaceViewer&) = delete;
	~CSurfaceViewer() override;

	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Surface->IsCapturing(); }

	CParamViewerConfig& GetXAxisConfig() override { return m_XConfig; }
	const CParamViewerConfig& GetXAxisConfig() const override { return m_XConfig; }
	CParamViewerConfig& GetYAxisConfig() override { return m_YConfig; }
	const CParamViewerConfig& GetYAxisConfig() const override { return m_YConfig; }
	CParamViewerConfig& GetZAxisConfig() override { return m_ZConfig; }
	const CParamViewerConfig& GetZAxisConfig() const override { return m_ZConfig; }
	float GetZPosition(float xPosition, float yPosition, bool clamp) const override;
	void ResetStepsCount() override;

	Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }
	Core::IEventProvider& GetConfigChangedEvent() const override { return m_ConfigChangedEvent; }
	Core::IEventProvider& GetZoomChangedEvent() const override { return m_ZoomChangedEvent; }
	const IConstCaptureSurface& GetSurface() const override { return *m_Surface; }

	void Connect(IConstCaptureSurface& surface) override { SetSurface(surface); }
	// Fires changed.
	void Update() override;

	// Moves the listeners to the surface and rebinds the three axes to its info; the axes' own
	// config-changed events fire changed, so nothing more fires at the end.
	virtual void SetSurface(const IConstCaptureSurface& surface);

private:
	void OnConfigChanged();

	const IConstCaptureSurface* m_Surface;
	CParamViewerConfig m_XConfig;
	CParamViewerConfig m_YConfig;
	CParamViewerConfig m_ZConfig;
	mutable Core::CEventProvider m_ChangedEvent;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	mutable Core::CEventProvider m_ConfigChangedEvent;
	mutable Core::CEventProvider m_ZoomChangedEvent;
	Core::TCommand<CSurfaceViewer> m_ValueListener;
	Core::TCommand<Core::CEventProvider> m_CaptureStartedListener;
	Core::TCommand<Core::CEventProvider> m_CaptureEndedListener;
	Core::TCommand<CSurfaceViewer> m_ConfigListener;
	Core::TCommand<Core::CEventProvider> m_ZoomListener;
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
