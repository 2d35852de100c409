// The position view of one float parameter: a viewer configuration bound to the parameter, with the
// position of its current value and a mirror of its edit gesture. CParamViewer can be reconnected.
#pragma once

#include "Pellix/Core/CCapture.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IUpdate.h"
#include "Pellix/Core/TIConnect.h"
#include "Pellix/DataModel/Controls/CParamViewerConfig.h"
#include "Pellix/DataModel/Controls/IParamViewer.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

class CBaseParamViewer : public CParamViewerConfig, public virtual IParamViewer, public virtual Core::IUpdate
{
public:
	// The parameter is not owned; it must outlive the viewer or be replaced first.
	explicit CBaseParamViewer(const IConstCaptureParam& param);
	~CBaseParamViewer() override;

	Core::IEventProvider& GetPositionChangedEvent() const override { return m_PositionChangedEvent; }
	const IConstCaptureParam& GetParam() const override { return *m_Param; }
	float GetPosition() const override { return m_Position; }
	const Core::IConstCapture& GetParamCapture() const override { return m_ParamCapture; }
	void Update() override;

	Core::IEventProvider& GetCaptureStartedEvent() const override { return m_CaptureStartedEvent; }
	Core::IEventProvider& GetCaptureEndedEvent() const override { return m_CaptureEndedEvent; }
	bool IsCapturing() const override { return m_Capturing; }

	// Moves the listeners to the parameter and maps its value; the mirror keeps its state.
	void SetParam(const IConstCaptureParam& param);

protected:
	// Fires position-changed when the parameter's value maps to another position.
	virtual void UpdatePosition();

	float m_Position;
	mutable Core::CEventProvider m_CaptureStartedEvent;
	mutable Core::CEventProvider m_CaptureEndedEvent;
	bool m_Capturing;
	Core::CCapture m_ParamCapture;

private:
	const IConstCaptureParam* m_Param;
	mutable Core::CEventProvider m_PositionChangedEvent;
	// Hears every change of the value.
	Core::TMethodCommand<CBaseParamViewer, &CBaseParamViewer::Update> m_ValueListener;
	Core::TCommand<Core::CCapture> m_ParamCaptureStartedListener;
	Core::TCommand<Core::CCapture> m_ParamCaptureEndedListener;
	Core::TCommand<CBaseParamViewer> m_ConfigListener;
};

class CParamViewer : public CBaseParamViewer, public virtual Core::TIConnect<IConstCaptureParam>
{
public:
	explicit CParamViewer(const IConstCaptureParam& param) : CBaseParamViewer(param) {}

	void Connect(IConstCaptureParam& param) override { SetParam(param); }
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
