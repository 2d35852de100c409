#include "Pellix/DataModel/Controls/CBaseParamViewer.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

CBaseParamViewer::CBaseParamViewer(const IConstCaptureParam& param)
    : CParamViewerConfig(param.GetInfo()), m_Position(0.0f), m_Capturing(false), m_Param(&param),
      m_ValueListener(this),
      m_ParamCaptureStartedListener(&m_ParamCapture, &Core::CCapture::StartCapture),
      m_ParamCaptureEndedListener(&m_ParamCapture, &Core::CCapture::StopCapture),
      m_ConfigListener(this, &CBaseParamViewer::UpdatePosition)
{
	// Every change of the mapping moves the position.
	GetConfigChangedEvent().AddListener(&m_ConfigListener);
	// As SetParam, without taking listeners it never added off the parameter, whose list may be long:
	// every widget of a skin starts on the same placeholder. The configuration already follows the
	// parameter's info.
	m_Param->GetValueChangedEvent().AddListener(&m_ValueListener);
	m_Param->GetCaptureStartedEvent().AddListener(&m_ParamCaptureStartedListener);
	m_Param->GetCaptureEndedEvent().AddListener(&m_ParamCaptureEndedListener);
	UpdatePosition();
}

CBaseParamViewer::~CBaseParamViewer()
{
	m_Param->GetValueChangedEvent().RemoveListener(&m_ValueListener);
	m_Param->GetCaptureStartedEvent().RemoveListener(&m_ParamCaptureStartedListener);
	m_Param->GetCaptureEndedEvent().RemoveListener(&m_ParamCaptureEndedListener);
	GetConfigChangedEvent().RemoveListener(&m_ConfigListener);
}

void CBaseParamViewer::SetParam(const IConstCaptureParam& param)
{
	m_Param->GetValueChangedEvent().RemoveListener(&m_ValueListener);
	m_Param->GetCaptureStartedEvent().RemoveListener(&m_ParamCaptureStartedListener);
	m_Param->GetCaptureEndedEvent().RemoveListener(&m_ParamCaptureEndedListener);
	m_Param = &param;
	m_Param->GetValueChangedEvent().AddListener(&m_ValueListener);
	m_Param->GetCaptureStartedEvent().AddListener(&m_ParamCaptureStartedListener);
	m_Param->GetCaptureEndedEvent().AddListener(&m_ParamCaptureEndedListener);
	SetParamInfo(m_Param->GetInfo());
	UpdatePosition();
}

void CBaseParamViewer::Update()
{
	UpdatePosition();
}

void CBaseParamViewer::UpdatePosition()
{
	const float position = ValueToPosition(m_Param->GetValue(), true);
	if (position == m_Position)
		return;
	m_Position = position;
	m_PositionChangedEvent.Notify();
}

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
